#include "platform/core/EndDeadline.h"
#include "support/ThisTestAsAChild.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Set for the child: which way its deadline goes.
constexpr char ChildWay[] = "ORVANE_END_DEADLINE_CHILD";

// The child's part: a deadline of 200 ms over a main thread that waits for good (as one waits
// on a MIDI system that never answers), or one disarmed in time and updated before; a deadline
// renewed while something moves, for longer than its time, then disarmed or left to run out.
void runAsTheChild(const QByteArray &way)
{
    if (way == "renewed" || way == "renewed, then waits") {
        platform::EndDeadline deadline(std::chrono::milliseconds(800), "nothing moved\n", 6);
        for (int step = 0; step < 25; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            deadline.renew();
        }
        for (; way != "renewed";)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        return;
    }
    if (way == "waits") {
        platform::EndDeadline deadline(std::chrono::milliseconds(200), "first words\n", 5);
        deadline.update("ended by the deadline\n", 3);
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (way == "for good") {
        platform::EndDeadline::armForGood(std::chrono::milliseconds(200), "ended for good\n", 4);
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    {
        platform::EndDeadline deadline(std::chrono::milliseconds(200), "never said\n", 3);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
}

struct Ended
{
    int status;
    std::string terminal;
};

Ended runChild(const char *way)
{
    QProcess child;
    startThisTestAsAChild(child, ChildWay, QString::fromLatin1(way));
    // Generous: a busy machine starts a process slowly; the deadline itself is 200 ms.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return {-1, "the child did not end"};
    }
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2,
            child.readAllStandardError().toStdString()};
}

// A deadline ends a process whose main thread waits for good, with the status and the text it
// was last given; one disarmed in time leaves the process to end as it does, and so does one
// renewed in time, until it is no longer renewed.
TEST(EndDeadline, EndsAProcessThatWaitsAndNotOneThatGoesOn)
{
    if (const QByteArray way = qgetenv(ChildWay); !way.isEmpty()) {
        runAsTheChild(way);
        return;
    }
    const struct
    {
        const char *way;
        int status;
        const char *said;
    } cases[] = {
        {"waits", 3, "ended by the deadline\n"},
        {"for good", 4, "ended for good\n"},
        {"disarmed", 0, nullptr},
        {"renewed", 0, nullptr},
        {"renewed, then waits", 6, "nothing moved\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        const Ended ended = runChild(c.way);
        EXPECT_EQ(ended.status, c.status) << ended.terminal;
        if (c.said) {
            EXPECT_NE(ended.terminal.find(c.said), std::string::npos) << ended.terminal;
        }
        EXPECT_EQ(ended.terminal.find("first words"), std::string::npos) << ended.terminal;
        EXPECT_EQ(ended.terminal.find("never said"), std::string::npos) << ended.terminal;
        if (!c.said) {
            EXPECT_EQ(ended.terminal.find("nothing moved"), std::string::npos) << ended.terminal;
        }
    }
}

} // namespace
