/*
 * Turns the tie state of a step into a caption and writes tie changes to the edit model. A click
 * or Make_Change_Tie checks the step, lets Set_TieValue store the value and repaint the cell, and
 * then raises hasChanged. Set_TieValue does not raise it, so its direct callers get no
 * notification.
 */
#include "sequencer/ui/SqS_CapTie_control.h"

#include "model/newUpdateModule.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"

SqS_CapTie_control::SqS_CapTie_control(QWidget *parent)
    : SqS_CaptionStrip(parent)
{}

QString SqS_CapTie_control::captionOf(std::int64_t track, std::int64_t step) const
{
    SeqPolyClass *seq = EditSequence::model();
    // SequencerLen is the index of the last step, not a count: with 15, steps 0 to 15 have
    // captions and step 16 is blank.
    if (!seq || step > seq->SequencerLen(Layer_ID, 0))
        return {};
    if (seq->is_Tie(Layer_ID, track, step))
        return QStringLiteral("ON");
    if (seq->is_Note(Layer_ID, track, step))
        return QStringLiteral(".");
    return QStringLiteral("--");
}

bool SqS_CapTie_control::closesCell(std::int64_t, std::int64_t) const
{
    return true;
}

void SqS_CapTie_control::Set_TieCaption(std::int64_t track, std::int64_t step, bool refresh)
{
    paintCell(track, step, refresh);
}

void SqS_CapTie_control::PaintMe(std::int64_t)
{
    // The track argument is ignored; the strip shows the current track.
    paintCells(Sequen_Module::Cur_Track);
}

void SqS_CapTie_control::Set_TieValue(std::int64_t track, std::int64_t step, std::int64_t value,
                                      bool send)
{
    SeqPolyClass *seq = EditSequence::model();
    if (!seq || value < 0 || value > 1 || step < 0 || step > 63)
        return;
    // The flag chooses how the model is written; the caption is repainted either way.
    if (send)
        seq->Send_Sequencer_Tie(Layer_ID, track, step, value);
    else
        seq->set_Value_TIE(Layer_ID, track, step, value);
    Set_TieCaption(track, step, true);
}

void SqS_CapTie_control::Make_Change_Tie(std::int64_t track, std::int64_t step, std::int64_t value)
{
    SeqPolyClass *seq = EditSequence::model();
    if (!seq || step == 0 || step > seq->SequencerLen(Layer_ID, 0))
        return;
    Set_TieValue(track, step, value, true);
    hasChanged(track, step);
}

void SqS_CapTie_control::clickStep(std::int64_t track, std::int64_t step)
{
    newUpdateModule::undoHistory().Add_mParams(0, "Note Tie");
    // The first step has no step before it to be tied to.
    if (step == 0 || !inSequence(step))
        return;
    // inSequence has already returned false for a missing model, so model() can be dereferenced
    // here.
    Set_TieValue(track, step, EditSequence::model()->is_Tie(Layer_ID, track, step) ? 0 : 1, true);
    hasChanged(track, step);
}
