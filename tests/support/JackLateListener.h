#pragma once

#include "support/BoundedJackCall.h"
#include "support/JackServer.h"

#include <jack/jack.h>

#include <chrono>
#include <string>
#include <thread>

// A client of this process (the editor's) whose notification thread takes each report of a
// client, port or connection that ended only after a while, as a busy machine holds it up.
class JackLateListener
{
public:
    explicit JackLateListener(const std::string &name)
    {
        JackServer::waitForEndReports();
        const BoundedJackCall bounded("the opening of a late listener's JACK client");
        m_client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        if (m_client && (jack_set_client_registration_callback(m_client, &heard, nullptr) != 0 ||
                         jack_set_port_registration_callback(m_client, &portHeard, nullptr) != 0 ||
                         jack_set_port_connect_callback(m_client, &connectionHeard, nullptr) != 0 ||
                         jack_activate(m_client) != 0)) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    ~JackLateListener()
    {
        const BoundedJackCall bounded("the closing of a late listener's JACK client");
        if (m_client)
            jack_client_close(m_client);
    }
    JackLateListener(const JackLateListener &) = delete;
    JackLateListener &operator=(const JackLateListener &) = delete;

    jack_client_t *client() const { return m_client; }

private:
    // The library takes a report in for the whole process before it calls back, so a client's
    // removal is held up only behind the reports that come before it: those of its
    // connections' and its ports' ends.
    static void heard(const char *, int registered, void *)
    {
        if (!registered)
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    static void portHeard(jack_port_id_t, int registered, void *)
    {
        if (!registered)
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    static void connectionHeard(jack_port_id_t, jack_port_id_t, int connected, void *)
    {
        if (!connected)
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    jack_client_t *m_client = nullptr;
};
