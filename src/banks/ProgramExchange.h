#pragma once

#include <cstdint>

// Two programs of the store change slots in the synthesizer: one dump writes each into the
// other's slot, the second pauseMilliseconds after the first has left (0: at once, behind the
// output's own pause). Neither program is ever lost: once either dump has left, both slots of
// the store hold the programs the exchange meant for them, even where the synthesizer did not
// get one of them; the user is then told which slot of the synthesizer does not hold what the
// store shows (its dump dropped, or it left just before the output was lost), to write it
// again. A second dump held by a quit waits as a transfer's step does.
namespace ProgramExchange {

struct Slot
{
    std::int64_t bank;
    std::int64_t slot;
};

// a's program goes to b's slot first, then b's to a's. False when nothing could go out (the
// output closed): nothing changed, and the user was told.
bool Write_Exchange(Slot a, Slot b, int pauseMilliseconds);

} // namespace ProgramExchange
