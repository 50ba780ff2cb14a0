#pragma once

// A FIFO where the editor expects one of its files (another program's pipe, a mistake of the
// user's): opening it for reading the plain way waits for a writer that never comes. The read
// under test runs on a thread of its own with a generous bound; when it is still blocked after
// that, the FIFO is opened for writing and closed again, which sets the reader free, so that a
// regression fails the test instead of hanging the test binary.

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FifoInPlace {

// Makes a FIFO at path (the folder is made first); false when the system cannot.
inline bool make(const std::filesystem::path &path)
{
    std::filesystem::create_directories(path.parent_path());
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs read; true when it ended within `bound`. A read that did not is freed and waited for
// (a further bound), so that nothing of it runs on after the test.
inline bool endsWithin(const std::filesystem::path &fifo, const std::function<void()> &read,
                       std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> done = ended->get_future();
    std::thread([read, ended] {
        read();
        ended->set_value();
    }).detach();
    if (done.wait_for(bound) == std::future_status::ready)
        return true;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        if (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready)
            break;
    }
    return false;
}

} // namespace FifoInPlace
