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
    // name the folder in a flat name space.
    const std::string &key() const { return m_key; }

    static constexpr const char *FileName = ".orvane6-editor.lock";

private:
    // Locks the file at the path; false when it cannot be locked here (nothing held).
    bool tryFile(const std::filesystem::path &path, bool readOnlyWillDo);

    std::filesystem::path m_folder;
    std::string m_key;
    int m_file = -1;
    bool m_heldByAnother = false;
};

} // namespace platform
