/*
 * Holds the XY pad's presets in one table and answers for the one Cur_Pad points at. The
 * constructor loads the factory set, Pad_Add and Pad_Apply bring in records, and Pad_Collect
 * writes the current preset out in the same layout. Presets store generator rows; the Par_Pad
 * getters turn these into program-data indices through GPC, while the get_Pad row getters return
 * the raw row. Size is the last index rather than a count, so loops and range checks on it use <=.
 */
#include "generators/PadPresetClass.h"

#include "generators/GeneratParClass.h"
#include "platform/core/PopUpMenu.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t NameLength = 60;
constexpr std::size_t OffsetXA = 60;
constexpr std::size_t OffsetYA = 70;
constexpr std::size_t OffsetXB = 80;
constexpr std::size_t OffsetYB = 90;
constexpr std::int64_t HighestStoredRow = 10000;

// Row 300 becomes the bytes 1 and 44. A negative row becomes FF FF, which reads back as 65535,
// above HighestStoredRow, and so as -1 again.
void writeRow(platform::ByteBuffer &record, std::size_t offset, std::int64_t row)
{
    if (row < 0) {
        record[offset] = 0xFF;
        record[offset + 1] = 0xFF;
        return;
    }
    record[offset] = static_cast<std::uint8_t>((row / 256) & 0xFF);
    record[offset + 1] = static_cast<std::uint8_t>(row % 256);
}

} // namespace

PadPresetClass::PadPresetClass()
    : GPC(std::make_unique<GeneratParClass>())
{
    Factory();
}

// Defined here because unique_ptr can delete GeneratParClass only where that type is complete; the
// header merely declares it.
PadPresetClass::~PadPresetClass() = default;

void PadPresetClass::AddPreset(const std::string &name, std::int64_t XA, std::int64_t XB,
                               std::int64_t YA, std::int64_t YB)
{
    m_presets.push_back({name, XA, XB, YA, YB});
}

std::int64_t PadPresetClass::Size() const
{
    return static_cast<std::int64_t>(m_presets.size()) - 1;
}

// Appends without clearing, so reloading the factory set needs PST_Clear first.
void PadPresetClass::Factory()
{
    AddPreset("Arp", 102, -1, 103, -1);
    AddPreset("Oscillator Mix", 5, 6, 7, 17);
    AddPreset("Osc 1 Shaping", 13, 14, 15, 12);
    AddPreset("Osc 1-2 Shaping", 15, 24, 21, 23);
    AddPreset("LPF Cutoff / Resonance", 79, 84, 80, -1);
    AddPreset("LPF Envelope", 85, 84, 86, 88);
    AddPreset("Osc1 Lev + Filter Att", 5, 84, 85, -1);
    AddPreset("AMP Envelope", 35, -1, 37, -1);
    AddPreset("FX Parameters", 40, 45, 41, 46);
    AddPreset("FX Select", 39, 40, 44, 46);
    AddPreset("FX Mix", 9, -1, 10, -1);
    // Eleven presets in an empty table make this 10, the index of the last factory preset;
    // CollectXYPresets starts right after it.
    PST_Factory_Size = Size();
}

platform::MenuItem PadPresetClass::presetMenu() const
{
    platform::MenuItem root;
    for (std::size_t i = 0; i < m_presets.size(); ++i)
        root.append(m_presets[i].name, static_cast<std::int64_t>(i));
    return root;
}

std::int64_t PadPresetClass::Select_Preset()
{
    // The menu is kept in a local so that it still exists when the chosen entry's tag, the table
    // index, is read.
    const platform::MenuItem root = presetMenu();
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    return chosen ? chosen->tag : -1;
}

void PadPresetClass::PST_Clear()
{
    m_presets.clear();
}

std::string PadPresetClass::CollectXYPresets() const
{
    std::string text;
    if (Size() == PST_Factory_Size)
        return text;
    for (std::int64_t i = PST_Factory_Size + 1; i <= Size(); ++i) {
        const Preset &preset = m_presets[static_cast<std::size_t>(i)];
        // Widened in place: a short string returned by value makes GCC 12 at -O3 warn of a copy
        // out of its bounds inside the standard library (a false report).
        std::string line = preset.name;
        // A name over 100 bytes is cut here and a shorter one filled up, so the rows start at byte
        // 100.
        line.resize(100, ' ');
        for (std::int64_t row : {preset.XA, preset.XB, preset.YA, preset.YB}) {
            char digits[16];
            // The width counts the sign: row 5 gives 0005 and -1 gives -001, four characters each.
            std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(row));
            line += digits;
        }
        line.resize(300, ' ');
        text += line;
    }
    return text;
}

platform::ByteBuffer PadPresetClass::Pad_Collect() const
{
    platform::ByteBuffer record(RecordSize, 0);
    const Preset *preset = current();
    if (!preset)
        return record;
    const std::size_t length = std::min(preset->name.size(), NameLength);
    std::copy_n(preset->name.begin(), length, record.begin());
    writeRow(record, OffsetXA, preset->XA);
    writeRow(record, OffsetYA, preset->YA);
    writeRow(record, OffsetXB, preset->XB);
    writeRow(record, OffsetYB, preset->YB);
    return record;
}

bool PadPresetClass::readRecord(const platform::ByteBuffer &record, Preset &preset) const
{
    if (record.size() < RecordSize)
        return false;
    // Ends the name after its last nonzero byte, so a name that fills the 60 bytes needs no
    // terminator.
    std::size_t end = 0;
    for (std::size_t i = 0; i < NameLength; ++i)
        if (record[i] != 0)
            end = i + 1;
    preset.name.assign(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(end));
    const auto rowAt = [&](std::size_t offset) {
        const std::int64_t row = 256 * record[offset] + record[offset + 1];
        // A pitch high byte alone would set half a pitch: that axis loads unassigned.
        if (row > HighestStoredRow || GPC->isPitchHighRow(row))
            return std::int64_t{-1};
        return row;
    };
    preset.XA = rowAt(OffsetXA);
    preset.YA = rowAt(OffsetYA);
    preset.XB = rowAt(OffsetXB);
    preset.YB = rowAt(OffsetYB);
    return true;
}

// An index outside the table or a short record changes nothing. Cur_Pad stays where it is, and a
// replaced factory preset still counts as one in CollectXYPresets, since only the index decides
// there.
void PadPresetClass::Pad_Apply(const platform::ByteBuffer &record, std::int64_t index)
{
    Preset preset;
    if (index < 0 || index > Size() || !readRecord(record, preset))
        return;
    m_presets[static_cast<std::size_t>(index)] = preset;
}

void PadPresetClass::Pad_Add(const platform::ByteBuffer &record)
{
    Preset preset;
    if (!readRecord(record, preset))
        return;
    m_presets.push_back(preset);
    Cur_Pad = Size();
}

// GenPar_Count itself is accepted as a row, so GenPar_Inx must hold GenPar_Count + 1 entries.
std::int64_t PadPresetClass::dataIndexOf(std::int64_t row) const
{
    if (row < 0 || row > GPC->GenPar_Count || GPC->isPitchHighRow(row))
        return -1;
    return GPC->GenPar_Inx[static_cast<std::size_t>(row)];
}

// Checks Cur_Pad at each call because PST_Clear leaves it unchanged; the pointer holds only until
// the table grows or is cleared.
const PadPresetClass::Preset *PadPresetClass::current() const
{
    if (Cur_Pad < 0 || Cur_Pad > Size())
        return nullptr;
    return &m_presets[static_cast<std::size_t>(Cur_Pad)];
}

PadPresetClass::Preset *PadPresetClass::current()
{
    if (Cur_Pad < 0 || Cur_Pad > Size())
        return nullptr;
    return &m_presets[static_cast<std::size_t>(Cur_Pad)];
}

std::int64_t PadPresetClass::Par_Pad_XA() const
{
    return current() ? dataIndexOf(current()->XA) : -1;
}
std::int64_t PadPresetClass::Par_Pad_XB() const
{
    return current() ? dataIndexOf(current()->XB) : -1;
}
std::int64_t PadPresetClass::Par_Pad_YA() const
{
    return current() ? dataIndexOf(current()->YA) : -1;
}
std::int64_t PadPresetClass::Par_Pad_YB() const
{
    return current() ? dataIndexOf(current()->YB) : -1;
}

std::string PadPresetClass::get_Pad_Name() const
{
    return current() ? current()->name : std::string();
}

// The axis setters store the row unchecked; dataIndexOf filters out an unusable one when the axis
// is read.
void PadPresetClass::set_Pad_XA(std::int64_t row)
{
    if (Preset *p = current())
        p->XA = row;
}
void PadPresetClass::set_Pad_XB(std::int64_t row)
{
    if (Preset *p = current())
        p->XB = row;
}
void PadPresetClass::set_Pad_YA(std::int64_t row)
{
    if (Preset *p = current())
        p->YA = row;
}
void PadPresetClass::set_Pad_YB(std::int64_t row)
{
    if (Preset *p = current())
        p->YB = row;
}

void PadPresetClass::set_CurPad(std::int64_t index)
{
    if (index >= 0 && index <= Size())
        Cur_Pad = index;
}

// -1 means either an axis without a row or no current preset.
std::int64_t PadPresetClass::get_Pad_XA() const
{
    return current() ? current()->XA : -1;
}
std::int64_t PadPresetClass::get_Pad_XB() const
{
    return current() ? current()->XB : -1;
}
std::int64_t PadPresetClass::get_Pad_YA() const
{
    return current() ? current()->YA : -1;
}
std::int64_t PadPresetClass::get_Pad_YB() const
{
    return current() ? current()->YB : -1;
}
