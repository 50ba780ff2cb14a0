#pragma once

#include "banks/ProgramRequests.h"
#include "platform/core/ByteBuffer.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// The program dumps the MIDI system may have dropped (it stood still while they were on their
// way, see MidiOutputPort::mayHaveDropped) are settled by asking the synthesizer, never written
// again on a guess. Each slot in doubt is one check, a small exchange with the synthesizer:
//
//   Ask ──request──▶ Asked ──answer holds the program written──▶ over (arrived)
//    ▲                 │
//    │                 └─answer differs, or none to two requests─▶ Write
//    └──left, settled── Writing ◀──handed── Write        (after WritesAgain writes: given up)
//
// A request unanswered within AnswerWithinMilliseconds is asked once more before the slot is
// written again (an answer held up on a busy machine then still settles it), and again, uncounted,
// where the MIDI system stood still while it was out: its answer cannot have come meanwhile.
//
// A check asks only once its slot has had its write pause, no transfer runs (the write-back's
// turns), the synthesizer is on line and the pairing among units of its name stands, on the output
// the dump went to; it writes again through the account of slot writes (SlotWrites), after the
// write pause of any writer's last dump, the program the dump carried (not whatever the store holds
// by then), and the write again is itself recorded as every dump is. One request or write of the
// checks is under way at a time. A slot given up goes on the list of slots to write again
// (SlotsToWriteAgain). A new write of the slot by anyone ends its check: the new write holds.
//
// Meanwhile an answer for the slot that differs from the program written replaces neither the
// store nor the panel, whoever asked (a selection, a bank receive, or nobody), nor does the
// synthesizer's edit buffer once the slot was selected; an answer whose request left after the
// dump in doubt counts as the check's finding. Where a selection's answer or the edit buffer was
// kept from the panel, the synthesizer's edit buffer is given what the panel shows once the slot
// holds the program written. A check carries the last program written into its slot, whoever
// wrote it: nothing older is ever written again over it.
//
// The user hears of a stand-still once, when the checks of its dumps are over, and only of the
// slots found not to have arrived or given up: where every dump arrived, nothing is written again
// and nothing told.
//
// While checks or slots to write again wait and the synthesizer seems off line (a request of its
// edit buffer went unanswered), it is polled every PollEveryMilliseconds until it answers.
namespace DumpChecks {

// Writes again of one slot before it is given up.
inline constexpr int WritesAgain = 3;
// How long an answer may take once its request left the editor: a program dump at the pace of a
// MIDI wire takes under half a second, a synthesizer answers within a second.
inline constexpr int AnswerWithinMilliseconds = 2000;
// How often the synthesizer is asked while it seems off line and writes wait for it.
inline constexpr int PollEveryMilliseconds = 3000;

// A dump in doubt: the last of its slot that left within a stand-still, and what it carried.
struct Doubted
{
    std::int64_t bank = 0;
    std::int64_t slot = 0;
    platform::ByteBuffer data;
    std::chrono::steady_clock::time_point at;
};

// The MIDI system stood still as these dumps left: each slot not checked already is checked. The
// dumps of one call are one stand-still, told of in one notice at most.
void standStill(const std::vector<Doubted> &dumps);
// The MIDI system stood still until then: a check's request out across it may have been held or
// dropped, and its missing answer tells nothing of the slot.
void systemStoodStill(std::chrono::steady_clock::time_point ranAgainAt);
// A dump of the slot left the editor, by any writer: a check of the slot ends, the new write
// holds (the check's own write again excepted).
void dumpLeft(std::int64_t bank, std::int64_t slot);
// The synthesizer sent the slot's program, as the answer to a request (of a check, a selection,
// a bank receive) or of itself (request empty). Weighed where the slot is in doubt; true where
// the answer must replace neither the store's program nor the panel (it differs from the program
// written). A check's answer serves its check alone.
bool answerArrived(std::int64_t bank, std::int64_t slot, const platform::ByteBuffer &data,
                   const std::optional<ProgramRequests::Answered> &request);
// The synthesizer sent the slot's program, and no request out answers it: true where it is the
// answer, held up past the time an answer takes, that the slot's check is still owed (for ten
// seconds, while the check has no other request out), which then moves neither the store nor the
// panel. Once the check is over, nothing is owed. Weighed before answerArrived.
bool lateAnswer(std::int64_t bank, std::int64_t slot);
// The synthesizer said the slot holds that program (its edit buffer once the slot was selected,
// or a dump it sent of itself): where the slot is in doubt and the program differs from the one
// written, the program written, which the panel keeps or shows instead; once the slot holds it,
// the synthesizer's edit buffer takes what the panel shows. Nothing otherwise.
std::optional<platform::ByteBuffer> keepsThePanel(std::int64_t bank, std::int64_t slot,
                                                  const platform::ByteBuffer &program);
// The synthesizer answered, or a transfer ended: the checks go on where they can.
void goOn();
// The on-line state or what waits changed: while anything waits (a check, a slot listed to
// write again) and the synthesizer seems off line, the Poll timer runs; it ends once nothing
// waits, once on line, at a quit, or where no output stands.
void lookAtTheLink();
// A quit: the slots of the checks still open go on the list of slots to write again, which
// the quit saves; nothing more is asked or written.
void quit();
// The slots being checked, in the order of their numbers.
std::vector<std::pair<std::int64_t, std::int64_t>> slotsInDoubt();
// Whether the Poll timer runs.
bool polling();
// Nothing in doubt, no timer running (a start, tests).
void forget();

} // namespace DumpChecks
