#pragma once

#include "banks/SlotWrites.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/SendTicket.h"
#include "platform/core/Hook.h"
#include "platform/core/Timer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ULK_Program;

// One run of the transmit window: writes a list of loader banks into synthesizer banks, pair
// by pair, one program dump per tick of TimerFire, with a 300 ms pause (TimerClose) after each
// bank. The loader bank's own write cycle (BankClass) drives the ticks through active(); the
// window owns the run and shows what it reports.
//
// Both timers are single-shot precise timers re-armed at every step, so a slow machine
// stretches the run but never bunches two dumps together.
class BankTransmit final
{
public:
    enum class State {
        Ready,        // set up, Start not pressed
        Running,      // a bank is being written (TimerFire armed)
        BetweenBanks, // the bank ended; TimerClose runs the 300 ms pause
        Stopping,     // Close was pressed; the next tick closes
        Closed,
    };

    static constexpr int ProgressMaximum = 100;
    static constexpr int PauseAfterBankMs = 300;
    static constexpr int EarlyWakeMs = 2;

    BankTransmit(std::int64_t kind, const std::vector<std::int64_t> &sources,
                 const std::vector<std::int64_t> &destinations);
    ~BankTransmit();

    BankTransmit(const BankTransmit &) = delete;
    BankTransmit &operator=(const BankTransmit &) = delete;

    // The run the bank writer reports to, or nothing.
    static BankTransmit *active();

    State state() const { return m_state; }
    // The caption of the kind of transfer.
    std::string caption() const;

    // Starts the bank of the current entry unless a bank is already running.
    void StartSending();
    // Close pressed: a running transfer stops after the dump being written has left (the window
    // closes one tick later); otherwise the run ends at once.
    void PushClose_Action();
    void TimerFire_Action();
    void TimerClose_Action();
    // The window closed by other means (its close box): the timers stop with it.
    void close();

    // For the bank writer.
    void setStatus(const std::string &text);
    // Programs written of the bank being written, and how many it holds to write.
    void setProgress(int value, int maximum);
    // True while the bank being written is the run's last.
    bool lastBank() const;
    // Arms the next tick one whole pause from now. A late tick takes nothing back from the
    // next pause: JACK delivers a dump up to two cycles after it left, so any catching up
    // would let two dumps reach the synthesizer closer than the pause allows. The timer is
    // armed a little early and the tick then sleeps to the exact moment: an event-loop timer
    // wakes up to a millisecond late, which over a hundred dumps stretched a bank by more
    // than a tenth of a second.
    void armFire(int milliseconds);
    void armClose();
    void disableStart();
    void noteWritten(std::int64_t bank);
    // The dump of the program for that slot was handed to the output. Once it has left the
    // output's queue it is stored and counted, and the bank writer goes on (at most one dump
    // waits, so the pace is never quicker than the output's own pause); when the output went
    // before it could leave, the run ends as for a closed output.
    void dumpHanded(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                    const SendTicketPtr &ticket);
    // The program could not be written, the output being closed: the run ends here and the
    // user is told how far it came.
    void outputClosed();
    // How long the step into that slot of the bank being written waits, 0 for none: a write of
    // the slot another writer claimed before this run has yet to be handed (an exchange's second
    // dump), the output is held (an OS update), or another writer's dump left less than the write
    // pause ago.
    int slotWaits(std::int64_t slot) const;

    // The banks into which at least one program was written.
    const std::set<std::int64_t> &writtenBanks() const { return m_written; }

    platform::Timer &TimerFire() { return m_fire; }
    platform::Timer &TimerClose() { return m_close; }

    // What the window shows, and its closing.
    platform::Hook<void(const std::string &text)> statusChanged;
    platform::Hook<void(int value, int maximum)> progressChanged;
    platform::Hook<void()> startDisabled;
    platform::Hook<void()> finished;

    std::vector<std::int64_t> bank_Destin;
    std::int64_t transmit_TYPE = 0;
    std::vector<std::int64_t> bank_Source;
    bool Started = false;
    std::int64_t INCR = 0;

private:
    void finish();
    // Claims every slot the run is to write, as it starts.
    void claimSlots();
    SlotWrites::Claim claimOf(std::int64_t slot) const;

    State m_state = State::Ready;
    // Whether a dump handed to the output waits to leave its queue.
    bool m_dumpWaiting = false;
    // Lets a dump's report that comes after the run has gone find that it has.
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
    std::set<std::int64_t> m_written;
    // Each step's place in the account of writes into its slot, by entry and slot; 0 where the
    // bank has no program to write.
    std::vector<std::array<SlotWrites::Claim, 100>> m_claims;
    std::int64_t m_programsWritten = 0;
    WinPrgSend_supportModule::RecentWrites m_recent;
    // When the tick running now was due, on the timers' clock; negative before a bank begins.
    platform::Timer m_fire;
    platform::Timer m_close;
    std::chrono::steady_clock::time_point m_due{}; // when the armed tick is due
};
