#include "banks/ProgramSpool.h"

#include "banks/NewLibrary_Module.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/ProgramStore.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <memory>
#include <set>

ProgramSpool::ProgramSpool()
{
    TimerSpool.setPeriod(1000);
    TimerSpool.setAction([this] { Transmit_Continue_PRG(); });
}

ProgramSpool::~ProgramSpool()
{
    SlotWrites::releaseAll(this);
    SlotWrites::transferEnds(this);
}

std::optional<platform::ByteBuffer>
ProgramSpool::Make_Write_Program(const ULK_Program &program, std::int64_t bank, std::int64_t prog)
{
    if (bank < 0 || bank >= ProgramStore::SynthesizerBanks || prog < 0 || prog >= Slots)
        return std::nullopt;
    BCKP[static_cast<std::size_t>(prog)].emplace().CopyFrom(program);
    return ZZZZZ::Format_ULK_Program(program, bank, prog);
}

void ProgramSpool::reset_BCKP()
{
    for (std::size_t place = 0; place < static_cast<std::size_t>(Slots); ++place)
        BCKP[place].reset();
}

bool ProgramSpool::queue(const ULK_Program &program, std::int64_t bank, std::int64_t slot)
{
    // An empty record is never written: it would be a message without program data.
    if (!program.OK() || DATA_DAT.size() >= QueueCapacity)
        return false;
    auto message = Make_Write_Program(program, bank, slot);
    if (!message)
        return false;
    DATA_NAM.push_back("Transmitting... " + NewLibrary_Module::Bank_Prog_Name_Short(bank, slot) +
                       "  " + NewLibrary_Module::Display_Name_Trimmed(program.Name()));
    DATA_DAT.push_back(std::move(*message));
    m_programs.emplace_back().CopyFrom(program);
    m_sent.push_back(false);
    DATA_COUNT = static_cast<std::int64_t>(DATA_DAT.size());
    return true;
}

void ProgramSpool::queuePaste(std::int64_t bank, std::int64_t from, std::int64_t to,
                              const std::vector<ULK_Program> &copies)
{
    for (std::int64_t slot = std::max<std::int64_t>(from, 0);
         slot <= std::min<std::int64_t>(to, Slots - 1); ++slot) {
        const auto item = static_cast<std::size_t>(slot - from);
        if (item >= copies.size())
            break;
        queue(copies[item], bank, slot);
    }
}

void ProgramSpool::queueFromLibrary(
    std::int64_t bank, std::int64_t from, std::int64_t to, std::int64_t category,
    const std::vector<std::int64_t> &indexes,
    const std::function<platform::ByteBuffer(std::int64_t, std::int64_t)> &getItem)
{
    ULK_Program work;
    for (std::int64_t slot = std::max<std::int64_t>(from, 0);
         slot <= std::min<std::int64_t>(to, Slots - 1); ++slot) {
        const auto item = static_cast<std::size_t>(slot - from);
        if (item >= indexes.size())
            break;
        work.SetData(getItem ? getItem(indexes[item], category) : platform::ByteBuffer{});
        queue(work, bank, slot);
    }
}

void ProgramSpool::queueInitialize(std::int64_t bank, const std::vector<std::int64_t> &slotList,
                                   const ULK_Program &initial)
{
    for (const std::int64_t slot : slotList)
        queue(initial, bank, slot);
}

int ProgramSpool::entryWaits() const
{
    const auto entry = static_cast<std::size_t>(DATA_INCR);
    if (SlotWrites::outputHeld() ||
        (entry < m_claims.size() && !SlotWrites::first(m_claims[entry])))
        return TransferLink::HeldLookAgainMilliseconds;
    return SlotWrites::untilPaced(this);
}

bool ProgramSpool::sendEntry()
{
    const auto entry = static_cast<std::size_t>(DATA_INCR);
    const platform::ByteBuffer &message = DATA_DAT[entry];
    const SendTicketPtr ticket = TransferLink::newTicket();
    const SlotWrites::Claim claim = entry < m_claims.size() ? m_claims[entry] : 0;
    if (!TransferLink::sendSysex(message, ticket)) {
        SlotWrites::release(claim);
        stopOutputClosed();
        return false;
    }
    SlotWrites::handed(claim);
    // Stored where its own message sends it, whatever bank is current meanwhile, and only once
    // the message has left the output's queue: then the next one is timed from there.
    const std::int64_t bank = message[4];
    const std::int64_t prog = message[5];
    auto program = std::make_shared<ULK_Program>();
    program->CopyFrom(m_programs[entry]);
    m_entryWaiting = true;
    TransferLink::whenSent(ticket, [life = std::weak_ptr<bool>(m_life), this, entry, claim, bank,
                                    prog, program, ticket](bool left) {
        if (left)
            SlotWrites::left(claim);
        else
            SlotWrites::release(claim);
        // The synthesizer has it whatever became of the window meanwhile, and the dump is
        // recorded as it left with what it carried: the run's own while the run goes on.
        if (left) {
            ZZZZZ::PUSHpr(*program, bank, prog);
            sysexHooks().updateProgramBanks(bank);
            if (!life.expired() && m_state != State::Closed)
                m_recent.left(bank, prog, program->Data, ZZZZZ::leftAt(*ticket));
            else
                WinPrgSend_supportModule::Dump_Left(bank, prog, ZZZZZ::leftAt(*ticket),
                                                    program->Data);
        }
        if (!life.expired())
            entryLeft(entry, left);
    });
    return true;
}

void ProgramSpool::entryLeft(std::size_t entry, bool left)
{
    m_entryWaiting = false;
    if (!left) {
        if (m_state != State::Closed)
            stopOutputClosed();
        return;
    }
    m_sent[entry] = true;
    const std::int64_t bank = DATA_DAT[entry][4];
    const std::int64_t prog = DATA_DAT[entry][5];
    const std::string caption =
        "To:  " + NewLibrary_Module::Bank_Prog_Name_Short(bank, prog) + "  " + DATA_NAM[entry];
    labelA(caption);
    rowAdded(caption);
    ++DATA_INCR;
    if (m_state == State::Closed)
        return;
    if (entry == 0 && DATA_COUNT == 1) {
        Transmit_Stop_Prg();
        return;
    }
    if (entry > 0)
        labelB("");
    TimerSpool.setPeriod(static_cast<int>(std::clamp<std::int64_t>(
        WinPrgSend_supportModule::TimerSpoolPeriod, 0, WinPrgSend_supportModule::SliderMaximum)));
    TimerSpool.setMode(platform::Timer::Mode::Single);
}

void ProgramSpool::stopOutputClosed()
{
    const auto written = std::count(m_sent.begin(), m_sent.end(), true);
    TimerSpool.setMode(platform::Timer::Mode::Off);
    platform::tellUser(WinPrgSend_supportModule::Output_Closed_Text(written, m_recent.lost()));
    Transmit_Stop_Prg();
}

void ProgramSpool::Transmit_Start_PRG()
{
    if (m_state == State::Closed)
        return;
    doneVisible(false);
    DATA_INCR = 0;
    m_recent.clear();
    TimerSpool.setMode(platform::Timer::Mode::Off);
    if (DATA_COUNT == 0)
        return;
    listCleared();
    m_state = State::Writing;
    // Every slot the run is to write is claimed now: a write, exchange or drop into one of them
    // meanwhile is refused, and a write of it claimed earlier goes first.
    SlotWrites::releaseAll(this);
    m_claims.clear();
    for (std::size_t entry = 0; entry < DATA_DAT.size(); ++entry)
        m_claims.push_back(SlotWrites::claim(SlotWrites::Writer::Spool, this, DATA_DAT[entry][4],
                                             DATA_DAT[entry][5], {}, m_programs[entry].Data));
    SlotWrites::transferBegins(this);
    if (const int wait = entryWaits(); wait > 0) {
        lookAgainSoon(wait);
        return;
    }
    sendEntry();
}

void ProgramSpool::lookAgainSoon(int milliseconds)
{
    TimerSpool.setPeriod(milliseconds);
    TimerSpool.setMode(platform::Timer::Mode::Single);
}

void ProgramSpool::Transmit_Continue_PRG()
{
    if (m_state == State::Closed || m_entryWaiting)
        return;
    if (DATA_INCR >= DATA_COUNT) {
        TimerSpool.setMode(platform::Timer::Mode::Off);
        if (isMore) {
            m_state = State::Finished;
            m_recent.ended();
            SlotWrites::transferEnds(this);
            doneVisible(true);
            return;
        }
        Transmit_Stop_Prg();
        return;
    }
    // Once a quit has begun no further program goes out: the banks saved must hold every one
    // that reached the synthesizer. Should the user stay, the run goes on.
    if (TransferLink::heldByTheQuit(TimerSpool))
        return;
    // A slot another writer claimed first is written once that write has been handed: the
    // exchange's second dump would otherwise overwrite this one in the synthesizer.
    if (const int wait = entryWaits(); wait > 0) {
        lookAgainSoon(wait);
        return;
    }
    sendEntry();
}

void ProgramSpool::Transmit_Stop_Prg()
{
    refreshTheBank_Prg();
    close();
    closeRequested();
}

void ProgramSpool::refreshTheBank_Prg()
{
    // Only what went out is in the store; a queued program that was never sent stays out.
    std::set<std::int64_t> banks;
    for (std::size_t entry = 0; entry < m_sent.size(); ++entry)
        if (m_sent[entry])
            banks.insert(DATA_DAT[entry][4]);
    for (const std::int64_t bank : banks)
        sysexHooks().updateProgramBanks(bank);
}

void ProgramSpool::close()
{
    m_state = State::Closed;
    m_recent.ended();
    TimerSpool.setMode(platform::Timer::Mode::Off);
    // The steps it never made are no longer due.
    SlotWrites::releaseAll(this);
    SlotWrites::transferEnds(this);
}
