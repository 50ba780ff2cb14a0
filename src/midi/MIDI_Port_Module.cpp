#include "midi/MIDI_Port_Module.h"

#include "banks/SlotsToWriteAgain.h"
#include "files/MidiSettingsFile.h"
#include "midi/MIDIInPortInClass.h"
#include "midi/MIDIInPortKbdClass.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/OutputPacer.h"
#include "midi/RtMidiBackend.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "platform/core/OutsideWait.h"
#include "platform/core/Timer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <optional>
#include <regex>
#include <thread>
#include <utility>
#include <vector>

namespace MIDI_Port_Module {

namespace {

constexpr int SearchDelayMilliseconds = 1000;
// How often the link to the synthesizer is looked at: a connection that no longer stands is
// closed, and a remembered port that is listed again is connected again.
constexpr int WatchMilliseconds = 1000;
// How long the quit waits for a MIDI system that takes nothing (a JACK server that has
// stopped) before it goes on without sending what waits.
constexpr auto QuitWaitsForTheSystem = std::chrono::seconds(5);
// How long the quit watches a MIDI system's running count for a sign that it runs: a JACK
// server's count goes on every period (a few milliseconds), so one that stands still this long,
// past anything a busy machine holds it up for, has stopped.
constexpr auto QuitLooksForARunningSystem = std::chrono::milliseconds(2000);
// How often the watch polls again after a connection it or the search made and polled, while
// the synthesizer's answer has not come (see pollAgainWhileUnanswered).
constexpr int PollsAgain = 3;
// After those, while the synthesizer's input has carried nothing at all (a JACK client that a
// busy machine keeps from running its cycles loses every answer; or the synthesizer is switched
// off behind its interface), the watch opens the input again and polls after a pause that
// doubles each time up to a minute: an editor whose synthesizer answers never stays OFF-LINE,
// and one whose synthesizer is off asks it seldom.
constexpr int LatePauseFirst = 2000;
constexpr int LatePauseLongest = 60000;
// The on-line test's half second: an answer not in by then is not coming.
constexpr int AnswerMilliseconds = 500;
// How long the search waits for the answer to its Poll on one of several outputs before it polls
// the next: twice the on-line test's half second, so that an answer a busy machine held up is
// still taken as the answer to the Poll it follows.
constexpr int WindowMilliseconds = 2 * AnswerMilliseconds;

struct InputConnection
{
    // Received messages are queued to this object, which lives on the main thread; closing
    // the port first stops the backend's deliveries, deleting the object then drops what
    // is still queued for it.
    std::unique_ptr<QObject> context;
    std::unique_ptr<MidiInputPort> port;
    // The backend's name of the port open: two interfaces of one model share a display name.
    std::string rawName;
    // A message has come in through this port since it opened (read on the main thread).
    bool carried = false;

    void close()
    {
        port.reset();
        context.reset();
        rawName.clear();
        carried = false;
    }
};

// What the search polls and listens to while several units carry the synthesizer's name and no
// answer has told which of them is connected both ways. It goes on through the watch's Polls
// again, so that a unit that first answers late is still found, and ends once an answer comes
// (on the synthesizer's input or one listened to), the user chooses a port for the synthesizer
// in MIDI Setup, the MIDI system stops, or the editor's MIDI closes.
struct Listening
{
    // Inputs of the synthesizer's name listened to besides the synthesizer's input.
    std::vector<InputConnection> inputs;
    // Where there are several, the synthesizer's outputs (backend names), polled in turn, one
    // window each (a round; see pollNextInRound). The one polled last is the output open, at
    // turn: an answer belongs to it.
    std::vector<std::string> outputs;
    std::size_t turn = 0;
    // An output other than the first was polled: the main window's request for the edit buffer
    // went to another unit than the one that answers. Of several outputs, also once the pairing
    // stands: what came before it was not taken (see readSynthesizer).
    bool switched = false;
    // When each output was last polled (platform::Timer's clock), by turn; -1 before its first.
    std::vector<std::int64_t> polledAt;
    // An answer came while several outputs were polled: it may answer the Poll of any of them
    // (a unit that answers late answers one polled before the output open), so the pairing
    // stands only once an output, polled again alone, answers on the input the answer came on.
    // These are the outputs it may answer, the one polled last first, each with how long after
    // its Poll the answer came; the first is the one asked again now, in a window of its own.
    struct Suspect
    {
        std::size_t turn = 0;
        std::int64_t late = 0;
    };
    std::vector<Suspect> suspects;

    bool goesOn() const { return !inputs.empty() || outputs.size() > 1; }
    // Which unit an answer comes from is known only once its output answered a Poll of its own.
    bool pairsByConfirmation() const { return outputs.size() > 1; }
    bool confirming() const { return !suspects.empty(); }
    void clear()
    {
        inputs.clear();
        outputs.clear();
        turn = 0;
        switched = false;
        polledAt.clear();
        suspects.clear();
    }
};

struct PortState
{
    std::unique_ptr<MidiBackend> backend;
    std::vector<std::string> rawInputs;
    std::vector<std::string> rawOutputs;
    std::unique_ptr<MidiOutputPort> output;
    InputConnection synthesizerInput;
    InputConnection keyboardInput;
    std::unique_ptr<OutputPacer> pacer;
    int pause = OutputPacer::DefaultPauseMilliseconds;
    platform::ByteBuffer sysexJoin;
    // The ticket of the message being joined.
    SendTicketPtr sysexJoinTicket;
    std::unique_ptr<QTimer> searchTimer;
    std::unique_ptr<platform::Timer> watchTimer;
    // What the user is told about each concern; the first one not empty is shown.
    std::array<std::string, 6> problems;
    // The quit sends what waits: the status line counts it down.
    bool sendingAtQuit = false;
    // When the output to the synthesizer was last found standing; when it was last found gone,
    // the last time it had been found standing before, and how long the system may have held
    // a message then without delivering it. The loss came somewhere between the two looks,
    // however late a busy machine made the second.
    std::chrono::steady_clock::time_point stoodAt{};
    std::chrono::steady_clock::time_point lostAt{};
    std::chrono::steady_clock::time_point stoodBeforeLoss{};
    std::chrono::milliseconds heldAtLoss{};
    // When the oldest message that the MIDI system had not taken on at that loss was handed
    // over (see MidiOutputPort::heldSince): it and every message after it never reached the
    // system. Nothing where the system held none, or cannot tell.
    std::optional<std::chrono::steady_clock::time_point> untakenAtLoss;
    // Polls left for the connection the watch or the search made last, and when it last
    // polled (platform::Timer's clock); none once an answer came or the output closed.
    int pollsLeft = 0;
    std::int64_t polledAt = 0;
    // The search's own Poll is being sent (see searchTakesAPoll).
    bool sendingPoll = false;
    // Once those are used up with the input still silent: the pause before the next Poll
    // (LatePauseFirst); 0 while none is due. Ends as the polls left do, and once the input
    // carries something.
    int latePause = 0;
    // A quit has begun: transfers hand nothing more, and the search and the watch leave the
    // ports as they are (see beginQuit).
    bool quitBegun = false;
    // The search came due while a quit ran: it runs once the quit is called off.
    bool searchPutOff = false;
    // The backend's name of the port the output is open to.
    std::string outputRawName;
    // Which port each choice is among the ports of its name (see PortPlace), by Choice.
    std::array<PortPlace, 3> places;
    // The search's units while it goes on (see Listening), and the window of the output it
    // polled last while a round goes on; the watch polls again only once it is over.
    Listening listening;
    std::unique_ptr<platform::Timer> listenTimer;
    // When a message waiting at the pause was last handed over (or found undeliverable).
    std::chrono::steady_clock::time_point handedAt{};
    // The quit's sending found the MIDI system taking nothing for QuitWaitsForTheSystem: what
    // waits stays, and nothing more is sent or closed before the quit ends (see quitGaveUp).
    bool quitGaveUp = false;
};

enum class Concern : std::size_t { Quitting, System, Output, Input, Keyboard, Sending };

PortState &state()
{
    static PortState portState;
    return portState;
}

// The search is over: no other input of the synthesizer's name is listened to, no other output
// polled.
void endSearch()
{
    auto &s = state();
    s.listening.clear();
    if (s.listenTimer)
        s.listenTimer->setMode(platform::Timer::Mode::Off);
}

bool windowOpen()
{
    const auto &timer = state().listenTimer;
    return timer && timer->mode() != platform::Timer::Mode::Off;
}

void activateOutput(std::unique_ptr<MidiOutputPort> opened, bool sendsUnsent = true);
void activateInput(InputConnection opened);

void report(Concern concern, std::string text)
{
    auto &problems = state().problems;
    std::string &slot = problems[static_cast<std::size_t>(concern)];
    if (slot == text)
        return;
    slot = std::move(text);
    midiHooks().midiStatus(problemText());
}

std::string portName(const std::string &name)
{
    return "\"" + name + "\"";
}

// Not only whether a port of the name is listed: a synthesizer switched off and on comes back
// under the same name as a new port, which the old connection does not reach.
bool outputReachable()
{
    auto &s = state();
    if (!s.backend || !s.backend->isWorking() || !s.output || !s.output->isConnected())
        return false;
    s.stoodAt = std::chrono::steady_clock::now();
    return true;
}

// Those who listen besides midiHooks().outputMayHaveDropped, for as long as they hold their
// handle (see listenForDrops and listenForStandStills).
struct DropListening
{
    std::weak_ptr<const DropListener> listener;
    bool standStillsOnly = false;
};

std::vector<DropListening> &dropListeners()
{
    static std::vector<DropListening> listeners;
    return listeners;
}

std::shared_ptr<const DropListener> listen(DropListener listener, bool standStillsOnly)
{
    auto handle = std::make_shared<const DropListener>(std::move(listener));
    dropListeners().push_back({handle, standStillsOnly});
    return handle;
}

// What the MIDI system reported it may have dropped is told on; asked by the watch, before the
// output closes at a loss, and by whoever looks now (lookForDropsNow).
void lookForDrops()
{
    auto &s = state();
    if (!s.output)
        return;
    const auto drop = s.output->mayHaveDropped();
    if (!drop)
        return;
    midiHooks().outputMayHaveDropped(drop->span.from, drop->span.to);
    auto &listeners = dropListeners();
    std::erase_if(listeners, [](const auto &listening) { return listening.listener.expired(); });
    // A copy: a listener may stop listening, or start another, as it hears.
    for (const auto &listening : std::vector(listeners)) {
        const auto span = listening.standStillsOnly ? drop->stoodStill : drop->span;
        if (const auto alive = listening.listener.lock(); alive && span)
            (*alive)(span->from, span->to);
    }
}

void outputGone()
{
    auto &s = state();
    lookForDrops();
    s.lostAt = std::chrono::steady_clock::now();
    s.stoodBeforeLoss = s.stoodAt;
    s.heldAtLoss = s.backend ? s.backend->deliveryTime() : std::chrono::milliseconds{};
    // Asked before the port closes: a system that stood still (a JACK server stopped, then
    // killed) may have held what was handed for seconds.
    s.untakenAtLoss = s.output ? s.output->heldSince() : std::nullopt;
    // The synthesizer was unplugged or its client ended: nothing more can reach it until its
    // port is there again, when the watch connects it again.
    report(Concern::Output,
           "MIDI output " + portName(MIDI_Module::MIDI_OUT_STRING) +
               " has gone away: the editor connects to it again when it returns, or choose a "
               "port in MIDI Setup");
    MIDI_OUT_DEACTIVATE();
    // Whatever found it (a send, Poll, the watch), the main window shows it off line at once.
    TransferLink::setOffLine();
    midiHooks().outputLost();
}

// The MIDI systems take a message for a port that has gone away and deliver it nowhere, so a
// connection left open to it would count every send as done: it is closed once it no longer
// stands.
void closeGoneOutput()
{
    if (state().output && !outputReachable())
        outputGone();
}

// An input whose connection no longer stands (its device unplugged, its client ended, its MIDI
// system ended, also where another answered at once) is closed; the watch opens it again once
// it is listed.
void closeGoneInput(InputConnection &input, Concern concern, const std::string &what,
                    const std::string &name)
{
    if (!input.port || input.port->isConnected())
        return;
    report(concern, what + " " + portName(name) + " has gone away");
    input.close();
    midiHooks().chosenPortChanged();
}

void closeGoneInput()
{
    closeGoneInput(state().synthesizerInput, Concern::Input, "MIDI input",
                   MIDI_Module::MIDI_IN_STRING);
}

void closeGoneKeyboard()
{
    closeGoneInput(state().keyboardInput, Concern::Keyboard, "Keyboard input",
                   MIDI_Module::MIDI_KBD_STRING);
}

std::string sendingAtQuitText(int messages)
{
    return "Sending what waits for the synthesizer before the editor quits: " +
           std::to_string(messages) + (messages == 1 ? " message left" : " messages left");
}

// A connection just made carries messages only once it has taken effect, both ways: what
// leaves before is lost, and so is the answer to it. The first message to a new connection
// waits until then (a JACK period or two, longer on a busy machine; a port that never shows
// its connection gives up after a patience of its own).
void waitUntilEstablished()
{
    auto &s = state();
    const auto established = [&s] {
        return s.output->isEstablished() &&
               (!s.synthesizerInput.port || s.synthesizerInput.port->isEstablished());
    };
    while (!established())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// True when the message was handed to an open output. A message may have waited behind the
// pause while the synthesizer went: its connection is looked at as it leaves, not only when
// it was queued.
bool handOver(const platform::ByteBuffer &bytes)
{
    auto &s = state();
    if (!s.output)
        return false;
    if (!outputReachable()) {
        outputGone();
        return false;
    }
    const std::size_t largest = s.backend ? s.backend->largestMessage() : 0;
    if (largest > 0 && bytes.size() > largest) {
        report(Concern::Sending, "A MIDI message of " + std::to_string(bytes.size()) +
                                     " bytes was not sent: " + s.backend->systemName() +
                                     " carries at most " + std::to_string(largest) + " bytes");
        return false;
    }
    waitUntilEstablished();
    midiHooks().traffic(true, bytes);
    if (s.output->send(bytes)) {
        midiHooks().lampOut();
        return true;
    }
    if (!outputReachable()) {
        outputGone();
        return false;
    }
    report(Concern::Sending, "MIDI output " + portName(MIDI_Module::MIDI_OUT_STRING) +
                                 " refused a message of " + std::to_string(bytes.size()) +
                                 " bytes");
    return false;
}

// While the quit sends what waits, the status line follows the count each time it changes.
void reportWhatWaits()
{
    auto &s = state();
    if (s.sendingAtQuit && s.pacer)
        report(Concern::Quitting, sendingAtQuitText(s.pacer->waitingMessages()));
}

bool sendNow(const platform::ByteBuffer &bytes)
{
    const bool sent = handOver(bytes);
    state().handedAt = std::chrono::steady_clock::now();
    reportWhatWaits();
    return sent;
}

bool outputCanTake(const platform::ByteBuffer &bytes)
{
    auto &s = state();
    return !s.output || s.output->canTake(bytes.size());
}

OutputPacer &pacer()
{
    auto &s = state();
    if (!s.pacer) {
        s.pacer = std::make_unique<OutputPacer>(&sendNow, &outputCanTake);
        s.pacer->setPause(s.pause);
    }
    return *s.pacer;
}

void send(platform::ByteBuffer bytes, SendTicketPtr ticket = {})
{
    if (bytes.empty())
        return;
    if (!state().output) {
        if (ticket)
            ticket->failed = true;
        return;
    }
    pacer().send(std::move(bytes), std::move(ticket));
    reportWhatWaits();
}

MidiInputPort::Receiver relayTo(QObject *context, void (*handler)(const platform::ByteBuffer &))
{
    return [context, handler](const platform::ByteBuffer &message) {
        QMetaObject::invokeMethod(
            context, [handler, message] { handler(message); }, Qt::QueuedConnection);
    };
}

bool answersPoll(const platform::ByteBuffer &message)
{
    return SysexMessage::hasHeader(message) &&
           message[SysexMessage::Header.size()] == SysexMessage::GlobalDump;
}

// An answer came while the search went on: the output polled last and the input the answer
// arrived on are the synthesizer's, and the search is over. Where it had polled another unit
// first, the main window asks this one for its edit buffer.
void searchAnswered()
{
    auto &s = state();
    if (!s.listening.goesOn())
        return;
    const bool switched = s.listening.switched;
    endSearch();
    if (switched)
        midiHooks().synthesizerFound();
}

bool confirmNextSuspect();

// An answer to a Poll arrived on the synthesizer's input while the search polls several outputs.
// True where it settles the pairing: it answers the Poll the output open was asked again alone
// (see Listening::suspects). Else it begins that asking, and is not taken as the synthesizer's
// answer: nothing is sent to the pair, nor is it shown ON-LINE, before the pairing stands.
bool answerPairs()
{
    auto &s = state();
    auto &listening = s.listening;
    if (listening.confirming()) {
        listening.suspects.clear();
        return true;
    }
    const std::int64_t now = platform::Timer::nowMilliseconds();
    for (std::size_t turn = 0; turn < listening.polledAt.size(); ++turn)
        if (listening.polledAt[turn] >= 0)
            listening.suspects.push_back({turn, now - listening.polledAt[turn]});
    std::stable_sort(
        listening.suspects.begin(), listening.suspects.end(),
        [](const Listening::Suspect &a, const Listening::Suspect &b) { return a.late < b.late; });
    confirmNextSuspect();
    return false;
}

void readSynthesizer(const platform::ByteBuffer &message)
{
    auto &s = state();
    // Only the port open delivers: what the one closed before had queued was dropped with it.
    s.synthesizerInput.carried = true;
    const bool answer = answersPoll(message);
    if (s.listening.pairsByConfirmation()) {
        // Of several units, which one a dump comes from is not known yet: none is taken as the
        // synthesizer's (it would show it ON-LINE, and what waits for it would go to the output
        // open); the unit found is asked for its edit buffer once it is.
        const bool pairs = answer && answerPairs();
        midiHooks().traffic(false, message);
        if (!pairs && !message.empty() && message.front() == 0xF0)
            return;
        if (pairs) {
            s.listening.switched = true;
            searchAnswered();
        }
        MIDIInPortInClass().Event_Read(message);
        return;
    }
    if (answer)
        searchAnswered();
    midiHooks().traffic(false, message);
    MIDIInPortInClass().Event_Read(message);
}

void readKeyboard(const platform::ByteBuffer &message)
{
    MIDIInPortKbdClass().Event_Read(message);
}

// newClient: through a client of the system that no port used before (see reopenSynthesizerInput).
bool openInput(InputConnection &connection, const std::string &rawName,
               const std::function<MidiInputPort::Receiver(QObject *)> &relay,
               bool newClient = false)
{
    auto *midi = state().backend.get();
    if (!midi)
        return false;
    connection.context = std::make_unique<QObject>();
    connection.carried = false;
    connection.port = newClient
                          ? midi->openInputOnNewClient(rawName, relay(connection.context.get()))
                          : midi->openInput(rawName, relay(connection.context.get()));
    if (!connection.port) {
        connection.close();
        return false;
    }
    connection.rawName = rawName;
    return true;
}

bool openInput(InputConnection &connection, const std::string &rawName,
               void (*handler)(const platform::ByteBuffer &), bool newClient = false)
{
    return openInput(
        connection, rawName, [handler](QObject *context) { return relayTo(context, handler); },
        newClient);
}

void rebuild(std::vector<std::string> names, std::vector<std::string> &raw, int &count,
             std::array<std::string, MIDI_Module::MaxPortNames + 1> &table)
{
    std::erase_if(names, [](const std::string &name) { return isOwnPort(name); });
    // The name table has room for 128 ports; further ones are not offered.
    if (names.size() > static_cast<std::size_t>(MIDI_Module::MaxPortNames))
        names.resize(static_cast<std::size_t>(MIDI_Module::MaxPortNames));
    raw = names;
    count = static_cast<int>(names.size());
    // With no port at all the names of the last scan stay; every reader stops at the count.
    for (std::size_t n = 0; n < names.size(); ++n)
        table[n + 1] = displayName(names[n]);
}

std::string clientPart(const std::string &name)
{
    return name.substr(0, name.find(':'));
}

// The backend's name of the port a display name finds, as numberOf finds it: of several, the
// last; empty where none is listed.
std::string lastListedUnder(const std::string &name, const std::vector<std::string> &rawNames)
{
    std::string found;
    for (const std::string &raw : rawNames)
        if (!isOwnPort(raw) && sameName(name, displayName(raw)))
            found = raw;
    return found;
}

bool listedUnder(const std::string &name, const std::vector<std::string> &rawNames)
{
    return !lastListedUnder(name, rawNames).empty();
}

std::string &choiceName(Choice choice)
{
    using namespace MIDI_Module;
    switch (choice) {
    case Choice::Input:
        return MIDI_IN_STRING;
    case Choice::Output:
        return MIDI_OUT_STRING;
    case Choice::Keyboard:
        break;
    }
    return MIDI_KBD_STRING;
}

PortPlace &placeOf(Choice choice)
{
    return state().places[static_cast<std::size_t>(choice)];
}

// The backend's names of the ports listed under a display name, in the listing's order.
std::vector<std::string> portsNamed(const std::string &name,
                                    const std::vector<std::string> &rawNames)
{
    std::vector<std::string> ports;
    for (const std::string &raw : rawNames)
        if (!isOwnPort(raw) && sameName(name, displayName(raw)))
            ports.push_back(raw);
    return ports;
}

int indexIn(const std::string &raw, const std::vector<std::string> &rawNames)
{
    const auto found = std::find(rawNames.begin(), rawNames.end(), raw);
    return raw.empty() || found == rawNames.end() ? MIDI_Module::NoPort
                                                  : static_cast<int>(found - rawNames.begin());
}

// A port activated for a choice: which of the ports of its name it is, for the next start.
void notePlace(Choice choice, const std::string &name, const std::string &raw,
               const std::vector<std::string> &rawNames)
{
    const std::vector<std::string> ports = portsNamed(name, rawNames);
    placeOf(choice) = {name, raw, indexIn(raw, ports)};
}

// The backend's name of the port a choice finds among these: of several ports of its name the
// one it was (its whole name, else its place among them), else the last; never the one to avoid
// (the synthesizer's input, for the keyboard) where another of its name is there. Empty where
// none is listed.
std::string placedPort(Choice choice, const std::vector<std::string> &rawNames,
                       const std::string &avoid = {})
{
    const std::string &name = choiceName(choice);
    if (name.empty())
        return {};
    const std::vector<std::string> ports = portsNamed(name, rawNames);
    if (ports.empty())
        return {};
    std::vector<std::string> usable = ports;
    std::erase(usable, avoid);
    if (usable.empty())
        usable = ports;
    const auto isUsable = [&usable](const std::string &raw) {
        return std::find(usable.begin(), usable.end(), raw) != usable.end();
    };
    const PortPlace &place = placeOf(choice);
    if (sameName(place.name, name)) {
        if (isUsable(place.rawName))
            return place.rawName;
        if (place.occurrence >= 0 && place.occurrence < static_cast<int>(ports.size()) &&
            isUsable(ports[static_cast<std::size_t>(place.occurrence)]))
            return ports[static_cast<std::size_t>(place.occurrence)];
    }
    return usable.back();
}

bool placeFinds(const PortPlace &place, const std::string &raw,
                const std::vector<std::string> &rawNames)
{
    if (raw.empty() || place.name.empty())
        return false;
    const std::vector<std::string> ports = portsNamed(place.name, rawNames);
    if (std::find(ports.begin(), ports.end(), raw) == ports.end())
        return false;
    if (std::find(ports.begin(), ports.end(), place.rawName) != ports.end())
        return raw == place.rawName;
    if (place.occurrence >= 0)
        return place.occurrence < static_cast<int>(ports.size()) &&
               ports[static_cast<std::size_t>(place.occurrence)] == raw;
    return place.rawName.empty();
}

// The backend's name of the synthesizer's input port: the one open; where none is, the one its
// number gives in the last listing while that port still carries its name. Empty without one.
std::string synthesizerInputPort()
{
    using namespace MIDI_Module;
    const auto &s = state();
    if (s.synthesizerInput.port)
        return s.synthesizerInput.rawName;
    if (MIDI_IN_STRING.empty() || MIDI_IN_NUMBER < 0 ||
        MIDI_IN_NUMBER >= static_cast<int>(s.rawInputs.size()))
        return {};
    const std::string &raw = s.rawInputs[static_cast<std::size_t>(MIDI_IN_NUMBER)];
    return sameName(displayName(raw), MIDI_IN_STRING) ? raw : std::string();
}

// The number, in the last listing, of the port a choice finds there (see placedPort), or NoPort.
int numberOf(Choice choice)
{
    auto &s = state();
    const auto &rawNames = choice == Choice::Output ? s.rawOutputs : s.rawInputs;
    const std::string avoid = choice == Choice::Keyboard ? synthesizerInputPort() : std::string();
    return indexIn(placedPort(choice, rawNames, avoid), rawNames);
}

// The synthesizer's own input port is never opened as the keyboard (its messages would be sent
// straight back to it): the keyboard stays chosen for when another port of its name is there,
// MIDI Setup shows it off and says why, and so does the status.
void refuseAsKeyboard(const std::string &name)
{
    report(Concern::Keyboard, "Keyboard input " + portName(name) +
                                  " is the synthesizer's MIDI input port: choose another port "
                                  "for the keyboard in MIDI Setup");
}

// The synthesizer's input is now the port the keyboard is open on, whoever chose it (the search
// on an answer, the watch, a start): the keyboard is placed again as a start places it, on
// another port of its name where there is one, else refused there as MIDI_KBD_ACTIVATE refuses
// it (it stays chosen and closed, and the user is told why).
void keyboardGivesWay()
{
    using namespace MIDI_Module;
    auto &s = state();
    if (!s.keyboardInput.port || s.keyboardInput.rawName != s.synthesizerInput.rawName)
        return;
    MIDI_KBD_NUMBER = numberOf(Choice::Keyboard);
    if (MIDI_KBD_NUMBER < 0) {
        // Not in the listing the numbers come from: closed, the choice kept for the watch.
        s.keyboardInput.close();
        refuseAsKeyboard(MIDI_KBD_STRING);
        return;
    }
    MIDI_KBD_ACTIVATE();
}

// Whether the MIDI system answers. Where it ended under the editor (a JACK server stopped), the
// synthesizer is gone for every port at once: each port is closed (what the backend keeps of
// it is never closed through the ended system), the main window goes OFF-LINE, and the status
// says that the system itself has gone.
bool systemAnswers()
{
    auto &s = state();
    if (s.backend->systemAnswers()) {
        // Its end, told while it was away, clears (a report changes nothing otherwise).
        report(Concern::System, {});
        return true;
    }
    report(Concern::System,
           s.backend->systemName() + " has stopped: the editor connects again when it answers");
    // Every port the search polled or listened to has gone with the system.
    endSearch();
    closeGoneOutput();
    closeGoneInput();
    closeGoneKeyboard();
    return false;
}

void stopPollingAgain()
{
    auto &s = state();
    s.pollsLeft = 0;
    s.latePause = 0;
}

// The search's output at index from is opened in place of the output open, else the first one
// after it that is listed and opens; true where one is open then (the output open before stays
// where none opens). The Polls again and their pause go on: the search's outputs take turns at
// one connection. onlyThat: that output or none.
bool switchSearchOutput(std::size_t from, bool onlyThat = false)
{
    using namespace MIDI_Module;
    auto &s = state();
    // Opening a port may wait in the MIDI library: never once a quit has begun.
    if (s.quitBegun)
        return false;
    auto &listening = s.listening;
    const std::size_t end =
        onlyThat ? std::min(from + 1, listening.outputs.size()) : listening.outputs.size();
    for (std::size_t turn = from; turn < end; ++turn) {
        const std::string &raw = listening.outputs[turn];
        if (s.output && raw == s.outputRawName) {
            listening.turn = turn;
            return true;
        }
        std::unique_ptr<MidiOutputPort> port = s.backend->openOutput(raw);
        if (!port)
            continue;
        GetDeviceNames();
        const int number = indexIn(raw, s.rawOutputs);
        if (number < 0)
            continue;
        const int pollsLeft = s.pollsLeft;
        const int latePause = s.latePause;
        MIDI_OUT_NUMBER = number;
        // What the panel holds unsent waits for the unit that answers (see synthesizerAnswered).
        activateOutput(std::move(port), false);
        s.pollsLeft = pollsLeft;
        s.latePause = latePause;
        listening.turn = turn;
        listening.switched = listening.switched || turn > 0;
        midiHooks().chosenPortChanged();
        return true;
    }
    return false;
}

void pollNextInRound();

void openWindow(int milliseconds = WindowMilliseconds)
{
    auto &s = state();
    if (!s.listenTimer) {
        s.listenTimer = std::make_unique<platform::Timer>();
        s.listenTimer->setAction([] { pollNextInRound(); });
    }
    s.listenTimer->setPeriod(milliseconds);
    s.listenTimer->setMode(platform::Timer::Mode::Single);
}

// The Poll itself, noted for the search's output open.
void sendPoll()
{
    auto &s = state();
    auto &listening = s.listening;
    s.polledAt = platform::Timer::nowMilliseconds();
    if (listening.pairsByConfirmation() && s.output && listening.turn < listening.outputs.size() &&
        listening.outputs[listening.turn] == s.outputRawName) {
        listening.polledAt.resize(listening.outputs.size(), -1);
        listening.polledAt[listening.turn] = s.polledAt;
    }
    s.sendingPoll = true;
    MIDI_Module::Poll();
    s.sendingPoll = false;
}

// A Poll, and the on-line test with it. While the search has several outputs, it begins a round:
// the first of them is polled, and each of the others once the window of the one before is over
// (pollNextInRound). An answer is taken to belong to the output polled last, since each waits
// for the answer to its Poll before the next is polled; it stands once that output answers a
// Poll of its own (see Listening::suspects).
void poll()
{
    auto &s = state();
    if (s.listening.confirming())
        return;
    if (s.listening.outputs.size() > 1 && switchSearchOutput(0))
        openWindow();
    sendPoll();
}

} // namespace

bool searchChoosesAUnit()
{
    return state().listening.pairsByConfirmation();
}

bool searchTakesAPoll()
{
    auto &s = state();
    if (s.sendingPoll || !s.listening.pairsByConfirmation())
        return false;
    // Between rounds, the Poll asked for begins one; else the output polled waits for its answer
    // in its window, which another Poll of it would outlast.
    if (!windowOpen() && !s.listening.confirming() && !s.quitBegun && s.backend &&
        s.backend->isWorking())
        poll();
    return true;
}

namespace {

// The output that may have answered is polled again alone, in a window twice as long as the
// answer took after its Poll before (at least the window of a round): the next of them where
// it no longer opens. False, the rounds going on, once none is left.
bool confirmNextSuspect()
{
    auto &s = state();
    auto &suspects = s.listening.suspects;
    while (!suspects.empty()) {
        const Listening::Suspect suspect = suspects.front();
        if (s.backend && s.backend->isWorking() && switchSearchOutput(suspect.turn, true)) {
            openWindow(static_cast<int>(
                std::clamp<std::int64_t>(2 * suspect.late, WindowMilliseconds, LatePauseLongest)));
            sendPoll();
            return true;
        }
        suspects.erase(suspects.begin());
    }
    // The watch's Polls again go on with the rounds, ever more seldom.
    if (s.pollsLeft == 0 && s.latePause == 0)
        s.latePause = LatePauseFirst;
    return false;
}

// The window of the output the search polled last is over, and no answer came: the next of its
// outputs is polled, until each has had its turn in this round. Where that output was asked
// again alone after an answer, the answer was another's: the next that may have sent it is.
void pollNextInRound()
{
    auto &s = state();
    auto &listening = s.listening;
    // The next output would be opened: not once a quit has begun (the watch polls again should
    // the user stay).
    if (s.quitBegun)
        return;
    // The opening may wait on a system that stopped: an end request may cut it.
    const platform::OutsideWait::Section waiting;
    if (listening.confirming()) {
        listening.suspects.erase(listening.suspects.begin());
        confirmNextSuspect();
        return;
    }
    if (TransferLink::isOnLine() && !listening.pairsByConfirmation()) {
        searchAnswered();
        return;
    }
    if (!s.backend || !s.backend->isWorking() || listening.outputs.size() < 2 ||
        listening.turn + 1 >= listening.outputs.size() || !switchSearchOutput(listening.turn + 1))
        return;
    openWindow();
    sendPoll();
}

// The on-line test after the port layer connected the synthesizer by itself.
void pollNewConnection()
{
    auto &s = state();
    s.pollsLeft = PollsAgain;
    s.latePause = 0;
    poll();
}

// The synthesizer's input closed and opened again on the same port, through a client of its own
// that no port used before: the one it had may be a client its system never runs. False, the
// input closed and the user told, where it no longer opens: the watch opens it once it is
// listed again.
bool reopenSynthesizerInput()
{
    auto &s = state();
    const std::string raw = s.synthesizerInput.rawName;
    s.synthesizerInput.close();
    if (openInput(s.synthesizerInput, raw, &readSynthesizer, true))
        return true;
    report(Concern::Input,
           "MIDI input " + portName(MIDI_Module::MIDI_IN_STRING) + " has gone away");
    midiHooks().chosenPortChanged();
    return false;
}

// Both connections to the synthesizer stand and carry, yet no answer came to the Poll that
// followed them: the Poll or the answer was lost (a connection that took effect later than its
// port could tell), so the watch asks again, a few times, and an editor whose synthesizer
// answers never stays OFF-LINE. An input that has carried nothing at all since it opened, also
// after the first of those, may be one that the MIDI system never hands anything (a JACK client
// that its server triggers but that never runs): the watch opens it again, a new client, before
// it asks again. Where even the last of those found the input silent, it goes on more and more
// seldom (LatePauseFirst); so does it while the search goes on, whatever its input carries, since
// the unit that answers may be another. Each of those Polls is a round of the search's outputs.
void pollAgainWhileUnanswered()
{
    auto &s = state();
    if (s.pollsLeft == 0 && s.latePause == 0)
        return;
    // Of several outputs, only an answer that pairs ends the search (see answerPairs): another
    // message of the synthesizer's shows it ON-LINE but tells not which unit sent it.
    if (TransferLink::isOnLine() && !s.listening.pairsByConfirmation()) {
        stopPollingAgain();
        searchAnswered();
        return;
    }
    MidiInputPort *input = s.synthesizerInput.port.get();
    const int pause = s.pollsLeft > 0 ? AnswerMilliseconds : s.latePause;
    if (!s.output || !input || windowOpen() || !outputReachable() || !input->isConnected() ||
        !s.output->isEstablished() || !input->isEstablished() ||
        platform::Timer::nowMilliseconds() - s.polledAt < pause)
        return;
    const bool silent = !s.synthesizerInput.carried;
    const bool searching = s.listening.goesOn();
    if (s.pollsLeft > 0) {
        // The first time, the Poll or its answer may only have come before the connection
        // carried.
        --s.pollsLeft;
    } else if (silent || searching) {
        s.latePause = std::min(2 * s.latePause, LatePauseLongest);
    } else {
        // The input carries: it is not what keeps the answer away.
        stopPollingAgain();
        return;
    }
    if (s.pollsLeft == 0 && s.latePause == 0 && (silent || searching))
        s.latePause = LatePauseFirst;
    // Where it no longer opens, the Polls keep their pace: the watch opens the input again and
    // polls on it (see watchLink).
    if (s.pollsLeft < PollsAgain - 1 && silent && !reopenSynthesizerInput())
        return;
    poll();
}

// While the search goes on, units come and go (unplugged while polled): an input it listens to
// that went is closed; where the synthesizer's input it took went, the last input it still
// listens to takes its place; where the output it polled went, it goes on with its other
// outputs. Where the Polls stopped with a connection that went, they start again on the new one.
void searchFollowsTheUnits()
{
    using namespace MIDI_Module;
    auto &s = state();
    auto &listening = s.listening;
    if (!listening.goesOn())
        return;
    std::erase_if(listening.inputs,
                  [](const InputConnection &input) { return !input.port->isConnected(); });
    if (!s.synthesizerInput.port && !listening.inputs.empty()) {
        InputConnection input = std::move(listening.inputs.back());
        listening.inputs.pop_back();
        GetDeviceNames();
        if (const int number = indexIn(input.rawName, s.rawInputs); number >= 0) {
            MIDI_IN_NUMBER = number;
            activateInput(std::move(input));
        }
        midiHooks().chosenPortChanged();
    }
    if (!s.output && listening.outputs.size() > 1)
        switchSearchOutput(0);
    if (s.output && s.synthesizerInput.port && s.pollsLeft == 0 && s.latePause == 0)
        pollNewConnection();
}

// Once a second: a connection to the synthesizer or the keyboard that no longer stands is
// closed (for the synthesizer: OFF-LINE, sends count as not sent), and the remembered ports are
// connected again once they are listed, as at start-up: for the synthesizer's output then Poll,
// the edit buffer asked for, and what the panel holds unsent goes to the synthesizer first. A
// connection it made that its synthesizer left unanswered is polled again.
void watchLink()
{
    using namespace MIDI_Module;
    auto &s = state();
    // Each of its steps may close or open a port: not once a quit has begun.
    if (!s.backend || !s.backend->isWorking() || s.quitBegun)
        return;
    // As for the search.
    const platform::OutsideWait::Section waiting;
    if (!systemAnswers())
        return;
    lookForDrops();
    closeGoneOutput();
    closeGoneInput();
    closeGoneKeyboard();
    searchFollowsTheUnits();
    pollAgainWhileUnanswered();
    const std::vector<std::string> inputs = s.backend->inputPortNames();
    const bool outputBack = !s.output && !MIDI_OUT_STRING.empty() &&
                            listedUnder(MIDI_OUT_STRING, s.backend->outputPortNames());
    const bool inputBack =
        !s.synthesizerInput.port && !MIDI_IN_STRING.empty() && listedUnder(MIDI_IN_STRING, inputs);
    // The ports compared, not their names (two interfaces of one model share one), each found
    // as numberOf finds it below; the synthesizer's input is the one open or opened again below.
    const std::string inputPort =
        inputBack ? placedPort(Choice::Input, inputs) : s.synthesizerInput.rawName;
    const std::string keyboardPort = !s.keyboardInput.port && !MIDI_KBD_STRING.empty()
                                         ? placedPort(Choice::Keyboard, inputs, inputPort)
                                         : std::string();
    const bool keyboardBack = !keyboardPort.empty() && keyboardPort != inputPort;
    if (!outputBack && !inputBack && !keyboardBack)
        return;
    GetDeviceNames();
    // Not the user's word: the search, where it goes on, goes on.
    if (inputBack) {
        MIDI_IN_NUMBER = numberOf(Choice::Input);
        if (MIDI_IN_NUMBER >= 0)
            activateInput({});
    }
    if (keyboardBack) {
        MIDI_KBD_NUMBER = numberOf(Choice::Keyboard);
        if (MIDI_KBD_NUMBER >= 0)
            MIDI_KBD_ACTIVATE();
    }
    midiHooks().chosenPortChanged();
    if (!outputBack) {
        // The input opened again beside the output that stood (where its opening on a new client
        // failed, say): the new connection is polled at once, the Polls again keeping their
        // pace, or a synthesizer that answers could leave the editor OFF-LINE with nothing said.
        if (inputBack && s.synthesizerInput.port && s.output && !TransferLink::isOnLine())
            poll();
        return;
    }
    MIDI_OUT_NUMBER = numberOf(Choice::Output);
    if (MIDI_OUT_NUMBER < 0)
        return;
    activateOutput(nullptr);
    if (!s.output)
        return;
    pollNewConnection();
    midiHooks().synthesizerFound();
}

} // namespace

void setBackend(std::unique_ptr<MidiBackend> midi)
{
    auto &s = state();
    s.problems = {};
    s.sendingAtQuit = false;
    stopPollingAgain();
    s.quitBegun = false;
    s.quitGaveUp = false;
    s.searchPutOff = false;
    // Looks at another system's output say nothing of this one's.
    s.stoodAt = s.lostAt = s.stoodBeforeLoss = {};
    s.untakenAtLoss.reset();
    s.searchTimer.reset();
    s.watchTimer.reset();
    s.listening.clear();
    s.listenTimer.reset();
    s.places = {};
    s.outputRawName.clear();
    if (s.pacer)
        s.pacer->drop();
    s.pacer.reset();
    s.synthesizerInput.close();
    s.keyboardInput.close();
    s.output.reset();
    s.sysexJoin.clear();
    s.sysexJoinTicket.reset();
    s.rawInputs.clear();
    s.rawOutputs.clear();
    s.backend = std::move(midi);
}

MidiBackend *backend()
{
    return state().backend.get();
}

void Initialize_MIDI()
{
    using namespace MIDI_Module;
    MidiSettingsFile::ReadWriteMIDI("R");
    // A list of slots to write again kept without its port was made for the output of then.
    SlotsToWriteAgain::portRemembered(portPlace(Choice::Output));

    auto &s = state();
    if (!s.backend)
        s.backend = std::make_unique<RtMidiBackend>();
    endSearch();
    s.problems = {};
    s.quitBegun = false;
    s.quitGaveUp = false;
    s.searchPutOff = false;
    if (!s.backend->isWorking()) {
        report(Concern::System, "no MIDI");
        midiHooks().clientFailed(s.backend->startFailure());
    }
    MIDI_Module::Connect_Services();

    GetDeviceNames();

    // The saved numbers are not used: ports are found again by their names, and of several
    // ports of one name by the place kept for each choice (the keyboard then on another one
    // than the synthesizer's input).
    MIDI_IN_NUMBER = MIDI_OUT_NUMBER = MIDI_KBD_NUMBER = NoPort;
    MIDI_IN_NUMBER = numberOf(Choice::Input);
    MIDI_KBD_NUMBER = numberOf(Choice::Keyboard);
    MIDI_OUT_NUMBER = numberOf(Choice::Output);
    if (MIDI_OUT_NUMBER >= 0)
        activateOutput(nullptr);
    if (MIDI_IN_NUMBER >= 0)
        activateInput({});
    if (MIDI_KBD_NUMBER >= 0)
        MIDI_KBD_ACTIVATE();
    // A port chosen in an earlier run that is not there now (unplugged, its program not
    // started): the name stays for the next start, and the user learns why nothing answers.
    // The search may still find the synthesizer, which clears it.
    if (s.backend->isWorking()) {
        const auto missing = [](const std::string &name, int number) {
            return !name.empty() && number < 0;
        };
        if (missing(MIDI_OUT_STRING, MIDI_OUT_NUMBER))
            report(Concern::Output, "MIDI output " + portName(MIDI_OUT_STRING) + " is not there");
        if (missing(MIDI_IN_STRING, MIDI_IN_NUMBER))
            report(Concern::Input, "MIDI input " + portName(MIDI_IN_STRING) + " is not there");
        if (missing(MIDI_KBD_STRING, MIDI_KBD_NUMBER))
            report(Concern::Keyboard,
                   "Keyboard input " + portName(MIDI_KBD_STRING) + " is not there");
    }

    if (!s.searchTimer) {
        s.searchTimer = std::make_unique<QTimer>();
        s.searchTimer->setSingleShot(true);
        QObject::connect(s.searchTimer.get(), &QTimer::timeout, [] { Search_Synth_Ports(); });
    }
    s.searchTimer->start(SearchDelayMilliseconds);
    if (!s.watchTimer) {
        s.watchTimer = std::make_unique<platform::Timer>();
        s.watchTimer->setPeriod(WatchMilliseconds);
        s.watchTimer->setAction([] { watchLink(); });
    }
    s.watchTimer->setMode(platform::Timer::Mode::Multiple);
}

void KillMIDI()
{
    MidiSettingsFile::ReadWriteMIDI("W");
    ClosePorts();
}

void beginQuit()
{
    state().quitBegun = true;
}

void callOffQuit()
{
    auto &s = state();
    s.quitBegun = false;
    s.quitGaveUp = false;
    if (std::exchange(s.searchPutOff, false) && s.searchTimer)
        s.searchTimer->start(0);
}

bool quitBegun()
{
    return state().quitBegun;
}

namespace {

// The quit gives up a system that takes nothing: what it still holds undelivered, and what left
// just before that, may never arrive, as at a loss of the output found now (mayNotHaveArrived).
void giveUp()
{
    auto &s = state();
    if (std::exchange(s.quitGaveUp, true))
        return;
    const auto now = std::chrono::steady_clock::now();
    const auto held = s.output ? s.output->heldSince() : std::nullopt;
    s.lostAt = now;
    s.stoodBeforeLoss = held.value_or(now);
    s.untakenAtLoss = held;
    s.heldAtLoss = std::max<std::chrono::milliseconds>(s.backend ? s.backend->deliveryTime()
                                                                 : std::chrono::milliseconds{},
                                                       std::chrono::milliseconds(1));
}

} // namespace

// What waits behind the pause (dumps of a transfer, the sequencer stop sent at quit) goes out
// at the pause: sent all at once, the MIDI system would take only what fits into its buffer.
// The status line says so meanwhile; the user's input waits.
bool sendWhatWaits(const std::function<void()> &leaving)
{
    auto &s = state();
    if (s.quitGaveUp || !s.pacer || !s.output || s.pacer->waiting() == 0)
        return false;
    const auto done = std::make_shared<bool>(false);
    s.pacer->whenSent([done](bool) { *done = true; });
    s.sendingAtQuit = true;
    reportWhatWaits();
    const auto began = std::chrono::steady_clock::now();
    s.handedAt = began;
    // Wakes the wait while nothing else happens, to look at how long nothing left.
    QTimer look;
    look.start(100);
    // The events taken one by one, not in an event loop of its own: once the application has
    // been told to exit, such a loop returns at once and nothing that waits would leave.
    auto lastHanded = s.handedAt;
    while (!*done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        QEventLoop::ExcludeUserInputEvents);
        if (leaving && s.handedAt != lastHanded) {
            lastHanded = s.handedAt;
            leaving();
        }
        if (!*done && std::chrono::steady_clock::now() - s.handedAt >= QuitWaitsForTheSystem) {
            giveUp();
            break;
        }
    }
    s.sendingAtQuit = false;
    report(Concern::Quitting, {});
    return s.handedAt != began;
}

bool quitGaveUp()
{
    return state().quitGaveUp;
}

void giveUpWhereTheSystemStandsStill()
{
    auto &s = state();
    if (s.quitGaveUp || !s.backend)
        return;
    const std::optional<std::uint64_t> first = s.backend->runningCount();
    if (!first)
        return;
    const auto began = std::chrono::steady_clock::now();
    QTimer look;
    look.start(5);
    while (s.backend && s.backend->runningCount() == first) {
        if (std::chrono::steady_clock::now() - began >= QuitLooksForARunningSystem) {
            giveUp();
            return;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        QEventLoop::ExcludeUserInputEvents);
    }
}

void showWhileEnding(const std::string &text)
{
    report(Concern::Quitting, text);
}

void ClosePorts()
{
    auto &s = state();
    s.searchTimer.reset();
    s.watchTimer.reset();
    s.listening.clear();
    s.listenTimer.reset();
    sendWhatWaits();
    // At a quit, a system that took nothing, or stands still, would hold up the closing too:
    // the ports stay open, and the editor ends without them.
    if (s.quitBegun)
        giveUpWhereTheSystemStandsStill();
    if (s.quitGaveUp)
        return;
    MIDI_OUT_DEACTIVATE();
    s.pacer.reset();
    MIDI_IN_DEACTIVATE();
    MIDI_KBD_DEACTIVATE();
}

std::string problemText()
{
    for (const std::string &problem : state().problems)
        if (!problem.empty())
            return problem;
    return {};
}

std::string statusText()
{
    const auto *midi = state().backend.get();
    if (!midi || !midi->isWorking())
        return "no MIDI";
    return midi->systemName();
}

void GetDeviceNames()
{
    using namespace MIDI_Module;
    auto &s = state();
    // Listing may close a gone output, or open the system again where it ended: not once a quit
    // has begun (the lists stay as they were).
    if (s.quitBegun)
        return;
    const bool working = s.backend && s.backend->isWorking();
    // Polled with the synthesizer's port gone, the output open to it closes: writes then say
    // that they cannot go out.
    closeGoneOutput();
    rebuild(working ? s.backend->outputPortNames() : std::vector<std::string>{}, s.rawOutputs,
            MIDIPORT_OUT_COUNT, MIDIPORT_OUT_NAME);
    rebuild(working ? s.backend->inputPortNames() : std::vector<std::string>{}, s.rawInputs,
            MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME);
}

bool portCountsChanged()
{
    auto &s = state();
    // As for GetDeviceNames.
    if (!s.backend || !s.backend->isWorking() || s.quitBegun)
        return false;
    auto count = [](std::vector<std::string> names) {
        std::erase_if(names, [](const std::string &name) { return isOwnPort(name); });
        return std::min(static_cast<int>(names.size()), MIDI_Module::MaxPortNames);
    };
    return count(s.backend->outputPortNames()) != MIDI_Module::MIDIPORT_OUT_COUNT ||
           count(s.backend->inputPortNames()) != MIDI_Module::MIDIPORT_IN_COUNT;
}

namespace {

// Where the search opened the port already (opened), it is taken as it is. sendsUnsent: what the
// panel holds unsent goes to the port (not to each output the search polls in turn).
void activateOutput(std::unique_ptr<MidiOutputPort> opened, bool sendsUnsent)
{
    using namespace MIDI_Module;
    auto &s = state();
    MIDI_OUT_DEACTIVATE();
    if (MIDI_OUT_NUMBER < 0) {
        MIDI_OUT_STRING.clear();
        return;
    }
    if (!s.backend || MIDI_OUT_NUMBER >= static_cast<int>(s.rawOutputs.size()))
        return;
    const std::string &name = MIDIPORT_OUT_NAME[static_cast<std::size_t>(MIDI_OUT_NUMBER + 1)];
    const std::string &raw = s.rawOutputs[static_cast<std::size_t>(MIDI_OUT_NUMBER)];
    s.output = opened ? std::move(opened) : s.backend->openOutput(raw);
    // The port chosen is kept to whether it opened or not: the watch tries it again, and never
    // the one chosen before, which may be another synthesizer.
    MIDI_OUT_STRING = name;
    notePlace(Choice::Output, name, raw, s.rawOutputs);
    if (s.output) {
        s.outputRawName = raw;
        report(Concern::Output, {});
        report(Concern::Sending, {});
        if (sendsUnsent)
            TransferLink::outputConnected();
    } else {
        report(Concern::Output, "MIDI output " + portName(name) + " could not be opened");
        if (TransferLink::isOnLine())
            TransferLink::setOffLine();
    }
}

void activateInput(InputConnection opened)
{
    using namespace MIDI_Module;
    auto &s = state();
    MIDI_IN_DEACTIVATE();
    if (MIDI_IN_NUMBER < 0) {
        MIDI_IN_STRING.clear();
        return;
    }
    if (MIDI_IN_NUMBER >= static_cast<int>(s.rawInputs.size()))
        return;
    const std::string &name = MIDIPORT_IN_NAME[static_cast<std::size_t>(MIDI_IN_NUMBER + 1)];
    // As for the output: the choice stands while its port cannot be opened.
    MIDI_IN_STRING = name;
    notePlace(Choice::Input, name, s.rawInputs[static_cast<std::size_t>(MIDI_IN_NUMBER)],
              s.rawInputs);
    if (opened.port)
        s.synthesizerInput = std::move(opened);
    if (s.synthesizerInput.port ||
        openInput(s.synthesizerInput, s.rawInputs[static_cast<std::size_t>(MIDI_IN_NUMBER)],
                  &readSynthesizer)) {
        report(Concern::Input, {});
        // One connection to the port: the search listens to it as the synthesizer's input now.
        std::erase_if(s.listening.inputs, [&s](const InputConnection &input) {
            return input.rawName == s.synthesizerInput.rawName;
        });
        keyboardGivesWay();
    } else {
        report(Concern::Input, "MIDI input " + portName(name) + " could not be opened");
    }
}

} // namespace

namespace {

// The user chose a port of the synthesizer's in MIDI Setup: the search, also one still to come,
// changes nothing of that choice.
void userChose()
{
    auto &s = state();
    if (s.searchTimer)
        s.searchTimer->stop();
    s.searchPutOff = false;
    endSearch();
}

} // namespace

void MIDI_OUT_ACTIVATE()
{
    userChose();
    activateOutput(nullptr);
}

void MIDI_IN_ACTIVATE()
{
    userChose();
    activateInput({});
}

void MIDI_KBD_ACTIVATE()
{
    using namespace MIDI_Module;
    auto &s = state();
    MIDI_KBD_DEACTIVATE();
    if (MIDI_KBD_NUMBER < 0) {
        MIDI_KBD_STRING.clear();
        return;
    }
    if (MIDI_KBD_NUMBER >= static_cast<int>(s.rawInputs.size()))
        return;
    const std::string &name = MIDIPORT_IN_NAME[static_cast<std::size_t>(MIDI_KBD_NUMBER + 1)];
    const std::string &raw = s.rawInputs[static_cast<std::size_t>(MIDI_KBD_NUMBER)];
    // The port chosen is kept to whether it opened or not: the watch tries it again.
    MIDI_KBD_STRING = name;
    notePlace(Choice::Keyboard, name, raw, s.rawInputs);
    // The port itself is compared: another of the same name (a second interface of one model)
    // serves as the keyboard.
    if (raw == synthesizerInputPort()) {
        refuseAsKeyboard(name);
        return;
    }
    if (openInput(s.keyboardInput, raw, &readKeyboard)) {
        report(Concern::Keyboard, {});
    } else {
        report(Concern::Keyboard, "Keyboard input " + portName(name) + " could not be opened");
    }
}

void MIDI_OUT_DEACTIVATE()
{
    auto &s = state();
    s.output.reset();
    s.outputRawName.clear();
    s.sysexJoin.clear();
    if (s.sysexJoinTicket)
        std::exchange(s.sysexJoinTicket, {})->failed = true;
    stopPollingAgain();
    // What waited for the closed output never goes to the port opened next.
    if (s.pacer)
        s.pacer->drop();
}

void MIDI_IN_DEACTIVATE()
{
    state().synthesizerInput.close();
}

void MIDI_KBD_DEACTIVATE()
{
    state().keyboardInput.close();
    // The keyboard's choice has ended: what was said of it no longer holds.
    report(Concern::Keyboard, {});
}

bool isOutputOpen()
{
    closeGoneOutput();
    return static_cast<bool>(state().output);
}

bool isInputOpen()
{
    return static_cast<bool>(state().synthesizerInput.port);
}

bool isKeyboardOpen()
{
    return static_cast<bool>(state().keyboardInput.port);
}

namespace {

int numberInListing(const InputConnection &input)
{
    const auto &raw = state().rawInputs;
    if (!input.port)
        return MIDI_Module::NoPort;
    const auto found = std::find(raw.begin(), raw.end(), input.rawName);
    return found == raw.end() ? MIDI_Module::NoPort : static_cast<int>(found - raw.begin());
}

} // namespace

int inputPortNumber()
{
    return numberInListing(state().synthesizerInput);
}

int keyboardPortNumber()
{
    return numberInListing(state().keyboardInput);
}

namespace {

// What arrives on an input of the synthesizer's name the search opened: on the synthesizer's
// input, read as such; on another one it listens to, the answer to the Poll makes that input the
// synthesizer's (the unit polled answers where it is connected), and the search is over.
void readCandidate(const std::string &rawName, const platform::ByteBuffer &message)
{
    using namespace MIDI_Module;
    auto &s = state();
    if (rawName == s.synthesizerInput.rawName) {
        readSynthesizer(message);
        return;
    }
    // The pairing opens and closes ports: not once a quit has begun.
    if (s.quitBegun)
        return;
    const platform::OutsideWait::Section waiting;
    auto &inputs = s.listening.inputs;
    const auto answered =
        std::find_if(inputs.begin(), inputs.end(),
                     [&rawName](const InputConnection &input) { return input.rawName == rawName; });
    // While an output is asked again alone, only the input the answer came on is the pair's.
    if (answered == inputs.end() || !answersPoll(message) || s.listening.confirming())
        return;
    int number = indexIn(rawName, s.rawInputs);
    if (number < 0) {
        // Listed since the listing the numbers come from.
        GetDeviceNames();
        number = indexIn(rawName, s.rawInputs);
        if (number < 0)
            return;
    }
    InputConnection input = std::move(*answered);
    inputs.erase(answered);
    MIDI_IN_NUMBER = number;
    activateInput(std::move(input));
    midiHooks().chosenPortChanged();
    // The search ends here, the output polled last kept.
    readSynthesizer(message);
}

bool openCandidate(InputConnection &connection, const std::string &rawName)
{
    return openInput(connection, rawName, [rawName](QObject *context) {
        return [context, rawName](const platform::ByteBuffer &message) {
            QMetaObject::invokeMethod(
                context, [rawName, message] { readCandidate(rawName, message); },
                Qt::QueuedConnection);
        };
    });
}

} // namespace

void Search_Synth_Ports()
{
    using namespace MIDI_Module;
    auto &s = state();
    // It opens and closes ports, which on a MIDI system that stands still would wait for good:
    // once a quit has begun it waits for the quit to be called off.
    if (s.quitBegun) {
        s.searchPutOff = true;
        return;
    }
    // Its calls may wait on a system that stopped meanwhile: an end request the event loop
    // cannot reach then cuts them (see platform::EndRequests).
    const platform::OutsideWait::Section waiting;
    endSearch();
    // The inputs of the synthesizer's name; of several, the one open already, else the last, is
    // taken until an answer tells which one the unit polled answers on.
    std::vector<int> inputs;
    for (int index = 1; index <= MIDIPORT_IN_COUNT; ++index) {
        if (isSynthesizerPort(MIDIPORT_IN_NAME[static_cast<std::size_t>(index)]))
            inputs.push_back(index - 1);
    }
    int input = inputs.empty() ? NoPort : inputs.back();
    const int openNumber = indexIn(s.synthesizerInput.rawName, s.rawInputs);
    if (std::find(inputs.begin(), inputs.end(), openNumber) != inputs.end())
        input = openNumber;
    // The outputs of the synthesizer's name: the one open already (the one used before) first,
    // then the others as listed. Of several, each is polled in turn until an answer comes.
    std::vector<int> outputs;
    for (int index = 1; index <= MIDIPORT_OUT_COUNT; ++index) {
        if (isSynthesizerPort(MIDIPORT_OUT_NAME[static_cast<std::size_t>(index)]))
            outputs.push_back(index - 1);
    }
    const auto first = [&outputs](std::vector<int>::iterator output) {
        std::rotate(outputs.begin(), output, output + 1);
    };
    if (const auto open =
            std::find(outputs.begin(), outputs.end(), indexIn(s.outputRawName, s.rawOutputs));
        open != outputs.end())
        first(open);
    // The search is not the user's choice: where the remembered port of a direction works and
    // none of the synthesizer's ports of it can be opened, the editor keeps to both remembered
    // ports (the pair that answers). The synthesizer's ports are opened first to find out; the
    // first that opens is polled first.
    std::unique_ptr<MidiOutputPort> openedOutput;
    if (!outputs.empty() && outputReachable() &&
        !sameName(MIDI_OUT_STRING, MIDIPORT_OUT_NAME[static_cast<std::size_t>(outputs[0] + 1)])) {
        auto output = outputs.begin();
        for (; output != outputs.end(); ++output) {
            openedOutput = s.backend->openOutput(s.rawOutputs[static_cast<std::size_t>(*output)]);
            if (openedOutput)
                break;
        }
        if (!openedOutput)
            return;
        first(output);
    }
    InputConnection openedInput;
    const bool several = inputs.size() > 1;
    const bool otherInputWorks =
        input >= 0 && s.synthesizerInput.port && s.synthesizerInput.port->isConnected() &&
        !sameName(MIDI_IN_STRING, MIDIPORT_IN_NAME[static_cast<std::size_t>(input + 1)]);
    if (input >= 0 && (several || otherInputWorks)) {
        const std::string &raw = s.rawInputs[static_cast<std::size_t>(input)];
        const bool opened = several ? openCandidate(openedInput, raw)
                                    : openInput(openedInput, raw, &readSynthesizer);
        if (!opened && otherInputWorks)
            return;
    }
    if (input >= 0) {
        MIDI_IN_NUMBER = input;
        activateInput(std::move(openedInput));
    }
    if (outputs.empty())
        return;
    MIDI_OUT_NUMBER = outputs[0];
    activateOutput(std::move(openedOutput));
    if (outputs.size() > 1) {
        for (const int output : outputs)
            s.listening.outputs.push_back(s.rawOutputs[static_cast<std::size_t>(output)]);
        // The first that opens is polled first; where none does, the watch tries them again.
        if (!s.output)
            switchSearchOutput(1);
    }
    if (several) {
        for (const int other : inputs) {
            InputConnection candidate;
            if (other != input &&
                openCandidate(candidate, s.rawInputs[static_cast<std::size_t>(other)]))
                s.listening.inputs.push_back(std::move(candidate));
        }
    }
    pollNewConnection();
    // A first run finds the synthesizer only now, after the main window's request for its edit
    // buffer has gone nowhere: ask once more, so the panel shows its program.
    if (isOutputOpen())
        midiHooks().synthesizerFound();
}

namespace {

// A port chosen that is not listed now: its name is the choice, the port open before closes.
// False where it was the choice already and nothing is open.
bool chooseMissing(const std::string &name, std::string &choice, int &number, bool open,
                   void (*close)(), Concern concern, const std::string &what)
{
    if (sameName(name, choice) && !open)
        return false;
    close();
    number = MIDI_Module::NoPort;
    choice = name;
    report(concern, what + " " + portName(name) + " is not there");
    return true;
}

} // namespace

void chooseMissingOutput(const std::string &name)
{
    using namespace MIDI_Module;
    userChose();
    if (chooseMissing(name, MIDI_OUT_STRING, MIDI_OUT_NUMBER, state().output != nullptr,
                      &MIDI_OUT_DEACTIVATE, Concern::Output, "MIDI output") &&
        TransferLink::isOnLine())
        TransferLink::setOffLine();
}

void chooseMissingInput(const std::string &name)
{
    using namespace MIDI_Module;
    userChose();
    chooseMissing(name, MIDI_IN_STRING, MIDI_IN_NUMBER, state().synthesizerInput.port != nullptr,
                  &MIDI_IN_DEACTIVATE, Concern::Input, "MIDI input");
}

void chooseMissingKeyboard(const std::string &name)
{
    using namespace MIDI_Module;
    chooseMissing(name, MIDI_KBD_STRING, MIDI_KBD_NUMBER, state().keyboardInput.port != nullptr,
                  &MIDI_KBD_DEACTIVATE, Concern::Keyboard, "Keyboard input");
}

void MIDIActionOutSYX(const platform::ByteBuffer &piece, const SendTicketPtr &ticket)
{
    auto &s = state();
    if (piece.empty())
        return;
    if (!s.output) {
        if (ticket)
            ticket->failed = true;
        return;
    }
    if (s.backend && s.backend->sendsPartialSysex()) {
        send(piece, ticket);
        return;
    }
    // This system takes whole messages only: join the pieces, and send each message once its
    // F7 has come (or the next F0 shows that it never will).
    for (const std::uint8_t byte : piece) {
        if (byte == 0xF0 && !s.sysexJoin.empty())
            send(std::exchange(s.sysexJoin, {}), std::exchange(s.sysexJoinTicket, {}));
        s.sysexJoin.push_back(byte);
        s.sysexJoinTicket = ticket;
        if (byte == 0xF7)
            send(std::exchange(s.sysexJoin, {}), std::exchange(s.sysexJoinTicket, {}));
    }
}

void MIDIActionEndSYX()
{
    auto &s = state();
    if (!s.sysexJoin.empty())
        send(std::exchange(s.sysexJoin, {}), std::exchange(s.sysexJoinTicket, {}));
}

void MIDIActionOutCC(int status, int data1, int data2)
{
    send({static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
          static_cast<std::uint8_t>(data2)});
}

void MIDIActionOutPR(int status, int program)
{
    send({static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(program)});
}

void MIDIActionOutClock(int byte)
{
    send({static_cast<std::uint8_t>(byte)});
}

void MIDIActionTHRU(const platform::ByteBuffer &packet)
{
    send(packet);
}

void setSysexPause(int milliseconds)
{
    state().pause = milliseconds;
    if (state().pacer)
        state().pacer->setPause(milliseconds);
}

int waitingMessages()
{
    return state().pacer ? state().pacer->waiting() : 0;
}

void whenSent(std::function<void(bool left)> left)
{
    whenSent({}, std::move(left));
}

void whenSent(const SendTicketPtr &ticket, std::function<void(bool left)> left)
{
    // Without a queue nothing waits: what the ticket's messages met is known already.
    if (!state().pacer) {
        left(!ticket || !ticket->failed);
        return;
    }
    state().pacer->whenSent(std::move(left), ticket);
}

PortPlace portPlace(Choice choice)
{
    const std::string &name = choiceName(choice);
    const PortPlace &place = placeOf(choice);
    if (name.empty() || !sameName(place.name, name))
        return {name, {}, -1};
    return {name, place.rawName, place.occurrence};
}

void setPortPlace(Choice choice, PortPlace place)
{
    placeOf(choice) = std::move(place);
}

std::shared_ptr<const DropListener> listenForDrops(DropListener listener)
{
    return listen(std::move(listener), false);
}

std::shared_ptr<const DropListener> listenForStandStills(DropListener listener)
{
    return listen(std::move(listener), true);
}

void lookForDropsNow()
{
    lookForDrops();
}

bool neverTaken(std::chrono::steady_clock::time_point leftAt)
{
    const auto &s = state();
    return s.untakenAtLoss && leftAt >= *s.untakenAtLoss && leftAt <= s.lostAt;
}

bool mayNotHaveArrived(std::chrono::steady_clock::time_point leftAt)
{
    const auto &s = state();
    if (neverTaken(leftAt))
        return true;
    // A system that delivers at once (held for no time) lost nothing that had left.
    return s.lostAt != std::chrono::steady_clock::time_point{} && s.heldAtLoss.count() > 0 &&
           leftAt <= s.lostAt && leftAt + s.heldAtLoss >= s.stoodBeforeLoss;
}

bool mayStillBeHeld(std::chrono::steady_clock::time_point leftAt)
{
    const auto &s = state();
    if (!s.output)
        return false;
    const auto held = s.output->heldSince();
    return held &&
           leftAt + (s.backend ? s.backend->deliveryTime() : std::chrono::milliseconds{}) >= *held;
}

bool systemHasStopped()
{
    const auto &s = state();
    return s.backend && s.backend->isWorking() && !systemAnswers();
}

std::string systemName()
{
    const auto &s = state();
    return s.backend ? s.backend->systemName() : std::string();
}

std::size_t largestMessage()
{
    const auto &backend = state().backend;
    return backend && backend->isWorking() ? backend->largestMessage() : 0;
}

std::string displayName(const std::string &rawName)
{
    static const std::regex alsaAddress(R"(\s+\d+:\d+$)");
    return std::regex_replace(rawName, alsaAddress, "");
}

bool isOwnPort(const std::string &rawName)
{
    const std::string &own = RtMidiBackend::clientName();
    if (rawName.compare(0, own.size(), own) != 0)
        return false;
    // JACK gives a second client of the same name a "-01" suffix.
    return rawName.size() == own.size() || rawName[own.size()] == ':' || rawName[own.size()] == '-';
}

bool sameName(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool isSynthesizerPort(const std::string &name)
{
    // The client of that name, or a second JACK client of it that JACK renamed "-01".
    static const std::regex client(std::string(SynthesizerName) + R"((-\d+)?)", std::regex::icase);
    return !name.empty() && std::regex_match(clientPart(name), client);
}

bool outputIsAt(const PortPlace &place)
{
    const auto &s = state();
    return s.output && placeFinds(place, s.outputRawName, s.rawOutputs);
}

} // namespace MIDI_Port_Module
