// The editor's ports opened again and again on a JACK server, as at the synthesizer's returns,
// while another client of the editor's process takes the server's reports of clients coming and
// going late (held up on a busy machine): every input opened takes what its source sends, and
// the editor opens no new JACK client for it. Seen from a separate client, as the synthesizer's
// side sees the editor.

#include "midi/JackGraphQuiet.h"
#include "midi/RtMidiBackend.h"
#include "support/BusyCores.h"
#include "support/JackLateListener.h"
#include "support/JackServer.h"
#include "support/MidiTestPeer.h"

#include <gtest/gtest.h>

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;

std::size_t countOf(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The editor's clients that the server holds, by their ids: JACK names a client opened under a
// name in use "<name>-01", "<name>-02" and so on.
std::set<std::string> editorClients(jack_client_t *asker)
{
    std::set<std::string> ids;
    const std::string name = RtMidiBackend::clientName();
    for (int n = 0; n < 40; ++n) {
        const std::string client =
            n == 0 ? name : name + (n < 10 ? "-0" : "-") + std::to_string(n);
        if (char *uuid = jack_get_uuid_for_client_name(asker, client.c_str())) {
            ids.insert(uuid);
            jack_free(uuid);
        }
    }
    return ids;
}

// The id of the client at the editor's end of the connection from the peer's output.
std::string clientAtTheEditorsEnd(jack_client_t *asker, const std::string &peerOutput)
{
    jack_port_t *port = jack_port_by_name(asker, peerOutput.c_str());
    const char **ends = port ? jack_port_get_all_connections(asker, port) : nullptr;
    if (!ends)
        return {};
    std::string id;
    if (ends[0]) {
        const std::string end = ends[0];
        const std::string client = end.substr(0, end.find(':'));
        if (char *uuid = jack_get_uuid_for_client_name(asker, client.c_str())) {
            id = uuid;
            jack_free(uuid);
        }
    }
    jack_free(static_cast<void *>(ends));
    return id;
}

std::string rawNameOf(const std::vector<std::string> &names, const std::string &client)
{
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string &name) {
        return name.rfind(client, 0) == 0;
    });
    return found == names.end() ? std::string() : *found;
}

class JackClientReuse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(jack->start()) << "the JACK test server did not start: " << jack->error();
    }

    std::unique_ptr<JackServer> jack = std::make_unique<JackServer>();
};

// Looks at the server's cycles from a thread of its own. A synchronous server's cycle waits for
// every client it woke; one woken through a wait object that its process no longer maps never
// runs, and every cycle then waits the server's whole timeout, and every call into the server
// with it: the test would hang. A server that has not cycled for a quarter of a minute is
// killed instead, so that the call returns and the test says what happened.
class CycleWatch
{
public:
    CycleWatch(jack_client_t *client, qint64 serverProcess)
        : m_thread([this, client, serverProcess] { watch(client, serverProcess); })
    {}
    ~CycleWatch()
    {
        m_done = true;
        m_thread.join();
    }
    CycleWatch(const CycleWatch &) = delete;
    CycleWatch &operator=(const CycleWatch &) = delete;

    bool stalled() const { return m_stalled; }

private:
    void watch(jack_client_t *client, qint64 serverProcess)
    {
        jack_nframes_t last = jack_last_frame_time(client);
        auto movedAt = std::chrono::steady_clock::now();
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const jack_nframes_t now = jack_last_frame_time(client);
            if (now != last) {
                last = now;
                movedAt = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - movedAt > std::chrono::seconds(15)) {
                m_stalled = true;
                ::kill(static_cast<pid_t>(serverProcess), SIGKILL);
                return;
            }
        }
    }

    std::atomic<bool> m_done{false};
    std::atomic<bool> m_stalled{false};
    std::thread m_thread;
};

TEST_F(JackClientReuse, PortsOpenedAgainAndAgainBesideALateClientTakeMessagesOnTheirOwnClients)
{
    constexpr int Returns = 40;
    auto peer = std::make_unique<MidiTestPeer>("Orvane6 Reuse Peer");
    ASSERT_TRUE(peer->open()) << peer->error();
    auto backend = std::make_unique<RtMidiBackend>();
    ASSERT_TRUE(backend->isWorking());
    const std::string source = rawNameOf(backend->inputPortNames(), "Orvane6 Reuse Peer");
    const std::string destination = rawNameOf(backend->outputPortNames(), "Orvane6 Reuse Peer");
    ASSERT_FALSE(source.empty());
    ASSERT_FALSE(destination.empty());
    auto late = std::make_unique<JackLateListener>(RtMidiBackend::clientName() + " Late");
    ASSERT_TRUE(late->client());
    std::set<std::string> inputClients;
    std::set<std::set<std::string>> clientsAtEachReturn;
    auto cycles = std::make_unique<CycleWatch>(late->client(), jack->processId());
    // Once the server was killed under them, nothing of its clients is closed through the
    // library, which frees them itself.
    const auto stalled = [&](std::unique_ptr<MidiInputPort> &input,
                             std::unique_ptr<MidiOutputPort> &output) {
        if (!cycles->stalled())
            return false;
        JackGraphQuiet::keepForever(std::move(input));
        JackGraphQuiet::keepForever(std::move(output));
        JackGraphQuiet::keepForever(std::move(late));
        JackGraphQuiet::keepForever(std::move(peer));
        // Its probe too; its place goes to the next test that takes it.
        JackGraphQuiet::keepForever(std::move(jack));
        return true;
    };
    {
        const BusyCores busy;
        for (int round = 0; round < Returns; ++round) {
            SCOPED_TRACE("return " + std::to_string(round + 1));
            auto got = std::make_shared<std::atomic<int>>(0);
            std::unique_ptr<MidiInputPort> input =
                backend->openInput(source, [got](const Bytes &) { ++*got; });
            std::unique_ptr<MidiOutputPort> output = backend->openOutput(destination);
            if (stalled(input, output)) {
                ADD_FAILURE() << "the server stopped cycling: a client of the editor's process "
                                 "did not run the cycle it was woken for";
                break;
            }
            ASSERT_TRUE(input && output);
            ASSERT_TRUE(waitUntil([&] { return input->isEstablished(); }, 10000));
            EXPECT_TRUE(repeatUntil([&] { peer->send({0xFE}); }, [&] { return *got > 0; }, 5000))
                << "the editor's input took nothing; the server found a cycle not finished "
                << countOf(jack->log(), "was not finished") << " times";
            inputClients.insert(clientAtTheEditorsEnd(late->client(), source));
            clientsAtEachReturn.insert(editorClients(late->client()));
            if (stalled(input, output)) {
                ADD_FAILURE() << "the server stopped cycling: a client of the editor's process "
                                 "did not run the cycle it was woken for";
                break;
            }
            output.reset();
            input.reset();
        }
    }
    cycles.reset();
    if (!late) {
        backend.reset();
        return;
    }
    // The stand-in sees the same clients of the editor at every return.
    EXPECT_EQ(inputClients.size(), 1u);
    EXPECT_EQ(clientsAtEachReturn.size(), 1u);
    // Closed ports leave no more clients than open ones held.
    EXPECT_LE(editorClients(late->client()).size(), clientsAtEachReturn.begin()->size());
    late.reset();
    backend.reset();
    peer.reset();
}

} // namespace
