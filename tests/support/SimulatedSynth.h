#pragma once

#include "platform/core/ByteBuffer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A stand-in for the synthesizer in tests: ten banks of 100 programs and an edit buffer. It
// answers program, edit-buffer, global and identity requests with correctly packed dumps,
// stores the dumps it receives, and records NRPN, bank select and program change (a sequencer
// step NRPN, 137..904, also changes that byte of its edit buffer). It can be
// told to stay silent, to stop answering after some replies, to answer late, to hold its answers
// until the test lets them go, to answer with a damaged message, or to take a while to store a
// program written into a slot.
//
// It speaks through two functions: what it receives is handed to receive(), what it answers
// leaves through the reply sink, always later on the event loop (as from a real port).
class QObject;

class SimulatedSynth
{
public:
    static constexpr int Banks = 10;
    static constexpr int Programs = 100;
    static constexpr std::size_t ProgramSize = 1024;
    static constexpr std::size_t GlobalCount = 42;

    enum class Damage {
        None,
        Truncated,     // the reply loses its last bytes
        ForeignHeader, // another maker's header
        WrongSlot,     // a program dump names bank 12, program 120
        StatusByte,    // a status byte (0x90) stands among the packed data bytes
    };

    SimulatedSynth();
    ~SimulatedSynth();

    // A recognisable program: its bytes follow from (bank, program) and its name reads
    // "Sim B<bank> P<program>".
    static platform::ByteBuffer makeProgram(int bank, int program);
    static std::string programName(int bank, int program);
    // The answer to Poll (a global dump) with every setting at 0.
    static platform::ByteBuffer globalDump();

    // Where replies go.
    void setReplySink(std::function<void(const platform::ByteBuffer &)> sink);
    // Hands MIDI bytes to the synthesizer: one channel message, or a SysEx message whole or
    // in consecutive pieces (as a port may deliver it).
    void receive(const platform::ByteBuffer &message);

    // Behaviour.
    void setSilent(bool silent) { m_silent = silent; }
    // Answers this many more requests, then stays silent; -1 answers all.
    void setRepliesLeft(int count) { m_repliesLeft = count; }
    void setReplyDelayMs(int milliseconds) { m_delayMs = milliseconds; }
    // Answers late by each of these in turn, from the first again after the last, and never
    // before an answer made earlier: a slow synthesizer still answers in the order asked. Empty:
    // setReplyDelayMs's one delay.
    void setReplyDelaysMs(std::vector<int> milliseconds);
    // Keeps the answers it makes until letGoOfHeldReplies(), which sends them in order: a test
    // decides what the editor has done before they come, however busy the machine is.
    void holdReplies() { m_holding = true; }
    void letGoOfHeldReplies();
    // Sends the oldest answer kept and keeps the others: answers that come apart, with what the
    // test does between them.
    void letGoOfTheOldestHeldReply();
    // A program dump written into a slot is stored only this long after it arrived (on the
    // platform timer, so a test on the manual clock decides when); meanwhile a request for the
    // slot is answered with what it held before, as the synthesizer does.
    void setStoreDelayMs(int milliseconds) { m_storeDelayMs = milliseconds; }
    // Damages the next count replies (-1: every reply).
    void setDamage(Damage damage, int count = 1);
    // Programs whose request is answered with the next program's dump (in every bank).
    std::set<int> skippedPrograms;
    // Programs whose request is never answered (in every bank), as a message lost on its way.
    std::set<int> unansweredPrograms;

    // State.
    std::array<std::array<platform::ByteBuffer, Programs>, Banks> banks;
    platform::ByteBuffer editBuffer;
    std::array<std::uint8_t, GlobalCount> globals{};
    // Identity reply bytes at offsets 10, 11 and 12.
    std::array<std::uint8_t, 3> softwareVersion{0x21, 0x04, 0x02};

    // What arrived.
    struct Nrpn
    {
        int number;
        int value;
        bool operator==(const Nrpn &) const = default;
    };
    std::vector<platform::ByteBuffer> received;
    std::vector<Nrpn> nrpns;
    std::vector<int> bankSelects;
    std::vector<int> programChanges;
    std::vector<platform::ByteBuffer> requests;
    int repliesSent = 0;
    // Replies that have reached the editor's side (a late one counts once it has come).
    int repliesDelivered = 0;
    int selectedBank = 0;

private:
    void receiveSysex(const platform::ByteBuffer &message);
    void receiveChannel(const platform::ByteBuffer &message);
    void answer(platform::ByteBuffer reply);
    void deliver(const platform::ByteBuffer &reply);

    // Replies still on their way die with the synthesizer.
    std::unique_ptr<QObject> m_context;
    std::function<void(const platform::ByteBuffer &)> m_sink;
    bool m_silent = false;
    int m_repliesLeft = -1;
    int m_delayMs = 0;
    std::vector<int> m_delaysMs;
    std::size_t m_nextDelay = 0;
    // When the last answer made in turn is due, on the timers' clock.
    std::int64_t m_lastDue = 0;
    bool m_holding = false;
    std::vector<platform::ByteBuffer> m_held;
    int m_storeDelayMs = 0;
    Damage m_damage = Damage::None;
    int m_damageCount = 0;
    platform::ByteBuffer m_pendingSysex;
    int m_nrpnMsb = 0;
    int m_nrpnLsb = 0;
    int m_valueMsb = 0;
};
