#pragma once

#include "model/ULK_Program.h"
#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <vector>

// One import of a raw SysEx file into the library: the file is split into messages, the
// program dumps of this synthesizer among them (1178 bytes, F0 01 39 02) are unpacked and
// added to the library, into their own categories or into the one shown at the moment.
class SysexClass
{
public:
    // True when the user answered OK or NO and the programs were added; false when the data
    // held no 1178-byte message or the user cancelled. The user is told what was added.
    bool Load_To_PrgLibrary(const platform::ByteBuffer &data);
    // Asks whether the programs go into their own categories (OK) or the current one (NO) and
    // adds them; false on Cancel.
    static bool Import_Programs(const std::vector<ULK_Program> &programs);
    // Splits the data into messages from each F0 to the first F7 after it; keeps 1178-byte ones.
    void Extract(const platform::ByteBuffer &data);
    // 5 for a program dump of this synthesizer, 0 for any other kept message or index.
    std::int64_t syxType(std::int64_t index) const;

    std::vector<platform::ByteBuffer> SYX;
    std::int64_t Count = 0;

private:
    void additem(platform::ByteBuffer message);
};
