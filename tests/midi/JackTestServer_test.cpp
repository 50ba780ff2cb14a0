// The tests' own JACK server leaves the shared-memory folder as it found it.

#include "midi/RtMidiBackend.h"
#include "support/JackServer.h"

#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

void quiet(RtMidiError::Type, const std::string &, void *) {}

// The shared-memory entries whose names hold the text.
std::vector<std::string> entriesNaming(const std::string &text)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry :
         std::filesystem::directory_iterator(JackServer::SharedMemoryFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(text) != std::string::npos)
            names.push_back(name);
    }
    return names;
}

// A test that stops its server under an open client (it failed, or it tore down in the
// wrong order) still leaves nothing of that client behind: the client's semaphore is named
// after its server and a client name unique to the process, so nothing would ever clear it.
TEST(JackTestServer, LeavesNoSemaphoreOfAClientStillOpenWhenItStops)
{
    JackServer server;
    ASSERT_TRUE(server.start()) << server.error();
    const std::string clientName = RtMidiBackend::clientName();
    auto client = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, clientName);
    client->setErrorCallback(&quiet, nullptr);
    client->getPortCount(); // a JACK client reaches its server when first used
    const std::string ownSemaphore = "_" + server.name() + "_" + clientName;
    ASSERT_FALSE(entriesNaming(ownSemaphore).empty())
        << "the client's semaphore was not found in " << JackServer::SharedMemoryFolder;

    // Said, since a test's own order should close the client first.
    EXPECT_NONFATAL_FAILURE(server.stop(), "still open on it");
    EXPECT_EQ(entriesNaming(ownSemaphore), std::vector<std::string>{});
    client.reset();
}

// JACK's table of servers is made by the first server and removed by none: a run that found
// it missing takes it away again once the last process that used it has ended (a process
// keeps the table for its life, so it cannot go sooner). The servers run in a child process of
// this test, as a test binary of the suite does. Another server on the machine, or a table
// already there, leaves nothing to show.
TEST(JackTestServer, TheTableOfServersItMadeGoesWithTheLastProcessThatUsedIt)
{
    if (qEnvironmentVariableIsSet("ORVANE_TEST_TWO_SERVERS")) {
        JackServer first;
        ASSERT_TRUE(first.start()) << first.error();
        JackServer second;
        ASSERT_TRUE(second.start()) << second.error();
        second.stop();
        first.stop();
        // The same process can still start a server, and its clients find it.
        JackServer again;
        ASSERT_TRUE(again.start()) << again.error();
        return;
    }
    const auto registry =
        std::filesystem::path(JackServer::SharedMemoryFolder) / "jack-shm-registry";
    std::error_code error;
    if (std::filesystem::exists(registry, error) || !entriesNaming("jack_").empty())
        GTEST_SKIP() << "another JACK server uses the table (run this test on its own)";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_TEST_TWO_SERVERS", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_filter=JackTestServer.TheTableOfServersItMadeGoesWithTheLastProcessThatUsedIt"});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray said = child.readAll();
    ASSERT_EQ(child.exitCode(), 0) << said.constData();
    EXPECT_FALSE(std::filesystem::exists(registry, error));
    EXPECT_EQ(entriesNaming("jack"), std::vector<std::string>{});
}

} // namespace
