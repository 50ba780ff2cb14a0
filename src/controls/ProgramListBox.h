#pragma once

#include "controls/ProgramRowList.h"

#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QPainter;

// The list box the program lists are built on: rows of one cell that hold nothing (the owner
// paints each row from its own data), several rows selectable at once (Ctrl toggles, Shift
// extends), a default row height, rows that can be dragged out and drops of text or chosen file
// kinds. A subclass answers the cell paint, click, mouse-down, double-click and selection
// events; the events it does not answer (mouse enter, row drag, drag over, drop) go to the
// owner through the std::function members.
class ProgramListBox : public ProgramRowList
{
    Q_OBJECT
public:
    explicit ProgramListBox(QWidget *parent = nullptr);

    // The owner's event when the mouse enters; the drag events come from ProgramDragEnds.
    std::function<void()> MouseEnter;

    int rowCount() const { return static_cast<int>(m_selected.size()); }
    void addRow();
    void removeAllRows();
    int defaultRowHeight() const { return rowPitch(); }
    void setDefaultRowHeight(int height);

    // The first selected row, or -1. Setting it selects that row alone (-1 clears).
    int ListIndex() const;
    void setListIndex(int row);
    bool Selected(int row) const;
    void setSelected(int row, bool selected);
    int SelCount() const;
    // The first visible row, and scrolling so that a row is the first visible one.
    int scrollPosition() const;
    void setScrollPosition(int row);
    void setScrollBarVisible(bool on);
    bool scrollBarVisible() const { return m_scrollBarOn; }

    // Which drops the list takes: text (program rows carry a text tag), files by extension.
    void acceptTextDrop() { m_acceptText = true; }
    void acceptFileDrop(const QString &extension) { m_acceptExtensions << extension; }
    bool acceptsDrop(const QMimeData &item) const;

    // True while the current mouse press is a contextual click.
    bool isContextualClick() const { return m_contextual; }

protected:
    // The subclass's answers. Paint events get a painter whose origin is the cell's top left and
    // whose clip is the cell; row may be rowCount() for the empty space under the last row.
    virtual void Event_Change() {}
    virtual void Event_DoubleClick() {}
    // A plain press on the row already selected alone, which changes no selection.
    virtual void Event_PressOnSelected(int) {}
    virtual bool Event_MouseDown(int, int) { return false; }
    virtual bool Event_CellClick(int, int, int, int) { return false; }
    virtual bool Event_CellBackgroundPaint(QPainter &, QSize, int, int) { return false; }
    virtual bool Event_CellTextPaint(QPainter &, QSize, int, int, int, int) { return false; }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    int rowsInList() const override { return rowCount(); }
    bool takesDrop(const QMimeData &item) const override { return acceptsDrop(item); }
    void dragBegins() override { m_reduceOnRelease = false; }

private:
    void selectionChanged();

    std::vector<bool> m_selected;
    int m_anchor = -1;
    // The row the last arrow key moved to.
    int m_keyRow = -1;
    bool m_scrollBarOn = true;
    bool m_acceptText = false;
    QStringList m_acceptExtensions;
    bool m_contextual = false;
    // A press on a row that was already selected keeps a several-row selection for a drag;
    // the release without a drag then selects that row alone.
    bool m_reduceOnRelease = false;
};
