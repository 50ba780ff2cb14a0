#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class UlKVirCont;

// The parameter table: one UlKVirCont per program byte (0..1023) and per panel-only editor
// function (2000, 2022, 2023, 2030..2041), with the copy-group names, the map from received
// NRPN numbers to parameter indices, and the value texts and value menus of every display type.
//
// Load_G6_Parameters builds everything once at start-up; after that only the entries' values
// and drawn boxes change. All of it is used on the one UI thread.
namespace Q_6_Control_Module {

// Table slots run 0..3000; program bytes are 0..1023, panel-only ids 2000..2041.
constexpr std::int64_t LastSlot = 3000;
constexpr std::int64_t ProgramEntries = 1024;
// Copy groups 1..19 have names; 100 marks the name characters.
constexpr std::int64_t LastGroupSlot = 30;
constexpr std::int64_t NameGroup = 100;

// Builds the whole table: program entries, sections, name characters, sequencer steps, the
// global table and PAMP. Running it again rebuilds the table from scratch, and references to
// the old entries are then no longer valid (the application builds it once, at start-up).
void Load_G6_Parameters();
// The program-parameter part of the build: group names, then every section builder.
void ConstructPar();
// Sequencer step entries 137..904 and the spare tail 905..1023.
void ConstructSeq();
// True once Load_G6_Parameters has run.
bool isLoaded();

// The entry at an index. Throws platform::OutOfBoundsError outside 0..3000 and
// platform::NilObjectError for an empty slot (1024..1999 and the unused panel ids).
UlKVirCont &ParV(std::int64_t index);
// The entry at an index, or nullptr outside 0..3000 or for an empty slot.
UlKVirCont *findEntry(std::int64_t index);
// Puts a new control with the fresh defaults into a slot, replacing what stood there.
UlKVirCont &createEntry(std::int64_t index);

// Name of copy group n (1..19); the empty text for every other number.
std::string GrpName(std::int64_t group);

// Parameter index of a received NRPN number 0..1023: the index of the entry sending under that
// number, 0 where no entry does. No value for any number outside 0..1023.
std::optional<std::int64_t> PAMP(std::int64_t nrpn);
// What the incoming-parameter drain does with a received number: the index to store into, or
// no value when the pair is to be dropped (numbers above 1023, numbers no entry sends under).
std::optional<std::int64_t> parameterForNrpn(std::int64_t nrpn);

// Value texts. The empty text means the value has no text.
std::string SndValDes(std::int64_t displayType, std::int64_t value);
std::string ValDes_arpmode(std::int64_t value);
std::string ValDes_arpTimeSig(std::int64_t value);
std::string ValDes_GlideMode(std::int64_t value);
std::string ValDes_LfoShape(std::int64_t value);
std::string ValDes_PitchBR(std::int64_t value);
std::string ValDes_KeyMode(std::int64_t value);
std::string ValDes_FX(std::int64_t value);
std::string ValDes_small_FX(std::int64_t value);
std::string ValDes_DlyTmSync(std::int64_t value);
// "U- b" for the user banks 0..4, "F- b" for the factory banks.
std::string Get_Bank_Name_sp(std::int64_t bank);
// Note name of a MIDI key: "C" .. "B" followed by the octave key / 12 ("C5" for 60); the
// empty text below 0.
std::string noteName(std::int64_t key);

// One item of a value menu: its caption and the value it stands for.
struct ValueMenuItem
{
    std::string text;
    std::int64_t tag = 0;

    bool operator==(const ValueMenuItem &) const = default;
};
using ValueMenu = std::vector<ValueMenuItem>;

// Items of a program parameter's value menu: values 0..Max with their texts, ending at the
// first value without a text. Empty for an index without an entry.
ValueMenu parameterMenuItems(std::int64_t index);
// Items of a panel-only control's value menu: every value 0..Max, empty captions included.
ValueMenu panelMenuItems(std::int64_t index);

// Builds the items into a fresh Declaration_Module::BaseMenu, pops it up at the mouse
// (platform::popUpMenu) and returns the chosen item's tag, or -1 when the menu is closed
// without a choice or no pop-up is available. The pop-up opens at the pointer, so the offset
// (0 from every caller) is not applied.
std::int64_t popUpValueMenu(const ValueMenu &items, std::int64_t offset);

// Value menus of a program parameter and of a panel-only control: the chosen value, or -1
// when the menu was dismissed.
std::int64_t Menu_Parameter(std::int64_t index, std::int64_t offset);
std::int64_t Menu_V_Parameter(std::int64_t index, std::int64_t offset);

} // namespace Q_6_Control_Module
