// What the sequencer editor does with its children's events, and how it fills its lanes.
#include "sequencer/ui/SeqEditCon.h"

#include "controls/UlKBut.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/ModuleNew.h"
#include "model/Declaration_Module.h"
#include "model/newUpdateModule.h"
#include "platform/gui/PopUpMenu.h"
#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/Scroll_Timer.h"
#include "sequencer/ui/SeqPFun.h"
#include "sequencer/ui/SqS_CapTie_control.h"
#include "sequencer/ui/SqS_CapVel_Control.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Mode_Control.h"
#include "sequencer/ui/SqS_Surface_Control.h"
#include "sequencer/ui/SqS_Velocity_Control.h"
#include "sequencer/ui/SqS_Ver_Control.h"

#include <QContextMenuEvent>
#include <QLabel>

#include <algorithm>
#include <utility>

namespace {

constexpr int RepeatPeriodMs = 250;
constexpr int StepInspectorCommand = 5030;

using EditSequence::model;

// The length is the zero-based index of the last step, so a sequence of sixteen steps gives 15.
// SEQ_EDIT is asked first when it is set, then the sequencer from model(); with neither, the
// answer is -1.
std::int64_t sequenceLength(std::int64_t layer)
{
    if (SeqX_Module::SEQ_EDIT)
        return SeqX_Module::SEQ_EDIT->SequencerLen(layer, 0);
    return model() ? model()->SequencerLen(layer, 0) : -1;
}

} // namespace

void SeqEditCon::wireLanes()
{
    m_surf->SetMaxArea.set([this](std::int64_t h, std::int64_t v) { SqS_Surf_SetMaxArea(h, v); });
    m_surf->PositionChanged.set([this](std::int64_t track, std::int64_t left, std::int64_t top) {
        SqS_Surf_PositionChanged(track, left, top);
    });
    m_surf->WheelScroll.set([this](int d) { SqS_Surf_WheelScroll(d); });
    // The surface names the layer itself here, while the velocity and tie caption handlers work on
    // this editor's Layer_ID.
    m_surf->Update.set(
        [this](std::int64_t layer, std::int64_t track) { Update_Poly(layer, track); });
    m_surf->TextOutput.set([this](const QString &text) { m_info->setText(text); });
    m_surf->TieHasChanged.set([this](std::int64_t track, std::int64_t step, std::int64_t value) {
        SqS_Surf_TieHasChanged(track, step, value);
    });
    m_vel->ValueChanged.set([this](std::int64_t track, std::int64_t step, std::int64_t value) {
        SqS_Vel_ValueChanged(track, step, value);
    });
    m_capV->ValueChanged.set(
        [this](std::int64_t track, std::int64_t step) { SqS_CapV_ValueChanged(track, step); });
    m_capT->hasChanged.set(
        [this](std::int64_t track, std::int64_t step) { SqS_CapT_hasChanged(track, step); });
}

void SeqEditCon::wireBars()
{
    // The undo entry is made at the press or the wheel turn, not in Scr_Len_Changed, which can run
    // for many values during one drag.
    auto undoLength = [] { newUpdateModule::undoHistory().Add_mParams(0, "Sequencer Length"); };
    m_scrLen->On_mouseDown.set(undoLength);
    m_scrLen->On_mouseWheel.set(undoLength);
    m_scrLen->Changed.set([this] { Scr_Len_Changed(); });
    m_scrLen->Gesture_End.set([this] { Scr_Len_GestureEnd(); });
    // Value is the index of the last step, so 15 is shown as "16".
    m_scrLen->GetCaption.set([this] { return QString::number(m_scrLen->Value + 1); });
    m_sliderL->Changed.set([this] { Slider_L_Changed(); });
    m_sliderT->Changed.set([this] { Slider_T_Changed(); });
    for (SQ_ScrollClass *b : {m_scrLen, m_sliderT, m_sliderL}) {
        // The bar pointer is captured by value because b ends with each turn of the loop. The
        // three bars share one timer, so each start has to say which bar it serves.
        b->Arrow_Start.set(
            [this, b](std::int64_t step) { m_scrollTm->Start(b, RepeatPeriodMs, step); });
        b->Arrow_Stop.set([this] { m_scrollTm->Stop(); });
    }
}

// Every lane gets its Layer_ID before SetTracks runs, because SetTracks redraws them and would
// otherwise mix two layers.
void SeqEditCon::Sequencer_SetValue_PS(std::int64_t layer)
{
    Layer_ID = layer;
    m_surf->Layer_ID = layer;
    m_capT->Layer_ID = layer;
    m_capV->Layer_ID = layer;
    m_vel->Layer_ID = layer;
    m_shc->Layer_ID = layer;
    SetTracks();
    setVisible(true);
}

// Update_Poly gives the caption strips only their length, so their painting is asked for
// separately.
void SeqEditCon::SetTracks()
{
    Update_Poly(Layer_ID, Sequen_Module::Cur_Track);
    m_capV->PaintMe();
    m_capT->PaintMe(Sequen_Module::Cur_Track);
}

// A current track outside 0 to 5 leaves all six buttons released. The black is cast to QRgb
// because a bare zero literal would also match QColor's pointer constructor.
void SeqEditCon::SetCurTrackButtons()
{
    for (int i = 0; i < 6; ++i)
        if (i != Sequen_Module::Cur_Track)
            m_tracks[static_cast<std::size_t>(i)]->SetValue(false, QColor(QRgb(0x000000)),
                                                            QColor(0xC0C0C0));
    if (Sequen_Module::Cur_Track >= 0 && Sequen_Module::Cur_Track < 6)
        m_tracks[static_cast<std::size_t>(Sequen_Module::Cur_Track)]->SetValue(
            true, QColor(0x808080), QColor(0xFFFFFF));
}

void SeqEditCon::Update_SeqLength(std::int64_t layer)
{
    const std::int64_t len = sequenceLength(layer);
    m_shc->upDateLen(len);
    m_vel->upDateLen(len);
    m_capV->upDateLen(len);
    m_capT->upDateLen(len);
}

// Brings the length bar, the ruler, the velocity lane and the surface in line with what the
// sequencer holds; nothing is written to it.
void SeqEditCon::Update_Poly(std::int64_t layer, std::int64_t track)
{
    const std::int64_t len = sequenceLength(layer);
    Update_SeqLength(layer);
    // A Changed raised from this call would come back through Scr_Len_Changed, which itself ends
    // in Update_Poly.
    m_scrLen->SetPosition(len, false);
    m_shc->update();
    m_vel->PaintMe(track);
    m_surf->SET_SURFACE();
}

void SeqEditCon::ScrollSurf(std::int64_t row)
{
    // Centring on a program's highest note may ask for more than the rows can scroll.
    row = std::clamp<std::int64_t>(row, 0, m_surf->Max_VER());
    m_surf->SetPosition(Sequen_Module::Cur_Track, m_sliderL->Value, row, true);
    m_svc->SetPosition(Sequen_Module::Cur_Track, row, true);
    // Value is assigned directly because Slider_T_Changed calls this method; the bar is also left
    // holding the clamped row, not the one asked for.
    m_sliderT->Value = row;
}

// The surface reports how far it can scroll. A bar beyond its new limit is pulled back: Value 40
// with a new maximum of 25 becomes 25. A negative maximum gives Value 0, since std::clamp needs an
// upper bound that is not below the lower one.
void SeqEditCon::SqS_Surf_SetMaxArea(std::int64_t h, std::int64_t v)
{
    for (auto [bar, max] : {std::pair{m_sliderL, h}, std::pair{m_sliderT, v}}) {
        if (bar->Max == max)
            continue;
        bar->Max = max;
        bar->Value = std::clamp<std::int64_t>(bar->Value, 0, std::max<std::int64_t>(max, 0));
        bar->Paint_Me();
    }
}

// The surface leads and the lanes follow: the velocity lane, both caption strips and the ruler
// take its left step, the note-name column its top row. Slider_L is not touched here.
void SeqEditCon::SqS_Surf_PositionChanged(std::int64_t track, std::int64_t left, std::int64_t top)
{
    m_vel->SetPosition(left);
    m_capV->SetPosition(track, left);
    m_capT->SetPosition(track, left);
    m_shc->SetPosition(left, true);
    m_svc->SetPosition(track, top, true);
    // A Changed from the bar would run ScrollSurf and position the surface again while it is still
    // reporting its move.
    if (top >= 0 && top <= m_sliderT->Max)
        m_sliderT->SetPosition(top, false);
}

void SeqEditCon::SqS_Surf_WheelScroll(int d)
{
    // A turn that would leave the range is dropped whole, not shortened: at Value 98 with Max 100,
    // a d of 3 gives 101 and the bar stays at 98.
    const std::int64_t v = m_sliderT->Value + d;
    if (m_sliderT->Min <= v && v <= m_sliderT->Max)
        m_sliderT->SetPosition(v, true);
}

void SeqEditCon::SqS_Surf_TieHasChanged(std::int64_t track, std::int64_t step, std::int64_t value)
{
    m_capT->Make_Change_Tie(track, step, value);
}

// A tie on step s + 1 continues step s, so the walk goes on while the next step is tied. With ties
// on 5 and 6, a change at step 4 redraws 4, 5 and 6 and ends at 7. The limit of 62 keeps s + 1
// within the last step, 63. D_R_A_W is called once, after all the columns are prepared.
void SeqEditCon::repaintNote(std::int64_t track, std::int64_t step)
{
    m_surf->PaintSurface_Col(step);
    m_surf->PAINT_NOTE(step, false);
    for (std::int64_t s = step; s <= 62 && model() && model()->is_Tie(Layer_ID, track, s + 1);
         ++s) {
        m_surf->PaintSurface_Col(s + 1);
        m_surf->PAINT_NOTE(s + 1, false);
    }
    m_surf->D_R_A_W();
}

// The new value is not used: the caption strip and the surface are told only which step changed.
void SeqEditCon::SqS_Vel_ValueChanged(std::int64_t track, std::int64_t step, std::int64_t)
{
    m_capV->set_VelCaption(track, step, true);
    repaintNote(track, step);
}

// A click on a velocity caption switches the step between silent and sounding. A step at 87 has 87
// stored in TAG and goes to 0; the next click brings 87 back. A step with nothing stored comes
// back at 100.
void SeqEditCon::SqS_CapV_ValueChanged(std::int64_t track, std::int64_t step)
{
    SeqPolyClass *seq = model();
    if (!seq || step < 0 || step > 63)
        return;
    // The undo entry must come before Set_Vel_Value, so that it precedes the change it stands for.
    newUpdateModule::undoHistory().Add_mParams(0, "Note Velocity");
    const std::int64_t v = seq->get_Value_Vel(Layer_ID, track, step);
    // This is a reference, so the assignment below stores into the strip itself; the range check
    // above keeps the index valid.
    auto &remembered = m_capV->TAG[static_cast<std::size_t>(step)];
    if (v > 0) {
        remembered = v;
        m_vel->Set_Vel_Value(track, step, 0, true);
    } else {
        m_vel->Set_Vel_Value(track, step, remembered > 0 ? remembered : 100, true);
    }
}

// Does the work of SetTracks, but for the track the strip reports and not for Cur_Track. The step
// is ignored because all the lanes are redrawn.
void SeqEditCon::SqS_CapT_hasChanged(std::int64_t track, std::int64_t)
{
    Update_Poly(Layer_ID, track);
    m_capV->PaintMe();
    m_capT->PaintMe(track);
}

// Both routes end in Update_Poly, which reads the length back from the sequencer, so the bar
// finally shows what is held there and not merely what was asked for.
void SeqEditCon::Scr_Len_Changed()
{
    SeqPolyClass *seq = model();
    if (!seq)
        return;
    const std::int64_t next = m_scrLen->Value;
    if (m_scrLen->gestureActive()) {
        // While the thumb is dragged or an arrow held, only the in-sequence bits that change
        // go out; the whole length follows once when the gesture ends.
        const std::int64_t before = seq->SequencerLen(Layer_ID, 0);
        // Only the steps between the two lengths are visited. Going from 7 to 11 switches steps 8
        // to 11 on; going from 11 back to 7 visits the same four and switches them off, since they
        // are now above next.
        for (std::int64_t s = std::min(before, next) + 1; s <= std::max(before, next); ++s)
            if (s >= 0 && s <= 63)
                seq->set_Value_HiVel(Layer_ID, 0, s, s <= next, true);
        sequenceLength(Layer_ID);
    } else {
        // With no gesture running there will be no Gesture_End to send the length, so it goes out
        // at once.
        seq->Send_Sequencer_Length(Layer_ID, next);
    }
    Update_Poly(Layer_ID, Sequen_Module::Cur_Track);
}

// Completes what Scr_Len_Changed left open during the gesture: the whole length is sent from the
// bar's final Value.
void SeqEditCon::Scr_Len_GestureEnd()
{
    if (SeqPolyClass *seq = model())
        seq->Send_Sequencer_Length(Layer_ID, m_scrLen->Value);
    Update_Poly(Layer_ID, Sequen_Module::Cur_Track);
}

// Only the surface is moved here; the velocity lane and the caption strips take their new left
// step in SqS_Surf_PositionChanged.
void SeqEditCon::Slider_L_Changed()
{
    m_surf->SetPosition(Sequen_Module::Cur_Track, m_sliderL->Value, m_sliderT->Value, true);
}

void SeqEditCon::Slider_T_Changed()
{
    ScrollSurf(m_sliderT->Value);
}

void SeqEditCon::SeqFunctions_Changed()
{
    SeqPFun::instance()->ShowMe(Layer_ID);
}

void SeqEditCon::Reqst_Changed()
{
    constexpr std::int64_t EditBuffer = 6;
    KVL_MIDI_Module::Dump_Request(EditBuffer, 0, 0);
}

void SeqEditCon::contextMenuEvent(QContextMenuEvent *event)
{
    // The note surface, the caption strips, the bars and the buttons act on a right press
    // themselves; a second menu after theirs would only be in the way.
    if (event->reason() == QContextMenuEvent::Mouse) {
        // childAt gives null over the bare editor, which counts as a place for the menu. The Menu
        // key skips this test, so it brings the menu up wherever the pointer is.
        const QWidget *under = childAt(event->pos());
        const bool quiet = !under || qobject_cast<const QLabel *>(under) || under == m_shc ||
                           under == m_svc || under == m_smc || under == m_vel;
        if (!quiet) {
            // Accepting without a menu keeps the event from travelling on to the parent window.
            event->accept();
            return;
        }
    }
    event->accept();
    platform::MenuItem menu;
    menu.append("Step Inspector", StepInspectorCommand);
    const platform::MenuItem *chosen = platform::popUpMenuAtMouse(menu);
    if (chosen && chosen->tag == StepInspectorCommand)
        ModuleNew::SendCommandMessage(0, StepInspectorCommand, 0, 0);
}
