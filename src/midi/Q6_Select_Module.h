#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class ULK_Program;

namespace platform {
class Timer;
}

// Makes a bank and program current, in the editor and on the synthesizer; master volume; the
// mutually exclusive arpeggiator, sequencer play and sequencer record; section copy buffers.
namespace Q6_Select_Module {

// Per-section copy buffers, indexed by a panel section's copy-group number.
extern std::array<std::unique_ptr<ULK_Program>, 21> Copy_Group;
extern std::array<bool, 21> Copy_OK_GRP;

// Shows the store's copy of (bank, program) at once and, with send, selects it on the
// synthesizer (bank select, program change) and requests its dump. Program -1 (no row
// selected) does nothing, and so does a slot outside banks 0..9, programs 0..99. Without send
// it stands for a selection made on the synthesizer. Either way it ends a selection waiting
// after a write (see End_Selection_After_Write).
void SelectBankProgram(std::int64_t bank, std::int64_t program, bool send);
// Where the panel's program was before the panel followed it through an exchange, and the
// selection then current; fromBank -1 where it did not follow. currentFollowed: the current
// number moved with it.
struct Followed
{
    std::int64_t fromBank = -1;
    std::int64_t fromProgram = -1;
    std::int64_t toBank = -1;
    std::int64_t toProgram = -1;
    std::uint64_t selection = 0;
    bool currentFollowed = false;
};
// An exchange of two slots was accepted: where the panel holds the program of one of them
// (Panel_Holds_Slot), it holds the other's now, so that a click on either row and the panel's
// slot follow the program the panel shows (the synthesizer's edit buffer already holds it). The
// current number goes with it where it named that slot, so that the panel's number and the write
// dialog's destination name where the program is now rather than the slot that holds the other
// program; where a bank button moved it onto another slot it stays, as does everything where the
// panel holds neither slot's program. A selection of the slot left, still waiting for it to be
// written, is made of the other slot instead, once that one has been written. The answer to a
// selection of either slot asked for before replaces neither the panel nor the store: it holds
// what the exchange replaced.
Followed Follow_Exchange(std::int64_t bankA, std::int64_t programA, std::int64_t bankB,
                         std::int64_t programB);
// The exchange the panel followed wrote nothing (its dumps dropped): what the follow moved goes
// back. The panel holds the slot it left again, the current number names it again where it moved
// and nothing has moved it since, and a selection waiting that the exchange moved waits for that
// slot again. Nothing where another selection was made since or another program took the
// panel's place.
void Exchange_Not_Written(const Followed &moved);
// Whether the answer to a request of that selection takes the panel: it is the current one, the
// panel holds what the selection put there (the user has not edited it since), and the
// synthesizer has sent no program of itself since (Slot_Arrived).
bool Answer_Replaces_Panel(std::uint64_t selectionKey);
// True while the current selection waits for its slot to settle: the synthesizer's edit buffer
// still holds what it held before the selection.
bool Selection_Waits();
// The panel no longer holds what the last selection, or a program arriving since, put there:
// the user edited it. False before anything was shown.
bool Panel_Edited();
// Whether the panel holds the program of that slot: the one selected last (here or on the
// synthesizer), followed through an exchange, or the one the synthesizer sent of itself. The
// bank manager's bank buttons change the current bank under the rows, not this: a press on a
// row asks for its slot only where the panel holds another.
bool Panel_Holds_Slot(std::int64_t bank, std::int64_t program);
// The slot whose program the panel holds, as Panel_Holds_Slot tells it; nothing before the first
// selection or program of a slot.
std::optional<std::pair<std::int64_t, std::int64_t>> Panel_Slot();
// The key of the selection made last; a new selection, here or on the synthesizer, has another.
std::uint64_t Selection_Key();
// The panel holds no slot's program and no selection is current (a start, tests).
void Forget_Selection();
// The synthesizer sent the program of that slot of itself, and the panel took it: the selection
// made before is overtaken, and its answer, still to come, no longer takes the panel.
void Slot_Arrived(std::int64_t bank, std::int64_t program);
// Another program took the panel's place without a selection (the synthesizer's edit buffer, a
// program it sent of itself): it is no edit of the user's, and the answer to the selection
// current still takes the panel.
void Program_Arrived();
// Bank select and program change on the synthesizer's channel, nothing else.
void Send_Bank_Program(std::int64_t bank, std::int64_t program);
// After a write the synthesizer selects the slot written, so that its edit buffer holds what
// is now stored there. It needs a pause to store a dump (the one kept between the dumps of a
// bank write): the selection leaves only once the pause has passed since the dump went, by
// TimerSel, and what the synthesizer sent before then has been read. The panel shows the slot
// at once. A later write's selection replaces one still waiting.
void Select_After_Write(std::int64_t bank, std::int64_t program, int pauseMilliseconds);
// True while a selection after a write waits, or a selection waits for its slot to settle: a
// request for the synthesizer's edit buffer made meanwhile (the main window asks for it whenever
// it comes back, such as when the write dialog closes) is then held and sent right after the
// selection's program change, so the answer holds the slot selected; or at once when something
// ends the selection after a write. A later selection takes it over.
bool Hold_Edit_Buffer_Request();
// A selection made here or on the synthesizer (as soon as its program change is read, before
// the receive timer applies it), or a program received into the edit buffer, ends a selection
// still waiting after a write: the synthesizer keeps what it has now. A request held behind the
// waiting selection goes out at once.
void End_Selection_After_Write();
// A bank select read alone selects nothing, but its program change may come after the pause:
// while a selection waits after a write, it is held back a little longer for it (100 ms from
// the first bank select read while it waits; later ones do not hold it again). The bank it made
// current is given back to the slot written when that selection leaves, unless another is current
// by then or the user has chosen one.
void Bank_Select_Read();
// The user chose the current bank (the bank manager's bank buttons), also the one a bank select
// alone made current: the written slot's selection, when it leaves, keeps it.
void Bank_Chosen();
// Drops a selection still waiting and a request held behind it.
void Forget_Selection_After_Write();
platform::Timer &TimerSel();
void Select_Bank(std::int64_t bank);
// The tens of the current program.
void Select_Group(std::int64_t group);
// The units of the current program.
void Select_Prog(std::int64_t digit);
// With send, control change 7 on the channel; the master volume control always shows it.
void Send_Volume(std::int64_t channel, std::int64_t value, bool send);
// Switches arpeggiator (102), sequencer play (105) or record (106) to value, the other two
// off; with send the synthesizer first gets all three switched off, then the chosen one.
void Turn_ArpSeq_OffOn(std::int64_t parameter, std::int64_t value, bool send);

} // namespace Q6_Select_Module
