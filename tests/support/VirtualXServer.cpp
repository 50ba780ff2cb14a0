#include "support/VirtualXServer.h"

#include <QDeadlineTimer>

#include <filesystem>
#include <fstream>

namespace {

// Generous: a busy machine may take seconds to start a server.
constexpr int ServerStartLimit = 60000;

} // namespace

VirtualXServer::VirtualXServer(int width, int height)
{
    // The server takes the first free display number itself and writes it to its output.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // -nolisten unix: no socket in /tmp/.X11-unix, and so no such folder made and left behind;
    // the abstract socket of the number is still there. -noreset: by default the server resets
    // when its last client leaves, and a client that connects meanwhile fails or hangs (a
    // probe of the screen is such a client).
    m_server.start("Xvfb",
                   {"-displayfd", "1", "-screen", "0", QString("%1x%2x24").arg(width).arg(height),
                    "-nolisten", "tcp", "-nolisten", "unix", "-noreset"});
    if (!m_server.waitForStarted(ServerStartLimit)) {
        m_trouble = "Xvfb did not start";
        return;
    }
    QByteArray said;
    const QDeadlineTimer deadline(ServerStartLimit);
    while (!said.contains('\n') && !deadline.hasExpired() &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        said += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = said.trimmed().toInt(&ok);
    if (!ok) {
        m_trouble = "Xvfb gave no display number";
        stop();
        return;
    }
    m_number = number;
    m_display = QString(":%1").arg(number);
}

VirtualXServer::~VirtualXServer()
{
    stop();
}

void VirtualXServer::stop()
{
    m_display.clear();
    if (m_server.state() == QProcess::NotRunning)
        return;
    const qint64 server = m_server.processId();
    m_server.terminate();
    if (m_server.waitForFinished(10000))
        return;
    m_server.kill();
    m_server.waitForFinished(10000);
    if (m_number < 0)
        return;
    // A killed server leaves its lock behind; it is ours while it names the server (a later
    // server may have taken the number since).
    const std::string lock = "/tmp/.X" + std::to_string(m_number) + "-lock";
    std::ifstream named(lock);
    qint64 holder = 0;
    if (named >> holder && holder == server) {
        std::error_code ignored;
        std::filesystem::remove(lock, ignored);
    }
}
