#include "banks/BankClass.h"

#include "banks/BankTransmit.h"
#include "banks/BankWriterHooks.h"
#include "banks/NewLibrary_Module.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"

#include <algorithm>
#include <memory>

BankClass::BankClass(std::int64_t bank)
    : bank_Index(bank)
{}

std::int64_t BankClass::nextToWrite(std::int64_t slot) const
{
    while (slot < Programs && !PRG[static_cast<std::size_t>(slot)].OK())
        ++slot;
    return slot;
}

int BankClass::programsToWrite() const
{
    return static_cast<int>(
        std::count_if(PRG.begin(), PRG.end(), [](const ULK_Program &p) { return p.OK(); }));
}

int BankClass::nextSlotWaits() const
{
    const BankTransmit *run = BankTransmit::active();
    const std::int64_t slot = nextToWrite(INCR);
    return run && slot < Programs ? run->slotWaits(slot) : 0;
}

void BankClass::Transmit_Prog()
{
    BankTransmit *run = BankTransmit::active();
    // Empty slots are never written and cost no wait: a file of a few programs takes only
    // the pauses between its writes.
    INCR = nextToWrite(INCR);
    if (INCR >= Programs) {
        Transmit_End();
        return;
    }
    const ULK_Program &program = PRG[static_cast<std::size_t>(INCR)];
    const SendTicketPtr ticket = TransferLink::newTicket();
    if (!ZZZZZ::handWriteProgram(program, send_To_Bank, INCR, ticket)) {
        if (run)
            run->outputClosed();
        return;
    }
    // Counted, stored and followed by the next one only once it has left the output's queue.
    if (run) {
        run->dumpHanded(program, send_To_Bank, INCR, ticket);
        return;
    }
    auto written = std::make_shared<ULK_Program>();
    written->CopyFrom(program);
    TransferLink::whenSent(ticket, [written, bank = send_To_Bank, slot = INCR](bool left) {
        if (left)
            ZZZZZ::storeWrittenProgram(*written, bank, slot, false);
    });
    INCR = nextToWrite(INCR + 1);
}

void BankClass::Transmit_Written(std::int64_t slot)
{
    BankTransmit *run = BankTransmit::active();
    if (!run || slot < 0 || slot >= Programs)
        return;
    const ULK_Program &program = PRG[static_cast<std::size_t>(slot)];
    ++m_written;
    run->setStatus("Writing  to: " + Declaration_Module::FormatPrg(send_To_Bank, slot) + "   " +
                   NewLibrary_Module::Display_Name_Trimmed(program.Name()));
    run->setProgress(m_written, std::max(programsToWrite(), 1));
    INCR = nextToWrite(slot + 1);
    // After the run's last write nothing is left to wait for; before another bank the pause
    // keeps the next bank's first dump apart from this one.
    if (INCR >= Programs && run->lastBank()) {
        Transmit_End();
        return;
    }
    // Armed once the dump has gone, so two dumps are never closer than the pause; the pause
    // is read afresh at every arming, so the slider applies from the next interval.
    run->armFire(static_cast<int>(std::clamp<std::int64_t>(
        WinPrgSend_supportModule::TimerSpoolPeriod, 0, WinPrgSend_supportModule::SliderMaximum)));
}

std::string BankClass::get_Prog_Format(std::int64_t program) const
{
    return Declaration_Module::FormatPrg(bank_Index, program);
}

void BankClass::Send_Bank(std::int64_t destination, bool start)
{
    send_To_Bank = destination;
    bankWriterHooks().showAndSend(OneBank, {bank_Index}, {destination}, start);
}

void BankClass::Transmit_Start(std::int64_t destination)
{
    send_To_Bank = destination;
    INCR = 0;
    m_written = 0;
    BankTransmit *run = BankTransmit::active();
    if (run)
        run->setProgress(0, std::max(programsToWrite(), 1));
    // The first step waits as every later one does.
    if (const int wait = nextSlotWaits(); run && wait > 0)
        run->armFire(wait);
    else
        Transmit_Prog();
    if ((run = BankTransmit::active()))
        run->disableStart();
}

void BankClass::Transmit_End()
{
    if (BankTransmit *run = BankTransmit::active())
        run->armClose();
}

void BankClass::Send_Selected(const std::vector<std::int64_t> &sources,
                              const std::vector<std::int64_t> &destinations, bool start)
{
    if (sources.empty())
        return;
    bankWriterHooks().showAndSend(SelectedBanks, sources, destinations, start);
}

namespace {

std::vector<std::int64_t> bankRange(std::int64_t first, std::int64_t last)
{
    std::vector<std::int64_t> banks;
    for (std::int64_t bank = first; bank <= last; ++bank)
        banks.push_back(bank);
    return banks;
}

} // namespace

void BankClass::Send_Banks_ALL(bool start)
{
    const auto all = bankRange(0, 9);
    bankWriterHooks().showAndSend(AllBanks, all, all, start);
}

void BankClass::Write_Bank(std::int64_t destination, bool start)
{
    CopyFromBank(bank_Index);
    Send_Bank(destination, start);
}

void BankClass::stageBanks(std::int64_t first, std::int64_t last)
{
    // Every bank is staged before the window opens: the run writes these copies, not the
    // store, which its own writes change as they go.
    for (std::int64_t bank = first; bank <= last; ++bank)
        CopyFromBank(bank);
}

void BankClass::Write_Banks_USER(bool start)
{
    stageBanks(0, 4);
    const auto banks = bankRange(0, 4);
    bankWriterHooks().showAndSend(UserBanks, banks, banks, start);
}

void BankClass::Write_Banks_FACTORY(bool start)
{
    stageBanks(5, 9);
    const auto banks = bankRange(5, 9);
    bankWriterHooks().showAndSend(FactoryBanks, banks, banks, start);
}

void BankClass::Write_Banks_ALL(bool start)
{
    stageBanks(0, 9);
    const auto banks = bankRange(0, 9);
    bankWriterHooks().showAndSend(AllBanks, banks, banks, start);
}

void BankClass::Write_Bank_Phantom(std::int64_t destination, bool start)
{
    BankClass &target = destination == bank_Index ? *this : Transmit_Support::New_Bank(destination);
    for (std::int64_t i = 0; i < Programs; ++i) {
        ULK_Program &slot = target.PRG[static_cast<std::size_t>(i)];
        if (const ULK_Program *phantom = bankWriterHooks().selectedPhantomProgram(i))
            slot.CopyFrom(*phantom);
        else
            slot = ULK_Program();
    }
    // The staged copy is the source whatever object this is.
    target.Send_Bank(destination, start);
}

void BankClass::CopyFromBank(std::int64_t bank)
{
    BankClass &target = bank == bank_Index ? *this : Transmit_Support::New_Bank(bank);
    for (std::int64_t i = 0; i < Programs; ++i) {
        ULK_Program &slot = target.PRG[static_cast<std::size_t>(i)];
        if (Declaration_Module::X_PROG.has(bank, i))
            slot.CopyFrom(Declaration_Module::X_PROG(bank, i));
        else
            slot = ULK_Program();
    }
}
