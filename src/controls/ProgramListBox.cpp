/*
 * Keeps one selection flag per row and paints, selects and scrolls the rows, asking the subclass
 * through hooks. Keyboard and mouse share the flags, the anchor where a Shift range starts and the
 * key row last reached. A changed selection goes through selectionChanged, which schedules a
 * repaint and raises Event_Change. A press on one of several selected rows waits for the release
 * before it narrows the selection, since it may turn into a drag.
 */
#include "controls/ProgramListBox.h"

#include "controls/FocusFrame.h"
#include "controls/ListNavigation.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

ProgramListBox::ProgramListBox(QWidget *parent)
    : ProgramRowList(parent, 20, QFrame::NoFrame)
{}

void ProgramListBox::addRow()
{
    // A new row comes in unselected, so the selection stands and no Event_Change is raised.
    m_selected.push_back(false);
    updateScrollBar();
    viewport()->update();
}

void ProgramListBox::removeAllRows()
{
    // Read before the clear, because afterwards nothing shows that a selection was lost.
    const bool hadSelection = SelCount() > 0;
    m_selected.clear();
    m_anchor = -1;
    updateScrollBar();
    viewport()->update();
    if (hadSelection)
        selectionChanged();
}

void ProgramListBox::setDefaultRowHeight(int height)
{
    setRowPitch(height);
}

int ProgramListBox::ListIndex() const
{
    const auto it = std::find(m_selected.begin(), m_selected.end(), true);
    return it == m_selected.end() ? -1 : static_cast<int>(it - m_selected.begin());
}

void ProgramListBox::setListIndex(int row)
{
    // The wanted flags are built first and compared, so choosing the row already selected alone
    // raises no Event_Change. An index out of range leaves every flag false and so clears the
    // selection.
    std::vector<bool> wanted(m_selected.size(), false);
    if (row >= 0 && row < rowCount())
        wanted[static_cast<std::size_t>(row)] = true;
    if (wanted == m_selected)
        return;
    m_selected = std::move(wanted);
    m_anchor = row;
    m_keyRow = row;
    selectionChanged();
}

bool ProgramListBox::Selected(int row) const
{
    return row >= 0 && row < rowCount() && m_selected[static_cast<std::size_t>(row)];
}

void ProgramListBox::setSelected(int row, bool selected)
{
    if (row < 0 || row >= rowCount() || Selected(row) == selected)
        return;
    m_selected[static_cast<std::size_t>(row)] = selected;
    selectionChanged();
}

int ProgramListBox::SelCount() const
{
    return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), true));
}

int ProgramListBox::scrollPosition() const
{
    return firstVisibleRow();
}

void ProgramListBox::setScrollPosition(int row)
{
    // The scroll bar counts pixels: row 5 at a pitch of 20 is value 100.
    verticalScrollBar()->setValue(std::max(0, row) * rowPitch());
}

void ProgramListBox::keyPressEvent(QKeyEvent *event)
{
    // The moving end of a Shift selection is the row last reached, the anchor stays.
    const int from = m_keyRow >= 0 && Selected(m_keyRow) ? m_keyRow : ListIndex();
    // A page is the number of whole rows in view: 110 pixels at a pitch of 20 give 5.
    const auto row = ListNavigation::rowForKey(event->key(), from, rowCount(),
                                               viewport()->height() / rowPitch());
    if (!row) {
        event->ignore();
        return;
    }
    event->accept();
    if ((event->modifiers() & Qt::ShiftModifier) && m_anchor >= 0 && m_anchor < rowCount()) {
        std::vector<bool> wanted(m_selected.size(), false);
        // min and max let the range run either way: anchor 5 and row 2 select rows 2 to 5. Flags
        // outside it are dropped, so a range can shrink again.
        for (int r = std::min(m_anchor, *row); r <= std::max(m_anchor, *row); ++r)
            wanted[static_cast<std::size_t>(r)] = true;
        if (wanted != m_selected) {
            m_selected = std::move(wanted);
            selectionChanged();
        }
    } else {
        setListIndex(*row);
    }
    // With anchor 2, a second Shift+Down goes from row 3 to 4; starting from ListIndex, still 2,
    // it would stay at 3.
    m_keyRow = *row;
    showRow(*row);
}

void ProgramListBox::setScrollBarVisible(bool on)
{
    m_scrollBarOn = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateScrollBar();
}

bool ProgramListBox::acceptsDrop(const QMimeData &item) const
{
    if (m_acceptText && item.hasText())
        return true;
    // One local file with a listed ending is enough, even among others that match none.
    if (item.hasUrls())
        for (const QUrl &url : item.urls())
            for (const QString &extension : m_acceptExtensions)
                if (url.isLocalFile() && url.toLocalFile().endsWith(extension, Qt::CaseInsensitive))
                    return true;
    return false;
}

void ProgramListBox::selectionChanged()
{
    viewport()->update();
    Event_Change();
}

void ProgramListBox::paintEvent(QPaintEvent *)
{
    QPainter g(viewport());
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int pitch = rowPitch();
    const int first = firstVisibleRow();
    int y = topOfRow(first);
    for (int row = first; row < rowCount() && y < height; ++row, y += pitch) {
        const QSize cell(width, pitch);
        g.save();
        g.translate(0, y);
        g.setClipRect(QRect(QPoint(0, 0), cell));
        if (!Event_CellBackgroundPaint(g, cell, row, 0))
            g.fillRect(QRect(QPoint(0, 0), cell),
                       Selected(row) ? palette().highlight() : palette().base());
        Event_CellTextPaint(g, cell, row, 0, 0, 0);
        g.restore();
    }
    if (y < height) {
        // The rest is painted as one tall cell: five rows of 20 from y 0 in a view of 150 leave 50
        // pixels from y 100.
        const int top = std::max(0, y);
        const QSize rest(width, height - top);
        g.save();
        g.translate(0, top);
        g.setClipRect(QRect(QPoint(0, 0), rest));
        if (!Event_CellBackgroundPaint(g, rest, rowCount(), 0))
            g.fillRect(QRect(QPoint(0, 0), rest), palette().base());
        g.restore();
    }
    FocusFrame::draw(g, *this, *viewport());
}

void ProgramListBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_contextual = event->button() == Qt::RightButton;
    m_reduceOnRelease = false;
    // Forgets the row of an earlier press first, so a press consumed below leaves no row to drag.
    pressedForDrag(-1, at);
    const bool consumed = Event_MouseDown(at.x(), at.y());
    // The contextual flag holds only during this call, so isContextualClick has to be asked from
    // within Event_MouseDown.
    m_contextual = false;
    if (consumed || event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(at);
    if (row < 0)
        return;
    // Counts y from the row's own top: y 35 at scroll value 10 and pitch 20 lies in row 2, and 45
    // - 40 gives 5.
    const int cellY = at.y() + verticalScrollBar()->value() - row * rowPitch();
    if (Event_CellClick(row, 0, at.x(), cellY))
        return;
    // Set only once the cell has declined the click, so a click it takes for itself prepares no
    // drag.
    pressedForDrag(row, at);
    m_keyRow = row;
    const auto modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        // The anchor moves even when the click deselects the row, so a later Shift click extends
        // from here.
        m_anchor = row;
        setSelected(row, !Selected(row));
    } else if ((modifiers & Qt::ShiftModifier) && m_anchor >= 0 && m_anchor < rowCount()) {
        std::vector<bool> wanted(m_selected.size(), false);
        for (int r = std::min(m_anchor, row); r <= std::max(m_anchor, row); ++r)
            wanted[static_cast<std::size_t>(r)] = true;
        if (wanted != m_selected) {
            m_selected = std::move(wanted);
            selectionChanged();
        }
    } else if (Selected(row) && SelCount() > 1) {
        m_reduceOnRelease = true;
    } else if (Selected(row)) {
        Event_PressOnSelected(row);
    } else {
        setListIndex(row);
    }
}

void ProgramListBox::mouseReleaseEvent(QMouseEvent *)
{
    // dragBegins clears the flag, so a press that became a drag leaves the selection whole. The
    // pressed row is read before it is reset below.
    if (m_reduceOnRelease && rowPressedForDrag() >= 0)
        setListIndex(rowPressedForDrag());
    m_reduceOnRelease = false;
    pressedForDrag(-1, {});
}

void ProgramListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a double-click here and not to mousePressEvent, so it
    // changes no selection by itself.
    if (event->button() == Qt::LeftButton && rowAt(event->position().toPoint()) >= 0)
        Event_DoubleClick();
}

void ProgramListBox::enterEvent(QEnterEvent *event)
{
    QAbstractScrollArea::enterEvent(event);
    if (MouseEnter)
        MouseEnter();
}
