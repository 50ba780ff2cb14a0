#pragma once

// From the process entry to the running event loop: the order in which the editor's own
// start-up decisions are made. The Qt application object exists before any of these run.
namespace AppStartup {

// Steps up to the main window: early start-up, the application object's opening, then the
// main window as the default window. Returns false when early start-up failed (no window).
bool _Main();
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
