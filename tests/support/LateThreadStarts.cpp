/*
 * Stands in for pthread_create across the program: while a delay is set, a new thread begins in
 * startLate, which sleeps there and then runs the routine asked for, so the creating call itself
 * does not wait.
 */
#include "support/LateThreadStarts.h"

#include <atomic>
#include <thread>

#include <dlfcn.h>
#include <pthread.h>

namespace {

std::atomic<long> lateMs{0};
std::atomic<int> lateThreads{0};

struct LateStart
{
    void *(*routine)(void *);
    void *argument;
    long ms;
};

void *startLate(void *data)
{
    const LateStart start = *static_cast<LateStart *>(data);
    // Freed before the routine runs, since that may end the thread without returning here.
    delete static_cast<LateStart *>(data);
    std::this_thread::sleep_for(std::chrono::milliseconds(start.ms));
    return start.routine(start.argument);
}

using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

Create realCreate()
{
    // RTLD_NEXT skips the definition below, which would otherwise call itself without end.
    static const auto create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    return create;
}

} // namespace

// Defined in the test program, it stands before the C library's for every library the program
// loads (the JACK library's threads among them).
extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes,
                              void *(*routine)(void *), void *argument)
{
    const long ms = lateMs.load();
    if (ms <= 0)
        return realCreate()(thread, attributes, routine, argument);
    auto *start = new LateStart{routine, argument, ms};
    const int result = realCreate()(thread, attributes, &startLate, start);
    // On failure startLate never runs to free the block.
    if (result != 0)
        delete start;
    else
        ++lateThreads;
    return result;
}

LateThreadStarts::LateThreadStarts(std::chrono::milliseconds late)
{
    realCreate();
    // Zeroed before the delay is set, or a late thread created in between would drop out of the
    // count.
    lateThreads = 0;
    lateMs = late.count();
}

LateThreadStarts::~LateThreadStarts()
{
    lateMs = 0;
}

int LateThreadStarts::started()
{
    return lateThreads.load();
}
