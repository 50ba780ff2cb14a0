#pragma once

#include <filesystem>

namespace platform {

// The user's preferences folder (the three line-oriented settings files live here).
// ORVANE6_CONFIG_DIR overrides it; otherwise it is the system's configuration folder.
std::filesystem::path preferencesFolder();

// The sub-folder "Orvane6 Editor" of the preferences folder, created on demand; it holds the
// program's data files (user banks, library, templates, phantom collection).
std::filesystem::path dataFolder();

// The application's resources folder: ORVANE6_RESOURCES_DIR, else "resources" beside the
// executable, else the installed share folder.
std::filesystem::path resourcesFolder();

// Tests point the folders at temporary places. An empty path restores the default.
void setPreferencesFolder(const std::filesystem::path &folder);
void setResourcesFolder(const std::filesystem::path &folder);

} // namespace platform
