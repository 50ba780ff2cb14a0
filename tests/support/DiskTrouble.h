#pragma once

#include "platform/core/SafeFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <csignal>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A folder made full or read-only for real where the machine allows mounting (a small tmpfs,
// a read-only bind mount), else by an injected write failure of the same kind.
class DiskTrouble
{
public:
    explicit DiskTrouble(std::filesystem::path folder)
        : m_folder(std::move(folder))
    {}
    ~DiskTrouble()
    {
        end();
        unmount();
    }

    // A tmpfs of this many bytes over the (still empty) folder; false when not allowed (an
    // injected ENOSPC then takes the same size).
    bool mountSmall(std::size_t bytes)
    {
        m_size = bytes;
        const std::string options = "size=" + std::to_string(bytes);
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return m_mounted;
    }
    void growTo(std::size_t bytes)
    {
        const std::string options = "size=" + std::to_string(bytes);
        ASSERT_EQ(::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT, options.c_str()), 0);
    }

    void makeReadOnly()
    {
        if (::mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            m_bound = true;
            if (::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                        nullptr) == 0)
                return;
        }
        if (::geteuid() != 0) {
            std::filesystem::permissions(m_folder, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_exec);
            m_chmodded = true;
            return;
        }
        inject(EROFS);
    }

    void inject(int code)
    {
        platform::failWritesInFolder(m_folder, code, code == ENOSPC ? m_size : 0);
        m_injected = true;
    }

    // Space freed, folder writable again.
    void end()
    {
        if (m_bound)
            ::umount2(m_folder.c_str(), MNT_DETACH);
        if (m_chmodded)
            std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
        if (m_injected)
            platform::failWritesInFolder({}, 0);
        m_bound = m_chmodded = m_injected = false;
    }
    void unmount()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
        m_mounted = false;
    }

    bool real() const { return m_mounted || m_bound || m_chmodded; }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
    bool m_bound = false;
    bool m_chmodded = false;
    bool m_injected = false;
    std::size_t m_size = 0;
};

// While it lives, the process may write files of at most this many bytes: a write past it
// fails (SIGXFSZ ignored) as on a disk that fills during a save. Both are restored at its end.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
        : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        m_held = ::getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_held = m_held && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { end(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool held() const { return m_held; }
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        if (m_held)
            ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int);
    bool m_held = false;
    bool m_ended = false;
};
