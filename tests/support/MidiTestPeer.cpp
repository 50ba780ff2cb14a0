#include "support/MidiTestPeer.h"

#include "files/MidiSettingsFile.h"
#include "midi/JackGraphQuiet.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "support/BoundedJackCall.h"
#include "support/JackServer.h"
#include "support/SharedLockFile.h"

#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void quiet(RtMidiError::Type, const std::string &, void *) {}

// JACK keeps each client's socket in one folder under the client's name alone, whichever
// server the client belongs to. Test processes running side by side open peers of the same
// names on their own servers: they take turns, so that no two such clients open at once. A
// lock that cannot be taken is said, and the peer is not opened without it.
class ClientOpeningLock
{
public:
    ClientOpeningLock()
        : m_file(SharedLockFile::take(MidiTestPeer::ClientLockPath, true))
    {
        if (m_file < 0)
            m_problem = std::string("the JACK client lock ") + MidiTestPeer::ClientLockPath +
                        " cannot be taken (" + std::strerror(errno) +
                        "): remove it or let this user read it";
        if (!m_problem.empty())
            std::fprintf(stderr, "%s\n", m_problem.c_str());
    }
    ~ClientOpeningLock()
    {
        SharedLockFile::leave(m_file, MidiTestPeer::ClientLockPath);
    }
    ClientOpeningLock(const ClientOpeningLock &) = delete;
    ClientOpeningLock &operator=(const ClientOpeningLock &) = delete;

    bool held() const { return m_file >= 0; }
    const std::string &problem() const { return m_problem; }

private:
    int m_file;
    std::string m_problem;
};

// The port names that a client of this name got, read back from the MIDI system (ALSA's with
// its "client:port" numbers left out, as the editor shows them).
template <typename Midi>
std::string portOf(Midi &lister, const std::string &clientName, const std::string &port)
{
    const unsigned count = lister.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        const std::string name = MIDI_Port_Module::displayName(lister.getPortName(i));
        if (name.rfind(clientName, 0) == 0 && name.size() > port.size() + 1 &&
            name.compare(name.size() - port.size() - 1, std::string::npos, ":" + port) == 0)
            return name;
    }
    return {};
}

} // namespace

MidiTestPeer::MidiTestPeer(std::string clientName, System system)
    : m_clientName(std::move(clientName))
    , m_system(system)
{}

MidiTestPeer::~MidiTestPeer()
{
    closePorts();
}

void MidiTestPeer::closePorts()
{
    // The server ended under the peer: nothing of it is closed through JACK (see
    // JackGraphQuiet::serverGone). Stopping the deliveries makes no call into JACK.
    if (m_quiet && m_quiet->serverGone()) {
        if (m_in)
            m_in->cancelCallback();
        JackGraphQuiet::keepForever(std::move(m_in));
        JackGraphQuiet::keepForever(std::move(m_out));
        JackGraphQuiet::keepForever(std::move(m_quiet));
        return;
    }
    // Each port closes only once the server has told every client of the changes before (see
    // JackGraphQuiet): the editor's ports, or the other of these two, may have closed just now.
    const auto quietGraph = [this] {
        const BoundedJackCall bounded("a test peer's wait for the JACK graph to settle");
        if (m_quiet)
            m_quiet->wait();
    };
    // Each step on its own bound: on a loaded machine the whole closing has taken long.
    try {
        if (m_in) {
            quietGraph();
            m_in->cancelCallback();
            const BoundedJackCall bounded("the closing of a test peer's input port");
            m_in->closePort();
        }
        if (m_out) {
            quietGraph();
            const BoundedJackCall bounded("the closing of a test peer's output port");
            m_out->closePort();
        }
    } catch (const std::exception &) {
    }
    {
        const BoundedJackCall bounded("the closing of a test peer's input client");
        m_in.reset();
    }
    {
        const BoundedJackCall bounded("the closing of a test peer's output client");
        m_out.reset();
    }
    const BoundedJackCall bounded("the closing of a test peer's client that watches the graph");
    m_quiet.reset();
}

bool MidiTestPeer::open()
{
    const ClientOpeningLock lock;
    if (!lock.held()) {
        m_error = lock.problem();
        return false;
    }
    return openOutsideTheTurns();
}

bool MidiTestPeer::openOutsideTheTurns()
{
    // As the editor's clients do (see loadCharacterConversions).
    JackGraphQuiet::loadCharacterConversions();
    if (m_system == System::Jack)
        JackServer::waitForEndReports();
    // Each step on its own bound (see closePorts); a peer's opening holds the turn of every
    // peer's of the run (see open).
    try {
        const RtMidi::Api api = m_system == System::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
        {
            const BoundedJackCall bounded("the opening of a test peer's input client");
            m_in = std::make_unique<RtMidiIn>(api, m_clientName, 1000);
        }
        m_in->setErrorCallback(&quiet, nullptr);
        m_in->ignoreTypes(false, false, false);
        m_in->setCallback(&MidiTestPeer::deliver, this);
        {
            const BoundedJackCall bounded("the opening of a test peer's input port");
            m_in->openVirtualPort("in");
        }
        {
            const BoundedJackCall bounded("the opening of a test peer's output client");
            m_out = std::make_unique<RtMidiOut>(api, m_clientName);
        }
        m_out->setErrorCallback(&quiet, nullptr);
        {
            const BoundedJackCall bounded("the opening of a test peer's output port");
            m_out->openVirtualPort("out");
        }
        if (m_system == System::Jack) {
            const BoundedJackCall bounded(
                "the opening of a test peer's client that watches the JACK graph");
            m_quiet = JackGraphQuiet::open(m_clientName + " Quiet");
        }
    } catch (const std::exception &problem) {
        m_error = problem.what();
        return false;
    }
    const BoundedJackCall bounded("a test peer's listing of its ports");
    if (inputPortName().empty() || outputPortName().empty()) {
        m_error = "the peer's ports did not appear on the JACK server";
        return false;
    }
    return true;
}

std::string MidiTestPeer::inputPortName() const
{
    // Seen from the editor, the peer's input is an output destination: the peer's own output
    // client lists it (a client of its own for listing would open and close under a shared
    // name).
    return m_out ? portOf(*m_out, m_clientName, "in") : std::string();
}

std::string MidiTestPeer::outputPortName() const
{
    return m_in ? portOf(*m_in, m_clientName, "out") : std::string();
}

void MidiTestPeer::send(const platform::ByteBuffer &message)
{
    if (m_out && !message.empty())
        m_out->sendMessage(message.data(), message.size());
}

std::vector<platform::ByteBuffer> MidiTestPeer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void MidiTestPeer::clearReceived()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

bool MidiTestPeer::waitForMessages(std::size_t count, int timeoutMilliseconds) const
{
    return waitUntil([&] { return received().size() >= count; }, timeoutMilliseconds);
}

void MidiTestPeer::onMessage(const platform::ByteBuffer &message)
{
    record(message);
}

void MidiTestPeer::record(const platform::ByteBuffer &message)
{
    std::lock_guard lock(m_mutex);
    m_received.push_back(message);
}

// On the JACK library's thread, which the library ends by cancelling it wherever it is (a
// client's close): not while a message is recorded or answered, under a lock and allocating, as
// the editor's own input does (see NoCancellation).
void MidiTestPeer::deliver(double, std::vector<unsigned char> *message, void *userData)
{
    if (!message || message->empty())
        return;
    NoCancellation held;
    static_cast<MidiTestPeer *>(userData)->onMessage(
        platform::ByteBuffer(message->begin(), message->end()));
    held.end();
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMilliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

bool repeatUntil(const std::function<void()> &action, const std::function<bool()> &condition,
                 int timeoutMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= timeoutMilliseconds) {
        action();
        if (waitUntil(condition, 50))
            return true;
    }
    return condition();
}

bool waitUntilLinkedWithEditor(MidiTestPeer &peer, std::string *failure)
{
    const platform::ByteBuffer activeSensing{0xFE};
    // An undefined real-time byte, which nothing acts on, sent after the repeats: each way
    // keeps order, so once it is in, no repeat is still on its way.
    const platform::ByteBuffer marker{0xF9};
    const auto peerHas = [&](const platform::ByteBuffer &message) {
        const auto messages = peer.received();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    };
    bool outward = repeatUntil([] { MIDI_Port_Module::MIDIActionOutClock(0xFE); },
                               [&] { return peerHas(activeSensing); });
    if (outward) {
        MIDI_Port_Module::MIDIActionOutClock(marker.front());
        outward = waitUntil([&] { return peerHas(marker); }, 10000);
    }
    bool arrived = false;
    bool markerArrived = false;
    const auto saved = midiHooks().traffic;
    midiHooks().traffic.set([&](bool outgoing, const platform::ByteBuffer &bytes) {
        if (saved.isSet())
            saved(outgoing, bytes);
        arrived = arrived || (!outgoing && bytes == activeSensing);
        markerArrived = markerArrived || (!outgoing && bytes == marker);
    });
    bool inward = repeatUntil([&] { peer.send(activeSensing); }, [&] { return arrived; });
    if (inward) {
        peer.send(marker);
        inward = waitUntil([&] { return markerArrived; }, 10000);
    }
    midiHooks().traffic = saved;
    peer.clearReceived();
    if (failure && !outward)
        *failure = "nothing the editor sent reached the peer";
    else if (failure && !inward)
        *failure = "nothing the peer sent reached the editor";
    return outward && inward;
}

void saveAsSynthesizerPorts(const MidiTestPeer &peer)
{
    MIDI_Module::MIDI_OUT_STRING = peer.inputPortName();
    MIDI_Module::MIDI_IN_STRING = peer.outputPortName();
    MidiSettingsFile::ReadWriteMIDI("W");
    MIDI_Module::Reset_State();
}

bool openTheEditorOn(MidiTestPeer &peer, std::string *failure)
{
    saveAsSynthesizerPorts(peer);
    MIDI_Port_Module::Initialize_MIDI();
    if (!MIDI_Port_Module::isOutputOpen()) {
        if (failure)
            *failure = "the editor's output did not open";
        return false;
    }
    return waitUntilLinkedWithEditor(peer, failure);
}
