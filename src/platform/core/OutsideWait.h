#pragma once

namespace platform::OutsideWait {

// Marks the main thread, while it lives, as in a call to another program that may never answer
// (a MIDI system that stopped): an end request the main thread cannot reach meanwhile interrupts
// that call (see EndRequests), which then fails. Sections may nest. what names the call, for the
// watch (a text that lasts as long as the process).
class Section final
{
public:
    explicit Section(const char *what = "a call into another program");
    ~Section();
    Section(const Section &) = delete;
    Section &operator=(const Section &) = delete;

private:
    const char *m_outer;
};

// Whether a section is open; safe to ask from any thread.
bool open();

// Told on the thread that opens or closes a section what its innermost open section names, or
// null once none is open there: tests bound such calls. A plain function, so that it is read
// without a lock; null removes it.
using Watch = void (*)(const char *what);
void setWatch(Watch watch);

} // namespace platform::OutsideWait
