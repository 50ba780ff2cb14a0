/*
 * Keeps the controls of the global settings in a table and turns their values into the texts shown
 * for them. ConstructMain has to run first, since the slots are empty until then; it creates the
 * entries, sets them up from the settings list and locks some. Lookups then go through MprV, which
 * throws on a bad index, or findEntry, which returns null. For a menu, menuItems pairs each value
 * of an entry with its text from MainValDes, and Main_Menu_Param passes the result to the pop-up.
 */
#include "setup/Global_Module_06.h"

#include "keyboard/Key_Piano_Module.h"
#include "platform/core/Errors.h"
#include "setup/VirMainCont.h"

#include <array>
#include <memory>

namespace Global_Module_06 {

namespace {

// Made on first use with all slots null. The table owns the controls, so pointers and references
// handed out by findEntry and MprV end when ConstructMain runs again.
std::array<std::unique_ptr<VirMainCont>, LastSlot + 1> &table()
{
    // Not named slots: grouped into one unit with a file that includes Qt's headers, the name
    // is Qt's keyword, defined empty.
    static std::array<std::unique_ptr<VirMainCont>, LastSlot + 1> controls;
    return controls;
}

// One row of the settings list; apart from the fixed page group and a constant 0, it supplies the
// arguments ConstructMain gives to InitializeMe.
struct Setting
{
    // Slot in the table and also position in the global dump. 18 and 19 have no row, so the index
    // is not the row's position in the list: "Master PB" is the 19th row but has index 20.
    std::int64_t index;
    const char *caption;
    std::int64_t left;
    std::int64_t top;
    std::int64_t width;
    std::int64_t height;
    std::int64_t max;
    std::int64_t kind;
    // Has to be given for each row, as it cannot be worked out from the index: index 0 is 1025
    // while index 1 is 1024.
    std::int64_t nrpn;
};

constexpr std::int64_t knob = VirMainCont::Knob;
constexpr std::int64_t box = VirMainCont::ValueBox;
constexpr std::int64_t twoState = VirMainCont::TwoStateSwitch;

// Index order is the order of the values in the global dump, not the NRPN order.
constexpr Setting settings[] = {
    {0, "Transpose", 20, 30, 80, 65, 24, knob, 1025},
    {1, "Master Tune", 120, 30, 80, 65, 100, knob, 1024},
    {2, "MIDI Channel", 220, 30, 90, 22, 17, box, 1026},
    {3, "MIDI Clock", 320, 30, 80, 22, 3, box, 1027},
    {4, "Clock Port", 420, 30, 80, 22, 1, box, 1028},
    {5, "Param Xmit", 520, 30, 80, 28, 2, box, 1029},
    {6, "Param Recv", 620, 30, 80, 28, 2, box, 1030},
    {7, "MIDI Control", 720, 30, 80, 38, 1, twoState, 1031},
    {8, "MIDI SysEx", 820, 30, 80, 28, 1, box, 1032},
    {9, "MIDI Out", 920, 30, 80, 16, 3, box, 1033},
    {10, "Local Control", 20, 170, 80, 20, 1, box, 1035},
    {11, "Seq Jack", 120, 170, 80, 28, 3, box, 1039},
    {12, "Pot Mode", 220, 170, 80, 32, 2, box, 1037},
    {13, "Sustain +/-", 310, 170, 100, 28, 3, box, 1040},
    {14, "Alt. Tunings", 420, 170, 180, 28, 16, box, 1044},
    {15, "Vel Response", 620, 170, 80, 28, 7, box, 1041},
    {16, "AT Response", 720, 170, 80, 28, 7, box, 1042},
    {17, "Stereo / Mono", 820, 170, 80, 28, 3, box, 1043},
    {20, "Master PB", 20, 310, 80, 65, 95, knob, 1046},
    {21, "Voice PB", 120, 310, 80, 65, 95, knob, 1047},
    {22, "Y-Axis Dest", 220, 310, 80, 28, 3, box, 1048},
    {23, "Y-Axis Mode", 320, 310, 80, 28, 3, box, 1049},
};

// Settings the page shows but never sends (parameter receive, MIDI control, SysEx, MIDI out).
constexpr std::int64_t lockedSettings[] = {6, 8, 9, 7};

// The bound comes from the array's own length, so adding a text to a list needs no other change
// here. A value without a text gives an empty string: 2 in a list of two, for example.
template <std::size_t N>
std::string fromList(const std::array<const char *, N> &texts, std::int64_t value)
{
    // The negative test must come before the cast below, which would turn -1 into a huge index. N
    // is cast to a signed type so that both sides compare as signed numbers.
    if (value < 0 || value >= static_cast<std::int64_t>(N))
        return {};
    return texts[static_cast<std::size_t>(value)];
}

using Texts2 = std::array<const char *, 2>;
using Texts3 = std::array<const char *, 3>;
using Texts4 = std::array<const char *, 4>;

} // namespace

// Works in passes whose order matters: empty every slot, create entries 0 to 40, set up those in
// the list, then lock. Entries without a row, such as 18, exist but are not set up, so MprV(18)
// returns one while MprV(41) throws for an empty slot.
void ConstructMain()
{
    for (auto &slot : table())
        slot.reset();
    for (std::int64_t i = 0; i < CreatedEntries; ++i)
        table()[static_cast<std::size_t>(i)] = std::make_unique<VirMainCont>();
    // Goes through MprV, so a row whose index has no created entry throws here instead of writing
    // through a null pointer.
    for (const Setting &s : settings)
        MprV(s.index).InitializeMe(s.index, VirMainCont::PageGroup, s.caption, s.left, s.top,
                                   s.width, s.height, 0, s.max, s.kind, s.nrpn);
    // Set after InitializeMe, so the flag stands whatever that call does to the entry.
    for (const std::int64_t index : lockedSettings)
        MprV(index).DontChange = true;
}

VirMainCont &MprV(std::int64_t index)
{
    // The range is tested before the cast to an unsigned index; a slot in range but never filled
    // is reported as a different error below.
    if (index < 0 || index > LastSlot)
        throw platform::OutOfBoundsError("global index " + std::to_string(index)
                                         + " outside the table");
    auto &slot = table()[static_cast<std::size_t>(index)];
    if (!slot)
        throw platform::NilObjectError("no global entry at " + std::to_string(index));
    return *slot;
}

// For callers that probe indices which may have no entry: the same lookup as MprV, with null in
// place of both exceptions.
VirMainCont *findEntry(std::int64_t index)
{
    if (index < 0 || index > LastSlot)
        return nullptr;
    return table()[static_cast<std::size_t>(index)].get();
}

std::string MainValDes(std::int64_t index, std::int64_t value)
{
    const auto offOn = Texts2{"OFF", "ON"};
    const auto port = Texts2{"MIDI", "USB"};
    const auto routing = Texts3{"OFF", "CC", "NRPN"};
    switch (index) {
    case 0:
        // The value is stored without a sign and shown around a centre of 12: 0 reads "-12", 12
        // reads "0" and 24 reads "12".
        return std::to_string(value - 12);
    case 1:
        // The same with a centre of 50: 0 reads "-50" and 100 reads "50".
        return std::to_string(value - 50);
    case 2:
        // The two special values are taken out first, so 1 to 16 are left for the numbered
        // channels and 18 or more falls through to the empty text.
        if (value == 0)
            return "All Channels";
        if (value == 17)
            return "MPE";
        if (value <= 16)
            return "Channel " + std::to_string(value);
        return {};
    case 3:
        return fromList(Texts4{"OFF", "Out Master", "In Slave", "Slave Thru"}, value);
    case 4:
    case 8:
        return fromList(port, value);
    case 5:
    case 6:
        return fromList(routing, value);
    case 7:
    case 10:
    case 24:
        return fromList(offOn, value);
    case 9:
        return fromList(Texts3{"OFF", "MIDI", "MIDI/USB"}, value);
    case 11:
        return fromList(Texts4{"Normal", "Trigger", "Gate", "Trigg+Gate"}, value);
    case 12:
        return fromList(Texts3{"Relative", "PassThru", "Jump"}, value);
    case 13:
        return fromList(Texts4{"Norm Open", "Norm Closed", "Sus O/Seq C", "Sus C/Seq O"}, value);
    case 14:
        return MasterScale(value);
    case 15:
        return value < 8 ? std::to_string(value) : std::string();
    case 16:
        return value < 9 ? std::to_string(value) : std::string();
    case 17:
        return fromList(Texts2{"Stereo", "Mono"}, value);
    case 20:
    case 21:
        // Stored one lower than shown: 0 reads "1" and 95 reads "96".
        return std::to_string(value + 1);
    case 22:
        return fromList(Texts4{"Cutoff", "PW1", "PW2", "PW12"}, value);
    case 23:
        return fromList(Texts2{"Unipolar", "Bipolar"}, value);
    default:
        return {};
    }
}

std::string MasterScale(std::int64_t value)
{
    // The number at the start of each text equals its place in the array, which is the setting's
    // value; a tuning put in between would shift the ones after it.
    static constexpr std::array<const char *, 17> tunings{
        "0. 12 Tone Equal Temp",
        "1. Harmonic Series",
        "2. Carlos Harmonic 12 Tone",
        "3. Meantone Temp",
        "4. 1/4 Tone Equal Temp",
        "5. 19 Tone Equal Temp",
        "6. 31 Tone Equal Temp",
        "7. Pythagorean C",
        "8. Just Int in A with 7-lm Tt at D#",
        "9. 3-5 Lattice in A",
        "10. 3-7 Lattice in A",
        "11. Other Music 7-Lm B. Keys in C",
        "12. Zav Ivuziru Pelog/Slendro",
        "13. Yamaha Just Major C",
        "14. Yamaha Just Minor C",
        "15. Harry Partch 11-lm 43 Note JI",
        "16. Arabic 12-Tone",
    };
    return fromList(tunings, value);
}

Q_6_Control_Module::ValueMenu menuItems(std::int64_t index)
{
    Q_6_Control_Module::ValueMenu items;
    const VirMainCont *entry = findEntry(index);
    // An index without an entry gives an empty menu.
    if (!entry)
        return items;
    // Max is itself a value, so the loop includes it: a Max of 17 gives 18 items, for the MIDI
    // channel from "All Channels" to "MPE".
    for (std::int64_t v = 0; v <= entry->Max; ++v)
        items.push_back({MainValDes(index, v), v});
    return items;
}

std::int64_t Main_Menu_Param(std::int64_t index, std::int64_t offset, std::int64_t /*unused*/)
{
    return Q_6_Control_Module::popUpValueMenu(menuItems(index), offset);
}

void set_MIDI_cH(std::int64_t channel)
{
    // The range is tested on the full 64-bit value before it is narrowed to int, so a large number
    // cannot wrap into a valid channel.
    Key_Piano_Module::MIDI_CH = channel < 0 || channel > 15 ? 0 : static_cast<int>(channel);
}

} // namespace Global_Module_06
