#include "platform/core/DataFolderLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// FNV-1a: a name for a folder that cannot be looked at, stable from one build to the next.
std::string pathDigest(const std::string &text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char digits[17];
    for (int i = 15; i >= 0; --i) {
        digits[i] = "0123456789abcdef"[hash & 0xF];
        hash >>= 4;
    }
    digits[16] = '\0';
    return std::string("p") + digits;
}

std::string folderKey(const std::filesystem::path &folder)
{
    struct stat status
    {
    };
    if (::stat(folder.c_str(), &status) == 0)
        return std::to_string(static_cast<unsigned long long>(status.st_dev)) + "-" +
               std::to_string(static_cast<unsigned long long>(status.st_ino));
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return pathDigest((error ? folder : absolute).lexically_normal().string());
}

std::filesystem::path folderLockRuntimeFolder()
{
    if (const char *named = std::getenv("XDG_RUNTIME_DIR"); named && *named)
        return named;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : temporary;
}

} // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path &folder)
    : m_folder(folder)
    , m_key(folderKey(folder))
{
    if (tryFile(folder / FileName, true) || m_heldByAnother)
        return;
    // Every start tries the same two files in the same order, so two starts on one folder meet
    // at the same one.
    tryFile(folderLockRuntimeFolder() /
                ("orvane6-editor-" + std::to_string(::geteuid()) + "-" + m_key + ".lock"),
            false);
}

DataFolderLock::~DataFolderLock()
{
    if (m_file >= 0)
        ::close(m_file);
}

bool DataFolderLock::tryFile(const std::filesystem::path &path, bool readOnlyWillDo)
{
    // Never through a link: what is locked is a file of the folder's own.
    int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    // A folder the user may not write into still locks by a lock file an earlier start made.
    if (file < 0 && readOnlyWillDo && (errno == EACCES || errno == EROFS || errno == EPERM))
        file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (file < 0)
        return false;
    int locked = 0;
    do
        locked = ::flock(file, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        m_file = file;
        return true;
    }
    // Anything but another holder (ENOLCK, EOPNOTSUPP, ENOSYS on file systems without locks)
    // says nothing of another editor.
    m_heldByAnother = errno == EWOULDBLOCK;
    ::close(file);
    return false;
}

} // namespace platform
