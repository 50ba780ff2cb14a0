#include "controls/ViewScroller.h"

#include <QEvent>

ViewScroller::ViewScroller(QWidget &view, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(view.objectName() + QStringLiteral("Scroller"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // No Tab stop of its own: the keys keep going where they went without the holder.
    setFocusPolicy(Qt::NoFocus);
    // The controls stand at fixed places from the view's top left corner.
    const QRect extent = view.childrenRect().united(QRect(0, 0, 1, 1));
    view.setMinimumSize(extent.right() + 1, extent.bottom() + 1);
    const bool shown = !view.isHidden();
    setWidget(&view);
    view.installEventFilter(this);
    view.setVisible(shown);
    setVisible(shown);
}

bool ViewScroller::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget()) {
        if (event->type() == QEvent::ShowToParent)
            setVisible(true);
        else if (event->type() == QEvent::HideToParent)
            setVisible(false);
    }
    return QScrollArea::eventFilter(watched, event);
}
