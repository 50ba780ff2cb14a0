#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace orvane::test {
namespace {

std::string g_home;

// The JACK library makes its metadata folder in the shared-memory folder whenever a client of
// this user tries to open, even with no server running, and only a server's end removes it: a
// test that tries JACK where no server runs would leave it behind.
const std::filesystem::path jackMetadata =
    std::filesystem::path("/dev/shm") / ("jack_db-" + std::to_string(::getuid()));
bool g_jackMetadataWasThere = true;

// A JACK server of this user is running: its socket "jack_<server>_<user id>_0" is there.
bool jackServerOfThisUserRuns()
{
    const std::string end = "_" + std::to_string(::getuid()) + "_0";
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/dev/shm", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("jack_", 0) == 0 && name.size() > end.size() &&
            name.compare(name.size() - end.size(), end.size(), end) == 0 &&
            entry.is_socket(error))
            return true;
    }
    return false;
}

void removeHome()
{
    std::error_code error;
    if (!g_home.empty())
        std::filesystem::remove_all(g_home, error);
    // Only a folder this process found missing, and only while no server of this user could
    // be using it.
    if (!g_jackMetadataWasThere && !jackServerOfThisUserRuns())
        std::filesystem::remove_all(jackMetadata, error);
}

} // namespace

void prepareTestEnvironment()
{
    ::setenv("ORVANE6_RESOURCES_DIR", ORVANE_RESOURCE_DIR, 0);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::error_code missing;
    g_jackMetadataWasThere = std::filesystem::exists(jackMetadata, missing);
    std::atexit(removeHome);

    // One home per process: ctest runs many processes of one suite side by side.
    const auto base = std::filesystem::path(ORVANE_BINARY_DIR) / "test-home";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    std::string pattern = (base / "run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    g_home = pattern;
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
