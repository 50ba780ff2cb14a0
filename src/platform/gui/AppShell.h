#pragma once

#include "platform/core/Hook.h"

#include <string>

class QMenuBar;
class QWidget;

// What the windows of the domain folders need of the application shell above them: the
// application's bars for their windows, the quit state, the main window, the about box and the
// status pop-up. The shell fills the hooks at start-up (AppStartup::_ConnectShell); an empty
// hook does nothing, so a window built alone in a test runs without the shell.
struct AppShell
{
    // The bars that the application defines for windows of the domain folders.
    enum class Bar { BankManager, PhantomBanks, PresetLoader };

    // Gives the window the application's bar of that kind (MenuBuilder::install); the bar, or
    // nullptr without a shell.
    platform::Hook<QMenuBar *(QWidget *window, Bar bar)> installMenuBar;
    // A window gets a bar of its own: the application's default items leave it.
    platform::Hook<void(QWidget *window)> windowGetsOwnBar;
    // True once the user confirmed quitting: windows' close requests then pass without asking.
    platform::Hook<bool()> quitConfirmed;
    // The main editor window, or nullptr before it exists.
    platform::Hook<QWidget *()> mainWindow;
    // Brings the main editor window up (shown, raised, active) after a jump to the program
    // editor from another window, also when it was hidden.
    platform::Hook<void()> showMainWindow;
    // The about box, shown in the main window.
    platform::Hook<void()> showAbout;
    // The status pop-up with one line of text.
    platform::Hook<void(const std::string &text)> showNotice;
};

AppShell &appShell();
