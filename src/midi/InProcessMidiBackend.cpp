/*
 * Simulates a MIDI system inside the process: sources and destinations are added by name, messages
 * played into a source go to the receivers connected to it, and messages sent to a destination are
 * recorded for reading back. The backend and the ports it opens share one State through a shared
 * pointer, and its mutex guards the fields. A port remembers the run and generation it was opened
 * under and counts as gone once either has moved on. The setters stage conditions such as delays,
 * losses or a standstill, which then decide what opening, sending and playing do.
 */
#include "midi/InProcessMidiBackend.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

// The helper methods in here take no lock: their callers already hold the mutex, which is not
// recursive, so locking it again would deadlock.
struct InProcessMidiBackend::State
{
    mutable std::mutex mutex;
    bool working = true;
    bool answering = true;
    // Counts the system's ends: ports opened before the last one are gone.
    int run = 0;
    bool partialSysex = true;
    bool gonePortsTakeMessages = false;
    std::chrono::milliseconds connectionDelay{0};
    bool portsTellDelay = true;
    // Like partialSysex and deliveryTime, only stored and reported back: send records a message
    // whole, whatever they say.
    std::size_t largestMessage = 0;
    std::chrono::milliseconds deliveryTime{};
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    std::set<std::string> refused;
    int nextConnection = 0;
    int deafInputs = 0;
    struct Connection
    {
        std::string source;
        MidiInputPort::Receiver receiver;
        int generation;
        int run;
        std::chrono::steady_clock::time_point carriesFrom;
        bool deaf = false;
    };
    // Keyed by the input's id. An entry lives until its InProcessInput is destroyed, even when the
    // source has gone, which is why the input can look itself up with at().
    std::map<int, Connection> connections;
    // A port removed and added again is a new port, as when a device is switched off and on:
    // what was connected to the old one reaches nothing until it is opened afresh.
    std::map<std::string, int> generations;

    // A name that was never removed is at generation 0. Sources and destinations count in the same
    // map, so removing either kind moves the name on for both. An input opened at 0 stays gone
    // after its source is removed and added again, since the name is then at 1.
    int generationOf(const std::string &name) const
    {
        const auto found = generations.find(name);
        return found == generations.end() ? 0 : found->second;
    }
    std::map<std::string, int> openOutputs;
    std::map<std::string, std::vector<Delivery>> delivered;
    // The system stands still (a JACK server stopped): what is sent meanwhile is held, up to
    // holds bytes, and delivered once it runs again.
    bool standingStill = false;
    std::size_t holds = 0;
    struct Held
    {
        std::string destination;
        int generation;
        platform::ByteBuffer bytes;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Held> held;
    std::uint64_t runningCount = 0;
    // What is sent is lost on its way since then (see setDropping), and the spans of such
    // losses that ended, each with the moment from which an output tells it.
    std::optional<std::chrono::steady_clock::time_point> droppingFrom;
    struct Dropped
    {
        MidiOutputPort::Drop drop;
        std::chrono::steady_clock::time_point toldFrom;
    };
    std::vector<Dropped> dropped;

    // Adds up the messages for all destinations, because the limit in holds applies to the system
    // as a whole.
    std::size_t heldBytes() const
    {
        std::size_t bytes = 0;
        for (const Held &each : held)
            bytes += each.bytes.size();
        return bytes;
    }

    // The moment from which a port opened now carries messages: with a delay of 200 ms, what
    // passes in the first 200 ms is lost.
    std::chrono::steady_clock::time_point carriesFrom() const
    {
        return std::chrono::steady_clock::now() + connectionDelay;
    }
    // When ports do not tell the delay, they claim to be established at once, although messages
    // are still lost until the given moment.
    bool tells(std::chrono::steady_clock::time_point from) const
    {
        return !portsTellDelay || std::chrono::steady_clock::now() >= from;
    }
};

namespace {

using State = InProcessMidiBackend::State;

bool contains(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

class InProcessInput final : public MidiInputPort
{
public:
    InProcessInput(std::shared_ptr<State> state, int id) : m_state(std::move(state)), m_id(id) {}
    // Erasing the entry keeps later calls of play from collecting this input's receiver.
    ~InProcessInput() override
    {
        std::lock_guard lock(m_state->mutex);
        m_state->connections.erase(m_id);
    }

    // The name alone is not enough: a source removed and added again is back in the list, yet this
    // port belongs to the old one. Deafness and the connection delay do not show here.
    bool isConnected() override
    {
        std::lock_guard lock(m_state->mutex);
        const auto &connection = m_state->connections.at(m_id);
        return m_state->working && m_state->answering && connection.run == m_state->run &&
               contains(m_state->sources, connection.source) &&
               m_state->generationOf(connection.source) == connection.generation;
    }
    bool isEstablished() override
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->tells(m_state->connections.at(m_id).carriesFrom);
    }

private:
    std::shared_ptr<State> m_state;
    int m_id;
};

class InProcessOutput final : public MidiOutputPort
{
public:
    // Reads the run and the delay without locking, because openOutput constructs the port while it
    // holds the mutex.
    InProcessOutput(std::shared_ptr<State> state, std::string name, int generation)
        : m_state(std::move(state))
        , m_name(std::move(name))
        , m_generation(generation)
        , m_run(m_state->run)
        , m_carriesFrom(m_state->carriesFrom())
    {
    }
    // Takes back the count that openOutput added. The count therefore follows port objects,
    // including those whose destination has gone.
    ~InProcessOutput() override
    {
        std::lock_guard lock(m_state->mutex);
        --m_state->openOutputs[m_name];
    }

    // The order of the checks decides the outcome: an ended run fails, a gone destination answers
    // as gonePortsTakeMessages says, a standstill holds the message, and only then do dropping and
    // the connection delay matter. True means that the message was taken, not that it arrived: a
    // dropped or too early one also returns true.
    bool send(const platform::ByteBuffer &bytes) override
    {
        std::lock_guard lock(m_state->mutex);
        const auto &known = m_state->destinations;
        if (!m_state->working || !m_state->answering || m_run != m_state->run)
            return false;
        if (std::find(known.begin(), known.end(), m_name) == known.end() ||
            m_state->generationOf(m_name) != m_generation)
            return m_state->gonePortsTakeMessages;
        const auto now = std::chrono::steady_clock::now();
        if (m_state->standingStill) {
            m_state->held.push_back({m_name, m_generation, bytes, now});
            return true;
        }
        if (m_state->droppingFrom)
            return true;
        if (now >= m_carriesFrom)
            m_state->delivered[m_name].push_back({bytes, now});
        return true;
    }

    // The caller has to ask first, as send does not check the limit. During a standstill with
    // holds at 100 and 60 bytes held, 40 more fit and 41 do not; a running system takes any size.
    bool canTake(std::size_t size) override
    {
        std::lock_guard lock(m_state->mutex);
        return !m_state->standingStill || m_state->heldBytes() + size <= m_state->holds;
    }

    // Messages are held in the order they were sent, so the first match is the oldest for this
    // destination.
    std::optional<std::chrono::steady_clock::time_point> heldSince() override
    {
        std::lock_guard lock(m_state->mutex);
        for (const auto &each : m_state->held)
            if (each.destination == m_name)
                return each.at;
        return std::nullopt;
    }

    // A loss is told once: its entry is erased as it is returned, so the output that asks first
    // gets it, and others already due wait for the next call. An entry that is not due yet does
    // not block a later one that is.
    std::optional<Drop> mayHaveDropped() override
    {
        std::lock_guard lock(m_state->mutex);
        auto &dropped = m_state->dropped;
        const auto now = std::chrono::steady_clock::now();
        const auto due =
            std::find_if(dropped.begin(), dropped.end(),
                         [&](const State::Dropped &each) { return each.toldFrom <= now; });
        if (due == dropped.end())
            return std::nullopt;
        const Drop drop = due->drop;
        dropped.erase(due);
        return drop;
    }

    bool isConnected() override
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->working && m_state->answering && m_run == m_state->run &&
               contains(m_state->destinations, m_name) &&
               m_state->generationOf(m_name) == m_generation;
    }

    bool isEstablished() override
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->tells(m_carriesFrom);
    }

private:
    std::shared_ptr<State> m_state;
    std::string m_name;
    int m_generation;
    int m_run;
    std::chrono::steady_clock::time_point m_carriesFrom;
};

} // namespace

InProcessMidiBackend::InProcessMidiBackend() : m_state(std::make_shared<State>()) {}

InProcessMidiBackend::~InProcessMidiBackend() = default;

// Looks at working alone, so a system that has stopped answering still counts as working;
// systemAnswers needs both.
bool InProcessMidiBackend::isWorking() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->working;
}

std::string InProcessMidiBackend::systemName() const
{
    return "in-process";
}

bool InProcessMidiBackend::systemAnswers()
{
    std::lock_guard lock(m_state->mutex);
    return m_state->working && m_state->answering;
}

void InProcessMidiBackend::setAnswering(bool answering)
{
    std::lock_guard lock(m_state->mutex);
    // Only the change from answering to silent ends a run. Two calls with false raise run once,
    // say from 0 to 1, and answering again leaves it at 1, so ports opened in run 0 stay gone and
    // must be opened afresh.
    if (m_state->answering && !answering)
        ++m_state->run;
    m_state->answering = answering;
}

std::vector<std::string> InProcessMidiBackend::inputPortNames()
{
    std::lock_guard lock(m_state->mutex);
    return m_state->working && m_state->answering ? m_state->sources : std::vector<std::string>{};
}

std::vector<std::string> InProcessMidiBackend::outputPortNames()
{
    std::lock_guard lock(m_state->mutex);
    return m_state->working && m_state->answering ? m_state->destinations
                                                  : std::vector<std::string>{};
}

std::unique_ptr<MidiInputPort> InProcessMidiBackend::openInput(const std::string &rawName,
                                                               MidiInputPort::Receiver receiver)
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->working || !m_state->answering || !contains(m_state->sources, rawName) ||
        m_state->refused.count(rawName))
        return nullptr;
    const int id = m_state->nextConnection++;
    m_state->connections[id] = {
        rawName,      std::move(receiver),    m_state->generationOf(rawName),
        m_state->run, m_state->carriesFrom(), m_state->deafInputs > 0};
    // One deaf opening is used up per connection: with 2 set, the next two inputs are deaf and the
    // third hears. Refused openings have returned above and use up none.
    m_state->deafInputs = std::max(m_state->deafInputs - 1, 0);
    return std::make_unique<InProcessInput>(m_state, id);
}

std::unique_ptr<MidiOutputPort> InProcessMidiBackend::openOutput(const std::string &rawName)
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->working || !m_state->answering || !contains(m_state->destinations, rawName)
        || m_state->refused.count(rawName))
        return nullptr;
    ++m_state->openOutputs[rawName];
    return std::make_unique<InProcessOutput>(m_state, rawName, m_state->generationOf(rawName));
}

std::size_t InProcessMidiBackend::largestMessage() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->largestMessage;
}

void InProcessMidiBackend::setLargestMessage(std::size_t bytes)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->largestMessage = bytes;
}

std::optional<std::uint64_t> InProcessMidiBackend::runningCount()
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->working || !m_state->answering)
        return std::nullopt;
    // Each query of a running system moves the count on by one, so two equal answers in a row show
    // that it stands still.
    return m_state->standingStill ? m_state->runningCount : ++m_state->runningCount;
}

void InProcessMidiBackend::setStandingStill(bool still, std::size_t holds)
{
    std::lock_guard lock(m_state->mutex);
    m_state->standingStill = still;
    m_state->holds = holds;
    if (still)
        return;
    const auto now = std::chrono::steady_clock::now();
    // What was held arrives stamped with the present moment, not with the time it was sent.
    // Messages whose destination was removed meanwhile are discarded, even if the name was added
    // again, because its generation differs.
    for (auto &each : m_state->held)
        if (contains(m_state->destinations, each.destination) &&
            m_state->generationOf(each.destination) == each.generation)
            m_state->delivered[each.destination].push_back({std::move(each.bytes), now});
    m_state->held.clear();
}

void InProcessMidiBackend::setDropping(bool dropping, std::chrono::milliseconds toldAfter)
{
    std::lock_guard lock(m_state->mutex);
    const auto now = std::chrono::steady_clock::now();
    if (dropping) {
        // A repeated call keeps the first moment, so that the span covers the whole loss.
        if (!m_state->droppingFrom)
            m_state->droppingFrom = now;
        return;
    }
    // Taking the value out ends the loss, and ending one that never began records nothing.
    // Dropping from second 3 to second 8 with toldAfter at 2 seconds gives the span 3 to 8, which
    // outputs tell from second 10.
    if (const auto from = std::exchange(m_state->droppingFrom, std::nullopt))
        m_state->dropped.push_back({{{*from, now}, {{*from, now}}}, now + toldAfter});
}

void InProcessMidiBackend::reportMayHaveDropped(std::chrono::steady_clock::time_point from,
                                                std::chrono::steady_clock::time_point to)
{
    std::lock_guard lock(m_state->mutex);
    m_state->dropped.push_back({{{from, to}, {{from, to}}}, std::chrono::steady_clock::now()});
}

void InProcessMidiBackend::reportClientNotFinished(std::chrono::steady_clock::time_point from,
                                                   std::chrono::steady_clock::time_point to)
{
    std::lock_guard lock(m_state->mutex);
    // Leaves the second part of the drop empty, where reportMayHaveDropped repeats the span; both
    // are due at once.
    m_state->dropped.push_back({{{from, to}, std::nullopt}, std::chrono::steady_clock::now()});
}

std::chrono::milliseconds InProcessMidiBackend::deliveryTime() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->deliveryTime;
}

void InProcessMidiBackend::setDeliveryTime(std::chrono::milliseconds time)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->deliveryTime = time;
}

bool InProcessMidiBackend::sendsPartialSysex() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->partialSysex;
}

// Starts no new run, unlike a system that stops answering: ports opened before are connected again
// once working is set back.
void InProcessMidiBackend::setWorking(bool working)
{
    std::lock_guard lock(m_state->mutex);
    m_state->working = working;
}

void InProcessMidiBackend::setPartialSysex(bool partial)
{
    std::lock_guard lock(m_state->mutex);
    m_state->partialSysex = partial;
}

void InProcessMidiBackend::addSource(const std::string &rawName)
{
    std::lock_guard lock(m_state->mutex);
    m_state->sources.push_back(rawName);
}

void InProcessMidiBackend::addDestination(const std::string &rawName)
{
    std::lock_guard lock(m_state->mutex);
    m_state->destinations.push_back(rawName);
}

// Erases all entries of that name and raises its generation, so that inputs already open on it
// stay gone if the name returns.
void InProcessMidiBackend::removeSource(const std::string &rawName)
{
    std::lock_guard lock(m_state->mutex);
    std::erase(m_state->sources, rawName);
    ++m_state->generations[rawName];
}

void InProcessMidiBackend::removeDestination(const std::string &rawName)
{
    std::lock_guard lock(m_state->mutex);
    std::erase(m_state->destinations, rawName);
    ++m_state->generations[rawName];
}

void InProcessMidiBackend::refuseOpening(const std::string &rawName, bool refuse)
{
    std::lock_guard lock(m_state->mutex);
    if (refuse)
        m_state->refused.insert(rawName);
    else
        m_state->refused.erase(rawName);
}

void InProcessMidiBackend::setGonePortsTakeMessages(bool take)
{
    std::lock_guard lock(m_state->mutex);
    m_state->gonePortsTakeMessages = take;
}

void InProcessMidiBackend::setConnectionDelay(std::chrono::milliseconds delay, bool portsTell)
{
    std::lock_guard lock(m_state->mutex);
    m_state->connectionDelay = delay;
    m_state->portsTellDelay = portsTell;
}

void InProcessMidiBackend::setDeafInputs(int count)
{
    std::lock_guard lock(m_state->mutex);
    m_state->deafInputs = count;
}

void InProcessMidiBackend::play(const std::string &sourceName, const platform::ByteBuffer &message)
{
    // Receivers are copied under the lock and called after its release, so that one may use the
    // backend, for instance to send a reply, without deadlocking.
    std::vector<MidiInputPort::Receiver> receivers;
    {
        std::lock_guard lock(m_state->mutex);
        const int live = m_state->generationOf(sourceName);
        const auto now = std::chrono::steady_clock::now();
        for (const auto &[id, connection] : m_state->connections) {
            // Inputs that are deaf or still within their connection delay miss the message for
            // good; nothing is kept for them.
            if (connection.source == sourceName && connection.generation == live &&
                connection.run == m_state->run && m_state->answering &&
                now >= connection.carriesFrom && !connection.deaf)
                receivers.push_back(connection.receiver);
        }
    }
    for (const auto &receiver : receivers)
        receiver(message);
}

void InProcessMidiBackend::playFromThread(const std::string &sourceName,
                                          const std::vector<platform::ByteBuffer> &messages)
{
    // The messages arrive in order on a second thread. Joining it keeps the captured references
    // valid, but a caller must not hold a lock that a receiver needs, or both would wait forever.
    std::thread player([&] {
        for (const auto &message : messages)
            play(sourceName, message);
    });
    player.join();
}

// Hands out a copy, so the caller can walk through it while further messages are recorded. A
// destination that received nothing gives an empty list.
std::vector<InProcessMidiBackend::Delivery>
InProcessMidiBackend::deliveries(const std::string &destinationName) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->delivered.find(destinationName);
    return found == m_state->delivered.end() ? std::vector<Delivery>{} : found->second;
}

std::vector<platform::ByteBuffer> InProcessMidiBackend::received(const std::string &destinationName) const
{
    std::vector<platform::ByteBuffer> result;
    // Takes no lock of its own, because deliveries locks the mutex.
    for (const auto &delivery : deliveries(destinationName))
        result.push_back(delivery.bytes);
    return result;
}

// Forgets only what has arrived: messages held by a standstill stay and are recorded once the
// system runs again.
void InProcessMidiBackend::clearReceived()
{
    std::lock_guard lock(m_state->mutex);
    m_state->delivered.clear();
}

// Counts inputs of the present run and generation, including deaf ones and those still within
// their connection delay.
int InProcessMidiBackend::connectionsTo(const std::string &sourceName) const
{
    std::lock_guard lock(m_state->mutex);
    const int live = m_state->generationOf(sourceName);
    return static_cast<int>(std::count_if(
        m_state->connections.begin(), m_state->connections.end(), [&](const auto &entry) {
            return entry.second.source == sourceName && entry.second.generation == live &&
                   entry.second.run == m_state->run;
        }));
}

int InProcessMidiBackend::openOutputs(const std::string &destinationName) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->openOutputs.find(destinationName);
    return found == m_state->openOutputs.end() ? 0 : found->second;
}
