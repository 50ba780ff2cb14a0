// The JACK library walks a client's ports on the client's notification thread each time the server
// reports new latencies after a graph change, and a port closed meanwhile crashes the process:
// the editor's and the test peers' ports close only once the changes made before have been
// reported to every client.

#include "midi/JackGraphQuiet.h"
#include "support/BusyCores.h"
#include "support/JackSuite.h"
#include "support/MidiTestPeer.h"

#include <jack/jack.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A client that makes graph changes (connecting and disconnecting its two ports).
class ChangingClient
{
public:
    bool open()
    {
        jack_status_t status{};
        m_client = jack_client_open("Orvane6 Changing Client", JackNoStartServer, &status);
        if (!m_client)
            return false;
        m_out = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        m_in = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        return m_out && m_in && jack_activate(m_client) == 0;
    }
    ~ChangingClient()
    {
        if (m_client)
            jack_client_close(m_client);
    }
    bool change()
    {
        m_connected = !m_connected;
        const char *from = jack_port_name(m_out);
        const char *to = jack_port_name(m_in);
        return (m_connected ? jack_connect(m_client, from, to)
                            : jack_disconnect(m_client, from, to)) == 0;
    }

private:
    jack_client_t *m_client = nullptr;
    jack_port_t *m_out = nullptr;
    jack_port_t *m_in = nullptr;
    bool m_connected = false;
};

// A client that counts the latency reports the server sends it (on its notification thread).
class LatencyListener
{
public:
    bool open()
    {
        jack_status_t status{};
        m_client = jack_client_open("Orvane6 Latency Listener", JackNoStartServer, &status);
        // Only clients that take part in the server's cycles, as RtMidi's do, are told.
        return m_client &&
               jack_set_process_callback(m_client, &LatencyListener::process, nullptr) == 0 &&
               jack_set_latency_callback(m_client, &LatencyListener::reported, this) == 0 &&
               jack_activate(m_client) == 0;
    }
    ~LatencyListener()
    {
        if (m_client)
            jack_client_close(m_client);
    }
    int reports() const { return m_reports.load(); }

private:
    static int process(jack_nframes_t, void *) { return 0; }
    static void reported(jack_latency_callback_mode_t, void *userData)
    {
        ++static_cast<LatencyListener *>(userData)->m_reports;
    }

    jack_client_t *m_client = nullptr;
    std::atomic<int> m_reports{0};
};

} // namespace

class JackGraphQuietTest : public JackSuite
{
};

// After each change another client makes, the wait ends only once the server has reported the
// new latencies to every client it reports them to, each of which answers before the server
// goes on. The report of the new graph order to the waiting client itself comes after, on its
// own thread: the test waits for it.
TEST_F(JackGraphQuietTest, TheWaitEndsOnlyOnceTheChangesBeforeWereReportedToEveryClient)
{
    ASSERT_TRUE(started) << "the JACK test server did not start: " << server->error();
    LatencyListener listener;
    ASSERT_TRUE(listener.open());
    ChangingClient changing;
    ASSERT_TRUE(changing.open());
    const std::unique_ptr<JackGraphQuiet> quiet = JackGraphQuiet::open("Orvane6 Quiet Test");
    ASSERT_NE(quiet, nullptr);
    quiet->wait();

    // A busy machine takes a change into the graph and reports it many periods late.
    const BusyCores load;
    for (int change = 0; change < 12; ++change) {
        SCOPED_TRACE(change);
        const int before = listener.reports();
        const unsigned long reported = quiet->changesReported();
        ASSERT_TRUE(changing.change());
        quiet->wait();
        EXPECT_GT(listener.reports(), before) << "the change was not reported to every client yet";
        EXPECT_TRUE(waitUntil([&] { return quiet->changesReported() > reported; }, 20000))
            << "the server reported the change";
    }
}
