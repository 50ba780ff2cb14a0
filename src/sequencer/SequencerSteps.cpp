/*
 * Reads and writes step bytes in the edit program, which is looked up again at each access.
 * Without a complete program reads give 0 and writes do nothing, so a step then has no tie and
 * lastInSequence gives -1.
 */
#include "sequencer/SequencerSteps.h"

#include "midi/ModuleNew.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"

namespace SequencerSteps {

namespace {

ULK_Program *completeEditProgram()
{
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    return edit && edit->OK() ? edit : nullptr;
}

} // namespace

std::int64_t editByte(std::int64_t offset)
{
    const ULK_Program *edit = completeEditProgram();
    return edit ? edit->byteAt(offset) : 0;
}

void storeEditByte(std::int64_t offset, std::int64_t value)
{
    if (ULK_Program *edit = completeEditProgram())
        edit->setByteAt(offset, value);
}

void storeHighBit(std::int64_t offset, bool set)
{
    // A byte of 200 has low bits 72: set gives 200 again, clear gives 72.
    storeEditByte(offset, editByte(offset) % HighBit + (set ? HighBit : 0));
}

std::int64_t stepNote(std::int64_t track, std::int64_t step)
{
    return editByte(noteByte(track, step)) % HighBit;
}

std::int64_t stepVelocity(std::int64_t track, std::int64_t step)
{
    return editByte(velocityByte(track, step)) % HighBit;
}

std::int64_t stepTie(std::int64_t track, std::int64_t step)
{
    return editByte(noteByte(track, step)) >= HighBit ? 1 : 0;
}

std::int64_t tiedStepsAfter(std::int64_t track, std::int64_t step)
{
    std::int64_t count = 0;
    // The bound keeps the step looked at, step + count + 1, within 63; from step 63 the count is
    // 0.
    while (step + count <= LastStep - 1 && stepTie(track, step + count + 1) == 1)
        ++count;
    return count;
}

std::int64_t lastInSequence(std::int64_t track)
{
    // The first clear bit ends the run: at step 0 the result is -1, at step 16 it is 15, whatever
    // follows.
    for (std::int64_t step = 0; step < Steps; ++step)
        if (editByte(velocityByte(track, step)) < HighBit)
            return step - 1;
    return LastStep;
}

void sendEditByte(std::int64_t offset)
{
    if (!completeEditProgram())
        return;
    const auto index = static_cast<int>(offset);
    ModuleNew::SendParamChange(1, index, 0, index, static_cast<int>(editByte(offset)), true);
}

} // namespace SequencerSteps
