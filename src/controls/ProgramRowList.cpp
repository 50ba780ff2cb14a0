/*
 * Converts between rows and viewport pixels for a scrolled list of equal-height rows, and starts a
 * drag from a pressed row. Positions are worked out on demand from the row pitch and the scroll
 * bar's value, so no row geometry is stored. A subclass supplies the row count and has to call
 * updateScrollBar() when it changes; a resize and setRowPitch() do so themselves. A drag needs
 * pressedForDrag() first, after which mouseMoveEvent() waits for enough movement.
 */
#include "controls/ProgramRowList.h"

#include "controls/ListNavigation.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

ProgramRowList::ProgramRowList(QWidget *parent, int rowHeight, QFrame::Shape frame)
    : QAbstractScrollArea(parent)
    , m_rowHeight(std::max(1, rowHeight))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(frame);
    // Qt no longer clears the viewport before a paint, so a subclass has to paint every pixel,
    // including the ground below the last row.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The list takes the focus for its arrow keys; the keys it does not use go on to its window.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

int ProgramRowList::rowAt(QPoint at) const
{
    if (at.y() < 0 || at.x() < 0 || at.x() >= viewport()->width())
        return -1;
    // With a pitch of 20 and the bar at 50, y 15 gives 65 / 20, row 3. The pitch is kept at 1 or
    // more, so the division is always defined.
    const int row = (at.y() + verticalScrollBar()->value()) / m_rowHeight;
    return row < rowsInList() ? row : -1;
}

void ProgramRowList::showRow(int row)
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(ListNavigation::scrollShowing(row * m_rowHeight, m_rowHeight, bar->value(),
                                                viewport()->height()));
}

void ProgramRowList::setRowPitch(int height)
{
    m_rowHeight = std::max(1, height);
    updateScrollBar();
    viewport()->update();
}

void ProgramRowList::updateScrollBar()
{
    const int total = rowsInList() * m_rowHeight;
    QScrollBar *bar = verticalScrollBar();
    // Ten rows of 20 in a view of 150 give 0..50; rows that all fit give 0..0, which hides the
    // bar.
    bar->setRange(0, std::max(0, total - viewport()->height()));
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setSingleStep(m_rowHeight);
}

void ProgramRowList::pressedForDrag(int row, QPoint at)
{
    m_pressRow = row;
    m_pressAt = at;
}

int ProgramRowList::firstVisibleRow() const
{
    return verticalScrollBar()->value() / m_rowHeight;
}

int ProgramRowList::topOfRow(int row) const
{
    return row * m_rowHeight - verticalScrollBar()->value();
}

void ProgramRowList::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressRow < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - m_pressAt).manhattanLength() <
        QApplication::startDragDistance())
        return;
    const int row = m_pressRow;
    // The press is forgotten before the drag starts, so later moves cannot start a second one and
    // dragBegins() already sees no pressed row.
    m_pressRow = -1;
    dragBegins();
    dragRow(this, row);
}

void ProgramRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void ProgramRowList::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ProgramRowList::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ProgramRowList::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ProgramRowList::dragEnterEvent(QDragEnterEvent *event)
{
    dragEntered(event, takesDrop(*event->mimeData()));
}

void ProgramRowList::dragMoveEvent(QDragMoveEvent *event)
{
    draggedOver(event, takesDrop(*event->mimeData()));
}

void ProgramRowList::dropEvent(QDropEvent *event)
{
    dropped(event, takesDrop(*event->mimeData()));
}
