#pragma once

#include "model/ULK_Program.h"
#include "platform/core/ByteBuffer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The program library: programs kept outside the synthesizer's banks, sorted into numbered
// categories whose names the user may edit. Its single instance is NewLibrary_Module::PLIB.
class Library_Class
{
public:
    Library_Class();

    // Category names 0..30 (slot 31 stays empty). Entries 0..25 are the program categories
    // whose number a program carries in its byte 115; lists, menus and the program's own
    // category text read them directly, and renaming a category writes them.
    std::array<std::string, 32> Cat_Label;

    // The copy buffer: entries 0..COPY_COUNT - 1, each an independent copy.
    std::vector<ULK_Program> COPY;
    std::int64_t COPY_COUNT = 0;

    // Empties the copy buffer and fills it, in the given (row) order, with copies of those
    // program slots of loader bank `bank`. Slots outside 0..99 and empty slots are passed over:
    // an empty program is never copied.
    void copy_Add_ProgramsFromPstLoader(std::int64_t bank, const std::vector<std::int64_t> &rows);

    // A copy of record `index` of the category, or an empty block when there is none. The
    // library holds no records yet, so every block is empty.
    platform::ByteBuffer getItem(std::int64_t index, std::int64_t category) const;
};
