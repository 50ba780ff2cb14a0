#pragma once

#include "midi/MidiInputPort.h"
#include "midi/MidiOutputPort.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The seam between the editor's port layer and a MIDI system. Port names are the backend's
// own ("raw") names; the port layer turns them into display names and leaves out the editor's
// own ports. A backend that could not start lists nothing and opens nothing.
class MidiBackend
{
public:
    virtual ~MidiBackend() = default;

    // False when the MIDI system could not be started: the editor then runs without MIDI.
    virtual bool isWorking() const = 0;
    // A short name for the status line ("ALSA", "JACK", ...).
    virtual std::string systemName() const = 0;
    // False while the system that started has ended under the editor and none answers yet (a
    // JACK server stopped or killed): every port opened before is gone for good, the lists are
    // empty and opens fail. Asking tries to reach the system again, now and then.
    virtual bool systemAnswers() { return true; }

    virtual std::vector<std::string> inputPortNames() = 0;
    virtual std::vector<std::string> outputPortNames() = 0;

    // Connect to the port of this raw name; nothing when it is gone or cannot be opened.
    virtual std::unique_ptr<MidiInputPort> openInput(const std::string &rawName,
                                                     MidiInputPort::Receiver receiver) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput(const std::string &rawName) = 0;
    // As openInput, through a client of the system that nothing used before, where the backend
    // keeps clients of closed ports for the next ports (JACK): an input that has carried nothing
    // may be one whose client the system never runs.
    virtual std::unique_ptr<MidiInputPort> openInputOnNewClient(const std::string &rawName,
                                                                MidiInputPort::Receiver receiver)
    {
        return openInput(rawName, std::move(receiver));
    }

    // Whether a SysEx message may be handed over in consecutive pieces. A JACK port carries
    // whole messages only: there the port layer joins the pieces first.
    virtual bool sendsPartialSysex() const = 0;

    // The largest message the system carries in one piece, in bytes; 0 for no limit. A longer
    // one is refused before it is handed over, with a status for the user.
    virtual std::size_t largestMessage() const { return 0; }
    // How long a message handed over may still be held by the system before it reaches the
    // destination (RtMidi's JACK ring waits for the server's next periods): a message that left
    // within that time before the destination was found gone may never have arrived.
    virtual std::chrono::milliseconds deliveryTime() const { return {}; }
    // A count that goes on while the system runs (a JACK server's frames), read without asking
    // the system anything; nothing where the system cannot tell. One that stands still stands
    // still for every call into it too (a JACK server stopped, as a hung audio driver leaves
    // it): a quit that finds it so leaves its ports as they are.
    virtual std::optional<std::uint64_t> runningCount() { return std::nullopt; }
    // Why the system could not start and what the user can do, for a message box.
    virtual std::string startFailure() const { return "Couldn't create a MIDI Client..."; }
};
