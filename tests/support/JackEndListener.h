#pragma once

#include "midi/RtMidiBackend.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <thread>

// A client of the test's own on the JACK server that hears the server end. Once it has, the
// JACK library has seen the end, and the next client opened anywhere in the process frees every
// client opened before it: a test that ends the server at a step of the editor's opening waits
// for it, so that the next step meets an end the library knows.
class JackEndListener
{
public:
    bool open()
    {
        jack_status_t status{};
        m_client = jack_client_open((RtMidiBackend::clientName() + " End").c_str(),
                                    JackNoStartServer, &status);
        if (!m_client)
            return false;
        jack_on_shutdown(m_client, &JackEndListener::ended, this);
        return jack_activate(m_client) == 0;
    }
    // After the end the library frees the client itself; closing it then would crash.
    ~JackEndListener()
    {
        if (m_client && !heard())
            jack_client_close(m_client);
    }
    JackEndListener() = default;
    JackEndListener(const JackEndListener &) = delete;
    JackEndListener &operator=(const JackEndListener &) = delete;

    bool heard() const { return m_heard.load(); }
    // Without the event loop: it may be called from inside the editor's own timers.
    bool waitUntilHeard(int milliseconds) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!heard() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return heard();
    }

private:
    static void ended(void *self) { static_cast<JackEndListener *>(self)->m_heard = true; }

    jack_client_t *m_client = nullptr;
    std::atomic<bool> m_heard{false};
};
