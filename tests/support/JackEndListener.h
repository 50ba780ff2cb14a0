#pragma once

#include "midi/RtMidiBackend.h"
#include "support/JackServer.h"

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

// The server ended (killed) at that step of the editor's next opening of JACK (see
// RtMidiBackend::setOpeningStepHook), once the JACK library has heard it end, so that the steps
// after it meet an end the library knows. The hook goes with the object.
class JackEndAtStep
{
public:
    JackEndAtStep(JackServer &server, int step)
    {
        if (!m_listener.open())
            return;
        m_armed = true;
        RtMidiBackend::setOpeningStepHook([this, &server, step](int at) {
            if (at != step || m_ended)
                return;
            m_ended = true;
            // Clients opened on it (a peer's) end with it: they are kept, never closed through JACK.
            server.end(true);
            m_heard = m_listener.waitUntilHeard(20000);
        });
    }
    ~JackEndAtStep() { RtMidiBackend::setOpeningStepHook({}); }
    JackEndAtStep(const JackEndAtStep &) = delete;
    JackEndAtStep &operator=(const JackEndAtStep &) = delete;

    // The listener opened on the server and the hook is set.
    bool armed() const { return m_armed; }
    // The opening reached the step and the server ended there.
    bool ended() const { return m_ended; }
    // The library heard the end before the opening went on.
    bool heard() const { return m_heard; }

private:
    JackEndListener m_listener;
    bool m_armed = false;
    bool m_ended = false;
    bool m_heard = false;
};
