/*
 * Turns raw SysEx bytes into library programs in three steps: cut the bytes into messages, unpack
 * those that are program dumps, then ask the user where they go and hand them to the library.
 * Load_To_PrgLibrary runs the whole path through SYX and Count, which each Extract refills;
 * Import_Programs uses neither, so programs from elsewhere can enter at that step.
 */
#include "midi/SysexClass.h"

#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "midi/KVL_Zip.h"
#include "midi/ZZZZZ.h"
#include "platform/core/UserNotice.h"

#include <algorithm>

void SysexClass::Extract(const platform::ByteBuffer &data)
{
    SYX.clear();
    Count = 0;
    auto from = data.begin();
    while (true) {
        // The search resumes after each F7, so bytes between messages are skipped. An F0 inside a
        // message does not start another: F0 01 F0 F7 is one four-byte piece. A tail without F7 is
        // dropped.
        const auto start = std::find(from, data.end(), 0xF0);
        if (start == data.end())
            return;
        const auto end = std::find(start + 1, data.end(), 0xF7);
        if (end == data.end())
            return;
        additem(platform::ByteBuffer(start, end + 1));
        from = end + 1;
    }
}

void SysexClass::additem(platform::ByteBuffer message)
{
    if (message.size() != KVL_Zip::ProgramDumpSize)
        return;
    SYX.push_back(std::move(message));
    ++Count;
}

std::int64_t SysexClass::syxType(std::int64_t index) const
{
    // Count grows together with SYX in additem, so this check keeps the index inside the vector.
    if (index < 0 || index >= Count)
        return 0;
    const auto &message = SYX[static_cast<std::size_t>(index)];
    // Only this synthesizer's program dumps: another maker's 1178-byte message is not ours.
    const bool ours = message.size() == KVL_Zip::ProgramDumpSize && message[1] == 0x01 &&
                      message[2] == 0x39 && message[3] == 0x02;
    return ours ? 5 : 0;
}

bool SysexClass::Load_To_PrgLibrary(const platform::ByteBuffer &data)
{
    Extract(data);
    if (Count == 0)
        return false;
    std::vector<ULK_Program> programs;
    for (std::int64_t i = 0; i < Count; ++i) {
        if (syxType(i) != 5)
            continue;
        programs.emplace_back().SetData(KVL_Zip::UnPackData(SYX[static_cast<std::size_t>(i)]));
    }
    return Import_Programs(programs);
}

bool SysexClass::Import_Programs(const std::vector<ULK_Program> &programs)
{
    if (!NewLibrary_Module::PLIB)
        return false;
    const int answer = ZZZZZ::MOKBox("Sort bank programs into corresponding library categories?",
                                     true, true, true);
    // Any other answer returns before the library is touched.
    if (answer != ZZZZZ::OK && answer != ZZZZZ::No)
        return false;
    Library_Class &library = *NewLibrary_Module::PLIB;
    std::int64_t remapped = 0;
    // remapped comes back as the number of programs whose category was unknown; at 0 the second
    // sentence is left out.
    const std::int64_t added =
        library.importPrograms(programs, answer == ZZZZZ::OK, library.Current_Cat, remapped);
    std::string text = std::to_string(added) + (added == 1 ? " program was" : " programs were") +
                       " added to the library.";
    if (remapped > 0) {
        // Appended piece by piece: `" " + string` makes GCC 12 at -O3 report a copy beyond any
        // object's size inside the standard library (a false report).
        text += ' ';
        text += std::to_string(remapped);
        text += " of them had an unknown category and went to \"" + library.Cat_Label[0] + "\".";
    }
    platform::tellUser(text);
    libraryHooks().libraryChanged();
    return true;
}
