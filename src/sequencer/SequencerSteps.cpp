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

void sendEditByte(std::int64_t offset)
{
    if (!completeEditProgram())
        return;
    const auto index = static_cast<int>(offset);
    ModuleNew::SendParamChange(1, index, 0, index, static_cast<int>(editByte(offset)), true);
}

} // namespace SequencerSteps
