// without_cachestat PROGRAM [ARGUMENTS...]: runs the program, and every process it starts, with
// the call that reports a file's unsaved pages (cachestat) failing as on a system without it.

#include "WithoutCacheStat.h"

#include <cstdio>
#include <cstring>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    if (!WithoutCacheStat::forbidCacheStat()) {
        std::fprintf(stderr, "%s: the system refused the filter: %s\n", argv[0],
                     std::strerror(errno));
        return 1;
    }
    ::execvp(argv[1], argv + 1);
    std::fprintf(stderr, "%s: cannot start %s: %s\n", argv[0], argv[1], std::strerror(errno));
    return 127;
}
