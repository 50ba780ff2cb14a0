#pragma once

#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ULK_Program;

// The one account of the writes into the synthesizer's slots that were accepted and have not yet
// left the editor, and of those that left too lately for the synthesizer to have stored them.
// Every writer asks here: a single write, each step a program spool or a bank transmit has yet to
// make, both dumps of an exchange, the write-back of slots that may differ from the store. So
// does every selection of a slot and every request for its program, and the store before it
// takes a program the synthesizer sent.
//
// Each accepted write is a claim on its slot. Claims on one slot are served in the order taken: a
// writer hands its dump only once every earlier claim on the slot has been handed (the output
// keeps the order of what it was handed). A slot with a claim pending is busy. Once a claim's
// dump has left, the slot settles for the write pause: the synthesizer is still storing it and
// would answer a request with what it held before. The paced runs also keep the write pause after
// the last dump any writer sent.
namespace SlotWrites {

// Who writes; the notice of a refused write names what is being written.
enum class Writer {
    Single,    // the write dialog, a drop of one program, the renaming of a slot
    Spool,     // the program spool (its window, a drop of several programs)
    Transmit,  // the bank transmit window
    Exchange,  // an exchange of two slots (the bank manager, the grid)
    WriteBack, // the editor writing again a slot that may differ from the store
};

// A claim, or 0 for none.
using Claim = std::uint64_t;

// A new claim by the run `owner` (any address that tells one writer's run from another's) on the
// slot; 0 for a slot outside the synthesizer's banks. `what` names what is written in a notice
// ("exchange of 003 and 640"); empty, the writer's kind names it. `program` is the program data
// the claim writes; empty where it writes what the store holds as it is handed (the write-back of
// listed slots).
Claim claim(Writer writer, const void *owner, std::int64_t bank, std::int64_t slot,
            std::string what = {}, platform::ByteBuffer program = {});
// Whether the claim may hand its dump now: every earlier claim on its slot has been handed.
bool first(Claim claim);
// The claim's dump was handed to the output.
void handed(Claim claim);
// The claim's dump left the editor: the claim is settled, the slot settles for the write pause,
// and the paced runs keep that pause after it.
void left(Claim claim);
// The claim ends without its dump having left (dropped, never handed, the run closed).
void release(Claim claim);
// Every claim of the run not handed yet ends (the run ended or closed); one handed ends as its
// dump leaves or is dropped.
void releaseAll(const void *owner);

// A claim is pending on the slot.
bool busy(std::int64_t bank, std::int64_t slot);
// Whether a single write into the slot must be refused: a claim on it waits to be handed, or an
// exchange of it is under way (its second dump would follow and overwrite the write).
bool refusesAWrite(std::int64_t bank, std::int64_t slot);
// "The exchange of 003 and 640 is still being written into the synthesizer; nothing was
// written.", or for another writer "The program spool's program for 003 is still ...". Names
// the first claim pending on the slot; empty for a slot not busy.
std::string busyText(std::int64_t bank, std::int64_t slot);

// The program the slot is to hold once its writes pending have left: that of the latest claim
// pending on it that names its program (claims on a slot leave in the order taken, and the
// write-back writes what the store holds by then); nothing where none is pending.
std::optional<platform::ByteBuffer> pendingProgram(std::int64_t bank, std::int64_t slot);
// What the slot holds once its writes pending have left: pendingProgram, else the store's program
// (an empty record where the store holds none). A selection, a rename or an edit of the slot is
// made on it, not on the program a write under way is replacing.
ULK_Program programToHold(std::int64_t bank, std::int64_t slot);

// The program of the last write accepted into the slot: pending (pendingProgram), or the last
// whose dump left; nothing where none was accepted since the start. What the synthesizer sends of
// the slot unasked never replaces it without the editor asking (Program_Module).
std::optional<platform::ByteBuffer> lastWritten(std::int64_t bank, std::int64_t slot);

// The last claim taken so far: a mark for writtenSince.
Claim lastClaim();
// Whether a write into the slot was accepted after the mark was taken and has not been dropped:
// it is pending, or its dump has left. A request that went out before it is answered with what
// the write replaces.
bool writtenSince(std::int64_t bank, std::int64_t slot, Claim mark);

// Neither busy nor settling: a selection or request of it now is answered with what was written.
bool settled(std::int64_t bank, std::int64_t slot);
// Milliseconds until the slot's last write has had its write pause (0 when it has, or when a
// claim is still pending: its dump has yet to leave).
int untilSettled(std::int64_t bank, std::int64_t slot);
// Runs the action once the slot has settled (at once where it has), on the event loop. A later
// call with the same nonzero key replaces one still waiting; forgetWaiting(key) drops it.
void whenSettled(std::int64_t bank, std::int64_t slot, std::function<void()> action,
                 std::uint64_t key = 0);
void forgetWaiting(std::uint64_t key);
// Whether an action with the key still waits for that slot to settle.
bool waitingFor(std::uint64_t key, std::int64_t bank, std::int64_t slot);
// Whether an action with the key still waits for any slot to settle.
bool waiting(std::uint64_t key);
// A key for whenSettled, unique in the process.
std::uint64_t newKey();

// Milliseconds until the write pause after the last dump any writer sent has run (0 when it has,
// or when that dump was the run's own: the run keeps its own pause).
int untilPaced(const void *owner = nullptr);

// Transfers that the write-back takes turns with (a spool, a bank transmit, a bank receive, the
// preset loader, an OS update): the write-back neither starts nor goes on while one runs, and
// is looked at again once the last has ended.
void transferBegins(const void *run);
void transferEnds(const void *run);
bool transferUnderWay();

// While an OS update is sent, the output is held: no writer hands a program dump, a single write
// or an exchange is refused with HeldText, and the write-back waits for the end.
void holdOutput(bool held);
bool outputHeld();
inline constexpr const char *HeldText =
    "An update of the synthesizer's operating system is being sent; nothing was written.";

// Nothing claimed, settling or waiting, and no program request out (a start, tests).
void forget();

} // namespace SlotWrites
