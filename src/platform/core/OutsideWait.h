#pragma once

namespace platform::OutsideWait {

// Marks the main thread, while it lives, as in a call to another program that may never answer
// (a MIDI system that stopped): an end request the main thread cannot reach meanwhile interrupts
// that call (see EndRequests), which then fails. Sections may nest.
class Section final
{
public:
    Section();
    ~Section();
    Section(const Section &) = delete;
    Section &operator=(const Section &) = delete;
};

// Whether a section is open; safe to ask from any thread.
bool open();

} // namespace platform::OutsideWait
