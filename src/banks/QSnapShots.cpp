#include "banks/QSnapShots.h"

#include "banks/LibraryHooks.h"
#include "platform/core/UserNotice.h"

namespace QSnapShots {

std::vector<ULK_Program> SnapPrg;

std::int64_t SnapPrgCount()
{
    return static_cast<std::int64_t>(SnapPrg.size());
}

void AddSnapShot(const ULK_Program &program)
{
    if (!program.OK())
        return;
    SnapPrg.emplace_back().CopyFrom(program);
    libraryHooks().snapshotsChanged();
    // One beep per snapshot: a file or a paste of n programs beeps n times.
    platform::beep();
}

void Clear()
{
    SnapPrg.clear();
    libraryHooks().snapshotsChanged();
}

} // namespace QSnapShots
