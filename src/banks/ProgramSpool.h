#pragma once

#include "banks/SlotWrites.h"
#include "banks/WinPrgSend_supportModule.h"
#include "model/ULK_Program.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/Hook.h"
#include "platform/core/Timer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The program spool of the spool window: a queue of program-write messages that a job fills
// and that OK sends, the first at once and then each one the shared pause after the one before
// has left the output's queue (a single-shot precise timer). Every program sent is stored into
// the program store at the bank and slot its own message names once its message has left for
// an open output, so the store always matches what the synthesizer was given, however the run
// ends; a closed output ends the run and the user is told. The window owns the spool and shows
// what it reports.
class ProgramSpool final
{
public:
    enum class State {
        Confirming, // queued, nothing sent yet
        Writing,    // the timer is armed
        Finished,   // all sent, the unfolded window waits for DONE
        Closed,
    };

    static constexpr std::size_t QueueCapacity = 201;
    static constexpr std::int64_t Slots = 100;

    ProgramSpool();
    ~ProgramSpool();

    ProgramSpool(const ProgramSpool &) = delete;
    ProgramSpool &operator=(const ProgramSpool &) = delete;

    State state() const { return m_state; }
    bool timerArmed() const { return TimerSpool.mode() != platform::Timer::Mode::Off; }
    // The timer runs, or a message waits to leave the output's queue.
    bool writePending() const { return timerArmed() || m_entryWaiting; }

    // The program-write message (1178 bytes) of the program for that slot, keeping a copy as
    // the slot's backup; nothing for a bank outside 0..9 or a program outside 0..99.
    std::optional<platform::ByteBuffer> Make_Write_Program(const ULK_Program &program,
                                                           std::int64_t bank, std::int64_t prog);
    void reset_BCKP();
    // Queues one entry; a program without a whole record, a slot outside the store or a full
    // queue queues nothing (false).
    bool queue(const ULK_Program &program, std::int64_t bank, std::int64_t slot);

    // The three jobs' queues, for the bank the job's question named. Item n (of the copy
    // buffer or of the indexes) goes to slot from + n; the range ends at slot 99 and at the
    // end of what there is to write.
    void queuePaste(std::int64_t bank, std::int64_t from, std::int64_t to,
                    const std::vector<ULK_Program> &copies);
    void queueFromLibrary(
        std::int64_t bank, std::int64_t from, std::int64_t to, std::int64_t category,
        const std::vector<std::int64_t> &indexes,
        const std::function<platform::ByteBuffer(std::int64_t index, std::int64_t category)>
            &getItem);
    void queueInitialize(std::int64_t bank, const std::vector<std::int64_t> &slotList,
                         const ULK_Program &initial);

    // OK: sends the first message and arms the timer (or finishes a queue of one).
    void Transmit_Start_PRG();
    // A tick: the next message, or the end of the run.
    void Transmit_Continue_PRG();
    // DONE and the automatic end: stores what was sent and closes.
    void Transmit_Stop_Prg();
    void refreshTheBank_Prg();
    // The window closed by other means: the timer stops with it.
    void close();

    // The unfolded ("More") window ends a run with DONE instead of closing by itself.
    bool isMore = false;

    std::vector<platform::ByteBuffer> DATA_DAT;
    std::vector<std::string> DATA_NAM;
    std::int64_t DATA_COUNT = 0;
    std::int64_t DATA_INCR = 0;
    std::array<std::optional<ULK_Program>, 128> BCKP;
    platform::Timer TimerSpool;

    // What the window shows, and its closing.
    platform::Hook<void(const std::string &text)> labelA;
    platform::Hook<void(const std::string &text)> labelB;
    platform::Hook<void()> listCleared;
    platform::Hook<void(const std::string &row)> rowAdded;
    platform::Hook<void(bool visible)> doneVisible;
    platform::Hook<void()> closeRequested;

private:
    // False when the output was closed: nothing was sent or stored, and the run has ended.
    bool sendEntry();
    // How long the entry due waits, 0 for none: another writer's earlier write of its slot has
    // yet to be handed (an exchange's second dump), the output is held (an OS update), or another
    // writer's dump left less than the write pause ago.
    int entryWaits() const;
    void lookAgainSoon(int milliseconds);
    // The entry's message has left the output's queue (or was dropped there, left false).
    void entryLeft(std::size_t entry, bool left);
    void stopOutputClosed();

    State m_state = State::Confirming;
    // The program of each queued entry, stored when its message has gone out.
    std::vector<ULK_Program> m_programs;
    std::vector<bool> m_sent;
    // Each entry's place in the account of writes into its slot, taken as the run starts.
    std::vector<SlotWrites::Claim> m_claims;
    WinPrgSend_supportModule::RecentWrites m_recent;
    // Whether a message handed to the output waits to leave its queue.
    bool m_entryWaiting = false;
    // Lets a message's report that comes after the spool has gone find that it has.
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};
