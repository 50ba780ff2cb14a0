#pragma once

#include "support/MidiTestPeer.h"
#include "support/SimulatedSynth.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class InProcessMidiBackend;

// The simulated synthesizer behind the in-process MIDI system: it takes what the editor sends
// to the destination and plays its replies from the source, so the editor's real port layer
// and parser carry every byte.
class SimulatedSynthInProcess final
{
public:
    SimulatedSynthInProcess(InProcessMidiBackend &backend, std::string sourceName,
                            std::string destinationName);
    ~SimulatedSynthInProcess();

    SimulatedSynth synth;
    // Takes what has reached the destination now. It looks every millisecond of the system
    // clock; a test on the manual clock has it look at each of its steps, so that a request
    // reaches it when it was sent on the test's clock.
    void poll();

private:
    InProcessMidiBackend &m_backend;
    std::string m_source;
    std::string m_destination;
    std::size_t m_seen = 0;
    QTimer m_poll;
};

// The simulated synthesizer as a second client of a JACK server: the editor's output reaches
// it through the peer's input port, its replies leave through the peer's output port. Messages
// arrive on RtMidi's thread and are handed to the Qt event loop before the synthesizer sees
// them.
class SimulatedSynthPeer final : public MidiTestPeer
{
public:
    explicit SimulatedSynthPeer(std::string clientName = "Orvane6 Simulated Synth",
                                System system = System::Jack);
    ~SimulatedSynthPeer() override;

    SimulatedSynth synth;

    // The messages the judge says true of are lost on their way, as a MIDI system may drop
    // one: neither recorded nor handed to the synthesizer. It judges every message in the order
    // they arrive, on RtMidi's thread under the peer's lock, so it may keep a count of its own.
    void loseOnTheWay(std::function<bool(const platform::ByteBuffer &)> judge);

protected:
    void onMessage(const platform::ByteBuffer &message) override;

private:
    // RtMidi may still deliver while the peer goes: the hand-over checks the context under
    // the lock.
    std::mutex m_contextMutex;
    std::unique_ptr<QObject> m_context;
    std::function<bool(const platform::ByteBuffer &)> m_lost;
};
