#pragma once

#include "midi/MidiBackend.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class RtMidiIn;
class RtMidiOut;

// The MIDI system of the machine, through RtMidi. On Linux it takes ALSA when the sequencer
// can be opened and JACK otherwise; ORVANE6_MIDI_API ("alsa" or "jack") forces one. RtMidi
// throws when a system cannot start, so every call into it is guarded: a system that fails
// leaves the backend not working, with empty port lists, never a crash. Each call that may wait
// on the system's server (an opening, a closing, the look whether it answers) is made on the
// main thread as a platform::OutsideWait::Section: a server that stopped (SIGSTOP) answers
// none, and a request to end the editor that the main thread cannot reach meanwhile cuts it.
class RtMidiBackend final : public MidiBackend
{
public:
    static constexpr const char *ClientName = "Orvane6 Editor";

    // The name under which the editor's MIDI clients appear: ClientName unless a test gave
    // another. JACK keeps a client's socket under the client's name alone, not its server's,
    // so tests that run JACK servers side by side give each process's editor a name of its
    // own. An empty name restores ClientName; ports opened before keep the old name.
    static const std::string &clientName();
    static void setClientName(std::string name);

    RtMidiBackend();
    ~RtMidiBackend() override;

    // Tests end the MIDI system at each step of an opening (at start-up or in a try once a JACK
    // server has ended): called after each step, numbered from 1 (OpeningSteps in all; on JACK
    // step 1 comes inside the watch's own opening, its client open and not yet active), and
    // with 0 on JACK right before that client opens (a test ends the server while the opening
    // waits for its answer). An empty function removes it.
    static constexpr int OpeningSteps = 6;
    static void setOpeningStepHook(std::function<void(int step)> hook);
    // Tests stop the MIDI system at the steps of a port's opening (a client kept from a closed
    // port skips the first): right before the port's client opens (on JACK an input's client
    // opens as it first lists the ports) and right before the port opens on it (JACK registers
    // the port, then connects it). An empty function removes it.
    enum class PortStep { ClientOpens, PortOpens };
    static void setPortStepHook(std::function<void(PortStep step, bool input)> hook);

    // The ALSA and JACK libraries print their own messages to the terminal (five lines for
    // each JACK client that finds no server): the editor says what matters itself, and its
    // notice is not buried among them. Set for the whole process; each backend sets it.
    static void quietSystemLibraries();

    bool isWorking() const override { return m_working; }
    std::string systemName() const override { return m_systemName; }
    bool systemAnswers() override;
    std::vector<std::string> inputPortNames() override;
    std::vector<std::string> outputPortNames() override;
    std::unique_ptr<MidiInputPort> openInput(const std::string &rawName,
                                             MidiInputPort::Receiver receiver) override;
    std::unique_ptr<MidiOutputPort> openOutput(const std::string &rawName) override;
    std::unique_ptr<MidiInputPort> openInputOnNewClient(const std::string &rawName,
                                                        MidiInputPort::Receiver receiver) override;
    bool sendsPartialSysex() const override { return m_partialSysex; }
    std::size_t largestMessage() const override;
    std::chrono::milliseconds deliveryTime() const override;
    std::optional<std::uint64_t> runningCount() override;
    std::string startFailure() const override;

    // RtMidi queues what it sends to JACK in a ring of 16384 bytes, each message behind its
    // 4-byte length, and drops a message that does not fit.
    static constexpr std::size_t JackLargestMessage = 16384 - 1 - 4;

    // The error sink that RtMidi reports to; public so that the port objects can share it.
    struct ErrorSink
    {
        bool failed = false;
        std::string text;
    };

    // Looks at the connections the MIDI system holds, which RtMidi does not show, so that a
    // port can tell whether its connection still stands (see ConnectionWatch in the .cpp).
    class ConnectionWatch;

    // The RtMidi object of a port with what it reports to, and on JACK the objects of closed
    // ports kept for the next ports of their kind on the same server (see ParkedClients in the
    // .cpp).
    struct InputClient;
    struct OutputClient;
    struct ParkedClients;

private:
    enum class Opening {
        Opened,
        // No system answered the first look.
        NoSystem,
        // A JACK server answered the first look and ended while the editor opened it.
        Ended,
    };

    bool start(int api);
    // On JACK the connection watch, whose client also lists the ports; elsewhere the listers.
    // On the system that answers now.
    Opening openSystem(int api);
    // Closes what was opened on a system, or keeps it where its JACK server has gone: nothing
    // opened on an ended server is closed or called through the JACK library.
    static void releaseSystem(std::shared_ptr<ConnectionWatch> &watch,
                              std::unique_ptr<RtMidiIn> &inputLister,
                              std::unique_ptr<RtMidiOut> &outputLister,
                              std::shared_ptr<ParkedClients> &parked);
    std::unique_ptr<MidiInputPort> openInput(const std::string &rawName,
                                             MidiInputPort::Receiver receiver, bool newClient);
    // On JACK the one opened with the system; on ALSA made when a port is first opened;
    // nothing where the system cannot be looked at.
    std::shared_ptr<ConnectionWatch> connectionWatch();

    int m_api = 0;
    bool m_working = false;
    bool m_partialSysex = false;
    std::string m_systemName = "no MIDI";
    ErrorSink m_errors;
    std::unique_ptr<RtMidiIn> m_inputLister;
    std::unique_ptr<RtMidiOut> m_outputLister;
    std::shared_ptr<ConnectionWatch> m_watch;
    // On JACK, made with the watch and dropped with it: the clients of closed ports, used again
    // for the next ports instead of opening new ones.
    std::shared_ptr<ParkedClients> m_parked;
    bool m_watchTried = false;
    // The JACK server ended under the editor: what was opened on it is kept, never called (see
    // JackGraphQuiet::serverGone), and a server is looked for again now and then.
    bool m_ended = false;
    std::chrono::steady_clock::time_point m_lastTry;
    std::chrono::steady_clock::time_point m_endFoundAt;
};
