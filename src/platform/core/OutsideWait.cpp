#include "platform/core/OutsideWait.h"

#include <atomic>

namespace platform::OutsideWait {

namespace {

std::atomic<int> g_open{0};

} // namespace

Section::Section()
{
    g_open.fetch_add(1);
}

Section::~Section()
{
    g_open.fetch_sub(1);
}

bool open()
{
    return g_open.load() > 0;
}

} // namespace platform::OutsideWait
