#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace platform {

// How a later start of the editor asks the running one to come to the front. The running editor
// listens on a local socket named after its user and the lock it holds on its data folder
// (DataFolderLock::lockKey, which the later start reads from the lock file it found held), in
// the abstract name space on Linux: nothing in the file system, gone with the process. A thread
// of its own answers at once, also while the editor's main thread is busy, and hands the request
// to comeForward, which runs on that thread and must only post the work. Only the user's own
// processes are answered. Where the system has no such socket nothing listens, and asking finds
// nobody; where the name is taken nothing listens here (see failure).
class FrontRequests final
{
public:
    FrontRequests(const std::string &lockKey, std::function<void()> comeForward);
    ~FrontRequests();
    FrontRequests(const FrontRequests &) = delete;
    FrontRequests &operator=(const FrontRequests &) = delete;

    bool listening() const { return m_socket >= 0; }
    // Why nothing listens, in the system's words; empty while listening or where the system has
    // no such socket.
    const std::string &failure() const { return m_failure; }

    // The later start's side: true when the editor listening under the key took the request
    // within the patience. Never waits longer, whatever the other process does (a stopped
    // process takes the connection and never answers).
    static bool ask(const std::string &lockKey, std::chrono::milliseconds patience);

private:
    void serve();

    std::function<void()> m_comeForward;
    int m_socket = -1;
    std::string m_failure;
    // Written to end the thread.
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace platform
