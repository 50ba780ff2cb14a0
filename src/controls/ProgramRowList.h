#pragma once

#include "controls/ProgramDragEnds.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QPoint>

class QMimeData;

// What every program list shares, whatever it draws in its rows and however it selects: rows of
// one height under a vertical scroll bar that follows the rows and the list's height, the row
// under a point (the same geometry for painting and clicking), a pressed row dragged out once
// the mouse has moved past the platform's drag distance, and the platform's drag events
// handed to the drag side with the list's own answer to whether it takes what is dragged.
class ProgramRowList : public QAbstractScrollArea, public ProgramDragEnds
{
    Q_OBJECT
public:
    // The row under a viewport point, or -1.
    int rowAt(QPoint at) const;
    // Scrolls as little as needed for the whole row to show.
    void showRow(int row);

protected:
    ProgramRowList(QWidget *parent, int rowHeight, QFrame::Shape frame);

    // How many rows the list holds, and whether it takes what is dragged over it.
    virtual int rowsInList() const = 0;
    virtual bool takesDrop(const QMimeData &item) const = 0;
    // A drag of the pressed row is about to begin.
    virtual void dragBegins() {}

    int rowPitch() const { return m_rowHeight; }
    // A new row height; the scroll range and the picture follow.
    void setRowPitch(int height);
    // The rows or the view changed size: the scroll range follows.
    void updateScrollBar();
    // The row the left button went down on may be dragged out; -1 forgets it.
    void pressedForDrag(int row, QPoint at);
    int rowPressedForDrag() const { return m_pressRow; }
    // The first row in sight and the viewport y of its top.
    int firstVisibleRow() const;
    int topOfRow(int row) const;

    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    // A list that draws the keyboard focus redraws its rows when the focus comes or goes.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int m_rowHeight;
    int m_pressRow = -1;
    QPoint m_pressAt;
};
