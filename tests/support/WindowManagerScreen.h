#pragma once

#include "support/VirtualXServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <string>

// A screen of its own with a window manager on it, for what only a real window system shows:
// the keyboard focus as the user gets it, windows framed and placed by the manager, keys typed
// through the X server. It starts a virtual X server (VirtualXServer) of the given size, then a
// window manager (openbox) on it, and runs a test of this binary again in a child process on
// that display. Everything it started stops in the reverse order when it goes.
class WindowManagerScreen
{
public:
    WindowManagerScreen(int width, int height);
    ~WindowManagerScreen();
    WindowManagerScreen(const WindowManagerScreen &) = delete;
    WindowManagerScreen &operator=(const WindowManagerScreen &) = delete;

    // Empty when the screen and its manager run; otherwise why not, for a skip (a program
    // that is not installed) or a failure.
    const std::string &trouble() const { return m_trouble; }
    // Whether the trouble is only a program that is not installed.
    bool missingProgram() const { return m_missingProgram; }
    const QString &display() const { return m_display; }

    // Runs the one test of this binary in a child process on the screen (the xcb platform), its
    // output shown with the parent's; the child finds inChild() true. The child's exit code, or
    // -1 when it did not end within the limit.
    int runTest(const QString &testName, int limitMilliseconds = 240000) const;

    // Whether this process is such a child.
    static bool inChild();

private:
    bool startManager();
    // Ends the process; false when it had to be killed.
    static bool stop(QProcess &process);

    std::unique_ptr<VirtualXServer> m_server;
    QProcess m_manager;
    QString m_display;
    std::string m_trouble;
    bool m_missingProgram = false;
};
