#pragma once

#include "midi/RtMidiBackend.h"
#include "support/BoundedJackCall.h"
#include "support/JackServer.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

// A client of the test's own on the JACK server that hears the server end. Once it has, the
// JACK library has seen the end, and the next client opened anywhere in the process frees every
// client opened before it: a test that ends the server at a step of the editor's opening waits
// for it, so that the next step meets an end the library knows.
class JackEndListener
{
public:
    JackEndListener() = default;
    // Its thread held that long once it has heard the end, before it finishes its report, as a
    // busy machine holds a thread up.
    explicit JackEndListener(std::chrono::milliseconds hold)
        : m_hold(hold)
    {}

    bool open()
    {
        JackServer::waitForEndReports();
        const BoundedJackCall bounded("the opening of an end listener's JACK client");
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
        const BoundedJackCall bounded("the closing of an end listener's JACK client");
        if (m_client && !heard())
            jack_client_close(m_client);
    }
    JackEndListener(const JackEndListener &) = delete;
    JackEndListener &operator=(const JackEndListener &) = delete;

    bool heard() const { return m_heard.load(); }
    // Its thread came to the end of its report: the library did not end it meanwhile.
    bool finished() const { return m_finished.load(); }
    // Without the event loop: it may be called from inside the editor's own timers.
    bool waitUntilHeard(int milliseconds) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!heard() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return heard();
    }

private:
    static void ended(void *self)
    {
        auto *listener = static_cast<JackEndListener *>(self);
        listener->m_heard = true;
        std::this_thread::sleep_for(listener->m_hold);
        listener->m_finished = true;
    }

    jack_client_t *m_client = nullptr;
    std::chrono::milliseconds m_hold{0};
    std::atomic<bool> m_heard{false};
    std::atomic<bool> m_finished{false};
};

// The server ended (killed) at that step of the editor's next opening of JACK (see
// RtMidiBackend::setOpeningStepHook), once the JACK library has heard it end, so that the steps
// after it meet an end the library knows. At step 0 the server stops before the opening's first
// client opens, and is killed once that opening waits for its answer: the opening reached the
// server, which ended before it answered. The hook goes with the object.
class JackEndAtStep
{
public:
    JackEndAtStep(JackServer &server, int step)
        : m_server(server)
    {
        if (!m_listener.open())
            return;
        m_armed = true;
        RtMidiBackend::setOpeningStepHook([this, &server, step](int at) {
            if (at != step || m_ended)
                return;
            m_ended = true;
            if (step == 0) {
                const auto opening = static_cast<pid_t>(::syscall(SYS_gettid));
                const auto pid = static_cast<pid_t>(server.processId());
                server.hold();
                m_killer = std::thread([this, opening, pid] {
                    // Killed in any case, or the opening would wait for good; heard() then
                    // says false.
                    const bool waiting = waitUntilReadingASocket(opening);
                    ::kill(pid, SIGKILL);
                    m_heard = m_listener.waitUntilHeard(20000) && waiting;
                });
                return;
            }
            // Clients opened on it (a peer's) end with it: they are kept, never closed through JACK.
            server.end(true);
            m_heard = m_listener.waitUntilHeard(20000);
        });
    }
    ~JackEndAtStep()
    {
        RtMidiBackend::setOpeningStepHook({});
        heard();
    }
    JackEndAtStep(const JackEndAtStep &) = delete;
    JackEndAtStep &operator=(const JackEndAtStep &) = delete;

    // The listener opened on the server and the hook is set.
    bool armed() const { return m_armed; }
    // The opening reached the step and the server ended there.
    bool ended() const { return m_ended; }
    // The library heard the end before the opening went on (at step 0: once the opening
    // returned; the server's end then follows here).
    bool heard()
    {
        if (m_killer.joinable()) {
            m_killer.join();
            m_server.end(true);
        }
        return m_heard;
    }

private:
    // Until the thread blocks reading a socket (the server's answer): false where it did not
    // within two minutes (a loaded machine under the sanitizers takes its time to get there).
    static bool waitUntilReadingASocket(pid_t thread)
    {
        const std::string task = "/proc/self/task/" + std::to_string(thread) + "/syscall";
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < until) {
            long call = -1;
            unsigned long fd = 0;
            if (std::FILE *file = std::fopen(task.c_str(), "r")) {
                if (std::fscanf(file, "%ld %lx", &call, &fd) != 2)
                    call = -1;
                std::fclose(file);
            }
            if (call == SYS_read || call == SYS_recvfrom) {
                char target[64] = {};
                const std::string link = "/proc/self/fd/" + std::to_string(fd);
                if (::readlink(link.c_str(), target, sizeof target - 1) > 0 &&
                    std::string(target).rfind("socket:", 0) == 0)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    JackServer &m_server;
    JackEndListener m_listener;
    bool m_armed = false;
    bool m_ended = false;
    std::atomic<bool> m_heard{false};
    std::thread m_killer;
};
