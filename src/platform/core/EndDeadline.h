#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace platform {

// Ends the process within the time unless disarmed first: the text goes to standard error and
// the process exits with the status, whatever the main thread waits on meanwhile (a call into a
// MIDI system that never answers, as a JACK server stopped with SIGSTOP leaves it). Nothing is
// unwound or flushed: what had to be saved is saved before it is armed. Disarmed by its
// destructor; update() changes what it will say, renew() gives it the whole time again from
// now (a wait that goes on while something moves).
class EndDeadline final
{
public:
    EndDeadline(std::chrono::milliseconds within, std::string text, int status);
    ~EndDeadline();
    EndDeadline(const EndDeadline &) = delete;
    EndDeadline &operator=(const EndDeadline &) = delete;

    void update(std::string text, int status);
    void renew();

    // The same for the rest of the process: armed once, never disarmed, for the end of a
    // process whose last steps may wait on such a system.
    static void armForGood(std::chrono::milliseconds within, std::string text, int status);

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace platform
