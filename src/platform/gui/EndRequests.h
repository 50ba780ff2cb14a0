#pragma once

#include <functional>

namespace platform {

// Requests to end that come from outside the editor: Ctrl+C in the terminal that started it
// (SIGINT), `kill` (SIGTERM) and that terminal closing (SIGHUP). The signal handler does no
// work of its own: it writes the signal's number into a pipe that the event loop watches, and
// the event loop calls `end` with it, where the editor may save and close as its quit does.
// A signal the process was started to ignore (nohup, a job started in the background by a
// script) stays ignored.
namespace EndRequests {

void install(std::function<void(int signal)> end);
// Puts back the handling there was before install and closes the pipe.
void uninstall();

} // namespace EndRequests
} // namespace platform
