#include "midi/RtMidiBackend.h"

#include "midi/JackGraphQuiet.h"
#include "midi/StandStillWatch.h"
#include "platform/core/OutsideWait.h"

#include <rtmidi/RtMidi.h>

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <regex>
#include <utility>
#include <vector>

#if defined(__LINUX_ALSA__)
#include <alsa/asoundlib.h>
#endif
#if defined(__UNIX_JACK__)
#include <jack/jack.h>
#endif

// A connection that RtMidi opened stands as long as the system lists it among the connections
// of the port at the other end. The watch remembers which end is ours when a port is opened
// (the connection that was not there before) and later looks for it again. A port that went
// away takes its connections with it; one of the same name that came back has none of ours.
class RtMidiBackend::ConnectionWatch
{
public:
    virtual ~ConnectionWatch() = default;
    // The ends connected to the port of this raw name: those that send to it (toDestination)
    // or those that receive from it. Empty when the port is not there.
    virtual std::vector<std::string> connections(const std::string &rawName,
                                                 bool toDestination) = 0;
    // Called right before a port is closed (see JackGraphQuiet), and right after.
    virtual void beforeClosingAPort() {}
    virtual void afterClosingAPort() {}
    // True once the system has ended under the editor (a JACK server): nothing opened on it
    // may be called or closed again.
    virtual bool systemGone() const { return false; }
    // Asks the system itself whether it still answers (a round trip where it has one).
    virtual bool systemAnswers() const { return !systemGone(); }
    // Where a connection that shows carries only from the next cycle of the system (JACK): the
    // frame at which the current cycle began, and the frames of a cycle. A system without
    // cycles carries a connection as soon as it shows (0 frames).
    virtual std::uint32_t cycleStart() const { return 0; }
    virtual std::uint32_t cycleFrames() const { return 0; }
    // Once the system has ended: the frame at which its last cycle began, where it is known.
    virtual std::optional<std::uint32_t> lastCycleStartBeforeEnd() const { return std::nullopt; }
    // The cycles the system reported gone wrong (see JackGraphQuiet::cyclesGoneWrong); none
    // where it has no cycles.
    virtual JackGraphQuiet::CyclesGoneWrong cyclesGoneWrong() const { return {}; }
    // The length of the system's cycle in time (0 where it has no cycles).
    virtual std::chrono::microseconds cyclePeriod() const { return {}; }
    // The ports the system lists, as RtMidi names them: the sources (that an input opens) or
    // the destinations. Nothing where the watch does not list them (the listers do).
    virtual std::optional<std::vector<std::string>> portNames(bool) { return std::nullopt; }
};

namespace {

// The length of RtMidi's queue of received messages that wait to be read, which it allocates
// whole with each input client. The editor takes every message in RtMidi's callback, set
// before a port opens and cleared only once it has closed, so nothing is ever queued; and the
// clients of a server that ended are kept for the life of the process (see
// JackGraphQuiet::keepForever), with a queue of 1000 about 30 kB at each end of a server.
constexpr unsigned int UnusedQueueLength = 2;

} // namespace

struct RtMidiBackend::InputClient
{
    RtMidiBackend::ErrorSink errors;
    // The receiver of the port that the client serves, empty while it serves none: RtMidi
    // calls back on its own thread, also in the moment a port closes.
    std::mutex mutex;
    MidiInputPort::Receiver receiver;
    // Last, so deleted first: its thread stops before what it reaches goes.
    std::unique_ptr<RtMidiIn> midi;
};

struct RtMidiBackend::OutputClient
{
    RtMidiBackend::ErrorSink errors;
    std::unique_ptr<RtMidiOut> midi;
};

// JACK keeps the wait objects of a process's clients in one table by the client's number, and
// every client of the process updates it on its own thread when a client of the server is
// added or removed; the server gives a closed client's number to the next one that opens. A
// client the editor closed and opened again at once could take the number while another of
// the editor's clients, held up on a busy machine, had not yet taken the closed one out: the
// new client then waits on what the server never signals, and never runs again. So the editor
// closes no client at a reconnection: a closed port's client is kept here (its port closed)
// and opens the next port of its kind on the same server. Dropped, the clients closed, with
// the system or when its server changes; kept for good where the server has gone.
struct RtMidiBackend::ParkedClients
{
    std::vector<std::unique_ptr<InputClient>> inputs;
    std::vector<std::unique_ptr<OutputClient>> outputs;
};

namespace {

bool contains(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::function<void(int)> &openingStepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

void openingStep(int step)
{
    if (openingStepHook())
        openingStepHook()(step);
}

std::function<void(RtMidiBackend::PortStep, bool)> &portStepHook()
{
    static std::function<void(RtMidiBackend::PortStep, bool)> hook;
    return hook;
}

void portStep(RtMidiBackend::PortStep step, bool input)
{
    if (portStepHook())
        portStepHook()(step, input);
}

#if defined(__UNIX_JACK__)
// A client of its own with no ports: JACK keeps the graph in memory that its clients share, so
// asking costs no round trip to the server. It is the client that hears the server's graph
// reports before a port closes (see JackGraphQuiet), so the editor opens one client for both.
class JackConnectionWatch final : public RtMidiBackend::ConnectionWatch
{
public:
    // Null with ended false where it reached no server; with ended true where it reached one
    // that ended while the client opened.
    static std::shared_ptr<ConnectionWatch> open(bool &ended)
    {
        std::unique_ptr<JackGraphQuiet> quiet =
            JackGraphQuiet::open(RtMidiBackend::clientName(), &ended, [] { openingStep(1); });
        if (!quiet)
            return nullptr;
        return std::shared_ptr<ConnectionWatch>(new JackConnectionWatch(std::move(quiet)));
    }

    // Asked of the server itself: its end may not have been reported yet.
    ~JackConnectionWatch() override
    {
        if (!m_quiet->serverAnswers())
            JackGraphQuiet::keepForever(std::move(m_quiet));
    }

    void beforeClosingAPort() override { m_quiet->wait(); }
    void afterClosingAPort() override { m_quiet->waitForCycles(2); }
    bool systemGone() const override { return m_quiet->serverGone(); }
    bool systemAnswers() const override { return m_quiet->serverAnswers(); }
    std::uint32_t cycleStart() const override
    {
        return systemGone() ? 0 : jack_last_frame_time(m_quiet->client());
    }
    std::uint32_t cycleFrames() const override
    {
        return systemGone() ? 0 : jack_get_buffer_size(m_quiet->client());
    }
    std::optional<std::uint32_t> lastCycleStartBeforeEnd() const override
    {
        return m_quiet->lastCycleStartBeforeEnd();
    }
    JackGraphQuiet::CyclesGoneWrong cyclesGoneWrong() const override
    {
        return m_quiet->cyclesGoneWrong();
    }
    std::chrono::microseconds cyclePeriod() const override
    {
        if (systemGone())
            return {};
        const jack_nframes_t rate =
            std::max<jack_nframes_t>(jack_get_sample_rate(m_quiet->client()), 1);
        return std::chrono::microseconds(1'000'000LL * jack_get_buffer_size(m_quiet->client()) /
                                         rate);
    }

    std::vector<std::string> connections(const std::string &rawName, bool) override
    {
        std::vector<std::string> ends;
        // An ended server's graph is still mapped, but it is not what stands.
        if (systemGone())
            return ends;
        jack_client_t *client = m_quiet->client();
        jack_port_t *port = jack_port_by_name(client, rawName.c_str());
        if (!port)
            return ends;
        const char **connected = jack_port_get_all_connections(client, port);
        if (!connected)
            return ends;
        for (const char **end = connected; *end; ++end)
            ends.emplace_back(*end);
        jack_free(static_cast<void *>(connected));
        return ends;
    }

    // Listed as RtMidi lists them on its own clients: every MIDI port by its full name, in
    // the server's order. Listed through this client, the editor opens no lister clients of
    // its own, which a server that ends would leave behind for the life of the process (see
    // JackGraphQuiet::keepForever), an output lister with its 16 kB ring.
    std::optional<std::vector<std::string>> portNames(bool sources) override
    {
        std::vector<std::string> names;
        if (systemGone())
            return names;
        const char **ports = jack_get_ports(m_quiet->client(), nullptr, JACK_DEFAULT_MIDI_TYPE,
                                            sources ? JackPortIsOutput : JackPortIsInput);
        if (!ports)
            return names;
        for (const char **port = ports; *port; ++port)
            names.emplace_back(*port);
        jack_free(static_cast<void *>(ports));
        return names;
    }

private:
    explicit JackConnectionWatch(std::unique_ptr<JackGraphQuiet> quiet)
        : m_quiet(std::move(quiet))
    {}
    std::unique_ptr<JackGraphQuiet> m_quiet;
};
#endif

#if defined(__LINUX_ALSA__)
// A sequencer handle of its own: the subscribers of the port at the other end, each as its
// "client:port" address. RtMidi's ALSA names end in that address.
class AlsaConnectionWatch final : public RtMidiBackend::ConnectionWatch
{
public:
    static std::shared_ptr<ConnectionWatch> open()
    {
        snd_seq_t *sequencer = nullptr;
        if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
            return nullptr;
        snd_seq_set_client_name(sequencer, RtMidiBackend::clientName().c_str());
        return std::shared_ptr<ConnectionWatch>(new AlsaConnectionWatch(sequencer));
    }
    ~AlsaConnectionWatch() override { snd_seq_close(m_sequencer); }

    std::vector<std::string> connections(const std::string &rawName, bool toDestination) override
    {
        std::vector<std::string> ends;
        static const std::regex address(R"((\d+):(\d+)$)");
        std::smatch found;
        if (!std::regex_search(rawName, found, address))
            return ends;
        snd_seq_addr_t root{};
        root.client = static_cast<unsigned char>(std::stoi(found[1].str()));
        root.port = static_cast<unsigned char>(std::stoi(found[2].str()));
        snd_seq_query_subscribe_t *query = nullptr;
        if (snd_seq_query_subscribe_malloc(&query) < 0)
            return ends;
        snd_seq_query_subscribe_set_root(query, &root);
        // Those that write to a destination; those that read from a source.
        snd_seq_query_subscribe_set_type(query, toDestination ? SND_SEQ_QUERY_SUBS_WRITE
                                                              : SND_SEQ_QUERY_SUBS_READ);
        snd_seq_query_subscribe_set_index(query, 0);
        while (snd_seq_query_port_subscribers(m_sequencer, query) >= 0) {
            const snd_seq_addr_t *end = snd_seq_query_subscribe_get_addr(query);
            ends.push_back(std::to_string(end->client) + ":" + std::to_string(end->port));
            snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1);
        }
        snd_seq_query_subscribe_free(query);
        return ends;
    }

private:
    explicit AlsaConnectionWatch(snd_seq_t *sequencer)
        : m_sequencer(sequencer)
    {}
    snd_seq_t *m_sequencer;
};
#endif

// What a port remembers of its connection: the port at the other end and our end of it. A
// connection may show only from the server's next period on, so our end is looked for until it
// shows.
class ConnectionEnd
{
public:
    // How long a new connection may take to show before it is taken as it is: a busy JACK
    // server takes it into its graph many periods late.
    static constexpr auto EstablishPatience = std::chrono::seconds(2);

    // Before the opening: the ends that were there already.
    void before(std::shared_ptr<RtMidiBackend::ConnectionWatch> watch, const std::string &rawName,
                bool toDestination)
    {
        m_watch = std::move(watch);
        m_rawName = rawName;
        m_toDestination = toDestination;
        m_openedAt = std::chrono::steady_clock::now();
        if (m_watch)
            m_before = m_watch->connections(rawName, toDestination);
    }
    // True or false, or nothing when the system cannot show it (yet).
    std::optional<bool> stands()
    {
        if (!m_watch)
            return std::nullopt;
        const auto ends = m_watch->connections(m_rawName, m_toDestination);
        if (m_ours.empty()) {
            for (const std::string &end : ends) {
                if (!contains(m_before, end)) {
                    m_ours = end;
                    m_before.clear();
                    m_shownAt = m_watch->cycleStart();
                    return true;
                }
            }
            return std::nullopt;
        }
        return contains(ends, m_ours);
    }
    // A system without cycles (ALSA) connects at once. JACK's graph, as its clients read it,
    // is the one the server's current cycle runs (a change waits for the cycle that takes it),
    // so a connection that shows carries what its client hands over from then on; one cycle
    // more is left for the ends' clients to run with it.
    bool established()
    {
        if (m_established)
            return true;
        const std::uint32_t frames = m_watch && !m_watch->systemGone() ? m_watch->cycleFrames() : 0;
        if (frames == 0 || std::chrono::steady_clock::now() - m_openedAt >= EstablishPatience)
            return m_established = true;
        if (m_ours.empty() && !stands().has_value())
            return false;
        m_established = m_watch->cycleStart() - m_shownAt >= frames;
        return m_established;
    }
    const std::string &rawName() const { return m_rawName; }
    bool systemGone() const { return m_watch && m_watch->systemGone(); }
    // The system's cycles as the watch reads them (0 frames: a system without cycles).
    std::uint32_t cycleStart() const { return m_watch ? m_watch->cycleStart() : 0; }
    std::uint32_t cycleFrames() const
    {
        return m_watch && !m_watch->systemGone() ? m_watch->cycleFrames() : 0;
    }
    std::optional<std::uint32_t> lastCycleStartBeforeEnd() const
    {
        return m_watch ? m_watch->lastCycleStartBeforeEnd() : std::nullopt;
    }
    JackGraphQuiet::CyclesGoneWrong cyclesGoneWrong() const
    {
        return m_watch && !m_watch->systemGone() ? m_watch->cyclesGoneWrong()
                                                 : JackGraphQuiet::CyclesGoneWrong{};
    }
    std::chrono::microseconds cyclePeriod() const
    {
        return m_watch ? m_watch->cyclePeriod() : std::chrono::microseconds{};
    }
    void beforeClosing()
    {
        if (m_watch)
            m_watch->beforeClosingAPort();
    }
    void afterClosing()
    {
        if (m_watch)
            m_watch->afterClosingAPort();
    }

private:
    std::shared_ptr<RtMidiBackend::ConnectionWatch> m_watch;
    std::string m_rawName;
    bool m_toDestination = true;
    std::vector<std::string> m_before;
    std::string m_ours;
    std::chrono::steady_clock::time_point m_openedAt;
    // The cycle in which our end was first seen.
    std::uint32_t m_shownAt = 0;
    bool m_established = false;
};

std::string &currentClientName()
{
    static std::string name = RtMidiBackend::ClientName;
    return name;
}

void recordError(RtMidiError::Type type, const std::string &text, void *userData)
{
    // RtMidi reports a JACK server that is not running, or a port that vanished, as a
    // warning only; each means that the call did nothing.
    if (type == RtMidiError::DEBUG_WARNING)
        return;
    auto *sink = static_cast<RtMidiBackend::ErrorSink *>(userData);
    sink->failed = true;
    sink->text = text;
}

#if defined(__LINUX_ALSA__)
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}
#endif
#if defined(__UNIX_JACK__)
void quietJack(const char *text)
{
    JackGraphQuiet::libraryMessage(text);
}
#endif

// RtMidi prints to the terminal when a system fails in its constructor, before an error
// callback can be given: a system is tried only once it is known to open. On JACK the
// connection watch's client is that look (see openSystem).
bool systemOpens(RtMidi::Api api)
{
    switch (api) {
#if defined(__LINUX_ALSA__)
    case RtMidi::LINUX_ALSA: {
        snd_seq_t *sequencer = nullptr;
        if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
            return false;
        snd_seq_close(sequencer);
        return true;
    }
#endif
    default: return true;
    }
}

template <typename Lister>
std::vector<std::string> listPorts(Lister *lister, RtMidiBackend::ErrorSink &errors)
{
    std::vector<std::string> names;
    if (!lister)
        return names;
    try {
        errors.failed = false;
        const unsigned count = lister->getPortCount();
        for (unsigned i = 0; i < count && !errors.failed; ++i) {
            std::string name = lister->getPortName(i);
            if (!name.empty())
                names.push_back(std::move(name));
        }
    } catch (const std::exception &) {
        names.clear();
    }
    return names;
}

template <typename Lister>
int findPort(Lister &lister, const std::string &rawName)
{
    const unsigned count = lister.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (lister.getPortName(i) == rawName)
            return static_cast<int>(i);
    }
    return -1;
}

// Whether a port's connection to the other end stands. Where the system cannot show it (yet),
// the other end's port still being listed is all that can be known.
template <typename Port>
bool connectionStands(ConnectionEnd &end, Port *midi)
{
    if (const auto stands = end.stands())
        return *stands;
    try {
        return midi && findPort(*midi, end.rawName()) >= 0;
    } catch (const std::exception &) {
        return false;
    }
}

class RtInputPort final : public MidiInputPort
{
public:
    using Client = RtMidiBackend::InputClient;
    using Parked = RtMidiBackend::ParkedClients;

    ~RtInputPort() override
    {
        if (!m_client)
            return;
        const platform::OutsideWait::Section waiting("the editor's closing of a MIDI input");
        // From here on no delivery reaches this port, whatever becomes of the client.
        {
            const std::lock_guard lock(m_client->mutex);
            m_client->receiver = {};
        }
        if (m_end.systemGone()) {
            // Nothing goes through JACK; the deliveries stop without it (RtMidi only forgets
            // the callback).
            try {
                m_client->midi->cancelCallback();
            } catch (const std::exception &) {
            }
            JackGraphQuiet::keepForever(std::move(m_client));
            return;
        }
        m_end.beforeClosing();
        // Closed before the callback goes: nothing arrives meanwhile for RtMidi's queue, which
        // holds next to nothing (UnusedQueueLength); a delivery in between finds no receiver.
        try {
            m_client->midi->closePort();
            m_client->midi->cancelCallback();
        } catch (const std::exception &) {
        }
        const std::shared_ptr<Parked> parked = m_parked.lock();
        if (parked && m_parkable && !m_client->errors.failed && !m_end.systemGone()) {
            parked->inputs.push_back(std::move(m_client));
            return;
        }
        // Deleting the RtMidi object stops its thread.
        m_client.reset();
    }

    // parked: where closed ports' clients are kept (JACK), one of which it takes unless
    // newClient.
    bool open(RtMidi::Api api, const std::string &rawName, MidiInputPort::Receiver receiver,
              std::shared_ptr<RtMidiBackend::ConnectionWatch> watch,
              const std::shared_ptr<Parked> &parked, bool newClient)
    {
        try {
            m_parked = parked;
            if (parked && !newClient && !parked->inputs.empty()) {
                m_client = std::move(parked->inputs.back());
                parked->inputs.pop_back();
            } else {
                // A new client on a server just ended would have the library free the others
                // under their reports of the end (see JackGraphQuiet::endReportsRunning).
                if (watch && !watch->systemAnswers())
                    return false;
                portStep(RtMidiBackend::PortStep::ClientOpens, true);
                m_client = std::make_unique<Client>();
                m_client->midi = std::make_unique<RtMidiIn>(api, RtMidiBackend::clientName(),
                                                            UnusedQueueLength);
                m_client->midi->setErrorCallback(&recordError, &m_client->errors);
            }
            m_client->errors = {};
            {
                const std::lock_guard lock(m_client->mutex);
                m_client->receiver = std::move(receiver);
            }
            RtMidiIn &midi = *m_client->midi;
            const int index = findPort(midi, rawName);
            // The server ended, or the library freed its clients while this one opened (on
            // another server, or none): no port is opened against the watch of the ended one.
            if (index < 0 || m_client->errors.failed || (watch && watch->systemGone()))
                return false;
            m_parkable = true;
            // SysEx, timing and active sensing all reach the editor.
            midi.ignoreTypes(false, false, false);
            midi.setCallback(&RtInputPort::deliver, m_client.get());
            m_end.before(std::move(watch), rawName, false);
            portStep(RtMidiBackend::PortStep::PortOpens, true);
            midi.openPort(static_cast<unsigned>(index), "in");
            m_end.stands();
            return !m_client->errors.failed && midi.isPortOpen();
        } catch (const std::exception &) {
            m_parkable = false;
            return false;
        }
    }

    bool isConnected() override
    {
        return !m_end.systemGone() &&
               connectionStands(m_end, m_client ? m_client->midi.get() : nullptr);
    }
    bool isEstablished() override { return m_end.established(); }

private:
    static void deliver(double, std::vector<unsigned char> *message, void *userData)
    {
        if (!message || message->empty())
            return;
        NoCancellation held;
        {
            auto *client = static_cast<Client *>(userData);
            const std::lock_guard lock(client->mutex);
            if (client->receiver)
                client->receiver(platform::ByteBuffer(message->begin(), message->end()));
        }
        held.end();
    }

    ConnectionEnd m_end;
    std::weak_ptr<Parked> m_parked;
    // The client has listed the ports without a failure: it may serve another port.
    bool m_parkable = false;
    std::unique_ptr<Client> m_client;
};

class RtOutputPort final : public MidiOutputPort
{
public:
    using Client = RtMidiBackend::OutputClient;
    using Parked = RtMidiBackend::ParkedClients;

    ~RtOutputPort() override
    {
        if (!m_client)
            return;
        const platform::OutsideWait::Section waiting("the editor's closing of a MIDI output");
        if (m_end.systemGone()) {
            JackGraphQuiet::keepForever(std::move(m_client));
            return;
        }
        m_end.beforeClosing();
        // A client kept for another port must not carry what this one left in its ring there:
        // emptied by the cycles of that wait unless the server stalled.
        const bool ringEmpty = canTake(RingBytes - 1 - sizeof(int));
        try {
            m_client->midi->closePort();
        } catch (const std::exception &) {
        }
        // RtMidi frees the queue that its JACK process callback reads before it closes its
        // client, and a callback that began before the port closed may still be reading it
        // (a busy machine holds one up past RtMidi's own wait): two cycles on, none is.
        m_end.afterClosing();
        const std::shared_ptr<Parked> parked = m_parked.lock();
        if (parked && m_parkable && ringEmpty && !m_client->errors.failed &&
            !m_end.systemGone()) {
            parked->outputs.push_back(std::move(m_client));
            return;
        }
        m_client.reset();
    }

    bool open(RtMidi::Api api, const std::string &rawName,
              std::shared_ptr<RtMidiBackend::ConnectionWatch> watch,
              const std::shared_ptr<Parked> &parked)
    {
        try {
            m_parked = parked;
            if (parked && !parked->outputs.empty()) {
                m_client = std::move(parked->outputs.back());
                parked->outputs.pop_back();
            } else {
                // As for an input (see RtInputPort::open).
                if (watch && !watch->systemAnswers())
                    return false;
                portStep(RtMidiBackend::PortStep::ClientOpens, false);
                m_client = std::make_unique<Client>();
                m_client->midi = std::make_unique<RtMidiOut>(api, RtMidiBackend::clientName());
                m_client->midi->setErrorCallback(&recordError, &m_client->errors);
            }
            m_client->errors = {};
            RtMidiOut &midi = *m_client->midi;
            const int index = findPort(midi, rawName);
            if (index < 0 || m_client->errors.failed || (watch && watch->systemGone()))
                return false;
            m_parkable = true;
            m_end.before(std::move(watch), rawName, true);
            // Reports of cycles gone wrong before this port opened concern none of its messages.
            m_wrongSeen = m_end.cyclesGoneWrong().count;
            m_lateBeginsSeen = m_end.cyclesGoneWrong().lateBegins;
            m_reportsLookedAt = std::chrono::steady_clock::now();
            m_standStills.forget();
            portStep(RtMidiBackend::PortStep::PortOpens, false);
            midi.openPort(static_cast<unsigned>(index), "out");
            m_end.stands();
            return !m_client->errors.failed && midi.isPortOpen();
        } catch (const std::exception &) {
            m_parkable = false;
            return false;
        }
    }

    bool isConnected() override
    {
        return !m_end.systemGone() &&
               connectionStands(m_end, m_client ? m_client->midi.get() : nullptr);
    }
    bool isEstablished() override { return m_end.established(); }

    // RtMidi hands what is sent to its JACK process callback through a ring of 16384 bytes
    // (each message behind its length), which the callback empties at every cycle. A message
    // that does not fit makes RtMidi's send loop until a cycle has run: for good where the
    // server has stopped (a hung audio driver), and the editor with it. What was written
    // before the last two cycles began has been taken out.
    bool canTake(std::size_t size) override
    {
        const std::uint32_t frames = m_end.cycleFrames();
        // An ended server's ring is read no more: what it held is kept for heldSince.
        if (frames == 0)
            return true;
        lookForStandStill();
        dropTakenOut(frames);
        return m_inRing + size + sizeof(int) <= RingBytes - 1;
    }

    // What a cycle that began after a message was written has taken out (the callback of the
    // cycle during which it was written may have run before). Where the server has ended, by
    // its last cycle: what it had not taken then never reached it.
    std::optional<std::chrono::steady_clock::time_point> heldSince() override
    {
        std::uint32_t frames = m_end.cycleFrames();
        std::uint32_t now = 0;
        if (frames > 0) {
            lookForStandStill();
            dropTakenOut(frames);
            now = m_lastCycle;
        } else if (m_end.systemGone() && m_frames > 0) {
            frames = m_frames;
            now = m_end.lastCycleStartBeforeEnd().value_or(m_lastCycle);
        } else {
            return std::nullopt;
        }
        for (const Written &written : m_written)
            if (now - written.cycle < frames)
                return written.at;
        return std::nullopt;
    }

    // What RtMidi placed into the port at the first cycles after the server stood still, and at
    // a cycle that JACK reported gone wrong (see JackGraphQuiet::cyclesGoneWrong), may not have
    // reached the other end, though nothing failed: a server whose cycles end on time does not
    // wait for a client that the resume, or a busy machine, left late. Where the server stood
    // still, that is everything handed from two cycles before it on, up to the look that found
    // it running (see StandStillWatch); told at the first call after it ran on, also where
    // nothing looked while it stood. Reports of clients not finished alone are no stand-still.
    std::optional<Drop> mayHaveDropped() override
    {
        // An ended server's reports are read no more: its loss weighs what it held (heldSince).
        if (m_end.systemGone()) {
            m_standStills.forget();
            return std::nullopt;
        }
        lookForStandStill();
        const auto found = m_standStills.take();
        if (!found)
            return std::nullopt;
        Drop drop{{found->span.from, found->span.to}, std::nullopt};
        if (found->stoodStill)
            drop.stoodStill = Span{found->stoodStill->from, found->stoodStill->to};
        return drop;
    }

    // An ended JACK server's client still takes a message into its queue, which nothing reads.
    bool send(const platform::ByteBuffer &bytes) override
    {
        if (!m_client || bytes.empty() || m_end.systemGone())
            return false;
        try {
            m_client->errors.failed = false;
            // Before the message goes in: one handed while the server stands still waits over it.
            lookForStandStill();
            const std::uint32_t cycle = m_end.cycleStart();
            m_client->midi->sendMessage(bytes.data(), bytes.size());
            if (const std::uint32_t frames = m_end.cycleFrames(); frames > 0) {
                m_written.push_back(
                    {cycle, bytes.size() + sizeof(int), std::chrono::steady_clock::now()});
                m_inRing += bytes.size() + sizeof(int);
                m_frames = frames;
                m_lastCycle = cycle;
            }
            return !m_client->errors.failed;
        } catch (const std::exception &) {
            return false;
        }
    }

private:
    static constexpr std::size_t RingBytes = 16384;
    // What went into the ring, by the cycle that had begun when it was written.
    struct Written
    {
        std::uint32_t cycle;
        std::size_t bytes;
        std::chrono::steady_clock::time_point at;
    };

    // Every look at the server's cycles (a send, a look whether the ring can take, what it
    // holds, what may have been dropped) is one for stand-stills too, and takes in the reports
    // of cycles gone wrong heard since the look before.
    void lookForStandStill()
    {
        const std::uint32_t frames = m_end.cycleFrames();
        if (frames == 0)
            return;
        const auto period = m_end.cyclePeriod();
        const JackGraphQuiet::CyclesGoneWrong wrong = m_end.cyclesGoneWrong();
        StandStillWatch::Reading reading;
        reading.period = period;
        reading.periodFrames = frames;
        reading.lateReported = wrong.lateBegun;
        reading.readFrom = std::chrono::steady_clock::now();
        reading.cycleStart = m_end.cycleStart();
        const auto now = std::chrono::steady_clock::now();
        reading.readTo = now;
        m_standStills.look(reading);
        if (wrong.count != m_wrongSeen) {
            // The reports before the last were heard after the look before this one.
            if (wrong.count - m_wrongSeen > 1)
                m_standStills.reported(m_reportsLookedAt, {}, period);
            m_standStills.reported(wrong.lastHeardAt, wrong.lastLateBy, period);
            m_wrongSeen = wrong.count;
        }
        // A cycle begun a stand-still late is one however many reports of clients not finished
        // came after it.
        if (wrong.lateBegins != m_lateBeginsSeen) {
            m_standStills.reported(wrong.lastLateBeginHeardAt, wrong.lastLateBeginBy, period);
            m_lateBeginsSeen = wrong.lateBegins;
        }
        m_reportsLookedAt = now;
    }

    // What was written before the last two cycles began has been taken out of the ring.
    void dropTakenOut(std::uint32_t frames)
    {
        const std::uint32_t now = m_end.cycleStart();
        m_frames = frames;
        m_lastCycle = now;
        while (!m_written.empty() && now - m_written.front().cycle >= 2 * frames) {
            m_inRing -= m_written.front().bytes;
            m_written.pop_front();
        }
    }
    std::deque<Written> m_written;
    std::size_t m_inRing = 0;
    // The server's cycles as last read while it ran: what heldSince weighs by once it has
    // ended, where its end came before its last cycle could be read.
    std::uint32_t m_frames = 0;
    std::uint32_t m_lastCycle = 0;
    // The reports of cycles gone wrong taken in so far (and of cycles begun a stand-still late
    // among them), and when they were last looked at.
    unsigned long m_wrongSeen = 0;
    unsigned long m_lateBeginsSeen = 0;
    std::chrono::steady_clock::time_point m_reportsLookedAt{};
    // The server's cycles as this port looked at them, and what may have been dropped until
    // mayHaveDropped tells it.
    StandStillWatch m_standStills;
    ConnectionEnd m_end;
    std::weak_ptr<Parked> m_parked;
    bool m_parkable = false;
    std::unique_ptr<Client> m_client;
};

} // namespace

RtMidiBackend::RtMidiBackend()
{
    const platform::OutsideWait::Section waiting("the editor's opening of its MIDI system");
    quietSystemLibraries();
    const QByteArray forced = qgetenv("ORVANE6_MIDI_API").toLower();
    std::vector<RtMidi::Api> tries;
    if (forced == "jack")
        tries = {RtMidi::UNIX_JACK};
    else if (forced == "alsa")
        tries = {RtMidi::LINUX_ALSA};
    else
        tries = {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK, RtMidi::MACOSX_CORE, RtMidi::WINDOWS_MM};

    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    for (RtMidi::Api api : tries) {
        if (std::find(compiled.begin(), compiled.end(), api) == compiled.end())
            continue;
        if (start(api))
            return;
    }
}

RtMidiBackend::~RtMidiBackend()
{
    const platform::OutsideWait::Section waiting("the editor's closing of its MIDI system");
    releaseSystem(m_watch, m_inputLister, m_outputLister, m_parked);
}

void RtMidiBackend::quietSystemLibraries()
{
#if defined(__LINUX_ALSA__)
    snd_lib_error_set_handler(&quietAlsa);
#endif
#if defined(__UNIX_JACK__)
    jack_set_error_function(&quietJack);
    jack_set_info_function(&quietJack);
#endif
}

void RtMidiBackend::setOpeningStepHook(std::function<void(int step)> hook)
{
    openingStepHook() = std::move(hook);
}

void RtMidiBackend::setPortStepHook(std::function<void(PortStep step, bool input)> hook)
{
    portStepHook() = std::move(hook);
}

const std::string &RtMidiBackend::clientName()
{
    return currentClientName();
}

void RtMidiBackend::setClientName(std::string name)
{
    currentClientName() = name.empty() ? std::string(ClientName) : std::move(name);
}

bool RtMidiBackend::start(int api)
{
    const Opening opening = openSystem(api);
    if (opening == Opening::NoSystem)
        return false;
    const auto rtApi = static_cast<RtMidi::Api>(api);
    m_api = api;
    m_working = true;
    // A JACK server that answered the first look but ended while the editor opened it: the
    // editor runs on JACK as after any end of its server, and connects once one answers.
    m_ended = opening == Opening::Ended;
    m_endFoundAt = std::chrono::steady_clock::now();
    // RtMidi refuses an unfinished SysEx message on ALSA and JACK alike ("incomplete
    // message"): the port layer hands it whole messages only.
    m_partialSysex = false;
    switch (rtApi) {
    case RtMidi::LINUX_ALSA: m_systemName = "ALSA"; break;
    case RtMidi::UNIX_JACK: m_systemName = "JACK"; break;
    default: m_systemName = RtMidi::getApiDisplayName(rtApi); break;
    }
    return true;
}

void RtMidiBackend::releaseSystem(std::shared_ptr<ConnectionWatch> &watch,
                                  std::unique_ptr<RtMidiIn> &inputLister,
                                  std::unique_ptr<RtMidiOut> &outputLister,
                                  std::shared_ptr<ParkedClients> &parked)
{
    // Asked of the server itself: a failure halfway through an opening may be its end, which
    // the watch's report need not have told yet.
    if (watch && !watch->systemAnswers()) {
        JackGraphQuiet::keepForever(std::move(inputLister));
        JackGraphQuiet::keepForever(std::move(outputLister));
        if (parked) {
            for (auto &client : parked->inputs)
                JackGraphQuiet::keepForever(std::move(client));
            for (auto &client : parked->outputs)
                JackGraphQuiet::keepForever(std::move(client));
        }
    }
    // The ports still open keep no client here once it has gone.
    parked.reset();
    inputLister.reset();
    outputLister.reset();
    // The watch keeps its own client where its server has gone.
    watch.reset();
}

RtMidiBackend::Opening RtMidiBackend::openSystem(int api)
{
    const auto rtApi = static_cast<RtMidi::Api>(api);
    std::shared_ptr<ConnectionWatch> watch;
#if defined(__UNIX_JACK__)
    if (rtApi == RtMidi::UNIX_JACK) {
        // The watch's client opens first and is the look for a server: its report of the
        // server's end, or the library freeing the clients, tells whether what opens after it
        // may be called or closed again (see JackGraphQuiet). A server that it reached and
        // that ended before it was active, also before it answered the opening, has ended as at
        // any later step; only where it reached none is there no system.
        bool ended = false;
        openingStep(0);
        watch = JackConnectionWatch::open(ended);
        if (!watch)
            return ended ? Opening::Ended : Opening::NoSystem;
    }
#endif
    if (!watch && !systemOpens(rtApi))
        return Opening::NoSystem;
    openingStep(2);
    std::unique_ptr<RtMidiIn> inputLister;
    std::unique_ptr<RtMidiOut> outputLister;
    std::shared_ptr<ParkedClients> parked;
    bool opened = false;
    try {
        m_errors = {};
        // Asked of the server itself before each new client: one opened just after the server
        // ended would have the library free the others under their reports (see
        // JackGraphQuiet::endReportsRunning); the tries come once those have finished.
        const auto serverStands = [&] { return !watch || watch->systemAnswers(); };
        if (watch) {
            // The watch's client lists the ports (see JackConnectionWatch::portNames): no
            // lister opens, and each list is asked once between the steps that the listers'
            // openings had, then the server asked whether it still stands.
            if (serverStands()) {
                openingStep(3);
                if (serverStands()) {
                    openingStep(4);
                    watch->portNames(true);
                    openingStep(5);
                    watch->portNames(false);
                    openingStep(6);
                    opened = serverStands();
                }
            }
        } else if (serverStands()) {
            inputLister = std::make_unique<RtMidiIn>(rtApi, clientName(), UnusedQueueLength);
            inputLister->setErrorCallback(&recordError, &m_errors);
            openingStep(3);
            if (serverStands()) {
                outputLister = std::make_unique<RtMidiOut>(rtApi, clientName());
                outputLister->setErrorCallback(&recordError, &m_errors);
                openingStep(4);
                // A JACK client only reaches its server when it is first used: count once to
                // know.
                inputLister->getPortCount();
                openingStep(5);
                outputLister->getPortCount();
                openingStep(6);
                opened = !m_errors.failed;
            }
        }
    } catch (const std::exception &) {
    }
    if (!opened || (watch && watch->systemGone())) {
        releaseSystem(watch, inputLister, outputLister, parked);
        return rtApi == RtMidi::UNIX_JACK ? Opening::Ended : Opening::NoSystem;
    }
    m_inputLister = std::move(inputLister);
    m_outputLister = std::move(outputLister);
    m_watch = std::move(watch);
    // Only JACK's clients are kept for the next ports (see ParkedClients).
    m_parked.reset();
    if (rtApi == RtMidi::UNIX_JACK)
        m_parked = std::make_shared<ParkedClients>();
    // The ALSA watch opens with the first port.
    m_watchTried = rtApi == RtMidi::UNIX_JACK;
    return Opening::Opened;
}

bool RtMidiBackend::systemAnswers()
{
    if (!m_working)
        return false;
    // It asks the server, and opens the system again where its server had ended.
    const platform::OutsideWait::Section waiting(
        "the editor's look whether its MIDI system answers");
    if (!m_ended) {
        // On JACK only the watch's client tells that the server still stands.
        const bool jack = static_cast<RtMidi::Api>(m_api) == RtMidi::UNIX_JACK;
        if (m_watch ? !m_watch->systemGone() : !jack)
            return true;
        // Before anything opens a JACK client again: the library frees the ended server's
        // clients then, under the objects that hold them.
        m_ended = true;
        releaseSystem(m_watch, m_inputLister, m_outputLister, m_parked);
        m_lastTry = {};
        m_endFoundAt = std::chrono::steady_clock::now();
    }
    // A client that finds no server costs little, but the lists are asked for often.
    constexpr auto TryEvery = std::chrono::milliseconds(500);
    const auto now = std::chrono::steady_clock::now();
    if (m_lastTry != std::chrono::steady_clock::time_point{} && now - m_lastTry < TryEvery)
        return false;
    // Not while the ended server's clients still report its end on their own threads (see
    // JackGraphQuiet::endReportsRunning): they finish within moments, and a thread that a busy
    // machine holds up does not keep the tries away for long.
    constexpr auto ReportsPatience = std::chrono::seconds(2);
    if (now - m_endFoundAt < ReportsPatience && JackGraphQuiet::endReportsRunning())
        return false;
    m_lastTry = now;
    // A try that finds the server ending again is followed by the next one.
    if (openSystem(m_api) != Opening::Opened)
        return false;
    m_ended = false;
    return true;
}

std::vector<std::string> RtMidiBackend::inputPortNames()
{
    if (!systemAnswers())
        return {};
    if (m_watch) {
        if (auto names = m_watch->portNames(true))
            return std::move(*names);
    }
    return listPorts(m_inputLister.get(), m_errors);
}

std::vector<std::string> RtMidiBackend::outputPortNames()
{
    if (!systemAnswers())
        return {};
    if (m_watch) {
        if (auto names = m_watch->portNames(false))
            return std::move(*names);
    }
    return listPorts(m_outputLister.get(), m_errors);
}

std::unique_ptr<MidiInputPort> RtMidiBackend::openInput(const std::string &rawName,
                                                        MidiInputPort::Receiver receiver)
{
    return openInput(rawName, std::move(receiver), false);
}

std::unique_ptr<MidiInputPort>
RtMidiBackend::openInputOnNewClient(const std::string &rawName, MidiInputPort::Receiver receiver)
{
    return openInput(rawName, std::move(receiver), true);
}

std::unique_ptr<MidiInputPort> RtMidiBackend::openInput(const std::string &rawName,
                                                        MidiInputPort::Receiver receiver,
                                                        bool newClient)
{
    const platform::OutsideWait::Section waiting(
        newClient ? "the editor's opening of a MIDI input on a new client"
                  : "the editor's opening of a MIDI input");
    if (!m_working || !systemAnswers())
        return nullptr;
    // The input closed before a new client is asked for is kept among the others: it is not
    // used again, and it closes only once the new client has its number (see ParkedClients).
    std::vector<std::unique_ptr<InputClient>> unused;
    if (newClient && m_parked)
        unused = std::exchange(m_parked->inputs, {});
    auto port = std::make_unique<RtInputPort>();
    if (!port->open(static_cast<RtMidi::Api>(m_api), rawName, std::move(receiver),
                    connectionWatch(), m_parked, newClient))
        port.reset();
    if (!unused.empty() && m_watch && !m_watch->systemAnswers()) {
        for (auto &client : unused)
            JackGraphQuiet::keepForever(std::move(client));
    }
    return port;
}

std::unique_ptr<MidiOutputPort> RtMidiBackend::openOutput(const std::string &rawName)
{
    const platform::OutsideWait::Section waiting("the editor's opening of a MIDI output");
    if (!m_working || !systemAnswers())
        return nullptr;
    auto port = std::make_unique<RtOutputPort>();
    if (!port->open(static_cast<RtMidi::Api>(m_api), rawName, connectionWatch(), m_parked))
        return nullptr;
    return port;
}

std::shared_ptr<RtMidiBackend::ConnectionWatch> RtMidiBackend::connectionWatch()
{
    if (m_watchTried)
        return m_watch;
    m_watchTried = true;
#if defined(__LINUX_ALSA__)
    if (static_cast<RtMidi::Api>(m_api) == RtMidi::LINUX_ALSA)
        m_watch = AlsaConnectionWatch::open();
#endif
    return m_watch;
}

std::size_t RtMidiBackend::largestMessage() const
{
    return static_cast<RtMidi::Api>(m_api) == RtMidi::UNIX_JACK && m_working ? JackLargestMessage
                                                                             : 0;
}

std::optional<std::uint64_t> RtMidiBackend::runningCount()
{
    // JACK's frame count is read from the memory its clients share with the server.
    if (!m_working || m_ended || !m_watch || m_watch->systemGone() || m_watch->cycleFrames() == 0)
        return std::nullopt;
    return m_watch->cycleStart();
}

std::chrono::milliseconds RtMidiBackend::deliveryTime() const
{
    // JACK: RtMidi's ring is emptied in the client's next period and the message reaches the
    // destination in the period after (two periods of 20 ms at the usual settings), and a
    // server ending is heard a little later. ALSA delivers at once, but a device's own buffer
    // may still hold it.
    if (!m_working)
        return {};
    return std::chrono::milliseconds(static_cast<RtMidi::Api>(m_api) == RtMidi::UNIX_JACK ? 150
                                                                                          : 50);
}

std::string RtMidiBackend::startFailure() const
{
#if defined(__linux__)
    return "Couldn't create a MIDI Client: neither the ALSA sequencer nor a JACK server was "
           "found.\n\nStart a JACK server, or load the ALSA sequencer module (\"modprobe "
           "snd-seq\" as root), then start the editor again. Until then the editor works "
           "without MIDI.";
#else
    return MidiBackend::startFailure();
#endif
}
