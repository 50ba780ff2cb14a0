#pragma once

#include <functional>

namespace platform {

// Requests to end that come from outside the editor: Ctrl+C in the terminal that started it
// (SIGINT), `kill` (SIGTERM) and that terminal closing (SIGHUP). The signal handler does no
// work of its own: it writes the signal's number into a pipe that the event loop watches, and
// the event loop calls `end` with it, where the editor may save and close as its quit does.
// A signal the process was started to ignore (nohup, a job started in the background by a
// script) stays ignored.
// A call that waits on another program for good (a JACK server stopped with SIGSTOP answers
// none) would keep the event loop from ever reaching the request: where the application has
// not taken it up (takenUp) within a second, a thread of its own interrupts the main thread's
// wait inside such a call (platform::OutsideWait), again and again until it has (the call then
// fails, as on a system that has gone).
namespace EndRequests {

void install(std::function<void(int signal)> end);
// The application has every request so far in hand, on its main thread: it ends, or waits for
// what it must not cut, by its own rules from here on.
void takenUp();
// Puts back the handling there was before install and closes the pipe.
void uninstall();

} // namespace EndRequests
} // namespace platform
