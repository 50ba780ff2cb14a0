#pragma once

#include <QProcess>

#include <jack/types.h>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// JACK keeps a metadata database of the user's in files of the shared-memory folder, shared by
// every JACK process of that user: a process opens it with its first JACK client (also one that
// finds no server) and leaves it with its last, a server makes it when it is missing and removes
// it when it stops. A process that opens it while another makes it or removes it dies of SIGBUS,
// or goes on with it broken and dies when it leaves it. Test servers start and stop side by
// side, so every test step that can make, open or remove it takes this turn (a lock every
// process and user can take): a server's start and stop, and a test that tries JACK where no
// server runs, for as long as its process (or a child it started) tries. Turns taken again in
// the same process are one. No peer (MidiTestPeer) opens inside a turn: its opening takes the
// same lock through an opening of its own, and would wait for the turn for ever.
class JackFilesTurn final
{
public:
    JackFilesTurn();
    ~JackFilesTurn();
    JackFilesTurn(const JackFilesTurn &) = delete;
    JackFilesTurn &operator=(const JackFilesTurn &) = delete;

private:
    static int s_depth;
    static int s_file;
};

// A JACK server of our own for end-to-end MIDI tests: the dummy driver, no sound card, no
// real-time rights. A few test servers run side by side on a machine, each under the name of
// the place it holds (see takePlace), which it puts into JACK_DEFAULT_SERVER (and forces the
// editor onto JACK) so that every client of this process reaches it; while it runs, the
// editor's MIDI clients take a name unique to the process, so that test processes running side
// by side never share a client name. Stopped by its process id when the object goes.
class JackServer final
{
public:
    // The dummy driver's sample rate and period. A period of n frames carries 4n bytes of
    // MIDI, so it must hold n >= 295 for a whole program dump. RtMidi writes all it holds into
    // the next period: 4096 frames at 192 kHz keep the period at 21 ms but take 16 KB, about
    // 13 program dumps, where dumps paced 10 ms apart fill two or three, so a busy machine that
    // holds a period up for as long as a tenth of a second loses none. realTime asks for
    // real-time scheduling of the server's threads (it needs the rights; tests never ask).
    // Synchronous cycles end only when every client has run them (see start), which most
    // tests need; asynchronous ones end on time as a server started without options has them,
    // each client running when its turn comes, and one that did not finish in time is logged;
    // such a server also waits for a client no longer than its own default time.
    enum class Cycles { Synchronous, Asynchronous };
    explicit JackServer(int sampleRate = 192000, int periodFrames = 4096, bool realTime = false,
                        Cycles cycles = Cycles::Synchronous);
    ~JackServer();

    JackServer(const JackServer &) = delete;
    JackServer &operator=(const JackServer &) = delete;

    // Starts the server and waits until clients can connect; on failure error() tells why.
    // JACK's table of servers ("jack-shm-registry"), missing when the first test server
    // starts, goes again when the last process that used it ends.
    bool start();
    // Stops the server last, after the test has closed its clients: a client still open on it
    // fails the running test. Once the server has ended, what is left under its name in the
    // shared-memory folder is removed.
    void stop();
    bool isRunning() const;
    // The server ends under the clients that are open on it, as when its user stops it (kill
    // false: SIGTERM) or it dies (SIGKILL); start() starts it again under the same name. Its
    // place, and the environment that leads this process's clients to it, stay meanwhile; so
    // does the turn on JACK's files (see JackFilesTurn), since clients that try to reach it
    // meanwhile open and leave JACK's database: no peer may open until start().
    void end(bool kill);
    // The server stops (SIGSTOP) with the clients open on it, as a hung one does: a client that
    // opens meanwhile waits for its answer. end() ends it, as does a SIGKILL from another
    // thread (end() follows it there); meanwhile as after end().
    void hold();
    // The server stands still (SIGSTOP) with the clients open on it, as a server held up for
    // a while stands, and runs on (SIGCONT) where it stood; its clients go on with it. One
    // left standing runs on before it is stopped or ended.
    void standStill();
    void runOn();
    const std::string &name() const { return m_name; }
    // The server's process, for a test that kills it from another thread.
    qint64 processId() const { return m_process.processId(); }
    const std::string &error() const { return m_error; }
    // Runs just before each probe of start() (see there), with the server's process running and
    // this process holding its place and the turn on JACK's files: a test stops the server
    // there, as a hung one stands.
    void setBeforeProbe(std::function<void()> step) { m_beforeProbe = std::move(step); }
    // The lock file of the place held, empty while none is.
    const std::string &heldPlaceLockFile() const { return m_lockPath; }
    // What the server has written on its output and error since it first started (kept once
    // it has stopped).
    const std::string &log();

    // Where JACK keeps its servers' sockets and its clients' semaphores.
    static constexpr const char *SharedMemoryFolder = "/dev/shm";
    // The entries of the shared-memory folder that belong to this server: its socket and the
    // semaphores of the clients it has open (they carry the server's name).
    std::vector<std::string> ownEntries() const;
    // The server's socket in JACK's folder: it listens.
    bool serverSocketExists() const;
    // Runs the action, and says true, only while no process on the machine uses JACK's files in
    // the shared-memory folder and no test holds a server's place (held meanwhile): a process
    // keeps what it mapped of them for its life, so they may be removed only then.
    static bool whenNoJackIsInUse(const std::function<void()> &action);
    // At the end of a process that took a JACK files' turn: removes JACK's table of servers
    // that a test server made, and the mark of it, when no test holds a place and no other
    // process uses the table.
    static void removeRegistryWhenNoServerRuns();
    // Whether the process of that /proc folder (/proc/<pid>) sees the shared-memory folder and
    // the places' lock folder that this process sees (the same folders, not the same names):
    // only then are its JACK servers and files those of the test servers here. Unknown where
    // it may not be looked into (another user's).
    enum class Folders { Ours, Others, Unknown };
    static Folders usesOurJackFolders(const std::string &processFolder);
    // Before a client of the test support opens: while clients of a server that ended still
    // report the end on their own threads, an opening frees them by cancelling those threads
    // wherever they are, and one cancelled while it frees its memory leaves the allocator's
    // lock taken and the process frozen (the editor's own openings wait likewise; see
    // JackGraphQuiet::endReportsRunning). A thread held up for seconds is not waited for.
    static void waitForEndReports();

private:
    // True once the server's process has ended (and been reaped).
    bool endProcess();
    // The server's process has ended: a process that gives up on a JACK call ends it no more
    // (see BoundedJackCall).
    void forgetProcess();
    // Clients of ours still open on the server, by name: the server is stopped only after
    // the tests have closed them, since a client's semaphore outlives a server stopped under
    // it.
    std::vector<std::string> openClients() const;
    // Removes the entries of the shared-memory folder under this server's name; called only
    // while this place is held and no server of it runs.
    void removeOwnEntries() const;
    // Ends a server that runs under this place's name while the place is held here: one left
    // by a test process that died while a client of it hung, which kept the server from
    // ending with it. Such a server keeps every later server of the place from its name.
    void endLeftoverServer() const;

    QProcess m_process;
    // The server's process id from its start until forgetProcess.
    pid_t m_pid = 0;
    std::string m_suffix;
    std::string m_name;
    std::string m_error;
    int m_sampleRate;
    int m_periodFrames;
    bool m_realTime;
    Cycles m_cycles;
    // The file the server writes its output to, in the temporary folder, from its first start
    // to its stop; what it held, read last.
    QString m_logPath;
    std::string m_log;
    QByteArray m_previousServer;
    QByteArray m_previousApi;
    bool m_environmentSet = false;
    // Up to this many test servers run side by side on a machine, each in a place of its own.
    // JACK's table holds eight servers: two stay for a server of the user's own and one that
    // a killed test left under another name.
    static constexpr int Places = 6;
    // Takes a free place, waiting while all are held by running tests, but never longer than
    // a run of a whole suite could hold them; false (error() tells why) when none can be had.
    bool takePlace();
    static constexpr int MaxWait = 15 * 60 * 1000;
    // The place's lock, held from start to stop, and its file.
    int m_lockFd = -1;
    std::string m_lockPath;
    // The probe that found the server answering, open until stop (see start), and
    // JackGraphQuiet::clientsFreed() once it had opened.
    jack_client_t *m_keeper = nullptr;
    unsigned long m_keeperFreed = 0;
    void closeKeeper();
    std::function<void()> m_beforeProbe;
    // The turn held from end() until the server answers again.
    std::unique_ptr<JackFilesTurn> m_awayTurn;
    // Ended by end() and not started since: JACK keeps the ended server's shared memory until
    // a server of its name starts.
    bool m_ended = false;
    bool m_standing = false;
};
