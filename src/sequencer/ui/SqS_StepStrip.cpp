/*
 * Keeps a strip's cells in a backing picture, which Event_Paint copies to the screen. paintCell
 * lets the subclass draw into a separate cell picture, so nothing spills into the neighbours, and
 * then places it relative to pLeft. Because the scroll position is baked into the picture,
 * scrolling has to redraw the cells, as do changes of length or height.
 */
#include "sequencer/ui/SqS_StepStrip.h"

#include "sequencer/Sequen_Module.h"

#include <QPainter>

#include <cmath>

SqS_StepStrip::SqS_StepStrip(int height, QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_background = QImage(64 * StepWidth, height, QImage::Format_RGB32);
    // The cells cannot be drawn yet: drawCell is pure virtual and the subclass is not constructed
    // at this point.
    m_background.fill(QColor(0x0C0C0C));
}

void SqS_StepStrip::resizeEvent(QResizeEvent *)
{
    if (m_background.height() != height() && height() > 0) {
        // A new QImage has undefined content, so the cells are painted into it straight away.
        m_background = QImage(64 * StepWidth, height(), QImage::Format_RGB32);
        paintCells(Sequen_Module::Cur_Track);
    }
}

std::int64_t SqS_StepStrip::Max_HOR() const
{
    return 64 - width() / StepWidth;
}

std::int64_t SqS_StepStrip::getCol(int x) const
{
    // With pLeft 4, x 75 lies in the third visible cell and gives step 6.
    return static_cast<std::int64_t>(std::trunc(x / double(StepWidth))) + pLeft;
}

void SqS_StepStrip::paintCell(std::int64_t track, std::int64_t step, bool refresh)
{
    const int h = m_background.height();
    QImage cell(StepWidth, h, QImage::Format_RGB32);
    cell.fill(QColor(0x0C0C0C));
    {
        // The scope ends this painter before the cell picture is copied.
        QPainter p(&cell);
        drawCell(p, track, step, h);
    }
    // Steps before pLeft get a negative x and are clipped away.
    const int x = static_cast<int>((step - pLeft) * StepWidth);
    QPainter b(&m_background);
    b.drawImage(x, 0, cell);
    if (refresh)
        update(x, 0, StepWidth, h);
}

void SqS_StepStrip::paintCells(std::int64_t track)
{
    for (std::int64_t s = 0; s < 64; ++s)
        paintCell(track, s, false);
    update();
}

void SqS_StepStrip::scrollTo(std::int64_t left)
{
    pLeft = std::max<std::int64_t>(0, std::min(left, Max_HOR()));
    paintCells(Sequen_Module::Cur_Track);
}

void SqS_StepStrip::upDateLen(std::int64_t length)
{
    if (length == pLen)
        return;
    pLen = length;
    paintCells(Sequen_Module::Cur_Track);
}

void SqS_StepStrip::Event_Paint(QPainter &g)
{
    g.drawImage(0, 0, m_background);
}
