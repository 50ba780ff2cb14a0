#pragma once

#include "midi/MidiBackend.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// A MIDI system inside the process, for tests: sources and destinations are made up by name,
// what the editor sends to a destination is recorded, and a source can play into the editor,
// from the calling thread or from a thread of its own as a real backend would. A port removed
// and added again is a new port: connections to the old one stay dead, as on a real system.
class InProcessMidiBackend final : public MidiBackend
{
public:
    struct Delivery
    {
        platform::ByteBuffer bytes;
        std::chrono::steady_clock::time_point at;
    };

    InProcessMidiBackend();
    ~InProcessMidiBackend() override;

    bool isWorking() const override;
    std::string systemName() const override;
    bool systemAnswers() override;
    std::vector<std::string> inputPortNames() override;
    std::vector<std::string> outputPortNames() override;
    std::unique_ptr<MidiInputPort> openInput(const std::string &rawName,
                                             MidiInputPort::Receiver receiver) override;
    std::unique_ptr<MidiOutputPort> openOutput(const std::string &rawName) override;
    bool sendsPartialSysex() const override;
    std::size_t largestMessage() const override;
    std::chrono::milliseconds deliveryTime() const override;
    std::optional<std::uint64_t> runningCount() override;

    void setWorking(bool working);
    // The system ends under the editor (false), as a JACK server stopped, or answers again
    // (true): meanwhile the lists are empty and opens fail, and every port opened before is
    // gone for good, also once it answers again.
    void setAnswering(bool answering);
    void setPartialSysex(bool partial);
    // Messages longer than this are more than the system carries (0: no limit).
    void setLargestMessage(std::size_t bytes);
    // How long the system may hold a message before it arrives, as a real one would (0: none).
    void setDeliveryTime(std::chrono::milliseconds time);
    void addSource(const std::string &rawName);
    void addDestination(const std::string &rawName);
    void removeSource(const std::string &rawName);
    void removeDestination(const std::string &rawName);
    // Opening a port of this name fails from now on (as when another program holds it), or
    // succeeds again with refuse false.
    void refuseOpening(const std::string &rawName, bool refuse = true);
    // What a send to a destination that went away returns. ALSA and JACK take such a message
    // and deliver it nowhere (true); by default it is refused (false).
    void setGonePortsTakeMessages(bool take);
    // Connections made from now on carry messages only this long after they were made, as a
    // busy JACK server takes a new one into its graph late: what is sent over one before,
    // either way, is taken and lost. Their ports tell so (isEstablished) unless portsTell is
    // false, as a port that cannot see it.
    void setConnectionDelay(std::chrono::milliseconds delay, bool portsTell = true);

    // The next count inputs opened stand and tell that they carry, yet take nothing, as a JACK
    // client that its server triggers but never gets to run.
    void setDeafInputs(int count);
    // The system stands still, as a JACK server stopped with SIGSTOP: its count no longer goes
    // on, and what is sent is held undelivered up to holds bytes (RtMidi's JACK ring), the
    // outputs taking nothing more; set running again, it delivers what it held.
    void setStandingStill(bool still, std::size_t holds = 16384);
    // From now on what the outputs take is lost on its way, though every send succeeds, as a
    // JACK server that stood still loses what its clients ran late with; set false, the span
    // ends, and an output's mayHaveDropped tells it once toldAfter has passed (a report heard
    // late), each span once.
    void setDropping(bool dropping, std::chrono::milliseconds toldAfter = {});
    // A span told so, once, though what was handed in it was delivered: a stand-still that cost
    // nothing.
    void reportMayHaveDropped(std::chrono::steady_clock::time_point from,
                              std::chrono::steady_clock::time_point to);
    // A span told so, once, as reports of a client that had not finished its part of a cycle
    // make it where the system did not stand still: a busy JACK machine's, by the hundred.
    void reportClientNotFinished(std::chrono::steady_clock::time_point from,
                                 std::chrono::steady_clock::time_point to);
    // The source plays these messages into every input connected to it.
    void play(const std::string &sourceName, const platform::ByteBuffer &message);
    // The same from a thread of its own, as RtMidi delivers; returns when all are handed over.
    void playFromThread(const std::string &sourceName,
                        const std::vector<platform::ByteBuffer> &messages);

    std::vector<Delivery> deliveries(const std::string &destinationName) const;
    std::vector<platform::ByteBuffer> received(const std::string &destinationName) const;
    void clearReceived();
    // How many editor inputs are connected to this source (as it is now) at the moment.
    int connectionsTo(const std::string &sourceName) const;
    int openOutputs(const std::string &destinationName) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
