#pragma once

#include "banks/ui/PhantomTableList.h"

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
class PhantomProgListClass final : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 22;

    explicit PhantomProgListClass(QWidget *parent = nullptr);

    // The row whose name the last double click made editable.
    std::int64_t Lastrow = 0;

    PhantomTableList &list() { return m_list; }

    // Owner events of dragging, as in the other program lists: DragRow fills the drag item and
    // answers whether the drag begins, DragOver and DropObject get viewport points, DragDone
    // runs when a drag that began here has ended, dropped or not.
    std::function<bool(QMimeData &item, int row)> DragRow;
    std::function<bool(int x, int y, const QMimeData &item)> DragOver;
    std::function<void(const QMimeData &item, QPoint at)> DropObject;
    std::function<void()> DragDone;

    // The selected rows, top first.
    std::vector<std::int64_t> selectedRows() const;
    // Starts a drag on a row the way a mouse drag does, but hands back the filled drag item
    // instead of running the platform's drag loop; nullptr when DragRow refused.
    std::unique_ptr<QMimeData> dragItemForRow(int row);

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
