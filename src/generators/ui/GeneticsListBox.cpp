/*
 * Turns a two-column table into a drag source for program rows and, for the Top kind, a drop
 * target. The row number is the program's identity throughout: it is what ACTION reports, what the
 * painters are given and what a drag carries as text. A drag out starts from the selection in
 * selectedRowsInOrder and becomes a tag plus a row list in mimeData. A drop is taken apart again
 * in dropEvent and handed on by signal, so the list itself never changes its rows on a drop.
 */
#include "generators/ui/GeneticsListBox.h"

#include "banks/ui/drag_Class_Prg.h"
#include "platform/gui/Additions_Module_Windows.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

#include <algorithm>

GeneticsListBox::GeneticsListBox(Kind kind, QWidget *parent)
    : List_BoxClass(parent)
    , m_kind(kind)
{
    setColumnCount(2);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(true);
    setDragDropMode(kind == Kind::Top ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // A press on the row already chosen reports nothing.
        if (row < 0 || row == previous || row >= rowCount())
            return;
        // Stored before the signal goes out, so a slot that asks reportedRow() already gets the
        // new row. When the current cell is cleared, row is -1 and the last report stays.
        m_reported = row;
        emit ACTION(0, row);
    });
}

std::vector<std::int64_t> GeneticsListBox::selectedRowsInOrder() const
{
    std::vector<std::int64_t> rows;
    if (!selectionModel())
        return rows;
    // selectedRows() counts a row only when all its columns are selected, and gives no promise of
    // order, hence the sort below.
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void GeneticsListBox::setRowTexts(int row, const QString &number, const QString &name)
{
    // Writing row 7 of a five-row list makes eight rows; rows 5 and 6 have no items until they are
    // written themselves.
    if (row >= rowCount())
        setRowCount(row + 1);
    const QString texts[] = {number, name};
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem *item = this->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
            setItem(row, column, item);
        }
        item->setText(texts[column]);
    }
}

bool GeneticsListBox::Event_CellBackgroundPaint(QPainter &g, const QSize &cell, int, int)
{
    Additions_Module::Lib_CellBack(g, cell.width(), cell.height());
    return false;
}

bool GeneticsListBox::Event_CellTextPaint(QPainter &g, int row, int column)
{
    // The selected row's dark text stands on the selection's highlight. The current row is not
    // enough: a list that takes the focus makes its first row current without selecting it,
    // and kid 001's name would be drawn dark on the dark ground.
    const bool isSelected = selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
    // The painters take one selected row, but several can be selected. With rows 2 and 5 selected,
    // painting row 5 passes 5, so it counts as selected too, while an unselected row passes the
    // result of firstSelectedRow().
    const std::int64_t selected = isSelected ? row : firstSelectedRow();
    if (m_kind == Kind::Kids)
        Additions_Module::Kid_CellText(g, row, selected, column);
    else
        Additions_Module::Top_CellText(g, row, selected, column);
    return false;
}

QStringList GeneticsListBox::mimeTypes() const
{
    return {QStringLiteral("text/plain"), QString::fromLatin1(RowsFormat)};
}

QMimeData *GeneticsListBox::mimeData(const QList<QTableWidgetItem *> &) const
{
    // Built from the selection and not from the items passed in, which hold one entry per cell and
    // would name a row twice. Returning null for an empty selection makes Qt start no drag;
    // otherwise the caller takes ownership.
    const std::vector<std::int64_t> rows = selectedRowsInOrder();
    if (rows.empty())
        return nullptr;
    QStringList numbers;
    for (std::int64_t row : rows)
        numbers << QString::number(row);
    auto *data = new QMimeData;
    data->setText(QString::fromLatin1(m_kind == Kind::Kids ? KidsTag : TopTag));
    data->setData(QString::fromLatin1(RowsFormat), numbers.join(QLatin1Char(',')).toLatin1());
    return data;
}

void GeneticsListBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Text is the condition here, so a program drag must carry text beside its own format to reach
    // dropEvent.
    if (m_kind == Kind::Top && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void GeneticsListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_kind == Kind::Top && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void GeneticsListBox::dropEvent(QDropEvent *event)
{
    if (m_kind != Kind::Top) {
        event->ignore();
        return;
    }
    // Tested first because such a drag carries text as well and would otherwise go out as a
    // DropObject.
    if (event->mimeData()->hasFormat(QString::fromLatin1(drag_Class_Prg::MimeType))) {
        emit ProgramsDropped(*event->mimeData());
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    // Empty, non-numeric and negative parts are skipped: "3,,-1,7" gives 3 and 7. A drag without
    // this format gives no rows, and DropObject is still emitted with its text.
    std::vector<std::int64_t> rows;
    const QByteArray list = event->mimeData()->data(QString::fromLatin1(RowsFormat));
    for (const QByteArray &part : list.split(','))
        if (bool ok = false; !part.isEmpty()) {
            const long long row = part.toLongLong(&ok);
            if (ok && row >= 0)
                rows.push_back(row);
        }
    emit DropObject(event->mimeData()->text(), rows);
    // The action is forced to copy because a source view that sees a move removes the dragged rows
    // from itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
