// Runs the rounds of DumpsAtAStall (tests/e2e/DumpsAtAStall_test.cpp) many times over: the
// test itself prints each round and the counts.
//
//   bin/stall_rounds [rounds]

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;
    const std::string asked = std::to_string(rounds > 0 ? rounds : 25);
    ::setenv("ORVANE_STALL_ROUNDS", asked.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char filter[] = "--gtest_filter=Servers/DumpsAtAStall.*";
    char program[] = ORVANE_TEST_E2E;
    char *arguments[] = {program, filter, nullptr};
    ::execv(program, arguments);
    std::perror("stall_rounds: cannot run " ORVANE_TEST_E2E);
    return 1;
}
