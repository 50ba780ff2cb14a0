#pragma once

#include <filesystem>

namespace platform {

// The runtime folder of a program started outside a desktop session (as root from a console, or
// by the build), where the environment names none. Qt looks for one while the application object
// starts; without it Qt warns on the terminal and makes "runtime-<user>" in the temporary folder,
// where it stays. Made before the application object, this gives the process a private folder
// of its own in the temporary folder (owner only, as the session's would be), named in
// XDG_RUNTIME_DIR, and removes it when the program ends. Where the environment names a folder,
// nothing changes. Plain C++, shared with the build's picture tool.
class RuntimeFolder final
{
public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder &) = delete;
    RuntimeFolder &operator=(const RuntimeFolder &) = delete;

    // The folder made here; empty where the environment named one or none could be made.
    const std::filesystem::path &made() const { return m_made; }

private:
    std::filesystem::path m_made;
};

} // namespace platform
