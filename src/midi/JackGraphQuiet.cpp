#include "midi/JackGraphQuiet.h"

#include "midi/StandStillWatch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cwchar>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#if defined(__UNIX_JACK__)
#include <cerrno>
#include <cstdlib>

#include <jack/jack.h>
#include <jack/statistics.h>
#include <sys/socket.h>
#include <sys/un.h>
#endif

namespace {

using QuietClock = std::chrono::steady_clock;

constexpr auto LongestQuietWait = std::chrono::milliseconds(500);
// The least time with no change reported that counts as quiet: the server's notifications of one
// change follow one another within moments, also where its period is short.
constexpr auto QuietFloor = std::chrono::milliseconds(10);

// Counted from the JACK library's thread that opens a client (the editor's main thread, a test
// peer's) and read on any.
std::atomic<unsigned long> freedEveryClient{0};

// The threads other than the process's first that printed a message of the JACK library, by
// their ids (0: a free place); filled by those threads, emptied as they are found ended.
std::array<std::atomic<long>, 64> speakingThreads{};

long threadId()
{
    return ::syscall(SYS_gettid);
}

bool threadRuns(long thread)
{
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    return ::access(task.c_str(), F_OK) == 0;
}

} // namespace

struct JackGraphQuiet::State
{
#if defined(__UNIX_JACK__)
    jack_client_t *client = nullptr;
#endif
    mutable std::mutex mutex;
    std::condition_variable changed;
    unsigned long changes = 0;
    bool gone = false;
    // The frame at which the last cycle began, read as the server's end was heard.
    std::optional<std::uint32_t> lastCycleStart;
    // clientsFreed() once this client had opened.
    unsigned long freedBefore = 0;
    JackGraphQuiet::CyclesGoneWrong wrong;
    // The lateness the server gave with the report before: it keeps the last one it gave, also
    // through reports of clients not finished, which give none.
    float lateBefore = 0;

    bool hasGone() const
    {
        const std::lock_guard lock(mutex);
        return gone;
    }
#if defined(__UNIX_JACK__)
    jack_nframes_t periodFrames() const
    {
        return std::max<jack_nframes_t>(jack_get_buffer_size(client), 1);
    }
    std::chrono::microseconds period() const
    {
        const jack_nframes_t rate = std::max<jack_nframes_t>(jack_get_sample_rate(client), 1);
        return std::chrono::microseconds(1'000'000LL * periodFrames() / rate);
    }
#endif
};

JackGraphQuiet::JackGraphQuiet(std::unique_ptr<State> state)
    : m_state(std::move(state))
{}

void JackGraphQuiet::keep(void *object)
{
    // Never freed: the holder stays reachable from here, so leak checks see the objects as
    // held, and nothing at the process's exit runs their destructors.
    static std::mutex mutex;
    static auto *kept = new std::vector<void *>;
    const std::lock_guard lock(mutex);
    kept->push_back(object);
}

bool JackGraphQuiet::serverGone() const
{
    return clientsFreed() != m_state->freedBefore || m_state->hasGone();
}

unsigned long JackGraphQuiet::clientsFreed()
{
    return freedEveryClient.load();
}

void JackGraphQuiet::libraryMessage(const char *text)
{
    // JACK 1.9's words, printed right before it closes and deletes the clients.
    static constexpr std::string_view FreesEveryClient =
        "Jack server was closed but clients are still allocated";
    if (text && std::string_view(text).starts_with(FreesEveryClient))
        ++freedEveryClient;
    // Each client's own thread prints that its server's connection failed, then reports the
    // end and finishes. Nothing here allocates: the thread may be cancelled at any point.
    const long thread = threadId();
    if (thread == ::getpid())
        return;
    for (std::atomic<long> &place : speakingThreads)
        if (place.load() == thread)
            return;
    for (std::atomic<long> &place : speakingThreads) {
        long free = 0;
        if (place.compare_exchange_strong(free, thread))
            return;
    }
}

bool JackGraphQuiet::endReportsRunning()
{
    bool running = false;
    for (std::atomic<long> &place : speakingThreads) {
        long thread = place.load();
        if (thread == 0)
            continue;
        if (threadRuns(thread))
            running = true;
        else
            place.compare_exchange_strong(thread, 0);
    }
    return running;
}

#if defined(__UNIX_JACK__)

namespace {

// On the client's notification thread, once every client has been told the latencies of the
// new graph: the server reports those first, and waits for each client's answer.
int jackGraphChanged(void *userData)
{
    NoCancellation held;
    auto &state = *static_cast<JackGraphQuiet::State *>(userData);
    {
        const std::lock_guard lock(state.mutex);
        ++state.changes;
    }
    state.changed.notify_all();
    held.end();
    return 0;
}

// On the client's notification thread, after the cycle that went wrong.
int jackCycleWentWrong(void *userData)
{
    NoCancellation held;
    auto &state = *static_cast<JackGraphQuiet::State *>(userData);
    const auto heardAt = QuietClock::now();
    const float late = jack_get_xrun_delayed_usecs(state.client);
    {
        const std::lock_guard lock(state.mutex);
        // The server gives a new lateness only with a cycle that began late; a report that
        // brings none is of a client that had not finished, which can cost what a port held
        // where the client that reads it missed the cycle. A cycle merely late, as a busy
        // machine makes many, drops nothing: what waited goes out in it; nor does one of a
        // server whose cycles are long.
        const bool began = late != state.lateBefore && late > 0;
        state.lateBefore = late;
        const auto lateBy = std::chrono::microseconds(began ? static_cast<long long>(late) : 0);
        if (!began || StandStillWatch::lateBeginStoodStill(lateBy, state.period())) {
            ++state.wrong.count;
            state.wrong.lastHeardAt = heardAt;
            state.wrong.lastLateBy = lateBy;
            if (began) {
                ++state.wrong.lateBegins;
                state.wrong.lastLateBeginHeardAt = heardAt;
                state.wrong.lastLateBeginBy = lateBy;
            }
        } else {
            state.wrong.lateBegun += lateBy;
        }
    }
    held.end();
    return 0;
}

void jackServerGone(void *userData)
{
    NoCancellation held;
    auto &state = *static_cast<JackGraphQuiet::State *>(userData);
    // Read from the memory the client shares with the server, which stays mapped until the
    // library frees the client: what the server's cycles took before it ended.
    const jack_nframes_t lastCycleStart = jack_last_frame_time(state.client);
    {
        const std::lock_guard lock(state.mutex);
        state.lastCycleStart = lastCycleStart;
        state.gone = true;
    }
    state.changed.notify_all();
    held.end();
}

// Whether a JACK 1.9 server of the name the library would reach may be listening: false only
// where its socket is missing or refuses, as after the server stopped or was killed. Every
// opening of a client in a process that has none starts a thread of the library's, and frees
// it again where no server answers; a machine loaded far beyond its cores can start that thread
// later than the library waits for it (a second), and the library then frees it under the
// running thread, which brings the process down. The editor tries again every half second while
// no server runs, so it looks first, at the cost of one connection that starts no thread.
// Another library that stands in for JACK's, and a name too long for a socket's address, are
// left to the library itself.
bool serverMayListen()
{
    const char *version = jack_get_version_string();
    if (!version || !std::string_view(version).starts_with("1.9."))
        return true;
    // As the library names it: the default server unless the environment names another, with
    // the characters that would make a path changed.
    const char *named = std::getenv("JACK_DEFAULT_SERVER");
    std::string server = named ? named : "default";
    std::replace(server.begin(), server.end(), '/', '_');
    std::replace(server.begin(), server.end(), '\\', '_');
    // The server's first socket, under the user's id, or without it where the server was
    // started for every user.
    const std::string folder = "/dev/shm/jack_" + server;
    for (const std::string &path :
         {folder + "_" + std::to_string(::geteuid()) + "_0", folder + "_0"}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return true;
        std::copy(path.begin(), path.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return true;
        const int result =
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        const int error = errno;
        ::close(fd);
        // A server whose queue of connections is full is there all the same.
        if (result == 0 || (error != ENOENT && error != ECONNREFUSED))
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<JackGraphQuiet> JackGraphQuiet::open(const std::string &clientName, bool *ended,
                                                     const std::function<void()> &opened)
{
    loadCharacterConversions();
    // No client of the editor starts a JACK server where none runs: RtMidi opens its own with
    // JackNoStartServer too. The option is passed, not set in the environment, which the
    // programs the editor starts inherit as the user set it.
    if (!serverMayListen())
        return nullptr;
    jack_status_t status{};
    jack_client_t *client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (!client) {
        // JACK says JackServerFailed where it reached no server at all, and JackServerError
        // where one it reached failed the opening, as one that ends before it answers does:
        // that server has ended as at any later step.
        if (ended && (status & JackServerError) != 0)
            *ended = true;
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->client = client;
    state->freedBefore = clientsFreed();
    jack_on_shutdown(client, &jackServerGone, state.get());
    if (opened)
        opened();
    auto quiet = std::unique_ptr<JackGraphQuiet>(new JackGraphQuiet(std::move(state)));
    // Only an active client is told of graph changes and of cycles gone wrong; both are set
    // before it is made active, as JACK asks. A server that refuses the second still serves:
    // a stand-still the editor sees itself (see RtMidiBackend's output port).
    jack_set_xrun_callback(client, &jackCycleWentWrong, quiet->m_state.get());
    if (jack_set_graph_order_callback(client, &jackGraphChanged, quiet->m_state.get()) == 0 &&
        jack_activate(client) == 0)
        return quiet;
    // The server answered the opening and failed the activation: where it has ended, its
    // client is never closed through the library (nor its state freed under the shutdown report).
    if (ended)
        *ended = true;
    if (!quiet->serverAnswers())
        keepForever(std::move(quiet));
    return nullptr;
}

JackGraphQuiet::~JackGraphQuiet()
{
    jack_client_close(m_state->client);
}

void JackGraphQuiet::wait()
{
    State &state = *m_state;
    if (serverGone())
        return;
    const QuietClock::time_point deadline = QuietClock::now() + LongestQuietWait;
    const auto period = state.period();
    const auto gone = [&] { return state.hasGone(); };
    // A change waits in the server's next graph until a cycle takes it, later than the next
    // one on a busy machine. While one waits, the library's look at a port's connections
    // sleeps over a period before it reads the graph: a look that comes back sooner found none
    // waiting, so every change made before it has been taken.
    if (const char **names = jack_get_ports(state.client, nullptr, nullptr, 0)) {
        jack_port_t *port = names[0] ? jack_port_by_name(state.client, names[0]) : nullptr;
        jack_free(static_cast<void *>(names));
        for (;;) {
            if (!port || gone() || QuietClock::now() >= deadline)
                break;
            const QuietClock::time_point lookedAt = QuietClock::now();
            jack_port_connected(port);
            if (QuietClock::now() - lookedAt < period)
                break;
        }
    }
    // Two cycles more, the change has been taken and its report handed to the server, which
    // tells the clients within moments: then two periods pass with no change reported.
    waitForCycles(2, deadline);
    {
        std::unique_lock lock(state.mutex);
        for (;;) {
            const unsigned long seen = state.changes;
            const QuietClock::time_point until = std::min(
                QuietClock::now() + std::max<std::chrono::microseconds>(2 * period, QuietFloor),
                deadline);
            if (!state.changed.wait_until(lock, until,
                                          [&] { return state.gone || state.changes != seen; }))
                break;
            if (state.gone || QuietClock::now() >= deadline)
                break;
        }
    }
    // The server serves the clients' requests and its own reports in turns, all that are in
    // at each turn, and tells every client the latencies of a new graph waiting for each one's
    // answer: by the answer to a second request the report has been served.
    for (int request = 0; request < 2 && !gone(); ++request)
        serverAnswers();
}

void JackGraphQuiet::waitForCycles(int cycles)
{
    if (!serverGone())
        waitForCycles(cycles, QuietClock::now() + LongestQuietWait);
}

void JackGraphQuiet::waitForCycles(int cycles, std::chrono::steady_clock::time_point deadline)
{
    State &state = *m_state;
    const jack_nframes_t frames = state.periodFrames();
    const auto period = state.period();
    const auto gone = [&] { return state.hasGone(); };
    const jack_nframes_t start = jack_last_frame_time(state.client);
    while (!gone() && jack_last_frame_time(state.client) - start < frames * cycles &&
           QuietClock::now() < deadline)
        std::this_thread::sleep_for(std::max(period / 4, std::chrono::microseconds(500)));
}

unsigned long JackGraphQuiet::changesReported() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->changes;
}

std::optional<std::uint32_t> JackGraphQuiet::lastCycleStartBeforeEnd() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->lastCycleStart;
}

JackGraphQuiet::CyclesGoneWrong JackGraphQuiet::cyclesGoneWrong() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->wrong;
}

bool JackGraphQuiet::serverAnswers() const
{
    if (serverGone())
        return false;
    // A request the server answers itself (the library reads the client's name locally).
    char *uuid =
        jack_get_uuid_for_client_name(m_state->client, jack_get_client_name(m_state->client));
    if (!uuid)
        return false;
    jack_free(uuid);
    return !serverGone();
}

jack_client_t *JackGraphQuiet::client() const
{
    return m_state->client;
}

#else

std::unique_ptr<JackGraphQuiet> JackGraphQuiet::open(const std::string &, bool *,
                                                     const std::function<void()> &)
{
    return nullptr;
}

JackGraphQuiet::~JackGraphQuiet() = default;

void JackGraphQuiet::wait() {}

void JackGraphQuiet::waitForCycles(int) {}

unsigned long JackGraphQuiet::changesReported() const
{
    return 0;
}

std::optional<std::uint32_t> JackGraphQuiet::lastCycleStartBeforeEnd() const
{
    return std::nullopt;
}

JackGraphQuiet::CyclesGoneWrong JackGraphQuiet::cyclesGoneWrong() const
{
    return {};
}

bool JackGraphQuiet::serverAnswers() const
{
    return false;
}

#endif

void JackGraphQuiet::loadCharacterConversions()
{
    // Once, before the process's first client: setting a locale waits for the lock that a
    // cancelled thread may have left taken.
    static std::once_flag messages;
    std::call_once(messages, [] { std::setlocale(LC_MESSAGES, "C"); });
    std::mbstate_t state{};
    wchar_t character = 0;
    std::mbrtowc(&character, "a", 1, &state);
}
