// A message waits for an output that takes nothing, as for the queue of a JACK server that has
// stopped, for some seconds: prints how often the output was asked again and how much of a core
// the process used meanwhile, its event loop doing nothing else.
//
//   bin/held_output_bench [seconds]

#include "midi/OutputPacer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

// The processor time the process used, user and system, in seconds.
double processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    long looks = 0;
    OutputPacer pacer([](const platform::ByteBuffer &) { return true; },
                      [&looks](const platform::ByteBuffer &) {
                          ++looks;
                          return false;
                      });
    pacer.setPause(0);
    const double usedBefore = processorSeconds();
    const auto began = std::chrono::steady_clock::now();
    pacer.send({0xF0, 0x01, 0x39, 0x00, 0xF7});
    QTimer::singleShot(seconds * 1000, &application, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double used = processorSeconds() - usedBefore;
    std::printf("held for %.2f s: %.1f looks per second, %.2f %% of a core\n", elapsed,
                static_cast<double>(looks) / elapsed, 100.0 * used / elapsed);
    return 0;
}
