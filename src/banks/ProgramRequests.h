#pragma once

#include <cstdint>
#include <optional>

// The other direction of the account of slot writes (SlotWrites): the program requests sent to
// the synthesizer, each remembered with what asked for it (a selection, a bank receive) and a
// mark of the writes accepted into its slot when it went out. An answer belongs to the oldest
// request for exactly its slot. It holds what the slot held when the request arrived, so it may
// replace the store's program only where no write into the slot was accepted since, and the panel
// only for the selection that is current. A request that waits for its slot to settle is keyed to
// what asked for it (SlotWrites::whenSettled) and ends with it; so do the requests it has out,
// whose answers are then nobody's to take.
namespace ProgramRequests {

enum class Asker { Selection, Receive };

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
    // What asked has ended: the answer is nobody's.
    bool askerEnded = false;
    // A write into the slot was accepted after the request went out: the answer holds what that
    // write replaces.
    bool writtenSince = false;
};

// A program request for the slot went out. A bank receive has one request out at a time: one it
// still had out ends.
void sent(From from, std::int64_t bank, std::int64_t slot);
// The synthesizer sent the slot's program: the request it answers (the oldest out for exactly
// that slot) ends, and says whose the answer is. None where no request for the slot is out.
std::optional<Answered> answered(std::int64_t bank, std::int64_t slot);
// What asked took an answer for another slot (the synthesizer answers a bank receive's request
// with a later program where it skips one): the request it had out ends.
void answeredOtherwise(std::uint64_t key);
// What asked has ended: its request waiting for a slot to settle never goes out, and the answer
// to one it has out is nobody's to take.
void end(std::uint64_t key);
// Nothing out (a start, tests).
void forget();

} // namespace ProgramRequests
