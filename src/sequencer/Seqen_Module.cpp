/*
 * Changes one part of a step byte, the low seven bits or bit 7, and keeps the other. Each public
 * edit finds the byte's offset, merges the new part into the byte read from the edit program, and
 * passes the result to changeStep for the parameter table and, on request, for sending.
 */
#include "sequencer/Seqen_Module.h"

#include "midi/ModuleNew.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "sequencer/SequencerSteps.h"

using namespace SequencerSteps;

namespace Seqen_Module {

bool SeqWin_ON = false;

namespace {

// The parameter table's entry takes the byte; with send the edit program stores it and it
// leaves under the entry's NRPN number.
void changeStep(std::int64_t index, std::int64_t byte, bool send)
{
    // The offset itself serves as parameter number when the table has no entry for it.
    std::int64_t number = index;
    if (UlKVirCont *entry = Q_6_Control_Module::findEntry(index)) {
        entry->setValueNS(byte);
        number = entry->NRPN;
    }
    if (send)
        ModuleNew::SendParamChange(1, static_cast<int>(index), 0, static_cast<int>(number),
                                   static_cast<int>(byte), true);
}

void changeLowBits(std::int64_t index, std::int64_t value, bool send)
{
    // A byte of 188 with a new value of 64 gives 1 * 128 + 64 = 192. The value must be 0..127, or
    // it would spill into bit 7.
    const std::int64_t high = editByte(index) / HighBit;
    changeStep(index, high * HighBit + value, send);
}

void changeHighBit(std::int64_t index, bool flag, bool send)
{
    const std::int64_t low = editByte(index) % HighBit;
    changeStep(index, low + (flag ? HighBit : 0), send);
}

} // namespace

void Change_Note_Number(std::int64_t track, std::int64_t step, std::int64_t value, bool send)
{
    changeLowBits(noteByte(track, step), value, send);
}

void Change_Note_Velocity(std::int64_t track, std::int64_t step, std::int64_t value, bool send)
{
    changeLowBits(velocityByte(track, step), value, send);
}

void Change_Note_Number_Flag(std::int64_t track, std::int64_t step, bool flag, bool send)
{
    changeHighBit(noteByte(track, step), flag, send);
}

void Change_Note_Velocity_Flag(std::int64_t track, std::int64_t step, bool flag, bool send)
{
    changeHighBit(velocityByte(track, step), flag, send);
}

} // namespace Seqen_Module
