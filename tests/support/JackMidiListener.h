#pragma once

#include "support/BoundedJackCall.h"
#include "support/JackServer.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A client of the test's own with one MIDI input, connected to another client's output, that
// counts the messages arriving there which begin with the bytes given. What it counts provably
// left that output: the other client ran the cycle that carried it, and the server passed it on.
// Its ports are told apart from the editor's by the client name given.
class JackMidiListener
{
public:
    JackMidiListener(const std::string &name, std::vector<std::uint8_t> beginning)
        : m_beginning(std::move(beginning))
    {
        JackServer::waitForEndReports();
        const BoundedJackCall bounded("the opening of a MIDI listener's JACK client");
        m_client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        if (!m_client)
            return;
        m_port = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (!m_port || jack_set_process_callback(m_client, &JackMidiListener::process, this) != 0 ||
            jack_activate(m_client) != 0) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    ~JackMidiListener()
    {
        const BoundedJackCall bounded("the closing of a MIDI listener's JACK client");
        if (m_client)
            jack_client_close(m_client);
    }
    JackMidiListener(const JackMidiListener &) = delete;
    JackMidiListener &operator=(const JackMidiListener &) = delete;

    bool isOpen() const { return m_client != nullptr; }

    // Connects the output port of that full name to the listener; false where it could not (the
    // port gone, say). A connection made before is no failure.
    bool listenTo(const std::string &outputPort)
    {
        if (!m_client)
            return false;
        const BoundedJackCall bounded("a MIDI listener's connection to an output");
        const int result = jack_connect(m_client, outputPort.c_str(), jack_port_name(m_port));
        return result == 0 || result == EEXIST;
    }

    // Whether the server lists a port of that full name.
    bool lists(const std::string &port) const
    {
        if (!m_client)
            return false;
        const BoundedJackCall bounded("a MIDI listener's look for a port");
        return jack_port_by_name(m_client, port.c_str()) != nullptr;
    }

    // Whether the server lists a port whose full name matches the extended regular expression.
    bool listsLike(const std::string &pattern) const
    {
        if (!m_client)
            return false;
        const BoundedJackCall bounded("a MIDI listener's look for ports");
        const char **ports = jack_get_ports(m_client, pattern.c_str(), nullptr, 0);
        const bool found = ports && ports[0];
        if (ports)
            jack_free(static_cast<void *>(ports));
        return found;
    }

    // The messages counted since the client opened.
    long heard() const { return m_heard.load(); }

private:
    static int process(jack_nframes_t frames, void *self)
    {
        auto *listener = static_cast<JackMidiListener *>(self);
        void *buffer = jack_port_get_buffer(listener->m_port, frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event{};
            if (jack_midi_event_get(&event, buffer, i) != 0 ||
                event.size < listener->m_beginning.size())
                continue;
            bool matches = true;
            for (std::size_t at = 0; matches && at < listener->m_beginning.size(); ++at)
                matches = event.buffer[at] == listener->m_beginning[at];
            if (matches)
                ++listener->m_heard;
        }
        return 0;
    }

    const std::vector<std::uint8_t> m_beginning;
    jack_client_t *m_client = nullptr;
    jack_port_t *m_port = nullptr;
    std::atomic<long> m_heard{0};
};
