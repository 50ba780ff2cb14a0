#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/MenuItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GeneratParClass;

// The XY pad's preset table: eleven factory presets, then every preset restored from a pad
// record. A preset names one generator row per pad axis (A-X, B-X, A-Y, B-Y), -1 for none.
//
// Pad record: 100 bytes; name in 0..59 (zero-filled), then the rows A-X at 60, A-Y at 70, B-X
// at 80, B-Y at 90, two bytes each, high byte first, FF FF for none. A row above 10000 reads
// as none; so does a pitch high-byte row, which the pad never drives on its own.
class PadPresetClass
{
public:
    static constexpr std::size_t RecordSize = 100;

    PadPresetClass();
    ~PadPresetClass();
    PadPresetClass(const PadPresetClass &) = delete;
    PadPresetClass &operator=(const PadPresetClass &) = delete;

    void AddPreset(const std::string &name, std::int64_t XA, std::int64_t XB, std::int64_t YA,
                   std::int64_t YB);
    // Last preset index; -1 for an empty table.
    std::int64_t Size() const;
    void Factory();
    // Pops the preset names up at the mouse; the chosen index, or -1.
    std::int64_t Select_Preset();
    platform::MenuItem presetMenu() const;
    void PST_Clear();
    // The user presets as fixed-width text: per preset the name in 100 bytes, the four rows as
    // four digits each, padded to 300 bytes.
    std::string CollectXYPresets() const;
    platform::ByteBuffer Pad_Collect() const;
    void Pad_Apply(const platform::ByteBuffer &record, std::int64_t index);
    void Pad_Add(const platform::ByteBuffer &record);

    // Program-data index of the current preset's row on an axis; -1 for none.
    std::int64_t Par_Pad_XA() const;
    std::int64_t Par_Pad_XB() const;
    std::int64_t Par_Pad_YA() const;
    std::int64_t Par_Pad_YB() const;

    std::string get_Pad_Name() const;
    void set_Pad_XA(std::int64_t row);
    void set_Pad_XB(std::int64_t row);
    void set_Pad_YA(std::int64_t row);
    void set_Pad_YB(std::int64_t row);
    // Indices outside the table are ignored.
    void set_CurPad(std::int64_t index);
    std::int64_t curPad() const { return Cur_Pad; }
    std::int64_t get_Pad_XA() const;
    std::int64_t get_Pad_XB() const;
    std::int64_t get_Pad_YA() const;
    std::int64_t get_Pad_YB() const;

    std::int64_t PST_Factory_Size = 0;
    std::unique_ptr<GeneratParClass> GPC;

private:
    struct Preset
    {
        std::string name;
        std::int64_t XA, XB, YA, YB;
    };
    bool readRecord(const platform::ByteBuffer &record, Preset &preset) const;
    std::int64_t dataIndexOf(std::int64_t row) const;
    const Preset *current() const;
    Preset *current();

    std::vector<Preset> m_presets;
    std::int64_t Cur_Pad = 0;
};
