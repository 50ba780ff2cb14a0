// startup_bench [runs]: starts the editor in fresh child processes (offscreen, in-process MIDI
// with the synthesizer's ports present) over a preferences folder holding every data file a
// returning user has, and prints the time from each process start to the main window's first
// show, then the median.

#include "app/App.h"
#include "app/AppStartup.h"
#include "app/EditX.h"
#include "app/OrvaneApplication.h"
#include "files/MidiSettingsFile.h"
#include "files/Pref_Module.h"
#include "files/Preferences_Module.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "model/Declaration_Module.h"
#include "model/PreSave_Module.h"
#include "platform/core/Folders.h"

#include <QEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// The folder a returning user leaves: user banks, main ini, preference and MIDI settings files.
void prepareFolder(const std::filesystem::path &folder)
{
    platform::setPreferencesFolder(folder);
    PreSave_Module::PreLoad_User();
    PreSave_Module::PreSave_User();
    Preferences_Module::ED_WIN_W = 1200;
    Preferences_Module::ED_WIN_H = 800;
    Preferences_Module::ReadWriteIni("W");
    Preferences_Module::ReadWrite_PREF(false);
    MIDI_Module::MIDI_OUT_STRING = "Bench Synth";
    MIDI_Module::MIDI_IN_STRING = "Bench Synth";
    MidiSettingsFile::ReadWriteMIDI("W");
}

// Phases of the child on standard error, with STARTUP_BENCH_PHASES set.
void phase(const char *name)
{
    static const std::int64_t begin = monotonicNanoseconds();
    if (std::getenv("STARTUP_BENCH_PHASES"))
        std::fprintf(stderr, "%8.1f ms  %s\n",
                     static_cast<double>(monotonicNanoseconds() - begin) / 1e6, name);
}

class FirstShow final : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == EditX::existing()) {
            phase("main window shown");
            std::printf("%lld\n", static_cast<long long>(monotonicNanoseconds()));
            std::fflush(stdout);
            // Only the start-up is measured; the quit sequence would ask and save.
            std::_Exit(0);
        }
        return false;
    }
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
    std::fprintf(stderr, "The main window was never shown.\n");
    return 1;
}

// Starts one child and returns the milliseconds from its start to the main window's show.
double timeOneRun(const std::string &self, const std::string &folder)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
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
        return -1;
    }
    char buffer[64] = {};
    const ssize_t length = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (length <= 0)
        return -1;
    const long long shown = std::atoll(buffer);
    return static_cast<double>(shown - started) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
    char pattern[] = "/tmp/orvane-startup-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    prepareFolder(folder);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double milliseconds = timeOneRun(self, folder.string());
        if (milliseconds < 0) {
            std::fprintf(stderr, "Run %d failed.\n", run + 1);
            continue;
        }
        times.push_back(milliseconds);
        std::printf("run %2d: %7.1f ms\n", run + 1, milliseconds);
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    std::printf(
        "start-up to first show: median %.1f ms, fastest %.1f ms, slowest %.1f ms (%zu runs)\n",
        times[times.size() / 2], times.front(), times.back(), times.size());
    return 0;
}
