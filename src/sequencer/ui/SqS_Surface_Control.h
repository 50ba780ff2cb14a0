#pragma once

#include "controls/DrawnControl.h"
#include "platform/core/Hook.h"

#include <QImage>

#include <array>
#include <cstdint>

// The note surface of the sequencer editor: the notes of the six tracks on a grid of 64 step
// columns (30 pixels) and 128 note rows (10 pixels, note 127 at the top). It keeps no copy of
// the steps: every paint reads the edit model. The grid background is drawn once into a
// 1920 x 1280 picture; repaints copy 30-pixel slices of it into the surface picture and lay
// the note bars over them, and the paint event only copies the surface picture.
//
// Mouse: a press on a note's body transposes it by dragging, a press on its right end
// lengthens or shortens it (through TieHasChanged, which the host hands to the tie strip), a
// contextual click offers "Create note ..." on an empty cell and "Delete note ..." on a note.
// Each gesture records one undo step before its first change.
class SqS_Surface_Control final : public DrawnControl
{
public:
    static constexpr int StepWidth = 30;
    static constexpr int RowHeight = 10;
    // Creating and dragging notes stay within 0..120, the synthesizer's step note range.
    static constexpr int HighestNote = 120;

    explicit SqS_Surface_Control(QWidget *parent = nullptr);

    std::int64_t Draw_Mode = 1;
    std::int64_t Layer_ID = 0;
    std::int64_t pLeft = 0;
    std::int64_t pTop = 0;
    bool HasStepsSelected = false;
    bool Initialized = false;
    std::array<bool, 6> Trk_ON{};

    // Events, raised at once inside the call that causes them.
    platform::Hook<void(std::int64_t track, std::int64_t left, std::int64_t top)> PositionChanged;
    platform::Hook<void(std::int64_t maxLeft, std::int64_t maxTop)> SetMaxArea;
    platform::Hook<void(int direction)> WheelScroll;
    platform::Hook<void(std::int64_t layer, std::int64_t track)> Update;
    platform::Hook<void(const QString &text)> TextOutput;
    platform::Hook<void(std::int64_t track, std::int64_t step, std::int64_t tied)> TieHasChanged;
    platform::Hook<void(std::int64_t note, std::int64_t step)> ValueChanged;

    void Event_Open();
    void SetPosition(std::int64_t track, std::int64_t left, std::int64_t top, bool redraw);
    void ResizeSurf(int width, int height);
    void VisibleTracks(const std::array<bool, 6> &visible);
    void PaintSurface_Col(std::int64_t step);
    void PAINT_NOTE(std::int64_t step, bool show);
    void D_R_A_W();
    void SET_SURFACE();
    void Draw_Step(std::int64_t step, bool redraw);

    std::int64_t Max_HOR() const;
    std::int64_t Max_VER() const;
    std::int64_t getCol(int x) const;
    std::int64_t getRow(int y) const;

    // RGB of a bar: violet to red on the current track, grey to blue on the others.
    static QColor Track_Color(std::int64_t track, std::int64_t velocity);

    // The framework's mouse events. The press answers whether the drag and release that
    // follow belong to it.
    void Event_MouseMove(int x, int y) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    // Raises WheelScroll with the vertical direction; never consumed.
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_Paint(QPainter &g) override;

    const QImage &surfacePicture() const { return m_surface; }
    std::int64_t dragType() const { return m_dragType; }

private:
    void Make_Surface();
    void PAINT_A_NOTE(std::int64_t track, std::int64_t step);
    void Paint_Selected();
    void setLeft(std::int64_t value);
    void setTOP(std::int64_t value);

    // The first step of the note the step belongs to, never before 0.
    std::int64_t firstStep(std::int64_t track, std::int64_t step) const;
    // The left and top of a note's first step in control pixels, plus one; false when the
    // note cannot be reached on screen.
    bool noteOrigin(std::int64_t track, std::int64_t first, std::int64_t &x1,
                    std::int64_t &y1) const;
    bool FindEdgeOfNote(std::int64_t track, int x, int y);
    std::int64_t FindNoteOnTrack(std::int64_t track, int x, int y) const;
    bool action_LocateNoteAndSwitchTrack(int x, int y);
    void Drag_Surface(std::int64_t track, int y);
    void Set_NoteValue(std::int64_t track, std::int64_t step, std::int64_t note, bool send,
                       bool redraw);
    void Set_Ties(int x);
    void Make_Change_Tie(std::int64_t track, std::int64_t step, std::int64_t tied);
    void Note_Create(std::int64_t track, std::int64_t step, std::int64_t note);
    void Note_Delete(std::int64_t track, std::int64_t step);
    void pop_NoteCreate(std::int64_t track, std::int64_t step, std::int64_t note);
    void pop_NoteDelete(std::int64_t track, std::int64_t step, std::int64_t note);
    bool WarningMenu(const std::string &text);

    QImage m_background;
    QImage m_surface;
    std::array<bool, 132> m_sharp{};
    std::int64_t m_seqLen = -1;

    std::int64_t m_dragType = 0;
    std::int64_t m_curStep = 0;
    std::int64_t m_curRow = 0;
    std::int64_t m_edgeNote = -1;
    std::int64_t m_edgeStep = -1;
    std::int64_t m_noteLength = 0;
    std::int64_t m_tieReach = 0;
    bool m_tieChanged = false;
};
