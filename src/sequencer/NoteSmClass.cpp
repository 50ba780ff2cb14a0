/*
 * Holds one grid cell's position and its note state, read through the shared view model whenever
 * setNote is called.
 */
#include "sequencer/NoteSmClass.h"

#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqX_Module.h"

void NoteSmClass::initialize(std::int64_t layer, std::int64_t track, std::int64_t step)
{
    LAYER = layer;
    TRACK = track;
    STP = step;
}

void NoteSmClass::setNote()
{
    // An early return leaves Velocity as it was, so it is current only while ON is true.
    ON = false;
    noteValue = 0;
    PolySeqClass *view = SeqX_Module::SEQ_EDIT.get();
    if (!view)
        return;
    if (STP > view->SequencerLen(LAYER, 0))
        return;
    if (view->is_Tie(LAYER, TRACK, STP))
        return;
    noteValue = view->get_Value_Note(LAYER, TRACK, STP);
    Velocity = view->get_Value_Vel(LAYER, TRACK, STP);
    ON = Velocity > 0;
}
