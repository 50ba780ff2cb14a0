#pragma once

// From the process entry to the running event loop: the order in which the editor's own
// start-up decisions are made. The Qt application object exists before any of these run.
namespace AppStartup {

// Steps up to the main window: early start-up, the application object's opening, then the
// main window as the default window. Returns false when early start-up failed (no window).
bool _Main();
// Requests to end from outside (Ctrl+C or kill from a terminal, the desktop session ending) end
// the editor from here on by the quit that saves without a question. Called before _Main, so
// that a request that comes while a start-up notice waits for its OK is not lost: the notice
// closes, and the editor ends as soon as start-up has read everything the quit writes.
void _WatchEndRequests();
// Runs the event loop until the editor ends and returns its exit status; an end asked for
// during start-up ends it at once. The watch ends with it.
int _Run();
void _StopWatchingEndRequests();
// File types, the application object with its version data and default bar, its handlers.
void _EarlyStartup();
void _InitFileTypes();
void _NewAppInstance();
void _ApplicationAddMenuHandlers();
// What the windows below the application reach of it (AppShell): its bars for their windows,
// the quit state, the main window, the about box and the status pop-up.
void _ConnectShell();
// The GUI's answers to the core's hooks (message box, pop-up menus, file dialogs, program
// sending), in place before anything may ask.
void _ConnectServices();
// The main ini file's values for the modules that own them.
void _ConnectSettings();
void _LateStartup();
void _MakeDefaultView();

} // namespace AppStartup
