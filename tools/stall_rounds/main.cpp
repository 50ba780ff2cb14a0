// Runs the rounds of the tests of JACK stand-stills many times over, one after the other: first
// the port layer's (tests/midi/StandStillsOverJack_test.cpp: numbered dumps to a stand-in on
// every kind of server, with and without stand-stills, printing JACK's reports, what did not
// arrive and what the output told as possibly dropped), then the spools' (tests/e2e/
// DumpsAtAStall_test.cpp: stops during spools, no stop beside busy cores, and a server of long
// cycles, printing what was written again and told). Each test prints its rounds and counts.
//
//   bin/stall_rounds [rounds] [cores]
//
// rounds: of each setup, 25 by default; cores: "0,1" say, to hold the run (and its JACK servers)
// to those cores, as a loaded CI machine has it. Exits non-zero where a round failed a check.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int runTest(const char *program, const std::string &filter)
{
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("stall_rounds: cannot start a test");
        return 1;
    }
    if (child == 0) {
        const std::string argument = "--gtest_filter=" + filter;
        ::execl(program, program, argument.c_str(), static_cast<char *>(nullptr));
        std::perror("stall_rounds: cannot run the test");
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool holdTo(const std::string &cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::size_t at = 0;
    while (at < cores.size()) {
        const std::size_t end = cores.find(',', at);
        const int core = std::atoi(cores.substr(at, end - at).c_str());
        if (core < 0 || core >= CPU_SETSIZE)
            return false;
        CPU_SET(core, &set);
        at = end == std::string::npos ? cores.size() : end + 1;
    }
    return ::sched_setaffinity(0, sizeof set, &set) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;
    const std::string asked = std::to_string(rounds > 0 ? rounds : 25);
    if (argc > 2 && !holdTo(argv[2])) {
        std::fprintf(stderr, "stall_rounds: cannot hold the run to cores %s\n", argv[2]);
        return 1;
    }
    ::setenv("ORVANE_STAND_STILL_ROUNDS", asked.c_str(), 1);
    ::setenv("ORVANE_STALL_ROUNDS", asked.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int port = runTest(ORVANE_TEST_MIDI, "Servers/StandStillsOverJack.*");
    const int spools = runTest(ORVANE_TEST_E2E, "Servers/DumpsAtAStall.*");
    return port != 0 || spools != 0 ? 1 : 0;
}
