// The mouse editing of the note surface.
#include "sequencer/ui/SqS_Surface_Control.h"

#include "midi/CaptionModule.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"
#include "platform/gui/PopUpMenu.h"
#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"

namespace {

// Tag of the create and delete entries. WarningMenu gives its entry tag 0 instead, because it only
// tests whether something was chosen.
constexpr std::int64_t MenuTag = 100;

using EditSequence::model;

void recordUndo(const std::string &label)
{
    newUpdateModule::undoHistory().Add_mParams(0, label);
}

// Skips SetCurTrack when the track is already current, so a press on the current track does not
// switch it again.
void setCurrentTrack(std::int64_t track)
{
    if (track != Sequen_Module::Cur_Track)
        Sequen_Module::SetCurTrack(track);
}

} // namespace

// Answers -1 without a model or for a step outside 0..63; noteOrigin and Note_Delete both treat a
// negative step as "no note". With a note on step 4 tied through 5 and 6, step 6 gives 4, and an
// untied step gives itself.
std::int64_t SqS_Surface_Control::firstStep(std::int64_t track, std::int64_t step) const
{
    SeqPolyClass *seq = model();
    if (!seq || step < 0 || step > 63)
        return -1;
    return seq->is_Tie(Layer_ID, track, step) ? seq->find_TieRoot(Layer_ID, track, step) : step;
}

// Example: with pLeft 2 and pTop 50, note 60 on step 4 gives x1 = 2 * 30 + 1 = 61 and y1 = 17 * 10
// + 1 = 171. A first step one column left of the view gives x1 = -29 and fails, so a note whose
// start is scrolled off cannot be grabbed by its visible tail.
bool SqS_Surface_Control::noteOrigin(std::int64_t track, std::int64_t first, std::int64_t &x1,
                                     std::int64_t &y1) const
{
    SeqPolyClass *seq = model();
    if (!seq || first < 0 || first > 63 || !seq->is_Note(Layer_ID, track, first))
        return false;
    const std::int64_t n = seq->get_Value_Note(Layer_ID, track, first);
    x1 = (first - pLeft) * StepWidth + 1;
    y1 = (127 - n - pTop) * RowHeight + 1;
    return x1 >= 0 && x1 < width() - 20 && y1 >= 0;
}

// The hit is reported through m_edgeNote and m_edgeStep, which are cleared first so that a miss
// leaves both at -1. Hovering runs this as well, so the fields describe the last track tested, not
// necessarily a gesture.
bool SqS_Surface_Control::FindEdgeOfNote(std::int64_t track, int x, int y)
{
    m_edgeNote = -1;
    m_edgeStep = -1;
    SeqPolyClass *seq = model();
    const std::int64_t c = getCol(x);
    if (!seq || c < 0)
        return false;
    // A following tie means the note goes on, so this column cannot hold its right end. Column 63
    // has no successor to ask about.
    if (c <= 62 && seq->is_Tie(Layer_ID, track, c + 1))
        return false;
    const std::int64_t f = firstStep(track, c);
    std::int64_t x1 = 0;
    std::int64_t y1 = 0;
    if (!noteOrigin(track, f, x1, y1))
        return false;
    // Shifts the pointer back to the first step's cell, so one test serves notes of every length.
    // With pLeft 0, a note on steps 4..6 has x1 = 121; x = 205 in column 6 becomes 205 - 60 = 145,
    // which lies within 140.8..151, the last ten pixels or so of the cell.
    const double offset = x - StepWidth * double(c - f);
    if (!(x1 + 19.8 <= offset && offset <= x1 + 30 && y1 <= y && y <= y1 + 10))
        return false;
    m_edgeNote = seq->get_Value_Note(Layer_ID, track, f);
    m_edgeStep = f;
    return true;
}

// Returns the pitch of the note under the pointer, or -1. Pitch 0 is a valid hit, so callers must
// compare with >= 0.
std::int64_t SqS_Surface_Control::FindNoteOnTrack(std::int64_t track, int x, int y) const
{
    const std::int64_t c = getCol(x);
    if (c < 0)
        return -1;
    const std::int64_t f = firstStep(track, c);
    std::int64_t x1 = 0;
    std::int64_t y1 = 0;
    if (!noteOrigin(track, f, x1, y1))
        return -1;
    // The pointer is folded back to the first step as in FindEdgeOfNote, but here the whole cell
    // width counts. The height is more forgiving than the bar: for y1 = 171, y from 169 to 184
    // hits.
    const std::int64_t offset = x - StepWidth * (c - f);
    if (!(x1 <= offset && offset <= x1 + 30 && y1 - 3 < y && y <= y1 + 13))
        return -1;
    return model()->get_Value_Note(Layer_ID, track, f);
}

// Where notes of several tracks overlap, the lowest track number wins. The track found is not
// returned but made current, so callers go on with Cur_Track.
bool SqS_Surface_Control::action_LocateNoteAndSwitchTrack(int x, int y)
{
    for (std::int64_t t = 0; t < 6; ++t) {
        if (FindNoteOnTrack(t, x, y) >= 0) {
            setCurrentTrack(t);
            return true;
        }
    }
    return false;
}

void SqS_Surface_Control::Event_MouseMove(int x, int y)
{
    for (std::int64_t t = 0; t < 6; ++t) {
        if (FindEdgeOfNote(t, x, y)) {
            setCursor(Qt::SizeHorCursor);
            return;
        }
    }
    TextOutput(QString());
    setCursor(Qt::ArrowCursor);
}

// The right end is tested before the body because the body's area includes it; the other way
// round, no press could start a length change. Clearing m_dragType first keeps a press that hits
// nothing from continuing the previous gesture.
bool SqS_Surface_Control::Event_MouseDown(int x, int y)
{
    const bool contextual = isContextualClick();
    m_dragType = 0;
    m_curStep = getCol(x);
    m_curRow = getRow(y);
    if (!model() || m_curStep < 0 || m_curStep > 63 || m_curRow > 127)
        return false;
    // A note shown on rows 121..127 (received from elsewhere) can still be pressed, so that it
    // can be dragged back into range or deleted; only new notes need a row within 0..120.
    for (std::int64_t t = 0; t < 6; ++t) {
        if (FindEdgeOfNote(t, x, y)) {
            setCursor(Qt::SizeHorCursor);
            // Set_Ties works on Cur_Track, so the note's track must be current before the drag
            // begins.
            setCurrentTrack(t);
            m_tieChanged = false;
            m_noteLength = model()->get_NoteLength(Layer_ID, t, m_edgeStep);
            m_tieReach = m_edgeStep + m_noteLength;
            m_dragType = 5;
            return true;
        }
    }
    if (action_LocateNoteAndSwitchTrack(x, y)) {
        if (contextual) {
            // Looks the note up again on the track just made current, because the locating call
            // reports only that there was a hit. Returning false afterwards means no drag follows
            // the menu.
            const std::int64_t pitch = FindNoteOnTrack(Sequen_Module::Cur_Track, x, y);
            pop_NoteDelete(Sequen_Module::Cur_Track, m_curStep, pitch);
            return false;
        }
        // Recorded at the press, before Drag_Surface can change the note, so the whole drag falls
        // under one undo step.
        recordUndo("Transpose Note");
        m_dragType = 3;
        return true;
    }
    if (contextual && m_curRow <= HighestNote)
        pop_NoteCreate(Sequen_Module::Cur_Track, m_curStep, m_curRow);
    return false;
}

void SqS_Surface_Control::Event_MouseDrag(int x, int y)
{
    if (m_dragType == 3) {
        Drag_Surface(Sequen_Module::Cur_Track, y);
    } else if (m_dragType == 5) {
        // Many drag events arrive in one gesture; the flag lets only the first record an undo
        // step, ahead of its tie changes.
        if (!m_tieChanged)
            recordUndo("Change Note Tie");
        m_tieChanged = true;
        Set_Ties(x);
    }
}

// Ends the note that Drag_Surface may have started sounding. m_dragType keeps its value until the
// next press resets it.
void SqS_Surface_Control::Event_MouseUp(int x, int)
{
    if (SeqX_Module::SEQ_EDIT)
        SeqX_Module::SEQ_EDIT->Play_Note_OFF();
    // A release without any drag changes no tie: no undo step was recorded for it.
    if (m_dragType == 5 && m_tieChanged)
        Set_Ties(x);
}

bool SqS_Surface_Control::Event_MouseWheel(int, int, int, int deltaY)
{
    // Only the sign is passed on: a delta of -120 gives -1, and a purely horizontal movement gives
    // 0.
    WheelScroll(deltaY < 0 ? -1 : (deltaY > 0 ? 1 : 0));
    return false;
}

// Moves the pressed note to the pointer's row; sideways movement has no effect because the step
// stays m_curStep. Rows outside 0..120 are ignored, so the note waits at the last row accepted.
void SqS_Surface_Control::Drag_Surface(std::int64_t track, int y)
{
    SeqPolyClass *seq = model();
    const std::int64_t r = getRow(y);
    if (!seq || r < 0 || r > HighestNote || m_curStep < 0 || m_curStep > 63)
        return;
    // The change must go to the note's first step, which the hit tests also read the pitch from; a
    // tied step is therefore replaced by its root.
    std::int64_t s = m_curStep;
    if (seq->is_Tie(Layer_ID, track, s))
        s = seq->find_TieRoot(Layer_ID, track, s);
    const std::int64_t n = seq->get_Value_Note(Layer_ID, track, s);
    const std::int64_t v = seq->get_Value_Vel(Layer_ID, track, s);
    if (SeqX_Module::SEQ_EDIT)
        SeqX_Module::SEQ_EDIT->Play_Note_ON(n, v);
    Set_NoteValue(track, s, r, true, true);
}

// With send set, an unchanged pitch returns early, so moving within one row neither sends nor
// redraws. The model is written before Draw_Step because painting reads the pitch from it. Only
// negative values are refused here; the upper limits are the caller's duty.
void SqS_Surface_Control::Set_NoteValue(std::int64_t track, std::int64_t step, std::int64_t note,
                                        bool send, bool redraw)
{
    SeqPolyClass *seq = model();
    if (!seq || note < 0 || step < 0)
        return;
    if (send && seq->get_Value_Note(Layer_ID, track, step) == note)
        return;
    seq->set_Value_Note(Layer_ID, track, step, note);
    if (redraw)
        Draw_Step(step, true);
    if (send)
        seq->Send_Sequencer_Note(Layer_ID, track, step, note);
    ValueChanged(note, step);
}

void SqS_Surface_Control::Set_Ties(int x)
{
    if (!SeqX_Module::SEQ_EDIT || m_edgeStep < 0)
        return;
    const std::int64_t c = getCol(x);
    const std::int64_t len = SeqX_Module::SEQ_EDIT->SequencerLen(Layer_ID, 0);
    // Through the farthest step the note reached in this gesture (at least its last step at
    // the press), so a shortened note loses every tie after the pointer; never past the
    // sequence's end.
    m_tieReach = std::max(m_tieReach, c);
    // Example: for a note starting on step 4 with a reach of 7, a pointer in column 5 ties step 5
    // and unties 6 and 7. After a drag out to column 9 and back to 6, the reach stays 9, so 7..9
    // are untied again. The loop starts after m_edgeStep, so the first step itself is never
    // changed.
    const std::int64_t last = std::min<std::int64_t>(std::min<std::int64_t>(m_tieReach, len), 63);
    const std::int64_t track = Sequen_Module::Cur_Track;
    for (std::int64_t i = m_edgeStep + 1; i <= last; ++i)
        Make_Change_Tie(track, i, i <= c ? 1 : 0);
}

// Changes nothing itself: it raises TieHasChanged, and only where the tie state differs, so steps
// already as wanted raise no event. Step 0 is refused since it has no step before it to continue.
void SqS_Surface_Control::Make_Change_Tie(std::int64_t track, std::int64_t step, std::int64_t tied)
{
    SeqPolyClass *seq = model();
    if (!seq || step <= 0 || step > seq->SequencerLen(Layer_ID, 0))
        return;
    if (seq->is_Tie(Layer_ID, track, step) != (tied != 0))
        TieHasChanged(track, step, tied);
}

// SequencerLen is the index of the last step, not a count: with 15, steps 0..15 are accepted. The
// menu shows steps from 1, so step 4 reads "Step 5". The model must exist, which Event_MouseDown
// checks beforehand.
void SqS_Surface_Control::pop_NoteCreate(std::int64_t track, std::int64_t step, std::int64_t note)
{
    if (step > model()->SequencerLen(Layer_ID, 0))
        return;
    Declaration_Module::BaseMenu = platform::MenuItem{};
    Declaration_Module::BaseMenu.append("Create note " + CaptionModule::KeyListCol(int(note)) +
                                            " on Step " + std::to_string(step + 1),
                                        MenuTag);
    const platform::MenuItem *chosen = platform::popUpMenuAtMouse(Declaration_Module::BaseMenu);
    if (chosen && chosen->tag == MenuTag)
        Note_Create(track, step, note);
}

void SqS_Surface_Control::pop_NoteDelete(std::int64_t track, std::int64_t step, std::int64_t note)
{
    if (track == 0 && step == 0)
        return;
    Declaration_Module::BaseMenu = platform::MenuItem{};
    Declaration_Module::BaseMenu.append("Delete note " + CaptionModule::KeyListCol(int(note)) +
                                            " on Step " + std::to_string(step + 1),
                                        MenuTag);
    const platform::MenuItem *chosen = platform::popUpMenuAtMouse(Declaration_Module::BaseMenu);
    if (chosen && chosen->tag == MenuTag)
        Note_Delete(track, step);
}

// Choosing the single entry means consent; a null result counts as refusal. BaseMenu is rebuilt
// while pop_NoteCreate is still running, which by then no longer needs its own chosen entry.
bool SqS_Surface_Control::WarningMenu(const std::string &text)
{
    Declaration_Module::BaseMenu = platform::MenuItem{};
    Declaration_Module::BaseMenu.append(text, 0);
    return platform::popUpMenuAtMouse(Declaration_Module::BaseMenu) != nullptr;
}

// Uses the requested track if the step is free there, otherwise the lowest-numbered free track,
// and does nothing if all six are taken. A step counts as taken by a note or by a tie continuing
// one.
void SqS_Surface_Control::Note_Create(std::int64_t track, std::int64_t step, std::int64_t note)
{
    SeqPolyClass *seq = model();
    if (step > seq->SequencerLen(Layer_ID, 0))
        return;
    auto free = [&](std::int64_t t) {
        return !seq->is_Note(Layer_ID, t, step) && !seq->is_Tie(Layer_ID, t, step);
    };
    std::int64_t target = -1;
    if (free(track)) {
        target = track;
    } else {
        for (std::int64_t t = 0; t < 6 && target < 0; ++t)
            if (free(t))
                target = t;
        if (target < 0)
            return;
        const bool unison =
            Declaration_Module::EVL_EDIT && Declaration_Module::EVL_EDIT->is_Unison();
        // Asked only when the note had to move to another track above 0, and before the undo step
        // is recorded, so a refusal leaves no trace in the history.
        if (target > 0 && unison && !WarningMenu("Unison Mode ON - Create anyway?"))
            return;
    }
    recordUndo("Create a Note");
    seq->Note_xCreate(Layer_ID, target, step, note);
    Sequen_Module::SetCurTrack(target);
}

// Any step of the note will do: for a note on 4 tied through 6, step 6 leads to 4, which is
// deleted, then ties 5 and 6 are cleared. A missing model also gives a negative first step, so
// that one check covers seq too.
void SqS_Surface_Control::Note_Delete(std::int64_t track, std::int64_t step)
{
    SeqPolyClass *seq = model();
    const std::int64_t s = firstStep(track, step);
    if (s < 0)
        return;
    recordUndo("Delete Note");
    seq->Note_xDelete(Layer_ID, track, s);
    // The steps that continued the note would otherwise stay tied to a rest, invisible, and
    // a note later created before them would silently grow over them.
    for (std::int64_t i = s + 1; i <= 63 && seq->is_Tie(Layer_ID, track, i); ++i)
        seq->Send_Sequencer_Tie(Layer_ID, track, i, 0);
    Update(Layer_ID, track);
}
