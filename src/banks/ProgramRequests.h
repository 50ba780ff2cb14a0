#pragma once

#include <cstdint>
#include <optional>

// The other direction of the account of slot writes (SlotWrites): the program requests sent to
// the synthesizer, each remembered with what asked for it (a selection, a bank receive) and a
// mark of the writes accepted into its slot when it went out. The synthesizer answers requests in
// order, may leave one unanswered (switched off, a message lost), and answers a request for a
// slot it skips with a later slot's program. An answer for a slot belongs to the latest request
// out for exactly that slot: a later request overtakes an older one, whose answer, where it comes
// after all, is the one left over. An answer for a later slot of the bank than any request out
// for its own belongs to the request for the nearest slot before it. It holds what the slot held
// when the request arrived, so it may replace the store's program only where no write into the
// slot was accepted since, and the panel only for the selection that is current and only where
// it answers that selection's own request. A request that waits for its slot to settle is keyed
// to what asked for it (SlotWrites::whenSettled) and ends with it; so do the requests it has out,
// whose answers are then nobody's to take.
namespace ProgramRequests {

// A check asks whether a dump the MIDI system may have dropped arrived (DumpChecks).
enum class Asker { Selection, Receive, Check };

// What asked: its kind and a key of its own (SlotWrites::newKey), the one its request waiting
// for a slot to settle is kept under. Key 0 is nobody's: such a request is not remembered.
struct From
{
    Asker asker = Asker::Selection;
    std::uint64_t key = 0;
};

struct Answered
{
    From from;
    // What asked has ended, or a bank receive asked again: the answer is nobody's.
    bool askerEnded = false;
    // A later request for the slot went out and took an answer first: this answer is the one
    // left over, which moves neither the panel nor an edit.
    bool overtaken = false;
    // The slot asked for: another than the answer's where the synthesizer skipped it.
    std::int64_t askedSlot = 0;
    // A write into the slot was accepted after the request went out: the answer holds what that
    // write replaces.
    bool writtenSince = false;
};

// A program request for the slot went out. It overtakes the requests out for the slot. A bank
// receive has one request out at a time: the answer to one it still had out is nobody's.
void sent(From from, std::int64_t bank, std::int64_t slot);
// The synthesizer sent the slot's program: the request it answers (the latest out for exactly
// that slot, or else the one for the nearest earlier slot of the bank) ends, and says whose the
// answer is. None where no such request is out.
std::optional<Answered> answered(std::int64_t bank, std::int64_t slot);
// What asked took an answer that no request out was found for (a bank receive takes every
// program dump that comes while it runs): the request it had out ends.
void answeredOtherwise(std::uint64_t key);
// What asked has ended: its request waiting for a slot to settle never goes out, and the answer
// to one it has out is nobody's to take.
void end(std::uint64_t key);
// Nothing out (a start, tests).
void forget();

} // namespace ProgramRequests
