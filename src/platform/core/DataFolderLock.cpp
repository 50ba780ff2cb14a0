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

std::string identity(const struct stat &status)
{
    return std::to_string(static_cast<unsigned long long>(status.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(status.st_ino));
}

// The key of the folder open under the handle, or of the path where it could not be opened.
std::string folderKey(int handle, const std::filesystem::path &folder)
{
    struct stat status
    {
    };
    if (handle >= 0 ? ::fstat(handle, &status) == 0 : ::stat(folder.c_str(), &status) == 0)
        return identity(status);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return pathDigest((error ? folder : absolute).lexically_normal().string());
}

// The folder is opened only to be kept (see DataFolderLock::key): no right to read it is needed.
#if defined(O_PATH)
constexpr int FolderHandleFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int FolderHandleFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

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
    // The key is read from the folder held open, so the two never differ.
    , m_folderHandle(::open(folder.c_str(), FolderHandleFlags))
    , m_key(folderKey(m_folderHandle, folder))
{
    // Every start tries the same two files in the same order, so two starts on one folder meet
    // at the same one.
    if (!tryFile(folder / FileName, true) && !m_heldByAnother)
        tryFile(folderLockRuntimeFolder() /
                    ("orvane6-editor-" + std::to_string(::geteuid()) + "-" + m_key + ".lock"),
                false);
    if (m_file < 0 && m_folderHandle >= 0) {
        ::close(m_folderHandle);
        m_folderHandle = -1;
    }
}

DataFolderLock::~DataFolderLock()
{
    for (const int descriptor : {m_file, m_folderHandle})
        if (descriptor >= 0)
            ::close(descriptor);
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
    const int lockError = errno;
    struct stat status
    {
    };
    const std::string lockKey = ::fstat(file, &status) == 0 ? identity(status) : std::string();
    if (locked == 0) {
        m_file = file;
        m_lockKey = lockKey;
        return true;
    }
    // Anything but another holder (ENOLCK, EOPNOTSUPP, ENOSYS on file systems without locks)
    // says nothing of another editor.
    m_heldByAnother = lockError == EWOULDBLOCK;
    if (m_heldByAnother)
        m_lockKey = lockKey;
    ::close(file);
    return false;
}

} // namespace platform
