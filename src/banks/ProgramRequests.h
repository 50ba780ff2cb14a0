#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The other direction of the account of slot writes (SlotWrites): the program requests sent to
// the synthesizer, each remembered with what asked for it (a selection, a bank receive), when it
// left the editor and a mark of the writes accepted into its slot when it was handed over. The
// synthesizer answers the requests in the order they left (UnansweredRequests), may leave one
// unanswered (switched off, a message lost), and answers a request for a slot it skips with a
// later slot's program. So an answer belongs to the oldest request out that it can answer, and
// the requests before that one went unanswered. A request can answer its own slot's program; a
// later slot's of its bank only as the skipped slot's answer: while it is the oldest out, its
// asker has not ended (after a bank receive closed, what arrives is the synthesizer's own), and
// no request for a slot between them is out. A dump that no request out can answer is the
// synthesizer's own.
//
// One answer for a slot serves every request out for that slot, unless a write into the slot was
// accepted since the request it answers: it holds what that write replaces, and serves none.
// Each request it serves still has its own answer coming: it stays out, served, and takes that
// answer when it comes, which then moves nothing.
//
// An answer may replace the store's program only where no write into the slot was accepted
// since, and the panel only for the selection that is current and only for its own slot. A
// request that waits for its slot to settle is keyed to what asked for it (SlotWrites::
// whenSettled) and ends with it; so do the requests it has out, whose answers are then nobody's.
namespace ProgramRequests {

// A check asks whether a dump the MIDI system may have dropped arrived (DumpChecks). A second
// look asks for a slot whose program came unasked and differs from the last program written
// there: only the answer to a request made after that write may replace it.
enum class Asker { Selection, Receive, Check, SecondLook };

// What asked: its kind and a key of its own (SlotWrites::newKey), the one its request waiting
// for a slot to settle is kept under. Key 0 is nobody's: such a request is not remembered.
struct From
{
    Asker asker = Asker::Selection;
    std::uint64_t key = 0;
};

// A request an answer serves besides the one it answers.
struct Served
{
    From from;
    // What asked has ended, or a bank receive asked again: the answer is nobody's for it.
    bool askerEnded = false;
};

struct Answered
{
    // What asked for the request it answers.
    From from;
    // What asked has ended, or a bank receive asked again: the answer is nobody's.
    bool askerEnded = false;
    // The slot asked for: another than the answer's where the synthesizer skipped it.
    std::int64_t askedSlot = 0;
    // A write into the slot was accepted after the request was handed over: the answer holds
    // what that write replaces.
    bool writtenSince = false;
    // An answer to another request for its slot served the request before: this one moves
    // nothing.
    bool servedBefore = false;
    // The other requests out for the slot that it serves.
    std::vector<Served> alsoServes;
};

// A program request for the slot was handed to the output: it is out once it has left (left).
// A bank receive has one request out at a time: the answer to one it still had out is nobody's.
// Returns what names the request to left; 0 for a request not remembered (key 0).
std::uint64_t sent(From from, std::int64_t bank, std::int64_t slot);
// The request left the editor (wentOut), or it was dropped before it could and is none.
void left(std::uint64_t request, bool wentOut);
// The synthesizer sent the slot's program: the request it answers ends with the requests before
// it, and says whose the answer is. None where no request out can answer it: the synthesizer
// sent it of itself.
std::optional<Answered> answered(std::int64_t bank, std::int64_t slot);
// A bank receive took an answer that no request out was found for (it takes every program dump
// that comes while it runs): the request it had out and not yet served ends.
void answeredOtherwise(std::uint64_t key);
// What asked has ended: its request waiting for a slot to settle never goes out, and the answer
// to one it has out is nobody's to take.
void end(std::uint64_t key);
// A dump that no request out answers may still be the answer to one the editor sent, within that
// request's time: one for its slot (answered already, maybe by an earlier request's answer held
// up; or left unanswered), or one for an earlier slot of its bank that the synthesizer may have
// skipped and that no answer took (its asker ended, or a later request's answer passed it).
// Such a dump moves no panel and replaces no edit. Returns the mark of the oldest such request
// (for SlotWrites::writtenSince); nothing where none is within its time.
std::optional<std::uint64_t> mayAnswer(std::int64_t bank, std::int64_t slot);
// A second look asked for a slot, with what was current then: the selection's key and how many
// programs the synthesizer had sent of itself that the panel took. One waits for its answer at
// most SecondLookMilliseconds, however long its request waits to leave.
struct SecondLook
{
    std::uint64_t key = 0;
    std::int64_t bank = 0;
    std::int64_t slot = 0;
    std::uint64_t selection = 0;
    std::uint64_t takenOfItself = 0;
    std::int64_t askedAt = 0;
};
inline constexpr std::int64_t SecondLookMilliseconds = 10000;
// Records the second look unless one of its slot waits (then false: no look adds another).
bool secondLookAsked(const SecondLook &look);
// The answer to the second look keyed so came: what it was asked with, once.
std::optional<SecondLook> secondLookAnswered(std::uint64_t key);
// The MIDI system stood still from stoodFrom until ranAgainAt (on the timers' clock): the requests
// out that left before then, still within their time as it began, are answered within an
// answer's time of its end.
void stoodStill(std::int64_t stoodFrom, std::int64_t ranAgainAt);
// Nothing out (a start, tests).
void forget();

} // namespace ProgramRequests
