#pragma once

// The system as Linux before 6.5 has it, which cannot tell which pages of a file wait to be
// saved: a filter makes the call that asks (cachestat) fail for this process and every process it
// starts, as a system without the call answers. The filter cannot be lifted again, so tests put
// it on a child process of their own.

#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace WithoutCacheStat {

// The call's number, the same on every architecture that has it.
inline constexpr unsigned CacheStatCall = 451;

// Makes the call fail with ENOSYS from now on. False when the system refused the filter.
inline bool forbidCacheStat()
{
#if defined(__x86_64__)
    constexpr unsigned Architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned Architecture = AUDIT_ARCH_AARCH64;
#else
    constexpr unsigned Architecture = 0;
#endif
    sock_filter program[] = {
        // Another architecture's calls (a 32-bit program) number differently: let them be.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Architecture, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, CacheStatCall, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    // Without root's rights a filter is taken only from a process that gains no rights later.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    // Where the system slows a filtered process down against speculative reads, it is asked not
    // to, so that the process runs as fast as one on a system without the call.
    if (::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_SPEC_ALLOW, &filter) ==
        0)
        return true;
    return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Runs body in a child process without the call.
inline std::string inChild(const std::function<std::string()> &body)
{
    return inChildProcess(
        [&] { return forbidCacheStat() ? body() : std::string("the filter was refused"); });
}

} // namespace WithoutCacheStat
