#pragma once

#include "midi/MIDI_Port_Module.h"

#include <compare>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The slots of the synthesizer that may not hold what the store shows there: the user was told
// so (a dump dropped, or lost on its way with the output, an exchange cut halfway, a dump the
// synthesizer never confirmed after it was written again, see DumpChecks), or a quit could not
// tell (a dump it held, one a stopped MIDI system never delivered, one still being checked). The editor
// writes each again from the store as soon as the synthesizer answers, and before anything asks
// the synthesizer for it; until that write has left, the synthesizer's copy of such a slot never
// replaces the store's. A slot leaves the list once a write of it has left the editor (one then
// named at a loss comes back). The list is kept beside the user banks, each slot with a mark of
// the program the store held there, so that a restart goes on with it and a banks file that no
// longer holds that program drops the slot instead of writing another program over it.
// Each slot belongs to the synthesizer it was not written into: the output port chosen then, kept
// as the ports file keeps a choice (its whole name and its place among ports of its name). Into
// another synthesizer (another unit of the name, or a port the user chose) the editor writes
// none of it and tells the user which slots wait for which port; a write of the slot there
// leaves it listed.
namespace SlotsToWriteAgain {

inline constexpr const char *FileName = "qv6_user_unwritten.txt";

struct Slot
{
    std::int64_t bank = 0;
    std::int64_t slot = 0;
    auto operator<=>(const Slot &) const = default;
};

// Slots outside the synthesizer's banks are ignored. The slot belongs to the output port chosen
// now; one listed already stays with the port it was listed for.
void add(std::int64_t bank, std::int64_t slot);
// A write of the slot left the editor: it is off the list, where it went to the port the slot
// belongs to.
void written(std::int64_t bank, std::int64_t slot);
bool listed(std::int64_t bank, std::int64_t slot);
// In the order of their numbers.
std::vector<Slot> all();
// "003", "003 and 640", "003, 120 and 640"; empty for none.
std::string listedText();

// The synthesizer answered (or the last transfer ended): the listed slots are written from the
// store, one after another with the write pause after each and after any other writer's dump,
// while the output takes them. Nothing starts or goes on while a quit runs or another transfer
// (SlotWrites::transferUnderWay) does, nor while the search chooses among several units of the
// synthesizer's name (MIDI_Port_Module::searchChoosesAUnit); a slot another writer has still to
// write is passed over.
void synthesizerAnswered();
// A request for the slot is about to go: a listed slot is written first (after the pause of
// another writer's dump, the request waiting for it), so that the answer brings back the store's
// program.
void beforeRequest(std::int64_t bank, std::int64_t slot);

// Beside the user banks in the data folder.
std::filesystem::path filePath();
// Writes the list (through a temporary file); a list that is empty and has no file yet writes
// nothing. Empty on success, else a sentence for the user; the old file then stays.
std::string save();
// Whether the list changed since it was last saved or read.
bool changedSinceSaved();
// Reads the list, once the user banks are in the store. A slot whose program the store no
// longer holds is dropped. Lines may end in CR LF, marks be in capitals, the last line lack its
// end. A file that cannot be read whole is kept aside, the list starts empty, and the user is
// told, with the slots that could be read from it.
void load();
// The MIDI settings were read: slots read from a list kept without its port (written before
// lists kept one) belong to the output port remembered there, that of the run that made them.
// Where none was remembered, they belong to the first output the synthesizer answers on.
void portRemembered(const MIDI_Port_Module::PortPlace &output);
// An empty list, nothing being written (a start, tests).
void forget();

} // namespace SlotsToWriteAgain
