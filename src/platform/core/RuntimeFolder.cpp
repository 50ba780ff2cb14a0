#include "platform/core/RuntimeFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {

RuntimeFolder::RuntimeFolder()
{
    if (const char *named = std::getenv("XDG_RUNTIME_DIR"); named && *named)
        return;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    // mkdtemp makes the folder readable by its owner alone.
    std::string pattern = (temporary / "orvane6-runtime-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    m_made = pattern;
    ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
}

RuntimeFolder::~RuntimeFolder()
{
    if (m_made.empty())
        return;
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code error;
    std::filesystem::remove_all(m_made, error);
}

} // namespace platform
