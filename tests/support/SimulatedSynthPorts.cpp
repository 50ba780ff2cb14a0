/*
 * Joins the simulated synthesizer to two MIDI routes. In process, a timer reads the backend's
 * record of the destination and feeds in what is new, while replies are played from the source. As
 * a peer client, messages come in on another thread, pass the loss judge under the lock and are
 * queued to the event loop.
 */
#include "support/SimulatedSynthPorts.h"

#include "midi/InProcessMidiBackend.h"

#include <QMetaObject>

SimulatedSynthInProcess::SimulatedSynthInProcess(InProcessMidiBackend &backend,
                                                 std::string sourceName,
                                                 std::string destinationName)
    : m_backend(backend)
    , m_source(std::move(sourceName))
    , m_destination(std::move(destinationName))
{
    synth.setReplySink(
        [this](const platform::ByteBuffer &reply) { m_backend.play(m_source, reply); });
    // What was recorded before this object existed is skipped.
    m_seen = m_backend.received(m_destination).size();
    // The in-process system records what reaches a destination; the synthesizer looks often.
    m_poll.setInterval(1);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
    m_poll.start();
}

SimulatedSynthInProcess::~SimulatedSynthInProcess() = default;

// m_seen is the index of the next entry to take: at 3 with five recorded, entries 3 and 4 are
// handed over.
void SimulatedSynthInProcess::poll()
{
    const auto messages = m_backend.received(m_destination);
    if (messages.size() < m_seen)
        m_seen = 0; // the record was cleared
    for (; m_seen < messages.size(); ++m_seen)
        synth.receive(messages[m_seen]);
}

SimulatedSynthPeer::SimulatedSynthPeer(std::string clientName, System system)
    : MidiTestPeer(std::move(clientName), system)
    , m_context(std::make_unique<QObject>())
{
    synth.setReplySink([this](const platform::ByteBuffer &reply) { send(reply); });
}

SimulatedSynthPeer::~SimulatedSynthPeer()
{
    // RtMidi's thread must not reach onMessage while the synthesizer and the lock go.
    closePorts();
    const std::lock_guard lock(m_contextMutex);
    // Calls still queued for the context are dropped with it, so none reaches the synthesizer
    // afterwards.
    m_context.reset();
}

void SimulatedSynthPeer::loseOnTheWay(std::function<bool(const platform::ByteBuffer &)> judge)
{
    const std::lock_guard lock(m_contextMutex);
    m_lost = std::move(judge);
}

void SimulatedSynthPeer::onMessage(const platform::ByteBuffer &message)
{
    const std::lock_guard lock(m_contextMutex);
    if (m_lost && m_lost(message))
        return;
    record(message);
    if (!m_context)
        return;
    // The context lives on the thread that made the peer, so the synthesizer is only touched
    // there; the message is copied for the trip.
    QMetaObject::invokeMethod(
        m_context.get(), [this, message] { synth.receive(message); }, Qt::QueuedConnection);
}
