#pragma once

// Included once by each test main. In a sanitizer build the leak checker reads the project's
// suppressions and every report carries a stack, without anything set in the environment.
#ifdef ORVANE_LEAK_SUPPRESSIONS
extern "C" const char *__lsan_default_options()
{
    return "suppressions=" ORVANE_LEAK_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1";
}
#endif
