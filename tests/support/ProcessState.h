#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The state letter of a process or thread from its stat file under /proc ('S' sleeping, 'Z' ended
// and not yet reaped, ...), or '\0' where the file cannot be read (the process has gone). The
// letter follows the name in parentheses, which may itself hold blanks and parentheses.
inline char processState(const std::filesystem::path &statFile)
{
    std::ifstream stat(statFile);
    const std::string line(std::istreambuf_iterator<char>(stat), {});
    const auto name = line.rfind(')');
    return name == std::string::npos || line.size() <= name + 2 ? '\0' : line[name + 2];
}
