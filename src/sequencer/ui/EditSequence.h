#pragma once

#include "model/Declaration_Module.h"

class SeqPolyClass;

// The edit program's sequence, which the sequencer editor's controls draw and change; nullptr
// before start-up made it. The controls' files each name it `model()` through a using-declaration.
namespace EditSequence {

inline SeqPolyClass *model()
{
    return Declaration_Module::EVL_SEQ.get();
}

} // namespace EditSequence
