#include "support/WindowManagerScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <filesystem>
#include <fstream>

namespace {

constexpr char ChildVariable[] = "ORVANE_WINDOW_MANAGER_CHILD";
// Generous: a busy machine may take seconds to start a server.
constexpr int StartLimit = 60000;

// Whether the window manager has announced itself on the display's root window.
bool managerRuns(const QString &display)
{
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
    for (const char *program : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"}) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            m_trouble = std::string(program) +
                        " is not installed (the test command installs it: packages xvfb, "
                        "openbox, xdotool, x11-utils)";
            m_missingProgram = true;
            return;
        }
    }
    if (startServer(width, height))
        startManager();
}

WindowManagerScreen::~WindowManagerScreen()
{
    stop(m_manager);
    const qint64 server = m_server.processId();
    std::error_code ignored;
    // A server that had to be killed leaves its lock and socket behind; they are ours while
    // the lock names it (a later server may have taken the number since).
    if (!stop(m_server) && m_number >= 0) {
        const std::string lock = "/tmp/.X" + std::to_string(m_number) + "-lock";
        std::ifstream named(lock);
        qint64 holder = 0;
        if (named >> holder && holder == server) {
            std::filesystem::remove("/tmp/.X11-unix/X" + std::to_string(m_number), ignored);
            std::filesystem::remove(lock, ignored);
        }
    }
    // Only while empty: another server may have put its socket there meanwhile.
    if (!m_socketFolderWasThere)
        std::filesystem::remove("/tmp/.X11-unix", ignored);
}

bool WindowManagerScreen::startServer(int width, int height)
{
    m_socketFolderWasThere = std::filesystem::exists("/tmp/.X11-unix");
    // The server takes the first free display number itself and writes it to its output, so
    // that two tests starting at once never pick the same one.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // -noreset: by default the server resets when its last client leaves, and a client that
    // connects meanwhile fails or hangs; the probe for the window manager is such a client, and
    // the window manager connecting as it leaves found no display on a busy machine.
    m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                            QString("%1x%2x24").arg(width).arg(height), "-nolisten", "tcp",
                            "-noreset"});
    if (!m_server.waitForStarted(StartLimit)) {
        m_trouble = "Xvfb did not start";
        return false;
    }
    QByteArray said;
    const QDeadlineTimer deadline(StartLimit);
    while (!said.contains('\n') && !deadline.hasExpired() &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        said += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = said.trimmed().toInt(&ok);
    if (!ok) {
        m_trouble = "Xvfb gave no display number";
        return false;
    }
    m_number = number;
    m_display = QString(":%1").arg(number);
    return true;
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
    if (!child.waitForFinished(limitMilliseconds)) {
        child.kill();
        child.waitForFinished(10000);
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

bool WindowManagerScreen::inChild()
{
    return !qEnvironmentVariableIsEmpty(ChildVariable);
}
