#include "banks/BankTransmit.h"

#include "banks/BankClass.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/ULK_Program.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <thread>

namespace {

BankTransmit *activeRun = nullptr;

} // namespace

BankTransmit::BankTransmit(std::int64_t kind, const std::vector<std::int64_t> &sources,
                           const std::vector<std::int64_t> &destinations)
    : transmit_TYPE(kind)
{
    // Pairs only: a destination list shorter than the sources ends the list there.
    const std::size_t pairs = std::min(sources.size(), destinations.size());
    bank_Source.assign(sources.begin(), sources.begin() + static_cast<std::ptrdiff_t>(pairs));
    bank_Destin.assign(destinations.begin(),
                       destinations.begin() + static_cast<std::ptrdiff_t>(pairs));
    m_fire.setPeriod(100);
    m_fire.setAction([this] { TimerFire_Action(); });
    m_close.setPeriod(PauseAfterBankMs);
    m_close.setAction([this] { TimerClose_Action(); });
    activeRun = this;
}

BankTransmit::~BankTransmit()
{
    if (activeRun == this)
        activeRun = nullptr;
    SlotWrites::releaseAll(this);
    SlotWrites::transferEnds(this);
}

BankTransmit *BankTransmit::active()
{
    return activeRun;
}

std::string BankTransmit::caption() const
{
    switch (transmit_TYPE) {
    case BankClass::OneBank:
        return "Transmit Program  " + (bank_Destin.empty()
                                           ? std::string()
                                           : Transmit_Support::get_BankDest_Format(bank_Destin[0]));
    case BankClass::UserBanks:
        return "Transmit All User Program  Banks";
    case BankClass::FactoryBanks:
        return "Transmit Factory Program  Banks";
    case BankClass::AllBanks:
        return "Transmit All User and Factory Program  Banks";
    case BankClass::SelectedBanks: {
        std::string list;
        for (const std::int64_t source : bank_Source)
            list += Transmit_Support::get_BankDest_Format_sm(source) + " , ";
        return "Transmit Programs to Banks " + list;
    }
    default:
        return ":";
    }
}

void BankTransmit::StartSending()
{
    if (Started || m_state == State::Closed || bank_Source.empty())
        return;
    Started = true;
    m_state = State::Running;
    if (m_claims.empty()) {
        claimSlots();
        SlotWrites::transferBegins(this);
    }
    const auto entry = static_cast<std::size_t>(INCR);
    Transmit_Support::Bank(bank_Source[entry]).Transmit_Start(bank_Destin[entry]);
}

void BankTransmit::claimSlots()
{
    // Every slot the run is to write is claimed as it starts: a write, exchange or drop into one
    // of them meanwhile is refused, and a write of it claimed earlier goes first.
    m_claims.assign(bank_Source.size(), {});
    for (std::size_t entry = 0; entry < bank_Source.size(); ++entry) {
        const BankClass &bank = Transmit_Support::Bank(bank_Source[entry]);
        for (std::int64_t slot = 0; slot < BankClass::Programs; ++slot)
            if (const ULK_Program &program = bank.PRG[static_cast<std::size_t>(slot)]; program.OK())
                m_claims[entry][static_cast<std::size_t>(slot)] = SlotWrites::claim(
                    SlotWrites::Writer::Transmit, this, bank_Destin[entry], slot, {}, program.Data);
    }
}

SlotWrites::Claim BankTransmit::claimOf(std::int64_t slot) const
{
    const auto entry = static_cast<std::size_t>(INCR);
    if (entry >= m_claims.size() || slot < 0 || slot >= BankClass::Programs)
        return 0;
    return m_claims[entry][static_cast<std::size_t>(slot)];
}

int BankTransmit::slotWaits(std::int64_t slot) const
{
    if (SlotWrites::outputHeld() || !SlotWrites::first(claimOf(slot)))
        return TransferLink::HeldLookAgainMilliseconds;
    return SlotWrites::untilPaced(this);
}

void BankTransmit::PushClose_Action()
{
    if (m_state == State::Closed)
        return;
    if (Started) {
        // The dump being written is the last; the next tick closes the window. While it waits
        // to leave, the tick is armed once it has.
        Started = false;
        m_state = State::Stopping;
        if (!m_dumpWaiting)
            m_fire.setMode(platform::Timer::Mode::Single);
        return;
    }
    finish();
}

void BankTransmit::TimerFire_Action()
{
    if (m_state == State::Closed)
        return;
    if (m_due != std::chrono::steady_clock::time_point{}) {
        std::this_thread::sleep_until(m_due);
        m_due = {};
    }
    if (!Started) {
        finish();
        return;
    }
    // Once a quit has begun no further dump goes out: the banks saved must hold every program
    // that reached the synthesizer. Should the user stay, the run goes on.
    BankClass &bank = Transmit_Support::Bank(bank_Source[static_cast<std::size_t>(INCR)]);
    // A slot another writer claimed first is written once that write has been handed.
    if (TransferLink::quitBegun()) {
        armFire(TransferLink::HeldLookAgainMilliseconds);
        return;
    }
    if (const int wait = bank.nextSlotWaits(); wait > 0) {
        armFire(wait);
        return;
    }
    bank.Transmit_Prog();
}

void BankTransmit::TimerClose_Action()
{
    if (m_state == State::Closed)
        return;
    if (transmit_TYPE == BankClass::OneBank || !Started) {
        finish();
        return;
    }
    if (INCR < static_cast<std::int64_t>(bank_Source.size()) - 1) {
        // The next bank waits while a quit has begun, as the next dump does.
        if (TransferLink::heldByTheQuit(m_close))
            return;
        ++INCR;
        Started = false;
        StartSending();
        return;
    }
    finish();
}

void BankTransmit::close()
{
    m_state = State::Closed;
    m_recent.ended();
    // The steps it never made are no longer due.
    SlotWrites::releaseAll(this);
    SlotWrites::transferEnds(this);
    Started = false;
    m_fire.setMode(platform::Timer::Mode::Off);
    m_close.setMode(platform::Timer::Mode::Off);
}

void BankTransmit::finish()
{
    close();
    finished();
}

void BankTransmit::setStatus(const std::string &text)
{
    statusChanged(text);
}

void BankTransmit::setProgress(int value, int maximum)
{
    progressChanged(value, maximum);
}

bool BankTransmit::lastBank() const
{
    return transmit_TYPE == BankClass::OneBank ||
           INCR + 1 >= static_cast<std::int64_t>(bank_Source.size());
}

void BankTransmit::armFire(int milliseconds)
{
    if (m_state == State::Closed)
        return;
    int period = std::max(milliseconds, 0);
    m_due = {};
    // Tests that drive the timers by hand want the period itself and no sleeping.
    if (!platform::Timer::manualClock() && period > EarlyWakeMs) {
        m_due = std::chrono::steady_clock::now() + std::chrono::milliseconds(period);
        period -= EarlyWakeMs;
    }
    m_fire.setPeriod(period);
    m_fire.setMode(platform::Timer::Mode::Single);
}

void BankTransmit::armClose()
{
    if (m_state == State::Closed)
        return;
    if (m_state == State::Running)
        m_state = State::BetweenBanks;
    // After the last bank the run ends as soon as its last write went out.
    m_close.setPeriod(lastBank() ? 0 : PauseAfterBankMs);
    m_close.setMode(platform::Timer::Mode::Single);
}

void BankTransmit::disableStart()
{
    startDisabled();
}

void BankTransmit::noteWritten(std::int64_t bank)
{
    m_written.insert(bank);
    ++m_programsWritten;
}

void BankTransmit::dumpHanded(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                              const SendTicketPtr &ticket)
{
    m_dumpWaiting = true;
    const SlotWrites::Claim claim = claimOf(slot);
    SlotWrites::handed(claim);
    auto written = std::make_shared<ULK_Program>();
    written->CopyFrom(program);
    TransferLink::whenSent(ticket, [life = std::weak_ptr<bool>(m_life), this, claim, written, bank,
                                    slot, ticket](bool left) {
        if (left)
            SlotWrites::left(claim);
        else
            SlotWrites::release(claim);
        const bool alive = !life.expired();
        const bool running = alive && m_state != State::Closed;
        // The synthesizer has it whatever became of the window meanwhile; a window that
        // has gone no longer redraws the bank's lists when it closes. The dump is recorded as it
        // left with what it carried: the run's own while the run goes on.
        if (left) {
            ZZZZZ::storeWrittenProgram(*written, bank, slot, !running);
            if (running)
                m_recent.left(bank, slot, written->Data, ZZZZZ::leftAt(*ticket));
            else
                WinPrgSend_supportModule::Dump_Left(bank, slot, ZZZZZ::leftAt(*ticket),
                                                    written->Data);
        }
        if (!alive)
            return;
        m_dumpWaiting = false;
        if (!running)
            return;
        if (!left) {
            outputClosed();
            return;
        }
        noteWritten(bank);
        Transmit_Support::Bank(bank_Source[static_cast<std::size_t>(INCR)]).Transmit_Written(slot);
    });
}

void BankTransmit::outputClosed()
{
    if (m_state == State::Closed)
        return;
    close();
    platform::tellUser(
        WinPrgSend_supportModule::Output_Closed_Text(m_programsWritten, m_recent.lost()));
    finished();
}
