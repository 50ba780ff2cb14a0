// startup_bench [runs]: starts the editor in fresh child processes (offscreen, in-process MIDI
// with the synthesizer's ports present) over a preferences folder holding every data file a
// returning user has (user banks, a library of 10,000 programs, a bank collection of 20 banks,
// both template libraries, the settings), and prints the time from each process start to the
// main window's first show, then the median. With --phases it also prints, for each run, when
// each start-up phase ended (the last, the end of the window's first paint), and the median of
// each phase. With --keep it leaves the folder in
// place and says where: "startup_bench --child FOLDER" then starts once over it, for a profiler.

#include "app/App.h"
#include "app/AppStartup.h"
#include "app/EditX.h"
#include "app/OrvaneApplication.h"
#include "banks/Library_Class.h"
#include "banks/PhantomClass.h"
#include "files/MidiSettingsFile.h"
#include "files/Pref_Module.h"
#include "files/Preferences_Module.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "model/Declaration_Module.h"
#include "model/PreSave_Module.h"
#include "platform/core/Folders.h"
#include "sequencer/Templates_Module.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

std::int64_t monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

ULK_Program benchProgram(int number)
{
    ULK_Program program;
    program.INITIALIZE();
    platform::ByteBuffer data = program.Data;
    // Distinct names and categories, as a real library has.
    const std::string name = "Bench " + std::to_string(number);
    for (std::size_t i = 0; i < ULK_Program::NameLength; ++i)
        data[ULK_Program::NameOffset + i] =
            static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
    data[ULK_Program::CategoryOffset] = static_cast<std::uint8_t>(number % 26);
    program.SetData(data);
    return program;
}

// The folder a returning user leaves: user banks, a library of 10,000 programs, a bank
// collection of 20 banks, both template libraries, main ini, preference and MIDI settings files.
void prepareFolder(const std::filesystem::path &folder)
{
    platform::setPreferencesFolder(folder);
    PreSave_Module::PreLoad_User();
    PreSave_Module::PreSave_User();

    Library_Class library;
    for (int number = 0; number < 10000; ++number) {
        platform::ByteBuffer record = benchProgram(number).Data;
        library.AddItem(record, number % 26);
    }
    library.PreSave_Lib();

    PhantomClass collection;
    platform::ByteBuffer bank;
    for (int number = 0; number < 100; ++number) {
        const platform::ByteBuffer &record = benchProgram(number).Data;
        bank.insert(bank.end(), record.begin(), record.end());
    }
    while (collection.uCount + 1 < 20)
        collection.add_Bank(bank, "Bench bank " + std::to_string(collection.uCount + 2));
    collection.PreSave_PHANTOM(PhantomClass::Path_PhantomData());

    for (const auto kind : {Templates_Module::Kind::Sequencer, Templates_Module::Kind::Filter}) {
        auto &templates = Templates_Module::collection(kind);
        templates.clear();
        for (int number = 0; number < 200; ++number)
            templates.push_back(benchProgram(number));
        Templates_Module::count(kind) = 200;
        Templates_Module::PreSave_Lib(kind);
    }

    Preferences_Module::ED_WIN_W = 1200;
    Preferences_Module::ED_WIN_H = 800;
    Preferences_Module::ReadWriteIni("W");
    Preferences_Module::ReadWrite_PREF(false);
    MIDI_Module::MIDI_OUT_STRING = "Bench Synth";
    MIDI_Module::MIDI_IN_STRING = "Bench Synth";
    MidiSettingsFile::ReadWriteMIDI("W");
}

// The child reports the end of each phase on its standard output (the parent's pipe) as
// "<monotonic nanoseconds> <phase>", the last one being the end of the main window's first paint.
void phase(const char *name)
{
    std::printf("%lld %s\n", static_cast<long long>(monotonicNanoseconds()), name);
    std::fflush(stdout);
}

constexpr const char *ShownPhase = "main window shown";
constexpr const char *PaintedPhase = "main window painted";

// Reports the main window's first show, then the end of its first paint (what the show left to
// the first draw: fonts, the panel background, the knob strip), and ends the process.
class FirstShow final : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        EditX *window = EditX::existing();
        if (!window)
            return false;
        if (event->type() == QEvent::Show && watched == window && !m_shown) {
            m_shown = true;
            phase(ShownPhase);
        } else if (event->type() == QEvent::Paint && m_shown && !m_painting) {
            const auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() == window) {
                // The window's widgets paint in one pass; the timer fires once it is over.
                m_painting = true;
                QTimer::singleShot(0, [] {
                    phase(PaintedPhase);
                    // Only the start-up is measured; the quit sequence would ask and save.
                    std::_Exit(0);
                });
            }
        }
        return false;
    }

private:
    bool m_shown = false;
    bool m_painting = false;
};

int runChild(int argc, char **argv, const char *folder)
{
    phase("main");
    OrvaneApplication application(argc, argv);
    phase("Qt application");
    platform::setPreferencesFolder(folder);
    auto backend = std::make_unique<InProcessMidiBackend>();
    backend->addSource("Bench Synth");
    backend->addDestination("Bench Synth");
    MIDI_Port_Module::setBackend(std::move(backend));
    FirstShow watcher;
    application.installEventFilter(&watcher);
    AppStartup::_EarlyStartup();
    phase("early start-up");
    App::instance().Event_Open();
    phase("application opening");
    AppStartup::_LateStartup();
    application.exec();
    std::fprintf(stderr, "The main window was never shown and painted.\n");
    return 1;
}

struct Phase
{
    std::string name;
    double milliseconds = 0; // from the child's start
};

// Starts one child and returns its phases, the last the end of the main window's first paint; empty
// when the window was never shown.
std::vector<Phase> timeOneRun(const std::string &self, const std::string &folder)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string childFlag = "--child";
    std::vector<char *> arguments{const_cast<char *>(self.c_str()), childFlag.data(),
                                  const_cast<char *>(folder.c_str()), nullptr};
    pid_t child = 0;
    const std::int64_t started = monotonicNanoseconds();
    const int spawned =
        posix_spawn(&child, self.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return {};
    }
    std::string output;
    char buffer[512];
    for (ssize_t length; (length = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            break;
        output.append(buffer, static_cast<std::size_t>(length));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<Phase> phases;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const long long at = std::atoll(line.c_str());
        phases.push_back({line.substr(space + 1), static_cast<double>(at - started) / 1e6});
    }
    if (phases.empty() || phases.back().name != PaintedPhase)
        return {};
    return phases;
}

// The figure of a run: its main window's first show.
double shownAt(const std::vector<Phase> &phases)
{
    for (const Phase &p : phases)
        if (p.name == ShownPhase)
            return p.milliseconds;
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int runs = 15;
    bool showPhases = false;
    bool keepFolder = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--phases") == 0)
            showPhases = true;
        else if (std::strcmp(argv[i], "--keep") == 0)
            keepFolder = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    char pattern[] = "/tmp/orvane-startup-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    prepareFolder(folder);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

    std::vector<std::vector<Phase>> runsPhases;
    for (int run = 0; run < runs; ++run) {
        std::vector<Phase> phases = timeOneRun(self, folder.string());
        if (phases.empty()) {
            std::fprintf(stderr, "Run %d failed: the main window was never shown and painted.\n",
                         run + 1);
            continue;
        }
        std::printf("run %2d: %7.1f ms", run + 1, shownAt(phases));
        if (showPhases)
            for (const Phase &p : phases)
                std::printf("  | %s %.1f", p.name.c_str(), p.milliseconds);
        std::printf("\n");
        runsPhases.push_back(std::move(phases));
    }
    std::error_code error;
    if (keepFolder)
        std::printf("folder kept: %s\n", folder.c_str());
    else
        std::filesystem::remove_all(folder, error);
    if (runsPhases.empty())
        return 1;
    // Each phase's end, median over the runs that reported it (every run reports the same ones).
    std::printf("phases (median end, ms from process start):\n");
    for (std::size_t i = 0; i < runsPhases.front().size(); ++i) {
        std::vector<double> ends;
        for (const auto &phases : runsPhases)
            if (i < phases.size() && phases[i].name == runsPhases.front()[i].name)
                ends.push_back(phases[i].milliseconds);
        std::printf("  %7.1f  %s\n", median(ends), runsPhases.front()[i].name.c_str());
    }
    std::vector<double> times;
    for (const auto &phases : runsPhases)
        times.push_back(shownAt(phases));
    std::sort(times.begin(), times.end());
    std::printf(
        "start-up to first show: median %.1f ms, fastest %.1f ms, slowest %.1f ms (%zu runs)\n",
        median(times), times.front(), times.back(), times.size());
    return 0;
}
