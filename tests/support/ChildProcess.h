#pragma once

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// Runs body in a child process of its own and returns the text body returned there, or how the
// child went wrong (no pipe, no child, a signal, a status other than 0). What the child changes
// (hooks, filters, its files' state) stays with it.
inline std::string inChildProcess(const std::function<std::string()> &body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::string("no pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("no child: ") + std::strerror(errno);
    if (child == 0) {
        ::close(channel[0]);
        const std::string answer = body();
        const auto written = ::write(channel[1], answer.data(), answer.size());
        // _exit: the child leaves the parent's objects and exit handlers alone.
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[512];
    for (;;) {
        const auto n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return std::string("the child died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
               ::strsignal(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended with status " + std::to_string(status);
    return answer;
}
