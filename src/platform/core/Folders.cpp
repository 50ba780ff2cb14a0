/*
 * Resolves each folder by a fixed precedence: a path set by the program, then a non-empty
 * environment variable, then a default. Nothing is cached, so every call sees the current globals
 * and environment, and dataFolder() follows whatever preferencesFolder() returns.
 */
#include "platform/core/Folders.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path g_preferences;
std::filesystem::path g_resources;

std::filesystem::path fromEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    if (value && *value)
        return std::filesystem::path(value);
    return {};
}

std::filesystem::path executableFolder()
{
    // Qt knows the executable's folder only once the application object exists; before that the
    // /proc link gives it, and the current folder stands in when the link cannot be read.
    if (QCoreApplication::instance())
        return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

} // namespace

std::filesystem::path preferencesFolder()
{
    if (!g_preferences.empty())
        return g_preferences;
    if (auto fromEnv = fromEnvironment("ORVANE6_CONFIG_DIR"); !fromEnv.empty())
        return fromEnv;
    auto location = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (location.isEmpty())
        return std::filesystem::current_path();
    return std::filesystem::path(location.toStdString());
}

std::filesystem::path dataFolder()
{
    auto folder = preferencesFolder() / "Orvane6 Editor";
    // Takes the error instead of an exception: the path is returned even when the folder could not
    // be created.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::filesystem::path resourcesFolder()
{
    if (!g_resources.empty())
        return g_resources;
    if (auto fromEnv = fromEnvironment("ORVANE6_RESOURCES_DIR"); !fromEnv.empty())
        return fromEnv;
    const auto beside = executableFolder() / "resources";
    if (std::filesystem::exists(beside))
        return beside;
    // Returned without a check that it exists: for an executable in /usr/bin this is
    // /usr/share/orvane6/resources.
    return executableFolder().parent_path() / "share" / "orvane6" / "resources";
}

void setPreferencesFolder(const std::filesystem::path &folder)
{
    g_preferences = folder;
}

void setResourcesFolder(const std::filesystem::path &folder)
{
    g_resources = folder;
}

} // namespace platform
