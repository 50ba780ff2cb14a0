#include "support/JackServer.h"

#include "midi/RtMidiBackend.h"

#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

std::atomic<int> serverCount{0};

void ignoreErrors(RtMidiError::Type, const std::string &, void *) {}

// A client can reach the server when RtMidi's JACK connection reports no error.
bool serverAnswers(const std::string &probeName)
{
    struct Sink
    {
        bool failed = false;
    } sink;
    try {
        RtMidiOut probe(RtMidi::UNIX_JACK, probeName);
        probe.setErrorCallback(
            [](RtMidiError::Type type, const std::string &, void *data) {
                if (type != RtMidiError::DEBUG_WARNING)
                    static_cast<Sink *>(data)->failed = true;
            },
            &sink);
        probe.getPortCount();
        probe.setErrorCallback(&ignoreErrors, nullptr);
    } catch (const std::exception &) {
        return false;
    }
    return !sink.failed;
}

} // namespace

JackServer::JackServer(int sampleRate, int periodFrames, bool realTime)
    : m_sampleRate(sampleRate)
    , m_periodFrames(periodFrames)
    , m_realTime(realTime)
{
    m_suffix =
        std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(serverCount++);
}

JackServer::~JackServer()
{
    stop();
}

bool JackServer::start()
{
    if (m_lockFd < 0 && !takePlace())
        return false;
    m_environmentSet = true;
    m_previousServer = qgetenv("JACK_DEFAULT_SERVER");
    m_previousApi = qgetenv("ORVANE6_MIDI_API");
    qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(m_name));
    qputenv("ORVANE6_MIDI_API", "jack");
    // JACK keeps each client's socket in one folder under the client's name alone: clients of
    // equal names on the servers of two test processes disturb each other while they open.
    // The editor's and the probe's clients take names of this process's own.
    RtMidiBackend::setClientName(std::string(RtMidiBackend::ClientName) + " " + m_suffix);
    // The period's size in frames is also its MIDI buffer's size in words (see the header).
    m_process.setProgram("jackd");
    // A busy machine can hold a client up for seconds; the server's usual half second before it
    // drops a client that does not answer would end the test's connection. In synchronous
    // mode a cycle ends only when every client has run it: a receiving client that a busy
    // machine held back would otherwise miss the cycle, and the MIDI its port held with it.
    m_process.setArguments({"-n", QString::fromStdString(m_name),
                            m_realTime ? "--realtime" : "--no-realtime", "--sync", "-t", "20000",
                            "-d", "dummy", "-r", QString::number(m_sampleRate), "-p",
                            QString::number(m_periodFrames)});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // A test process that dies (a crash, a timeout's kill) takes its server with it: a server
    // left running holds one of the few places JACK has for servers.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // A server that does not answer within half a minute is started again: in one run on a
    // machine loaded far beyond its cores, a server never answered at all.
    int tries = 0;
    std::string said;
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            m_error = "jackd could not be started (is jackd2 installed?): " +
                      m_process.errorString().toStdString();
            stop();
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            if (m_process.state() != QProcess::Running) {
                m_error = "jackd stopped at once: " + m_process.readAll().toStdString();
                stop();
                return false;
            }
            // A name for each try: a try that timed out on a busy server may still hold its
            // name there, and every later try under that name would be refused as a clash.
            if (serverAnswers("Orvane6 Probe " + m_suffix + "-" + std::to_string(++tries)))
                return true;
            QThread::msleep(100);
        }
        said += m_process.readAll().toStdString();
        endProcess();
    }
    m_error = "jackd did not answer in three starts of 30 s: " + said;
    stop();
    return false;
}

namespace {

// Opens a place's lock file, shared by every user of the machine: a new one is made open to
// all (the file creation mask would trim the bits asked for), and one that an earlier run of
// another user left writable only by its owner is opened for reading, which flock takes as
// well. -1 with errno set when neither is allowed.
int openSharedLock(const QByteArray &path)
{
    for (;;) {
        int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::fchmod(fd, 0666);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        // Made by another process in the meantime: open that one.
    }
}

} // namespace

bool JackServer::takePlace()
{
    // JACK keeps a machine-wide table of eight servers and frees the place of a server that
    // died without closing (a killed test) only when a server of the same name starts: test
    // servers take their names from a few fixed places, each held through a lock file, so a
    // killed server's place is taken again by the next test that gets it. Tests beyond the
    // places wait for one; tests over JACK spend most of their time waiting on paced MIDI, so
    // a few side by side shorten a suite's run.
    //
    // A place whose lock file this user cannot open at all (another user's, private to it) is
    // taken through a lock file and a server name of this user's own instead, so a test never
    // waits for a lock it could never get.
    const QByteArray folder = QDir::tempPath().toLocal8Bit();
    const std::string user = std::to_string(::getuid());
    QElapsedTimer waited;
    waited.start();
    bool toldWaiting = false;
    for (;;) {
        std::string refused;
        int refusedPlaces = 0;
        for (int place = 0; place < Places; ++place) {
            const QByteArray shared =
                folder + "/orvane6-test-jack-" + QByteArray::number(place) + ".lock";
            std::string name = "orvane6-test-" + std::to_string(place);
            int fd = openSharedLock(shared);
            if (fd < 0) {
                const int sharedError = errno;
                const QByteArray own = folder + "/orvane6-test-jack-u" +
                                       QByteArray::fromStdString(user) + "-" +
                                       QByteArray::number(place) + ".lock";
                name = "orvane6-test-u" + user + "-" + std::to_string(place);
                fd = ::open(own.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                if (fd < 0) {
                    refused += "\n  " + shared.toStdString() + ": " + std::strerror(sharedError) +
                               "\n  " + own.toStdString() + ": " + std::strerror(errno);
                    ++refusedPlaces;
                    continue;
                }
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                m_lockFd = fd;
                m_name = name;
                return true;
            }
            ::close(fd);
        }
        if (refusedPlaces == Places) {
            m_error = "no JACK test server place can be taken: none of their lock files can be opened "
                      "(remove them or let this user write them):" +
                      refused;
            return false;
        }
        // Every place is held by a running test: its turn comes when one of them ends.
        if (waited.elapsed() > MaxWait) {
            m_error = "every JACK test server place (lock files " + folder.toStdString() +
                      "/orvane6-test-jack-*.lock) stayed held by other processes for " +
                      std::to_string(MaxWait / 60000) + " minutes";
            return false;
        }
        if (!toldWaiting && waited.elapsed() > 30000) {
            std::fprintf(stderr,
                         "Waiting for a JACK test server place: all %d are held by other test "
                         "processes (lock files %s/orvane6-test-jack-*.lock)\n",
                         Places, folder.constData());
            toldWaiting = true;
        }
        QThread::msleep(100);
    }
}

void JackServer::endProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void JackServer::stop()
{
    endProcess();
    if (m_lockFd >= 0) {
        ::close(m_lockFd); // closing releases the lock
        m_lockFd = -1;
    }
    if (!m_environmentSet)
        return;
    m_environmentSet = false;
    RtMidiBackend::setClientName({});
    if (m_previousServer.isNull())
        qunsetenv("JACK_DEFAULT_SERVER");
    else
        qputenv("JACK_DEFAULT_SERVER", m_previousServer);
    if (m_previousApi.isNull())
        qunsetenv("ORVANE6_MIDI_API");
    else
        qputenv("ORVANE6_MIDI_API", m_previousApi);
}

bool JackServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}
