#pragma once

#include <QPoint>
#include <Qt>

#include <functional>
#include <memory>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QWidget;

// The drag side that every program list shares, whatever widget draws its rows: the owner's
// drag events and the handling of the platform's drag events. The owner (the program drag
// engine) carries the drags out: DragRow fills the drag item and answers whether the drag
// begins; DragOver and DropObject get viewport points; DragDone runs when a drag that began
// here has ended, dropped or not.
class ProgramDragEnds
{
public:
    std::function<bool(QMimeData &item, int row)> DragRow;
    std::function<bool(int x, int y, const QMimeData &item)> DragOver;
    std::function<void(const QMimeData &item, QPoint at)> DropObject;
    std::function<void()> DragDone;

    // Starts a drag on a row the way a mouse drag does, but hands back the filled drag item
    // instead of running the platform's drag loop; nullptr when DragRow refused.
    std::unique_ptr<QMimeData> dragItemForRow(int row);

protected:
    ~ProgramDragEnds() = default;

    // Drags a row out of `source` through the platform's drag loop, showing the item's picture.
    void dragRow(QWidget *source, int row);
    // `takes`: whether the list takes what is dragged over it.
    static void dragEntered(QDragEnterEvent *event, bool takes);
    void draggedOver(QDragMoveEvent *event, bool takes);
    void dropped(QDropEvent *event, bool takes);
};
