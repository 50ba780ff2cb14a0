/*
 * Dresses a table widget by sending cell painting through a delegate that calls back into the
 * list, first for the background and then for the text. Between the two the delegate may lay a
 * translucent selection highlight, and it draws the text itself when the text handler returns
 * false, in the pen that handler left. The first show runs Event_Open, where the owner's set-up
 * through OpenMe comes before the fixed font, row height and grid settings. Focus changes and
 * scrolling repaint the viewport because the focus frame lies over the rows.
 */
#include "controls/List_BoxClass.h"

#include "controls/FocusFrame.h"
#include "controls/rev_Module.h"
#include "platform/gui/Pictures.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Routes the list's cell painting through the class's background and text handlers.
class LcdCellDelegate final : public QStyledItemDelegate
{
public:
    explicit LcdCellDelegate(List_BoxClass *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect cell = option.rect;
        painter->save();
        // The handlers draw from 0,0 whatever the cell's place in the viewport; save and restore
        // keep this shift and the clip from reaching the next cell.
        painter->translate(cell.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), cell.size()));
        const bool complete =
            m_list->Event_CellBackgroundPaint(*painter, cell.size(), index.row(), index.column());
        if (!complete && (option.state & QStyle::State_Selected)) {
            QColor highlight = option.palette.highlight().color();
            // Alpha 150 of 255 lets the band show through the highlight.
            highlight.setAlpha(150);
            painter->fillRect(QRect(QPoint(0, 0), cell.size()), highlight);
        }
        // This pen is the fallback: List_CellText sets none for an unselected row from column 3
        // on.
        painter->setPen(option.palette.text().color());
        if (!m_list->Event_CellTextPaint(*painter, index.row(), index.column())) {
            painter->setFont(m_list->font());
            painter->drawText(QRect(4, 0, cell.width() - 6, cell.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              index.data(Qt::DisplayRole).toString());
        }
        painter->restore();
    }

private:
    List_BoxClass *m_list;
};

} // namespace

List_BoxClass::List_BoxClass(QWidget *parent)
    : QTableWidget(parent)
{
    // setItemDelegate takes no ownership; the parent given in the delegate's constructor makes the
    // list delete it.
    setItemDelegate(new LcdCellDelegate(this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    // Below the last row the list shows black; the framework's default text is light so that
    // columns without a colour of their own stay legible on the band.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::Text, QColor(0xd0, 0xd0, 0xd0));
    setPalette(colours);
}

void List_BoxClass::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    // A show event comes again after a hide, so the flag keeps OpenMe and the set-up to the first
    // one.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void List_BoxClass::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    // The base class has finished its own painting by now, so this second painter puts the frame
    // over the cells.
    QPainter g(viewport());
    FocusFrame::draw(g, *this, *viewport());
}

void List_BoxClass::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    viewport()->update();
}

void List_BoxClass::focusOutEvent(QFocusEvent *event)
{
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

void List_BoxClass::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    // Scrolling moves the drawn rows, frame and all: the frame is drawn again at the edges.
    if (hasFocus())
        viewport()->update();
}

void List_BoxClass::Event_Open()
{
    emit OpenMe();
    // These come after the owner's set-up and override it.
    setShowGrid(false);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setFont(rev_Module::systemFont(FontSize));
}

bool List_BoxClass::Event_CellBackgroundPaint(QPainter &g, const QSize &cell, int row, int)
{
    if (row >= rowCount()) {
        g.fillRect(QRect(QPoint(0, 0), cell), Qt::black);
        return true;
    }
    List_CellBack(g, cell);
    return false;
}

bool List_BoxClass::Event_CellTextPaint(QPainter &g, int row, int column)
{
    // Every selected row takes the selected row's light text: the category blue is lost on the
    // selection's blue.
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
    // With rows 2 and 5 selected, row 5 passes 5 instead of 2 and so takes the light pen too; row
    // 3 passes 2 and keeps its column's colour.
    List_CellText(g, row, selected ? row : firstSelectedRow(), column);
    return false;
}

void List_BoxClass::RefreshMe()
{
    // Setting a count the table already has does nothing, so the detour over two columns forces a
    // change. The list ends with one column, and items in later columns are discarded.
    setColumnCount(2);
    setColumnCount(1);
}

void List_BoxClass::List_CellBack(QPainter &g, const QSize &cell)
{
    const QPixmap &band = platform::Pictures::get("KeLCD.bmp");
    if (band.isNull())
        return;
    // The source is as high as the cell, so the band stretches only sideways: a 480-pixel cell
    // doubles the 240 source columns.
    g.drawPixmap(QRect(QPoint(0, 0), cell), band, QRect(0, 0, 240, cell.height()));
}

void List_BoxClass::List_CellText(QPainter &g, std::int64_t row, std::int64_t selectedRow,
                                  std::int64_t column)
{
    if (row == selectedRow)
        g.setPen(QColor(0xff, 0xff, 0xee));
    else if (column == 0)
        g.setPen(QColor(0xd3, 0xa4, 0x12));
    else if (column == 1)
        g.setPen(QColor(0xff, 0xff, 0xff));
    else if (column == 2)
        g.setPen(QColor(0x60, 0x98, 0xd7));
}

int List_BoxClass::firstSelectedRow() const
{
    const QModelIndexList rows =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty())
        return -1;
    // The order of selectedRows is not relied on; the smallest row is searched for.
    int first = rows.first().row();
    for (const QModelIndex &index : rows)
        first = std::min(first, index.row());
    return first;
}
