#pragma once

#include "model/ProgramStore.h"
#include "model/ULK_Program.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/MenuItem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class SeqPolyClass;
class drag_Class_Prg;

// State that the whole editor shares, alive from start-up to quit, all on the event thread.
namespace Declaration_Module {

// The program store: banks 0..9 as the synthesizer holds them, bank 10 the offspring copies.
// From the loading of the user-bank data file on, every slot of banks 0..9 holds a program.
extern ProgramStore X_PROG;
// The program on the panel, mirrored to the synthesizer's edit buffer. Created at start-up
// and never replaced; its bytes change.
extern std::unique_ptr<ULK_Program> EVL_EDIT;
// The sequencer edit view over the edit program and the drag engine for program rows; their
// subsystems create them at start-up.
extern std::shared_ptr<SeqPolyClass> EVL_SEQ;
extern std::shared_ptr<drag_Class_Prg> DRAG_P;

// The 100 offspring of the last genetics breeding.
extern std::array<std::unique_ptr<ULK_Program>, 100> MW_Kid;
// The genetics window's "Top Offspring": entries 0..TopKidsCount - 1 are in use.
constexpr std::size_t TopKidsCapacity = 20001;
extern std::array<std::unique_ptr<ULK_Program>, TopKidsCapacity> TopKids;
extern std::int64_t TopKidsCount;

// Bank 10 of the store takes fresh copies of the offspring, so pickers can list and select
// them by bank and program; without a first offspring the bank stays as it was.
void fillOffspringBank();
// Adds a copy to the end of the top offspring; false (nothing added) when the list is full.
bool addTopKid(const ULK_Program &program);

// Clipboards of the sequencer, arpeggiator and filter copies.
extern std::unique_ptr<ULK_Program> SEQ_COPY;
extern std::unique_ptr<ULK_Program> ARP_COPY;
extern std::unique_ptr<ULK_Program> FLT_COPY;
extern platform::ByteBuffer COPY_Layer;

// The last SysEx message built for sending; every builder of a request or dump writes its
// message here and then sends it.
extern platform::ByteBuffer MIDIOutXBuffer;
// Root of the pop-up menu being built; each pop-up builder replaces it with a fresh root.
extern platform::MenuItem BaseMenu;
// Button last pressed in the modal message box: 0 "&Cancel", 1 "&NO", 2 "&OK".
extern std::int64_t OKSelect;
// True from the end of start-up on: a program picked in a list is shown on the panel.
extern bool LIVEEDIT;
// Names of MIDI control-change numbers.
extern std::array<std::string, 128> CCCol;
// The bank-receive delay in tens of milliseconds.
extern std::int64_t TimeIntRP;

// Window and state flags; the integer ones only ever go from 0 to 1.
extern std::int64_t Win_GENE;
extern std::int64_t Win_Open_SN;
extern std::int64_t Win_Snap;
extern bool MousePad_ON;
extern std::int64_t GlbNoShow;
extern bool LRES;
extern bool offline;
// Width in pixels of the main window's two wooden side panels.
extern std::int64_t Wood_Width;
extern bool BULL;

// Names of the editor's settings and data files.
std::string INI_File_Name();
std::string Data_User_File_Name();
std::string MIDI_File_Name();
std::string PREF_File_Name();

// bank * 100 + program with at least three digits ("007", "1003"), no bank prefix.
std::string FormatPrg(std::int64_t bank, std::int64_t program);
// "USER 1".."USER 5" for banks 0..4, "FACTORY 1".."FACTORY 5" for 5..9, else "".
std::string FormatBank(std::int64_t bank);
// The category menu at the mouse. The choice goes by mode: "RN" the rename window, "WR" the
// write dialog, "ED" the edit program (sent and shown), "BN" the program of the store slot
// (written into the synthesizer). A dismissed menu or another mode changes nothing.
void PopCatMenu(const std::string &mode, std::int64_t bank, std::int64_t program);
// value clamped to low..high, the low bound tested first.
std::int64_t AssertSize(std::int64_t value, std::int64_t low, std::int64_t high);
// text cut or blank-padded to length bytes.
std::string AssertString(const std::string &text, std::int64_t length);

} // namespace Declaration_Module
