#include "midi/RtMidiBackend.h"

#include <rtmidi/RtMidi.h>

#include <QByteArray>

#include <algorithm>
#include <utility>

#if defined(__LINUX_ALSA__)
#include <alsa/asoundlib.h>
#endif
#if defined(__UNIX_JACK__)
#include <jack/jack.h>
#endif

namespace {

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
void quietJack(const char *) {}
#endif

// RtMidi prints to the terminal when a system fails in its constructor, before an error
// callback can be given: a system is tried only once it is known to open.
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
#if defined(__UNIX_JACK__)
    case RtMidi::UNIX_JACK: {
        // No client of the editor starts a JACK server where none runs: RtMidi opens its own
        // with JackNoStartServer too. The option is passed, not set in the environment, which
        // the programs the editor starts inherit as the user set it.
        jack_status_t status{};
        jack_client_t *client =
            jack_client_open(RtMidiBackend::clientName().c_str(), JackNoStartServer, &status);
        if (!client)
            return false;
        jack_client_close(client);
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

class RtInputPort final : public MidiInputPort
{
public:
    explicit RtInputPort(MidiInputPort::Receiver receiver) : m_receiver(std::move(receiver)) {}
    ~RtInputPort() override
    {
        if (!m_midi)
            return;
        try {
            m_midi->cancelCallback();
            m_midi->closePort();
        } catch (const std::exception &) {
        }
        // Deleting the RtMidi object stops its thread before m_receiver goes.
        m_midi.reset();
    }

    bool open(RtMidi::Api api, const std::string &rawName)
    {
        try {
            m_midi = std::make_unique<RtMidiIn>(api, RtMidiBackend::clientName(), 1000);
            m_midi->setErrorCallback(&recordError, &m_errors);
            const int index = findPort(*m_midi, rawName);
            if (index < 0 || m_errors.failed)
                return false;
            // SysEx, timing and active sensing all reach the editor.
            m_midi->ignoreTypes(false, false, false);
            m_midi->setCallback(&RtInputPort::deliver, this);
            m_midi->openPort(static_cast<unsigned>(index), "in");
            return !m_errors.failed && m_midi->isPortOpen();
        } catch (const std::exception &) {
            return false;
        }
    }

private:
    static void deliver(double, std::vector<unsigned char> *message, void *userData)
    {
        if (!message || message->empty())
            return;
        auto *self = static_cast<RtInputPort *>(userData);
        self->m_receiver(platform::ByteBuffer(message->begin(), message->end()));
    }

    MidiInputPort::Receiver m_receiver;
    RtMidiBackend::ErrorSink m_errors;
    std::unique_ptr<RtMidiIn> m_midi;
};

class RtOutputPort final : public MidiOutputPort
{
public:
    ~RtOutputPort() override
    {
        if (!m_midi)
            return;
        try {
            m_midi->closePort();
        } catch (const std::exception &) {
        }
    }

    bool open(RtMidi::Api api, const std::string &rawName)
    {
        try {
            m_midi = std::make_unique<RtMidiOut>(api, RtMidiBackend::clientName());
            m_midi->setErrorCallback(&recordError, &m_errors);
            const int index = findPort(*m_midi, rawName);
            if (index < 0 || m_errors.failed)
                return false;
            m_midi->openPort(static_cast<unsigned>(index), "out");
            return !m_errors.failed && m_midi->isPortOpen();
        } catch (const std::exception &) {
            return false;
        }
    }

    bool send(const platform::ByteBuffer &bytes) override
    {
        if (!m_midi || bytes.empty())
            return false;
        try {
            m_errors.failed = false;
            m_midi->sendMessage(bytes.data(), bytes.size());
            return !m_errors.failed;
        } catch (const std::exception &) {
            return false;
        }
    }

private:
    RtMidiBackend::ErrorSink m_errors;
    std::unique_ptr<RtMidiOut> m_midi;
};

} // namespace

RtMidiBackend::RtMidiBackend()
{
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

RtMidiBackend::~RtMidiBackend() = default;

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
    const auto rtApi = static_cast<RtMidi::Api>(api);
    if (!systemOpens(rtApi))
        return false;
    try {
        m_errors = {};
        auto inputLister = std::make_unique<RtMidiIn>(rtApi, clientName(), 100);
        inputLister->setErrorCallback(&recordError, &m_errors);
        auto outputLister = std::make_unique<RtMidiOut>(rtApi, clientName());
        outputLister->setErrorCallback(&recordError, &m_errors);
        // A JACK client only reaches its server when it is first used: count once to know.
        inputLister->getPortCount();
        outputLister->getPortCount();
        if (m_errors.failed)
            return false;
        m_inputLister = std::move(inputLister);
        m_outputLister = std::move(outputLister);
    } catch (const std::exception &) {
        return false;
    }
    m_api = api;
    m_working = true;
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

std::vector<std::string> RtMidiBackend::inputPortNames()
{
    return listPorts(m_inputLister.get(), m_errors);
}

std::vector<std::string> RtMidiBackend::outputPortNames()
{
    return listPorts(m_outputLister.get(), m_errors);
}

std::unique_ptr<MidiInputPort> RtMidiBackend::openInput(const std::string &rawName,
                                                        MidiInputPort::Receiver receiver)
{
    if (!m_working)
        return nullptr;
    auto port = std::make_unique<RtInputPort>(std::move(receiver));
    if (!port->open(static_cast<RtMidi::Api>(m_api), rawName))
        return nullptr;
    return port;
}

std::unique_ptr<MidiOutputPort> RtMidiBackend::openOutput(const std::string &rawName)
{
    if (!m_working)
        return nullptr;
    auto port = std::make_unique<RtOutputPort>();
    if (!port->open(static_cast<RtMidi::Api>(m_api), rawName))
        return nullptr;
    return port;
}

std::size_t RtMidiBackend::largestMessage() const
{
    return static_cast<RtMidi::Api>(m_api) == RtMidi::UNIX_JACK && m_working ? JackLargestMessage
                                                                             : 0;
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
