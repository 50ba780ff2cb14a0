#pragma once

#include "platform/core/ByteBuffer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class JackGraphQuiet;
class RtMidiIn;
class RtMidiOut;

// A second MIDI client on the running JACK server that plays the other end of the editor's
// ports: it offers an input port "<name>:in" (the editor sends there) and an output port
// "<name>:out" (the editor receives from there; JACK may call that client "<name>-01"), sends
// what a test asks, and records every message it receives. Messages arrive on RtMidi's thread;
// the record is safe to read from the test.
class MidiTestPeer
{
public:
    // The lock through which peers of every test process and every user take turns to open
    // (see open()); test servers take their turns through it too (see JackServer.cpp).
    static constexpr const char *ClientLockPath = "/tmp/orvane6-test-jack-clients.lock";

    // The MIDI system the peer's client opens on: a JACK server (the test's own), or the
    // machine's ALSA sequencer.
    enum class System { Jack, Alsa };

    explicit MidiTestPeer(std::string clientName = "Orvane6 Test Peer",
                          System system = System::Jack);
    virtual ~MidiTestPeer();

    MidiTestPeer(const MidiTestPeer &) = delete;
    MidiTestPeer &operator=(const MidiTestPeer &) = delete;

    // Opens both ports; on failure error() tells why.
    bool open();
    // Opens them without waiting for the turn open() takes: only under a client name that no
    // other test process uses, in a process that holds a JACK client open already (see
    // JackFilesTurn), so that the opening neither meets a client of its name nor opens JACK's
    // files.
    bool openOutsideTheTurns();
    const std::string &error() const { return m_error; }

    // The editor's display names of the peer's two ports, as found in its port lists.
    std::string inputPortName() const;
    std::string outputPortName() const;

    void send(const platform::ByteBuffer &message);
    std::vector<platform::ByteBuffer> received() const;
    void clearReceived();
    // Runs the Qt event loop until count messages have arrived or the time is up.
    bool waitForMessages(std::size_t count, int timeoutMilliseconds = 20000) const;

protected:
    // Called on RtMidi's thread for every message; the default records it.
    virtual void onMessage(const platform::ByteBuffer &message);
    void record(const platform::ByteBuffer &message);
    // Stops delivery and closes the ports; a subclass whose onMessage uses its own members
    // calls it first in its destructor, before those members go.
    void closePorts();

private:
    static void deliver(double, std::vector<unsigned char> *message, void *userData);

    std::string m_clientName;
    System m_system;
    std::string m_error;
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiOut> m_out;
    std::unique_ptr<JackGraphQuiet> m_quiet;
    mutable std::mutex m_mutex;
    std::vector<platform::ByteBuffer> m_received;
};

// Runs the Qt event loop until the condition holds or the time is up; true when it holds.
bool waitUntil(const std::function<bool()> &condition, int timeoutMilliseconds = 20000);

// Does the action again and again, running the event loop in between, until the condition
// holds or the time is up; true when it holds. A JACK connection carries messages only from
// the cycle in which the server takes it into its graph, which a busy server may put off: a
// test that sends right after connecting first repeats a harmless message until one arrives.
bool repeatUntil(const std::function<void()> &action, const std::function<bool()> &condition,
                 int timeoutMilliseconds = 10000);

// Waits until the editor's open ports and the peer carry messages both ways: each side
// repeats active sensing (which neither acts on) until the other has it. The peer's record
// starts empty afterwards. False, with the reason in failure, when a direction stays silent.
bool waitUntilLinkedWithEditor(MidiTestPeer &peer, std::string *failure = nullptr);

// Stores the peer's ports as the synthesizer's in the MIDI settings file, as a returning
// user has them, and puts the MIDI state back to its start values (nothing is opened).
void saveAsSynthesizerPorts(const MidiTestPeer &peer);

// The editor's MIDI opened on the peer's ports as the synthesizer's (saved as a returning user
// has them), linked both ways. False, with the reason in failure, where the output did not open
// or a direction stays silent.
bool openTheEditorOn(MidiTestPeer &peer, std::string *failure);
