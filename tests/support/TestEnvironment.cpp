#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace orvane::test {
namespace {

std::string g_home;

void removeHome()
{
    std::error_code error;
    if (!g_home.empty())
        std::filesystem::remove_all(g_home, error);
}

} // namespace

void prepareTestEnvironment()
{
    ::setenv("ORVANE6_RESOURCES_DIR", ORVANE_RESOURCE_DIR, 0);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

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
    std::atexit(removeHome);
}

} // namespace orvane::test
