/*
 * Renders the notes of six tracks on a grid of 64 steps by 128 notes. Make_Surface paints the
 * empty grid once into m_background; PaintSurface_Col copies a visible column of it into
 * m_surface, PAINT_A_NOTE draws over that, and Event_Paint shows the result. The order matters,
 * because copying a column wipes its notes. SET_SURFACE rebuilds the whole view, Draw_Step one
 * step and the steps tied to it. pLeft and pTop count steps and rows, not pixels.
 */
#include "sequencer/ui/SqS_Surface_Control.h"

#include "model/Declaration_Module.h"
#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int GridWidth = 64 * SqS_Surface_Control::StepWidth;
constexpr int GridHeight = 128 * SqS_Surface_Control::RowHeight;

using EditSequence::model;

} // namespace

SqS_Surface_Control::SqS_Surface_Control(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    Event_Open();
}

void SqS_Surface_Control::Event_Open()
{
    Trk_ON[0] = true;
    // Gives the painters a valid picture until ResizeSurf allocates one of the control's size.
    m_surface = QImage(20, 20, QImage::Format_RGB32);
    m_surface.fill(Qt::black);
    Make_Surface();
    Initialized = true;
}

void SqS_Surface_Control::Make_Surface()
{
    // The last octave starts at 120, so the highest index written is 130, beyond the 128 notes;
    // m_sharp needs at least 131 entries.
    for (int octave = 0; octave < 127; octave += 12)
        for (int n : {1, 3, 6, 8, 10})
            m_sharp[static_cast<std::size_t>(octave + n)] = true;
    m_background = QImage(GridWidth, GridHeight, QImage::Format_RGB32);
    QPainter p(&m_background);
    // Note 127 is the top row and note 0 the bottom one, so note 60 lies in row 67.
    for (int n = 0; n < 128; ++n)
        p.fillRect(0, (127 - n) * RowHeight, GridWidth, RowHeight,
                   m_sharp[static_cast<std::size_t>(n)] ? QColor(0x504C46) : QColor(0x68645B));
    p.setPen(QColor(0x2D2B26));
    for (int j = 0; j < 64; ++j)
        p.drawLine(j * StepWidth, 0, j * StepWidth, GridHeight);
    for (int k = 0; k <= 128; ++k)
        p.drawLine(0, k * RowHeight, GridWidth, k * RowHeight);
}

std::int64_t SqS_Surface_Control::Max_HOR() const
{
    // The largest pLeft that keeps the view inside the grid: a view 20 steps wide allows 44.
    return 64 - width() / StepWidth;
}

std::int64_t SqS_Surface_Control::Max_VER() const
{
    return 128 - height() / RowHeight;
}

void SqS_Surface_Control::setLeft(std::int64_t value)
{
    // The lower bound is applied last, so a view wider than the grid, with a negative limit, still
    // starts at step 0.
    pLeft = std::max<std::int64_t>(0, std::min(value, Max_HOR()));
}

void SqS_Surface_Control::setTOP(std::int64_t value)
{
    pTop = std::max<std::int64_t>(0, std::min(value, Max_VER()));
}

std::int64_t SqS_Surface_Control::getCol(int x) const
{
    // Truncation toward zero, as the grid always measured; no lower bound.
    const std::int64_t col = static_cast<std::int64_t>(std::trunc(x / double(StepWidth))) + pLeft;
    return std::min<std::int64_t>(col, 63);
}

std::int64_t SqS_Surface_Control::getRow(int y) const
{
    // Rows are returned as note numbers, counted down from the top: with pTop 40 the first visible
    // row is note 87.
    const std::int64_t row =
        127 - static_cast<std::int64_t>(std::trunc(y / double(RowHeight))) - pTop;
    return std::max<std::int64_t>(row, 0);
}

void SqS_Surface_Control::SetPosition(std::int64_t track, std::int64_t left, std::int64_t top,
                                      bool redraw)
{
    setLeft(left);
    setTOP(top);
    PositionChanged(track, left, top);
    SetMaxArea(Max_HOR(), Max_VER());
    if (redraw)
        SET_SURFACE();
}

void SqS_Surface_Control::ResizeSurf(int width, int height)
{
    // Rounded down to whole steps and rows; a size below one cell leaves the control as it was.
    const int w = width / StepWidth * StepWidth;
    const int h = height / RowHeight * RowHeight;
    if (w < 1 || h < 1)
        return;
    resize(w, h);
    // Widened while scrolled to the end, the grid would show past its last step or row.
    setLeft(pLeft);
    setTOP(pTop);
    // The new picture's content is undefined until SET_SURFACE fills it.
    m_surface = QImage(w, h, QImage::Format_RGB32);
    SET_SURFACE();
}

void SqS_Surface_Control::VisibleTracks(const std::array<bool, 6> &visible)
{
    Trk_ON = visible;
}

void SqS_Surface_Control::SET_SURFACE()
{
    m_seqLen = model() ? model()->SequencerLen(Layer_ID, 0) : -1;
    // The columns are restored before the notes are drawn, since a tied bar starts one pixel
    // inside the column to its left and a later column copy would cut that pixel off.
    for (std::int64_t s = 0; s < 64; ++s)
        PaintSurface_Col(s);
    for (std::int64_t s = 0; s < 64; ++s)
        PAINT_NOTE(s, false);
    // The tint is translucent and goes over the finished notes; applied again without restoring
    // the columns, it would grow stronger.
    if (HasStepsSelected)
        Paint_Selected();
    D_R_A_W();
}

void SqS_Surface_Control::PaintSurface_Col(std::int64_t step)
{
    const std::int64_t x = (step - pLeft) * StepWidth;
    if (x < 0 || x >= m_surface.width())
        return;
    QPainter p(&m_surface);
    p.drawImage(QPoint(static_cast<int>(x), 0), m_background,
                QRect(static_cast<int>(pLeft * StepWidth), static_cast<int>(pTop * RowHeight),
                      StepWidth, m_surface.height()));
}

void SqS_Surface_Control::PAINT_NOTE(std::int64_t step, bool show)
{
    for (std::int64_t t = 0; t < 6; ++t)
        PAINT_A_NOTE(t, step);
    if (show)
        D_R_A_W();
}

void SqS_Surface_Control::PAINT_A_NOTE(std::int64_t track, std::int64_t step)
{
    SeqPolyClass *seq = model();
    if (!Initialized || !seq)
        return;
    if (step > seq->SequencerLen(Layer_ID, 0))
        return;
    const bool tied = seq->is_Tie(Layer_ID, track, step);
    // A tied step takes pitch and velocity from the step that starts its note, so its bar
    // continues at the same height and in the same colour.
    const std::int64_t root = tied ? seq->find_TieRoot(Layer_ID, track, step) : step;
    const std::int64_t note = seq->get_Value_Note(Layer_ID, track, root);
    const std::int64_t x = (step - pLeft) * StepWidth + 1;
    const std::int64_t y = (127 - note - pTop) * RowHeight + 1;
    // Rows above the view are skipped here; those below it are clipped by the painter.
    if (x < -StepWidth || x >= m_surface.width() + StepWidth || y < 0)
        return;
    const std::int64_t velocity = seq->get_Value_Vel(Layer_ID, track, root);
    // Velocity 0 is a rest and leaves the grid bare.
    if (velocity == 0)
        return;
    QPainter p(&m_surface);
    const QColor colour = Track_Color(track, velocity);
    // With 30-pixel steps a starting note covers offsets 2 to 28 of its column, and a following
    // tied bar begins at offset 29, so the two join without a gap.
    if (tied)
        p.fillRect(static_cast<int>(x - 2), static_cast<int>(y + 1), 30, 7, colour);
    else
        p.fillRect(static_cast<int>(x + 1), static_cast<int>(y + 1), 27, 7, colour);
}

QColor SqS_Surface_Control::Track_Color(std::int64_t track, std::int64_t velocity)
{
    const int v = static_cast<int>(velocity);
    // Velocity 100 gives half = 14, hence (228, 14, 55) on the current track and (14, 14, 228) on
    // the others. Velocities must stay within 0 to 127, or v + 128 leaves the colour range.
    const int half = static_cast<int>(std::trunc(64 - v / 2.0));
    if (track == Sequen_Module::Cur_Track)
        return QColor(v + 128, half, 255 - 2 * v);
    return QColor(half, half, v + 128);
}

void SqS_Surface_Control::Paint_Selected()
{
    SeqPolyClass *seq = model();
    if (!seq)
        return;
    QPainter p(&m_surface);
    // A faint blue tint, about 11 % opaque.
    const QColor tint(0x00, 0x80, 0xC0, 28);
    for (std::int64_t s = 0; s < 64; ++s)
        if (seq->SeqFunStart <= s && s <= seq->SeqFunEnd)
            p.fillRect(static_cast<int>((s - pLeft) * StepWidth), 0, StepWidth, m_surface.height(),
                       tint);
}

void SqS_Surface_Control::D_R_A_W()
{
    update();
}

void SqS_Surface_Control::Draw_Step(std::int64_t step, bool redraw)
{
    SeqPolyClass *seq = model();
    const std::int64_t t = Sequen_Module::Cur_Track;
    PaintSurface_Col(step);
    PAINT_NOTE(step, false);
    // A change to a note also alters the bars tied to it, so the run is followed to its end. The
    // ties of the current track decide how far; PAINT_NOTE still redraws the six tracks in each
    // restored column. Testing step < 63 first keeps step + 1 within the grid.
    while (seq && step < 63 && seq->is_Tie(Layer_ID, t, step + 1)) {
        ++step;
        PaintSurface_Col(step);
        PAINT_NOTE(step, false);
    }
    if (redraw)
        D_R_A_W();
}

void SqS_Surface_Control::Event_Paint(QPainter &g)
{
    g.drawImage(0, 0, m_surface);
}
