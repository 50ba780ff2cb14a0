#pragma once

#include <QtGlobal>

// How many rounds a reliability check runs: the few the suite runs, or as many as the
// environment variable asks for in a long reliability run (tools/reliability), which weighs
// rarer timings too.
inline int roundsAskedFor(const char *variable, int inTheSuite)
{
    bool given = false;
    const int asked = qEnvironmentVariableIntValue(variable, &given);
    return given && asked > 0 ? asked : inTheSuite;
}
