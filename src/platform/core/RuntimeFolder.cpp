#include "platform/core/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t Private = S_IRWXU;

// Whether the folder at the path is the user's own private folder. Opened without following a
// link and checked on the open folder, not by its name, so that nothing put in its place
// meanwhile passes for it. One made just now is made private first: the umask can take bits off
// what mkdir and mkdtemp make.
bool isUsersPrivateFolder(const std::string &path, bool madeNow)
{
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat status
    {
    };
    bool usersOwn =
        ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
    if (usersOwn && madeNow && (status.st_mode & 07777) != Private)
        usersOwn = ::fchmod(folder, Private) == 0 && ::fstat(folder, &status) == 0;
    ::close(folder);
    return usersOwn && (status.st_mode & 07777) == Private;
}

} // namespace

RuntimeFolder::RuntimeFolder()
{
    // A relative temporary folder would name another folder to a child started elsewhere.
    if (const char *named = std::getenv("TMPDIR"); named && *named && *named != '/') {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(named, error);
        if (!error)
            ::setenv("TMPDIR", absolute.lexically_normal().c_str(), 1);
    }
    if (const char *named = std::getenv("XDG_RUNTIME_DIR"); named && *named)
        return;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    const std::string stable =
        (temporary / ("orvane6-runtime-" + std::to_string(::geteuid()))).string();
    std::string folder = stable;
    const bool made = ::mkdir(stable.c_str(), Private) == 0;
    if (!(made || errno == EEXIST) || !isUsersPrivateFolder(stable, made)) {
        // Whatever holds the name is not the user's to use; a fresh folder with a name nobody
        // can take first serves instead.
        folder = stable + "-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr)
            return;
        m_madeForThisStart = folder;
        if (!isUsersPrivateFolder(folder, true))
            return;
    }
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

RuntimeFolder::~RuntimeFolder()
{
    if (m_madeForThisStart.empty())
        return;
    // Only while it is empty: what a program the editor started (a browser) put in it, it may
    // still use after the editor ends. rmdir refuses a folder that holds anything, in one step,
    // so nothing put in it meanwhile is lost.
    ::rmdir(m_madeForThisStart.c_str());
}

} // namespace platform
