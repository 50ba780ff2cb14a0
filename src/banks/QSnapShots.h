#pragma once

#include "model/ULK_Program.h"

#include <cstdint>
#include <vector>

// The snapshots: a scratch list of whole programs the user collects while working. It lives
// only in memory, starts empty at every start and is lost at quit unless saved as a file.
namespace QSnapShots {

// Entries 0..SnapPrgCount() - 1, in the order they were added; each owns its own record.
extern std::vector<ULK_Program> SnapPrg;
std::int64_t SnapPrgCount();

// Appends a copy of the program (one without a whole record is not added) and tells the
// snapshot window.
void AddSnapShot(const ULK_Program &program);
// Empties the list.
void Clear();

} // namespace QSnapShots
