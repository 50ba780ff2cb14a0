#include "platform/core/OutsideWait.h"
#include "platform/gui/EndRequests.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A pipe whose reader waits until the writer writes, or for good: as a call waits on a server
// that stopped answering.
class Wait
{
public:
    Wait() { EXPECT_EQ(::pipe2(m_pipe.data(), O_CLOEXEC), 0); }
    ~Wait()
    {
        for (const int fd : m_pipe)
            ::close(fd);
    }
    Wait(const Wait &) = delete;
    Wait &operator=(const Wait &) = delete;

    // What read returned, and errno where it failed.
    struct Result
    {
        ssize_t read;
        int error;
    };
    Result read()
    {
        unsigned char byte = 0;
        const ssize_t count = ::read(m_pipe[0], &byte, 1);
        return {count, count < 0 ? errno : 0};
    }
    void answer() { EXPECT_EQ(::write(m_pipe[1], "x", 1), 1); }

private:
    std::array<int, 2> m_pipe{-1, -1};
};

// Answers the wait 1.5 s from now, on a thread of its own.
std::thread answerLater(Wait &wait)
{
    return std::thread([&wait] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        wait.answer();
    });
}

// An end request the main thread cannot reach, held in a call that may wait for good, interrupts
// that wait after a moment, also the next one, until the application has taken the request up;
// whatever else the main thread waits on meanwhile is left alone. The request itself still comes
// to the event loop, once.
TEST(EndRequests, AWaitThatKeepsTheRequestFromTheMainThreadIsInterruptedUntilItIsTakenUp)
{
    int ended = 0;
    platform::EndRequests::install([&ended](int signal) {
        EXPECT_EQ(signal, SIGTERM);
        ++ended;
    });
    {
        Wait wait;
        const auto askedAt = Clock::now();
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
        // Not a call that may wait for good: it ends as it would, past the moment.
        std::thread answering = answerLater(wait);
        Wait::Result result = wait.read();
        answering.join();
        EXPECT_EQ(result.read, 1) << "a wait of another kind was interrupted";
        {
            const platform::OutsideWait::Section outside;
            result = wait.read();
            EXPECT_EQ(result.read, -1);
            EXPECT_EQ(result.error, EINTR);
            EXPECT_GE(Clock::now() - askedAt, std::chrono::milliseconds(900));
            // Still not taken up: the next wait is interrupted too.
            result = wait.read();
            EXPECT_EQ(result.error, EINTR);
        }
        EXPECT_EQ(ended, 0) << "the event loop has not run";

        platform::EndRequests::takenUp();
        // A wait now ends only as it would.
        const platform::OutsideWait::Section outside;
        answering = answerLater(wait);
        result = wait.read();
        answering.join();
        EXPECT_EQ(result.read, 1) << "interrupted after the request was taken up";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
    platform::EndRequests::uninstall();
}

// A request the event loop comes to at once interrupts nothing.
TEST(EndRequests, ARequestTakenUpAtOnceInterruptsNothing)
{
    int ended = 0;
    platform::EndRequests::install([&ended](int) {
        ++ended;
        platform::EndRequests::takenUp();
    });
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    const auto askedAt = Clock::now();
    while (ended == 0 && Clock::now() - askedAt < std::chrono::seconds(20))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(ended, 1);
    Wait wait;
    const platform::OutsideWait::Section outside;
    std::thread answering = answerLater(wait);
    const Wait::Result result = wait.read();
    answering.join();
    EXPECT_EQ(result.read, 1);
    platform::EndRequests::uninstall();
}

} // namespace
