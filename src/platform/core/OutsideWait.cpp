/*
 * Counts the open sections of all threads together, while names chain per thread through m_outer,
 * so sections must end in reverse order on their own thread.
 */
#include "platform/core/OutsideWait.h"

#include <atomic>

namespace platform::OutsideWait {

namespace {

std::atomic<int> g_open{0};
std::atomic<Watch> g_watch{nullptr};
// What the innermost section of the thread names.
thread_local const char *t_innermost = nullptr;

void tell(const char *what)
{
    // Loaded once, so that a watch removed meanwhile cannot turn the call null.
    if (const Watch watch = g_watch.load())
        watch(what);
}

} // namespace

Section::Section(const char *what)
    : m_outer(t_innermost)
{
    t_innermost = what;
    g_open.fetch_add(1);
    tell(what);
}

Section::~Section()
{
    g_open.fetch_sub(1);
    t_innermost = m_outer;
    tell(m_outer);
}

bool open()
{
    return g_open.load() > 0;
}

void setWatch(Watch watch)
{
    g_watch.store(watch);
}

} // namespace platform::OutsideWait
