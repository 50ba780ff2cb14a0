/*
 * Brings up a virtual X server with openbox on it and reruns single tests of this binary as child
 * processes on that display. The constructor looks for the programs, starts the server, then the
 * manager; the first step that fails leaves its reason in m_trouble and the later ones are
 * skipped. The display name stays empty until the server is up, so trouble() has to be read before
 * runTest(). Parent and child run the same binary and differ by one environment variable.
 */
#include "support/WindowManagerScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr char ChildVariable[] = "ORVANE_WINDOW_MANAGER_CHILD";
// Generous: a busy machine may take seconds to start a server.
constexpr int StartLimit = 60000;

// Whether the window manager has announced itself on the display's root window.
bool managerRuns(const QString &display)
{
    // xprop also exits with 0 when the property is not set, so the output has to name a window as
    // well.
    QProcess probe;
    probe.start("xprop", {"-display", display, "-root", "_NET_SUPPORTING_WM_CHECK"});
    if (!probe.waitForFinished(10000))
        return false;
    return probe.exitCode() == 0 &&
           QString::fromLocal8Bit(probe.readAllStandardOutput()).contains("window id");
}

} // namespace

WindowManagerScreen::WindowManagerScreen(int width, int height)
{
    // Looked up before anything starts, so a missing program leaves nothing to stop.
    for (const char *program : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"}) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            m_trouble = std::string(program) +
                        " is not installed (the test command installs it: packages xvfb, "
                        "openbox, xdotool, x11-utils)";
            m_missingProgram = true;
            return;
        }
    }
    m_server = std::make_unique<VirtualXServer>(width, height);
    m_trouble = m_server->trouble();
    if (m_trouble.empty()) {
        m_display = m_server->display();
        startManager();
    }
}

WindowManagerScreen::~WindowManagerScreen()
{
    stop(m_manager);
    m_server.reset();
}

bool WindowManagerScreen::startManager()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    m_manager.setProcessEnvironment(environment);
    m_manager.setStandardOutputFile(QProcess::nullDevice());
    m_manager.setStandardErrorFile(QProcess::nullDevice());
    m_manager.start("openbox", {"--sm-disable"});
    if (!m_manager.waitForStarted(StartLimit)) {
        m_trouble = "openbox did not start";
        return false;
    }
    // A started process does not own the screen yet, so the announcement gets a limit of its own,
    // apart from the one for starting.
    const QDeadlineTimer deadline(StartLimit);
    while (!managerRuns(m_display)) {
        if (deadline.hasExpired() || m_manager.state() != QProcess::Running) {
            m_trouble = "openbox did not take the screen";
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

bool WindowManagerScreen::stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    process.terminate();
    if (process.waitForFinished(10000))
        return true;
    process.kill();
    process.waitForFinished(10000);
    return false;
}

int WindowManagerScreen::runTest(const QString &testName, int limitMilliseconds) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ChildVariable, "1");
    environment.insert("DISPLAY", m_display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + testName});
    // Also false when the child could not be started, so that gives -1 too.
    if (!child.waitForFinished(limitMilliseconds)) {
        child.kill();
        child.waitForFinished(10000);
        return -1;
    }
    // A crashed child has no meaningful exit code; it counts as -1, like one that ran too long.
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

bool WindowManagerScreen::inChild()
{
    return !qEnvironmentVariableIsEmpty(ChildVariable);
}
