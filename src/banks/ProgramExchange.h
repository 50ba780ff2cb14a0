#pragma once

#include <cstdint>
#include <string>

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
// output closed, or a slot of another exchange under way): nothing changed, and the user was
// told.
bool Write_Exchange(Slot a, Slot b, int pauseMilliseconds);

// While an exchange is under way (until both its dumps have left or been dropped) its two slots
// are busy: a write to either would go out before the exchange's second dump, which would then
// overwrite it in the synthesizer, so it is refused with Busy_Text.
bool Slot_Busy(std::int64_t bank, std::int64_t slot);
// "The exchange of 003 and 640 is still being written into the synthesizer; nothing was
// written." Empty for a slot not busy.
std::string Busy_Text(std::int64_t bank, std::int64_t slot);

} // namespace ProgramExchange
