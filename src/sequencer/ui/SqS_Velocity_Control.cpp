/*
 * Draws the velocity bars and turns pointer gestures into velocity changes. A press or drag maps x
 * to a step and y to a velocity, moves from a tied step to the note's first step, and hands both
 * to Set_Vel_Value, which sends the change, announces it and repaints the note's cells. Drawing
 * reads the velocities back from the edit model, so a change must reach the model before its cells
 * are painted. The selection lives in Sequen_Module::step_Selected, outside this control.
 */
#include "sequencer/ui/SqS_Velocity_Control.h"

#include "model/Declaration_Module.h"
#include "model/newUpdateModule.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"

#include <QPainter>

#include <cmath>

namespace {

using EditSequence::model;

} // namespace

SqS_Velocity_Control::SqS_Velocity_Control(QWidget *parent)
    : SqS_StepStrip(127, parent)
{}

// One pixel is one velocity unit, counted from the top: y = 27 gives 100. Positions beyond the
// strip are clamped, so a drag that leaves it holds 127 above or 0 below.
std::int64_t SqS_Velocity_Control::getValue(int y) const
{
    if (y > height())
        return 0;
    if (y < 0)
        return 127;
    return std::max(0, 127 - y);
}

void SqS_Velocity_Control::drawCell(QPainter &p, std::int64_t track, std::int64_t step, int h)
{
    SeqPolyClass *seq = model();
    if (seq && step <= seq->SequencerLen(Layer_ID, 0)) {
        const bool tied = seq->is_Tie(Layer_ID, track, step);
        // A tied step shows the velocity of its note's first step, which keeps the bar level
        // across the whole note.
        const std::int64_t v = seq->get_Value_Vel(
            Layer_ID, track, tied ? seq->find_TieRoot(Layer_ID, track, step) : step);
        if (v > 0) {
            const bool ends = step >= 63 || !seq->is_Tie(Layer_ID, track, step + 1);
            const float k = static_cast<float>(h / 127.0);
            // Scales to the cell height and cuts off the fraction: velocity 100 in a cell 64 high
            // gives 50.39, so 50 pixels.
            const int bar = static_cast<int>(std::trunc(v * double(k)));
            if (ends) {
                p.setPen(QColor(0x4E4E4E));
                p.drawLine(29, 0, 29, h);
            }
            // Tied neighbours must meet without a gap: a first cell fills 8..30, a middle one
            // 0..30 and a last one 0..22. An untied note fills 8..22.
            const int x = tied ? 0 : 8;
            const int w = tied ? (ends ? 22 : 30) : (ends ? 14 : 22);
            p.fillRect(x, h - bar, w, bar, QColor(0x9A9A9A));
        }
    }
    if (step >= 0 && step <= 64 && Sequen_Module::step_Selected[static_cast<std::size_t>(step)])
        p.fillRect(0, 0, StepWidth, h, QColor(0x3E, 0xBA, 0xE3, 40));
}

void SqS_Velocity_Control::PaintMe(std::int64_t track)
{
    paintCells(track);
}

// Expects the note's first step, since only the ties after it are repainted. With send false the
// model is not written here; the value is just announced and the cells redrawn, even if nothing
// changed.
void SqS_Velocity_Control::Set_Vel_Value(std::int64_t track, std::int64_t step,
                                         std::int64_t velocity, bool send)
{
    SeqPolyClass *seq = model();
    if (!seq || velocity < 0 || velocity > 127 || step < 0 || step > 63)
        return;
    if (send) {
        if (seq->get_Value_Vel(Layer_ID, track, step) == velocity)
            return;
        seq->Send_Sequencer_Velocity(Layer_ID, track, step, velocity);
    }
    ValueChanged(track, step, velocity);
    paintCell(track, step, false);
    for (std::int64_t s = step + 1; s <= 63 && seq->is_Tie(Layer_ID, track, s); ++s)
        paintCell(track, s, false);
    update();
}

void SqS_Velocity_Control::SetPosition(std::int64_t left)
{
    scrollTo(left);
}

void SqS_Velocity_Control::SelectRange(std::int64_t first, std::int64_t last)
{
    for (std::size_t i = 0; i < 64; ++i)
        Sequen_Module::step_Selected[i] = false;
    if (first == last)
        return;
    // Both ends are included and clipped to the 64 steps: -2..3 marks steps 0..3.
    for (std::int64_t i = std::max<std::int64_t>(first, 0); i <= std::min<std::int64_t>(last, 63);
         ++i)
        Sequen_Module::step_Selected[static_cast<std::size_t>(i)] = true;
    PaintMe(Sequen_Module::Cur_Track);
}

void SqS_Velocity_Control::unSelectRange()
{
    for (std::size_t i = 0; i < 64; ++i)
        Sequen_Module::step_Selected[i] = false;
    PaintMe(Sequen_Module::Cur_Track);
}

bool SqS_Velocity_Control::Event_MouseDown(int x, int y)
{
    if (isContextualClick())
        return false;
    SeqPolyClass *seq = model();
    std::int64_t step = getCol(x);
    const std::int64_t track = Sequen_Module::Cur_Track;
    if (!seq || step < 0 || step > seq->SequencerLen(Layer_ID, 0))
        return false;
    if (seq->is_Tie(Layer_ID, track, step))
        step = seq->find_TieRoot(Layer_ID, track, step);
    const std::int64_t v = getValue(y);
    // Holds the note's first step, so in pen mode 0 a drag keeps to this note however far the
    // pointer moves sideways.
    CurStep = step;
    // A new gesture: a drag that repeats the last pair of an earlier one still applies.
    mC = -1;
    mR = -1;
    newUpdateModule::undoHistory().Add_mParams(0, "Note Velocity");
    Set_Vel_Value(track, step, v, true);
    return true;
}

void SqS_Velocity_Control::Event_MouseDrag(int x, int y)
{
    SeqPolyClass *seq = model();
    std::int64_t step = Draw_Mode == 0 ? CurStep : getCol(x);
    const std::int64_t track = Sequen_Module::Cur_Track;
    if (!seq || step < 0 || step > 63)
        return;
    if (seq->is_Tie(Layer_ID, track, step))
        step = seq->find_TieRoot(Layer_ID, track, step);
    const std::int64_t v = getValue(y);
    // Pointer movement that changes neither note nor velocity is dropped here, before anything is
    // looked up or sent.
    if (step == mC && v == mR)
        return;
    mC = step;
    mR = v;
    Set_Vel_Value(track, step, v, true);
}
