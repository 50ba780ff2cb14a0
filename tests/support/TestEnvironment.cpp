#include "support/TestEnvironment.h"

#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "setup/GlobalSettingSends.h"
#include "support/BoundedJackCall.h"
#include "support/JackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvane::test {
namespace {

std::string g_home;
std::string g_temporary;

// A test that ctest's timeout kills (SIGKILL) runs no exit handler, and its home and its
// temporary folder would stay for good. Each process holds the lock of a file in each folder of
// its own for its life (children it starts do not inherit it); the next test process removes
// the folders whose lock is free, those of processes that have ended.
constexpr const char *OwnerLock = ".owner.lock";

// A folder of this process's own under base, with its lock held; empty when none can be made.
std::string makeOwnFolder(const std::filesystem::path &base, const std::string &prefix)
{
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    // The lock is taken before it shows under its name: a process cleaning up never finds it
    // free while its owner lives.
    const std::filesystem::path taking = std::filesystem::path(pattern) / ".owner.taking";
    const int fd = ::open(taking.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (::flock(fd, LOCK_EX) == 0)
            ::rename(taking.c_str(), (std::filesystem::path(pattern) / OwnerLock).c_str());
        // Left open: the lock goes with the process.
    }
    return pattern;
}

// Removes the folders under base that processes which ended left (see makeOwnFolder).
void removeLeftFolders(const std::filesystem::path &base, const std::string &prefix)
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(base, error)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0)
            continue;
        // A folder with no lock yet is being made, or is another user's the lock of which this
        // one may not open: left.
        const int fd = ::open((entry.path() / OwnerLock).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
        ::close(fd);
    }
}

// The JACK library makes its metadata folder in the shared-memory folder whenever a client of
// this user tries to open, even with no server running, and only a server's end removes it: a
// test that tries JACK where no server runs would leave it behind.
const std::filesystem::path jackMetadata =
    std::filesystem::path("/dev/shm") / ("jack_db-" + std::to_string(::getuid()));
bool g_jackMetadataWasThere = true;

void removeHome()
{
    std::error_code error;
    if (!g_home.empty())
        std::filesystem::remove_all(g_home, error);
    if (!g_temporary.empty())
        std::filesystem::remove_all(g_temporary, error);
    // Only a folder this process found missing, and only while no other process uses it.
    if (!g_jackMetadataWasThere && std::filesystem::exists(jackMetadata, error))
        JackServer::whenNoJackIsInUse([] {
            std::error_code ignored;
            std::filesystem::remove_all(jackMetadata, ignored);
        });
}

// The editor's list of the synthesizer's slots to write again, and its record of the dumps that
// left lately, are module-wide: a slot a test's cut exchange or lost write left on the list would
// keep the synthesizer's answers for that slot out of the store in every later test of the
// process, and a dump of one test would be named at the next one's loss. So is the account of
// writes into the slots: a claim a test left would keep a slot busy in the next. So are the
// global settings sent lately: one a test sent would be sent again at the next one's drop.
class ForgetSlotsToWriteAgain final : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo &) override
    {
        SlotsToWriteAgain::forget();
        SlotWrites::forget();
        WinPrgSend_supportModule::Forget_Left_Dumps();
        GlobalSettingSends::forget();
    }
};

} // namespace

void prepareTestEnvironment()
{
    testing::UnitTest::GetInstance()->listeners().Append(new ForgetSlotsToWriteAgain);
    // A test whose editor is held for good in a call into the MIDI system (its JACK server
    // locked itself) ends within the bound and says so, as one held in the support's own calls.
    BoundedJackCall::boundTheEditorsWaits();
    ::setenv("ORVANE6_RESOURCES_DIR", ORVANE_RESOURCE_DIR, 0);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::error_code missing;
    g_jackMetadataWasThere = std::filesystem::exists(jackMetadata, missing);
    std::atexit(removeHome);

    // One home per process: ctest runs many processes of one suite side by side.
    const auto base = std::filesystem::path(ORVANE_BINARY_DIR) / "test-home";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    removeLeftFolders(base, "run-");
    g_home = makeOwnFolder(base, "run-");
    if (g_home.empty())
        return;
    // The temporary files and folders of the process (QTemporaryDir's among them) in a folder
    // of its own inside the temporary folder it was given, on that folder's file system.
    if (const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        !error) {
        removeLeftFolders(temporary, "orvane6-test-run-");
        g_temporary = makeOwnFolder(temporary, "orvane6-test-run-");
        if (!g_temporary.empty()) {
            // Open to whom the temporary folder is (every user, sticky): tests that act as
            // another user in turn reach it as they reach the temporary folder.
            std::filesystem::permissions(g_temporary,
                                         std::filesystem::status(temporary, error).permissions(),
                                         std::filesystem::perm_options::replace, error);
            ::setenv("TMPDIR", g_temporary.c_str(), 1);
        }
    }
    std::filesystem::create_directories(g_home + "/config", error);
    ::setenv("HOME", g_home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_home + "/config").c_str(), 1);
    ::unsetenv("ORVANE6_CONFIG_DIR");
    // Without a session's runtime folder Qt makes one in the temporary folder and leaves it
    // there; the tests' own is in their home.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string runtime = g_home + "/runtime";
        std::filesystem::create_directories(runtime, error);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
}

} // namespace orvane::test
