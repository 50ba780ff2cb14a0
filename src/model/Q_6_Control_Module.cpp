/*
 * Owns the parameter table, the group names and the map from NRPN number to entry, and turns raw
 * values into texts and menus. Load_G6_Parameters rebuilds the whole state: it creates blank
 * program entries, lets the builders fill them and derives the map last, when the numbers are
 * settled. Afterwards ParV serves callers that expect an entry and throws without one, while
 * findEntry answers with null. Texts come from SndValDes, whose empty result stands for a value
 * without a name.
 */
#include "model/Q_6_Control_Module.h"

#include "midi/CaptionModule.h"
#include "midi/MIDI_Module.h"
#include "model/Declaration_Module.h"
#include "model/Q6_Scale_Module.h"
#include "model/UlKVirCont.h"
#include "platform/core/Errors.h"
#include "platform/core/PopUpMenu.h"
#include "setup/Global_Module_06.h"

#include <array>
#include <limits>
#include <memory>

namespace Q_6_Control_Module {

namespace {

// The static inside the function is built on first use, so the table is ready even when another
// file's static initialization asks for it. The slots own their entries.
std::array<std::unique_ptr<UlKVirCont>, LastSlot + 1> &table()
{
    static std::array<std::unique_ptr<UlKVirCont>, LastSlot + 1> slots;
    return slots;
}

std::array<std::string, LastGroupSlot + 1> &groupNames()
{
    static std::array<std::string, LastGroupSlot + 1> names;
    return names;
}

// Element n: the index of the entry that sends under NRPN number n.
std::array<std::int64_t, ProgramEntries> &nrpnMap()
{
    static std::array<std::int64_t, ProgramEntries> map{};
    return map;
}

bool &loaded()
{
    static bool flag = false;
    return flag;
}

// The null at the end stops the loop in ConstructPar and must stay last. The list counts from 0
// and groups from 1, so "CLOCK" at position 15 names group 16.
constexpr std::array<const char *, 20> groupNameList{
    "OSCILLATOR 1",    "OSCILLATOR 2",    "OSCILLATOR 3",  "AMP ENVELOPE", "NOISE / DISTORTION",
    "EFFECT A",        "LOW FREQ OSC",    "AFTERTOUCH",    "POLY MOD",     "VOLUME PAN VIN",
    "LOW PASS FILTER", "FILTER ENVELOPE", "EFFECT B",      "GLIDE",        "UNISON",
    "CLOCK",           "ARPEGGIATOR",     "MISCELLANEOUS", "SEQUENCER",    nullptr};

// Sequencer layout in the program record: track t, step s.
constexpr std::int64_t firstNoteByte = 137;
constexpr std::int64_t firstVelocityByte = 201;
// Each track takes 64 notes followed by 64 velocities. Track 0 has notes at 137..200 and
// velocities at 201..264, and track 1 starts at 265. The last velocity of track 5 is 201 + 640 +
// 63 = 904, which is why the spare bytes begin at 905.
constexpr std::int64_t trackStride = 128;
constexpr std::int64_t stepsPerTrack = 64;
constexpr std::int64_t tracks = 6;
constexpr std::int64_t firstSpareByte = 905;
constexpr std::int64_t sequencerSection = 22;

void registerSteps(std::int64_t firstByte, std::int64_t mode, const char *kind)
{
    for (std::int64_t step = 0; step < stepsPerTrack; ++step) {
        for (std::int64_t track = 0; track < tracks; ++track) {
            // For notes, step 2 of track 1 gives 137 + 128 + 2 = 267, captioned "Seq Step 3 Note
            // 2": captions count from 1, while the stored track and step count from 0.
            const std::int64_t index = firstByte + trackStride * track + step;
            UlKVirCont &entry = ParV(index);
            const std::string caption
                = "Seq Step " + std::to_string(step + 1) + kind + std::to_string(track + 1);
            entry.InitializeMe(index, sequencerSection, caption, 1000, 30 * step + 40, 100, 30, 0,
                               255, -1, 0, index);
            entry.seq_Note = track;
            entry.seq_mode = mode;
            entry.seq_index = step;
        }
    }
}

// A value outside the list gives an empty string, never an out-of-range read. parameterMenuItems
// takes that empty string as the end of the choices.
template <std::size_t N>
std::string fromList(const std::array<const char *, N> &texts, std::int64_t value)
{
    if (value < 0 || value >= static_cast<std::int64_t>(N))
        return {};
    return texts[static_cast<std::size_t>(value)];
}

} // namespace

// Destroys and rebuilds every entry, so references and pointers obtained earlier from ParV,
// findEntry or createEntry must not be used afterwards.
void Load_G6_Parameters()
{
    for (auto &slot : table())
        slot.reset();
    // The blank entries have to come before the builders, which reach them through ParV.
    for (std::int64_t i = 0; i < ProgramEntries; ++i)
        createEntry(i);
    ConstructPar();
    ConstructSeq();
    Global_Module_06::ConstructMain();

    // PAMP is the inverse of the NRPN numbers. Entries without a number all write element 0,
    // which is then cleared; panel-only ids are beyond the map and never reach it.
    auto &map = nrpnMap();
    map.fill(0);
    for (std::int64_t j = 0; j < ProgramEntries; ++j) {
        const std::int64_t number = ParV(j).NRPN;
        // The range check keeps a number outside the map from writing past the array. When two
        // entries carry the same number, the higher index wins.
        if (number >= 0 && number < ProgramEntries)
            map[static_cast<std::size_t>(number)] = j;
    }
    map[0] = 0;
    // Set last, so a first load that ends in an exception still counts as not loaded.
    loaded() = true;
}

void ConstructPar()
{
    // A value that arrives before any number byte then queues under 255 * 128 + 255, above
    // every parameter, and the drain drops it.
    MIDI_Module::PAR_MSB = 255;
    MIDI_Module::PAR_LSB = 255;
    auto &names = groupNames();
    names.fill({});
    // Slot 0 is left empty, so GrpName(0) gives an empty string.
    for (std::size_t group = 1; groupNameList[group - 1] != nullptr; ++group)
        names[group] = groupNameList[group - 1];
    Q6_Scale_Module::make_OBX();
}

void ConstructSeq()
{
    registerSteps(firstNoteByte, 0, " Note ");
    registerSteps(firstVelocityByte, 1, " Vel ");
    // The range 0..0 leaves the spare bytes no value but zero; they are registered so that every
    // program index has a filled entry.
    for (std::int64_t j = firstSpareByte; j < ProgramEntries; ++j)
        ParV(j).Reserved(j, 0, "---SEQ_UNUSED_1", 0, 0);
}

bool isLoaded()
{
    return loaded();
}

// The two failures stay apart: an index outside the table is out of bounds, an empty slot is a nil
// object. The reference holds until the slot is created anew or the table is reloaded.
UlKVirCont &ParV(std::int64_t index)
{
    if (index < 0 || index > LastSlot)
        throw platform::OutOfBoundsError("parameter index " + std::to_string(index)
                                         + " outside the table");
    auto &slot = table()[static_cast<std::size_t>(index)];
    if (!slot)
        throw platform::NilObjectError("no parameter entry at " + std::to_string(index));
    return *slot;
}

UlKVirCont *findEntry(std::int64_t index)
{
    if (index < 0 || index > LastSlot)
        return nullptr;
    return table()[static_cast<std::size_t>(index)].get();
}

// Replaces whatever the slot held and destroys the old entry.
UlKVirCont &createEntry(std::int64_t index)
{
    if (index < 0 || index > LastSlot)
        throw platform::OutOfBoundsError("parameter index " + std::to_string(index)
                                         + " outside the table");
    auto &slot = table()[static_cast<std::size_t>(index)];
    slot = std::make_unique<UlKVirCont>();
    return *slot;
}

std::string GrpName(std::int64_t group)
{
    if (group < 0 || group > LastGroupSlot)
        return {};
    return groupNames()[static_cast<std::size_t>(group)];
}

// A result of 0 is ambiguous: it is the answer for number 0 and also for a number no entry uses.
// parameterForNrpn tells the two apart.
std::optional<std::int64_t> PAMP(std::int64_t nrpn)
{
    if (nrpn < 0 || nrpn >= ProgramEntries)
        return std::nullopt;
    return nrpnMap()[static_cast<std::size_t>(nrpn)];
}

std::optional<std::int64_t> parameterForNrpn(std::int64_t nrpn)
{
    const auto index = PAMP(nrpn);
    // Number 0 may lead to entry 0; for any other number, an element of 0 means that no entry
    // claimed it.
    if (!index || (*index == 0 && nrpn != 0))
        return std::nullopt;
    return index;
}

// ---- Value texts ----

std::string SndValDes(std::int64_t displayType, std::int64_t value)
{
    const std::string number = std::to_string(value);
    switch (displayType) {
    case 0:
    case 4262:
        return number;
    case 2:
        return ValDes_arpmode(value);
    case 3:
        return fromList(std::array<const char *, 3>{"1 OCTAVE", "2 OCTAVES", "3 OCTAVES"}, value);
    case 4:
        return value < 4 ? number : std::string();
    case 5:
        return ValDes_arpTimeSig(value);
    case 6:
        return number + " bpm";
    case 9:
        return ValDes_GlideMode(value);
    case 10:
        // Moves the stored range 0..1400 to -700..700, so 700 reads as "0".
        return std::to_string(value - 700);
    case 11:
        return ValDes_LfoShape(value);
    case 12:
        return value == 0 ? "OFF" : "ON";
    case 13:
        return noteName(value);
    case 15:
    case 21:
        return std::to_string(value - 127);
    case 16:
        return ValDes_PitchBR(value);
    case 20:
        if (value == 0)
            return "1 VOICE";
        if (value == 6)
            return "CHORD";
        if (value < 6)
            return std::to_string(value + 1) + " VOICES";
        return {};
    case 22:
        return std::to_string(value - 50);
    case 23:
        return std::to_string(value - 64);
    case 32:
        return ValDes_KeyMode(value);
    case 40:
    case 41:
        return ValDes_FX(value);
    case 85:
        return ValDes_DlyTmSync(value);
    case 4261:
        return Get_Bank_Name_sp(value);
    default:
        return {};
    }
}

std::string ValDes_arpmode(std::int64_t value)
{
    return fromList(std::array<const char *, 5>{"Up", "Down", "Up + Down", "Random", "Assign"},
                    value);
}

std::string ValDes_arpTimeSig(std::int64_t value)
{
    return fromList(std::array<const char *, 10>{"Half Note", "Quarter", "8th D", "8th", "8th S",
                                                 "8 T", "16th", "16th S", "16th T", "32nd"},
                    value);
}

std::string ValDes_GlideMode(std::int64_t value)
{
    return fromList(std::array<const char *, 4>{"FIX RATE", "FIX TIME", "FIX RATE A", "FIX TIME A"},
                    value);
}

std::string ValDes_LfoShape(std::int64_t value)
{
    return fromList(
        std::array<const char *, 5>{"Triangle", "Sawtooth", "Rev. Saw", "Square", "Random"}, value);
}

std::string ValDes_PitchBR(std::int64_t value)
{
    if (value == 0)
        return "OFF";
    if (value == 12)
        return "1 OCTAVE";
    if (value == 24)
        return "2 OCTAVES";
    // Reached after 0, 12 and 24 are dealt with, so 7 gives "7 SEMITONES"; values below 0 or above
    // 24 have no text.
    if (value > 0 && value < 24)
        return std::to_string(value) + " SEMITONES";
    return {};
}

std::string ValDes_KeyMode(std::int64_t value)
{
    return fromList(std::array<const char *, 6>{"LOW", "HIGH", "LAST", "LOW RETRIG", "HIGH RETRIG",
                                                "LAST RETRIG"},
                    value);
}

std::string ValDes_FX(std::int64_t value)
{
    return fromList(std::array<const char *, 14>{"OFF", "BB DELAY", "D. DELAY", "CHORUS",
                                                 "PHASER 1", "PHASER 2", "PHASER 3", "RING MOD",
                                                 "FLANGER 1", "FLANGER 2", "REV. HALL", "REV. ROOM",
                                                 "REV. PLATE", "REV SPRING"},
                    value);
}

// Short forms in the same order as ValDes_FX. An effect added to one list has to go into the other
// at the same position.
std::string ValDes_small_FX(std::int64_t value)
{
    return fromList(std::array<const char *, 14>{"OFF", "bbd", "ddl", "CHO", "PH1", "PH2", "PH3",
                                                 "rin", "FL1", "FL2", "HAL", "rOO", "PLA", "SPr"},
                    value);
}

std::string ValDes_DlyTmSync(std::int64_t value)
{
    return fromList(std::array<const char *, 11>{"16th", "16th Dot", "8th Trip", "8th", "8th Dot",
                                                 "4 Trip", "4", "4 Dot", "2", "2 Dot", "1"},
                    value);
}

std::string Get_Bank_Name_sp(std::int64_t bank)
{
    // Banks below 5 are the user banks, so 4 gives "U- 4" and 5 gives "F- 5".
    return (bank < 5 ? "U- " : "F- ") + std::to_string(bank);
}

// The upper limit makes the cast to int lossless.
std::string noteName(std::int64_t key)
{
    // The same names as every other note caption; a key below 0 names no note.
    if (key < 0 || key > std::numeric_limits<int>::max())
        return {};
    return CaptionModule::KeyListCol(static_cast<int>(key));
}

// ---- Value menus ----

std::int64_t popUpValueMenu(const ValueMenu &items, std::int64_t /*offset*/)
{
    auto &root = Declaration_Module::BaseMenu;
    // Starts from a blank root, so the items of the previous menu do not pile up.
    root = platform::MenuItem{};
    for (const ValueMenuItem &item : items)
        root.append(item.text, item.tag);
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    // Values start at 0, so -1 cannot be mistaken for a chosen tag.
    return chosen ? chosen->tag : -1;
}

// Stops at the first value without a text: display type 4 with a maximum of 9 would offer 0 to 3
// only. An index without an entry gives an empty list.
ValueMenu parameterMenuItems(std::int64_t index)
{
    ValueMenu items;
    const UlKVirCont *entry = findEntry(index);
    if (!entry)
        return items;
    for (std::int64_t v = 0; v <= entry->Max; ++v) {
        std::string text = SndValDes(entry->ParamType, v);
        if (text.empty())
            break;
        items.push_back({std::move(text), v});
    }
    return items;
}

// Keeps values without a text as blank items, so there is one item for each value from 0 to the
// maximum.
ValueMenu panelMenuItems(std::int64_t index)
{
    ValueMenu items;
    const UlKVirCont *entry = findEntry(index);
    if (!entry)
        return items;
    for (std::int64_t v = 0; v <= entry->Max; ++v)
        items.push_back({SndValDes(entry->ParamType, v), v});
    return items;
}

std::int64_t Menu_Parameter(std::int64_t index, std::int64_t offset)
{
    return popUpValueMenu(parameterMenuItems(index), offset);
}

std::int64_t Menu_V_Parameter(std::int64_t index, std::int64_t offset)
{
    return popUpValueMenu(panelMenuItems(index), offset);
}

} // namespace Q_6_Control_Module
