#include "support/TestEnvironment.h"

#include "support/JackServer.h"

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

void removeHome()
{
    std::error_code error;
    if (!g_home.empty())
        std::filesystem::remove_all(g_home, error);
    // Only a folder this process found missing, and only while no other process uses it.
    if (!g_jackMetadataWasThere && std::filesystem::exists(jackMetadata, error))
        JackServer::whenNoJackIsInUse([] {
            std::error_code ignored;
            std::filesystem::remove_all(jackMetadata, ignored);
        });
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
