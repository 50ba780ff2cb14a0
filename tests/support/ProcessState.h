#pragma once

#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

// The state letter of a process or thread from its stat file under /proc ('S' sleeping, 'Z' ended
// and not yet reaped, ...), or '\0' where the file cannot be read (the process has gone). The
// letter follows the name in parentheses, which may itself hold blanks and parentheses.
inline char processState(const std::filesystem::path &statFile)
{
    std::ifstream stat(statFile);
    const std::string line(std::istreambuf_iterator<char>(stat), {});
    const auto name = line.rfind(')');
    return name == std::string::npos || line.size() <= name + 2 ? '\0' : line[name + 2];
}

// The stat files of a process's threads; none where it has gone.
inline std::vector<std::filesystem::path> threadStatFiles(pid_t process)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::directory_iterator thread("/proc/" + std::to_string(process) + "/task", error);
    for (; !error && thread != std::filesystem::directory_iterator(); thread.increment(error))
        files.push_back(thread->path() / "stat");
    return files;
}

// Whether every thread of the process has stopped (SIGSTOP): it wakes nobody any more.
inline bool everyThreadStopped(pid_t process)
{
    const auto files = threadStatFiles(process);
    return !files.empty() && std::all_of(files.begin(), files.end(), [](const auto &file) {
        return processState(file) == 'T';
    });
}

// The threads of a process seen resting (asleep, or stopped) since the watch began: a thread
// woken before then has done what it was woken for once it is seen resting.
class ThreadsSeenResting
{
public:
    explicit ThreadsSeenResting(pid_t process)
        : m_process(process)
    {}

    // Looks again; true once each thread there is has been seen resting.
    bool each()
    {
        bool all = true;
        for (const auto &file : threadStatFiles(m_process)) {
            const char state = processState(file);
            if (state == 'S' || state == 'T' || state == 't')
                m_seen.insert(file);
            else if (state != '\0' && !m_seen.contains(file))
                all = false;
        }
        return all;
    }

private:
    pid_t m_process;
    std::set<std::filesystem::path> m_seen;
};
