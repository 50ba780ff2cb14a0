/*
 * Shows a list of program slots that may come from any bank, each row being a bank and program
 * pair. The Populate functions refill the pairs from the program store, and painting looks each
 * program up there again at every redraw. Mouse and keyboard both go through selectRow, which
 * announces a new choice with ACTION, while setListindex moves the highlight without a signal. The
 * owner may supply get_BankNo and get_ProgNo, which then decide the slot of a row in place of the
 * stored pairs.
 */
#include "banks/ui/List_Box_Class.h"

#include "banks/NewLibrary_Module.h"
#include "controls/FocusFrame.h"
#include "controls/ListNavigation.h"
#include "editor/ProgramRowPainter.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

List_Box_Class::List_Box_Class(QWidget *parent)
    : ProgramRowList(parent, static_cast<int>(NewLibrary_Module::RowsHeight), QFrame::Box)
{}

// The owner's function, when set, gets the row unchecked. Otherwise a row out of range answers 0,
// which is also a real bank number, so callers check the range themselves.
std::int64_t List_Box_Class::bankOf(std::int64_t row) const
{
    if (get_BankNo)
        return get_BankNo(row);
    return row >= 0 && row < rowCount() ? m_bank[static_cast<std::size_t>(row)] : 0;
}

std::int64_t List_Box_Class::programOf(std::int64_t row) const
{
    if (get_ProgNo)
        return get_ProgNo(row);
    return row >= 0 && row < rowCount() ? m_prog[static_cast<std::size_t>(row)] : 0;
}

// Both vectors grow together; index i of each describes the same row.
void List_Box_Class::Add_Row(std::int64_t bank, std::int64_t program)
{
    m_bank.push_back(bank);
    m_prog.push_back(program);
    updateScrollBar();
}

void List_Box_Class::removeAllRows()
{
    m_bank.clear();
    m_prog.clear();
    // The old row number would point at a different slot after a refill, so the selection is
    // dropped, without an ACTION.
    m_selected = -1;
    updateScrollBar();
    viewport()->update();
}

// Walks the 10 banks of 100 slots in order and adds those that keep accepts. The has() test comes
// first, so keep is called only for slots with an entry in the store.
template <typename Keep> void List_Box_Class::populate(Keep keep)
{
    removeAllRows();
    for (std::int64_t bank = 0; bank < 10; ++bank)
        for (std::int64_t program = 0; program < 100; ++program)
            if (Declaration_Module::X_PROG.has(bank, program) &&
                keep(Declaration_Module::X_PROG(bank, program)))
                Add_Row(bank, program);
}

// Adds all 100 slots unfiltered, so row number and program number agree; slots without a program
// appear as black rows.
void List_Box_Class::Populate_Bank(std::int64_t bank)
{
    removeAllRows();
    for (std::int64_t program = 0; program < 100; ++program)
        Add_Row(bank, program);
}

void List_Box_Class::Populate_Cat(std::int64_t category)
{
    populate(
        [category](ULK_Program &program) { return program.OK() && program.Cat() == category; });
}

void List_Box_Class::Populate_Arp()
{
    populate([](ULK_Program &program) { return program.OK() && program.Arp_ON(); });
}

void List_Box_Class::Populate_Unison()
{
    populate([](ULK_Program &program) { return program.OK() && program.is_Unison(); });
}

void List_Box_Class::Change_View(std::int64_t mode)
{
    setRowPitch(static_cast<int>(NewLibrary_Module::Row_Height_Of_Mode(mode)));
}

// A row out of range clears the selection here, whereas selectRow ignores it.
void List_Box_Class::setListindex(std::int64_t row)
{
    m_selected = row >= 0 && row < rowCount() ? row : -1;
    RefreshMe();
}

std::int64_t List_Box_Class::rowOf(std::int64_t bank, std::int64_t program) const
{
    for (std::int64_t row = 0; row < rowCount(); ++row)
        if (bankOf(row) == bank && programOf(row) == program)
            return row;
    return -1;
}

void List_Box_Class::selectRow(std::int64_t row)
{
    // Choosing the selected row again emits nothing, so a repeated click does not raise ACTION
    // twice.
    if (row < 0 || row >= rowCount() || row == m_selected)
        return;
    m_selected = row;
    RefreshMe();
    emit ACTION(bankOf(row), programOf(row));
}

void List_Box_Class::RefreshMe()
{
    viewport()->update();
}

void List_Box_Class::scrollToRow(std::int64_t row)
{
    // The scroll bar counts pixels: row 12 at a pitch of 20 goes to 240. The bar itself limits the
    // value to its range, so the last rows may not reach the top.
    verticalScrollBar()->setValue(static_cast<int>(row * rowPitch()));
}

void List_Box_Class::keyPressEvent(QKeyEvent *event)
{
    // The last argument is the number of whole rows in view, for example 400 / 48 = 8.
    const auto row =
        ListNavigation::rowForKey(event->key(), static_cast<int>(m_selected),
                                  static_cast<int>(rowCount()), viewport()->height() / rowPitch());
    // Keys that do not move the selection are left to the parent widget.
    if (!row) {
        event->ignore();
        return;
    }
    selectRow(*row);
    showRow(*row);
    event->accept();
}

void List_Box_Class::paintRows(QPainter &g)
{
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int pitch = rowPitch();
    const auto style = ProgramRowPainter::styleForHeight(pitch);
    const std::int64_t first = firstVisibleRow();
    int y = topOfRow(static_cast<int>(first));
    for (std::int64_t row = first; row < rowCount() && y < height; ++row, y += pitch) {
        const std::int64_t bank = bankOf(row);
        const std::int64_t program = programOf(row);
        const QRect cell(0, y, width, pitch);
        if (!Declaration_Module::X_PROG.has(bank, program)) {
            // The loop header still advances y, so the rows below keep their places.
            g.fillRect(cell, Qt::black);
            continue;
        }
        // The clip keeps a row's drawing inside its cell, and the restore lifts it before the next
        // row and the focus frame are painted.
        g.save();
        g.setClipRect(cell);
        ProgramRowPainter::drawRow(style, Declaration_Module::X_PROG(bank, program),
                                   row == m_selected, bank, program, g, cell);
        g.restore();
    }
    // Blackens what is left under the last row.
    if (y < height)
        g.fillRect(0, std::max(0, y), width, height - std::max(0, y), Qt::black);
}

void List_Box_Class::paintEvent(QPaintEvent *)
{
    QPainter g(viewport());
    paintRows(g);
    FocusFrame::draw(g, *this, *viewport());
}

void List_Box_Class::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A row pressed earlier is no longer the one a drag would take.
    pressedForDrag(-1, at);
    const int content = at.y() + verticalScrollBar()->value();
    // Position in the whole list, not in the view: a press at y 30 with the bar at 50 and a pitch
    // of 48 gives 80, which is row 1, and y below becomes 32 within that row.
    const std::int64_t row = content / rowPitch();
    if (row < 0 || row >= rowCount())
        return;
    // Any button selects, so the row is already current when a menu signal goes out.
    selectRow(row);
    if (event->button() == Qt::LeftButton)
        pressedForDrag(static_cast<int>(row), at);
    const int x = at.x();
    const int y = content - static_cast<int>(row * rowPitch());
    if (event->button() == Qt::RightButton)
        emit Pop_Menu(bankOf(row), programOf(row), x, y);
    else if (x > viewport()->width() - 70 && y > 20)
        emit Pop_Cat(bankOf(row), programOf(row), x, y);
}

bool List_Box_Class::takesDrop(const QMimeData &item) const
{
    return item.hasText();
}
