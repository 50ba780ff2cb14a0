#pragma once

#include "platform/core/SafeFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/mount.h>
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
