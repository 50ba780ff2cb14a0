#pragma once

#include "banks/ui/PhantomTableList.h"
#include "controls/ProgramDragEnds.h"

#include <QTableWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;

// The program list of the phantom banks window: number, name, category and a send icon per
// program of the bank on display. A click in the send column plays the program on the
// synthesizer, one in the category column offers the categories, a double click renames in
// place and a contextual click opens the program menu for the selected rows. Several rows may
// be selected; they are dragged out as programs, and program rows dropped on the list go
// through the owner's drag events.
class PhantomProgListClass final : public QTableWidget, public ProgramDragEnds
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 22;
    static constexpr int NameColumn = 1;

    explicit PhantomProgListClass(QWidget *parent = nullptr);

    // The row whose name the last double click made editable.
    std::int64_t Lastrow = 0;

    PhantomTableList &list() { return m_list; }

    // The selected rows, top first.
    std::vector<std::int64_t> selectedRows() const;

    // A click in a cell; true when the click was consumed (a row without a program).
    bool Event_CellClick(int row, int column, bool contextual);
    void Event_DoubleClick();
    // The lowest selected row, or -1.
    int currentRow_() const;

signals:
    void updateStatus(const QString &text);
    // The window's screen offsets for the pop-up menu; unanswered, 0.
    std::int64_t GetParentleft();
    std::int64_t GetParenttop();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    PhantomTableList m_list;
    // The row of the last press: a drag begins on it.
    int m_pressRow = -1;
};
