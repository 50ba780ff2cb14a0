/*
 * Handles both ends of a program row drag. The source side fills an item through DragRow and runs
 * the drag loop; the target side accepts or ignores by the takes flag and then calls the owner.
 * Unset callbacks are skipped, and without DragRow no drag starts.
 */
#include "controls/ProgramDragEnds.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

std::unique_ptr<QMimeData> ProgramDragEnds::dragItemForRow(int row)
{
    auto item = std::make_unique<QMimeData>();
    if (!DragRow || !DragRow(*item, row))
        return nullptr;
    return item;
}

void ProgramDragEnds::dragRow(QWidget *source, int row)
{
    std::unique_ptr<QMimeData> item = dragItemForRow(row);
    if (!item)
        return;
    auto *drag = new QDrag(source);
    const QVariant picture = item->imageData();
    if (picture.canConvert<QImage>())
        drag->setPixmap(QPixmap::fromImage(picture.value<QImage>()));
    // The drag takes ownership of the item, hence release; the picture is read earlier because
    // item is empty from here on.
    drag->setMimeData(item.release());
    // exec returns only once the drag has ended, which is why DragDone can follow directly.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (DragDone)
        DragDone();
}

void ProgramDragEnds::dragEntered(QDragEnterEvent *event, bool takes)
{
    if (takes)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProgramDragEnds::draggedOver(QDragMoveEvent *event, bool takes)
{
    if (!takes) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint(); // viewport coordinates
    if (DragOver)
        DragOver(at.x(), at.y(), *event->mimeData());
    event->acceptProposedAction();
}

void ProgramDragEnds::dropped(QDropEvent *event, bool takes)
{
    if (!takes) {
        event->ignore();
        return;
    }
    // A copy: the list the drag began in keeps its rows, and a dropped file stays where it is.
    event->setDropAction(Qt::CopyAction);
    // acceptProposedAction would put the proposed action, perhaps a move, back in place of the
    // copy.
    event->accept();
    if (DropObject)
        DropObject(*event->mimeData(), event->position().toPoint());
}
