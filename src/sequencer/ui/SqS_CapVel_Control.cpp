/*
 * Shows a note's velocity at its first step and passes clicks on to the host without changing a
 * value itself. Captions, dividers and clicks all follow the tie state, so a tied run behaves as
 * one cell.
 */
#include "sequencer/ui/SqS_CapVel_Control.h"

#include "sequencer/SeqPolyClass.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"

SqS_CapVel_Control::SqS_CapVel_Control(QWidget *parent)
    : SqS_CaptionStrip(parent)
{}

QString SqS_CapVel_Control::captionOf(std::int64_t track, std::int64_t step) const
{
    SeqPolyClass *seq = EditSequence::model();
    if (!seq || step > seq->SequencerLen(Layer_ID, 0))
        return {};
    // A tied step belongs to the note whose number stands at its first step: left blank.
    if (seq->is_Tie(Layer_ID, track, step))
        return QStringLiteral(" ");
    const std::int64_t v = seq->get_Value_Vel(Layer_ID, track, step);
    return v == 0 ? QStringLiteral("RST") : QString::number(v);
}

bool SqS_CapVel_Control::closesCell(std::int64_t track, std::int64_t step) const
{
    // Step 63 is tested first because there is no step 64 to ask about.
    return step >= 63 || !EditSequence::model()->is_Tie(Layer_ID, track, step + 1);
}

void SqS_CapVel_Control::set_VelCaption(std::int64_t track, std::int64_t step, bool show)
{
    paintCell(track, step, show);
}

void SqS_CapVel_Control::PaintMe()
{
    paintCells(Sequen_Module::Cur_Track);
}

void SqS_CapVel_Control::clickStep(std::int64_t track, std::int64_t step)
{
    if (!inSequence(step))
        return;
    SeqPolyClass *seq = EditSequence::model();
    // With a note on step 4 tied through 5 and 6, a click on step 6 reports step 4.
    if (seq->is_Tie(Layer_ID, track, step))
        step = seq->find_TieRoot(Layer_ID, track, step);
    ValueChanged(track, step);
}
