#pragma once

#include <filesystem>
#include <string>

namespace platform {

// One editor per data folder. An advisory lock (flock) on a file in the folder, held while this
// object lives: the kernel drops it when the process ends however it ends, so the file a killed
// editor left behind never blocks the next start, and nothing is ever removed. The descriptor is
// closed on exec, so a program the editor started (a browser) never keeps the folder after the
// editor ends. Where the folder takes no lock (read-only with no lock file yet, or a file system
// without locks) the lock is taken on a file named after the folder in the runtime folder instead,
// which holds between the starts of one machine; where neither can be had the editor starts
// unlocked, as it always could.
class DataFolderLock final
{
public:
    explicit DataFolderLock(const std::filesystem::path &folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    // Another process holds the folder: an editor runs on it.
    bool heldByAnother() const { return m_heldByAnother; }
    bool held() const { return m_file >= 0; }
    const std::filesystem::path &folder() const { return m_folder; }
    // The same for every path that leads to the folder (its device and inode); for what must
    // name the folder in a flat name space. No other folder takes it while the lock lives: the
    // folder is kept open, so a folder removed and made again never comes back on its inode.
    const std::string &key() const { return m_key; }
    // The device and inode of the lock file, held here or by another; empty when there is none.
    // It names the one holder of the folder: a lock file removed with the folder's content
    // leaves its editor holding a file that the folder no longer has, and an inode that no
    // other file takes while that editor keeps it open.
    const std::string &lockKey() const { return m_lockKey; }

    static constexpr const char *FileName = ".orvane6-editor.lock";

private:
    // Locks the file at the path; false when it cannot be locked here (nothing held).
    bool tryFile(const std::filesystem::path &path, bool readOnlyWillDo);

    std::filesystem::path m_folder;
    // Kept open while the lock is held (see key).
    int m_folderHandle = -1;
    std::string m_key;
    std::string m_lockKey;
    int m_file = -1;
    bool m_heldByAnother = false;
};

} // namespace platform
