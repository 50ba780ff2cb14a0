/*
 * Puts a QTableWidget behind the row and cell calls of a phantom list. Text written by AddRow and
 * SetCell goes through fillItem, which in the name column stores the raw bytes beside the display
 * text; Cell later compares the two to tell an untouched name from an edited one. AddRow,
 * DeleteAllRows and SetCell raise m_filling while they work, so item signals that arrive meanwhile
 * can be told from typing. The selection calls go through the widget's selection model and handle
 * whole rows. editName uses none of this state and works on a bare table.
 */
#include "banks/ui/PhantomTableList.h"

#include "banks/NewLibrary_Module.h"

#include <QAbstractItemDelegate>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace {

QString fromBytes(const std::string &bytes)
{
    // The explicit length keeps zero bytes inside the text. Latin-1 maps each byte to one
    // character, which toLatin1 in Cell reverses.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A name cell keeps the bytes it was given here.
constexpr int StoredBytesRole = Qt::UserRole;

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    // Only blanks at the end go: "Pad  " and "Pad" become equal, while " Pad" keeps its leading
    // blank.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

QLineEdit *PhantomTableList::editName(QTableWidget *table, int row,
                                      const std::function<void()> &typed)
{
    QTableWidgetItem *item = table->item(row, 1);
    if (!item)
        return nullptr;
    // The cells are made without the editable flag, and editItem opens no editor on such a cell.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    QObject::connect(
        table->itemDelegate(), &QAbstractItemDelegate::closeEditor, table,
        [table, row] {
            if (QTableWidgetItem *cell = table->item(row, 1))
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        },
        Qt::SingleShotConnection);
    table->editItem(item);
    // indexWidget gives the editor that editItem has just opened; the cast yields null when none
    // opened or when the delegate uses another kind of widget.
    auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(table->model()->index(row, 1)));
    if (!editor)
        return nullptr;
    editor->setMaxLength(20);
    // Each keystroke reaches the cell without the editor being rewritten under the cursor.
    QObject::connect(editor, &QLineEdit::textEdited, table,
                     [table, row, typed](const QString &text) {
                         if (QTableWidgetItem *cell = table->item(row, 1)) {
                             // With the model silent, itemChanged does not report this text
                             // either, so typed is the one notice of the edit. It is called after
                             // the blocker has gone, when the cell already holds the new text.
                             const QSignalBlocker quiet(table->model());
                             cell->setText(text);
                         }
                         typed();
                     });
    return editor;
}

PhantomTableList::PhantomTableList(QTableWidget *table, int nameColumn)
    : m_table(table)
    , m_nameColumn(nameColumn)
{}

QString PhantomTableList::shown(int column, const std::string &bytes) const
{
    return column == m_nameColumn ? QString::fromStdString(NewLibrary_Module::Display_Name(bytes))
                                  : fromBytes(bytes);
}

void PhantomTableList::fillItem(QTableWidgetItem &item, int column, const std::string &bytes) const
{
    item.setText(shown(column, bytes));
    if (column == m_nameColumn)
        item.setData(StoredBytesRole,
                     QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::int64_t PhantomTableList::RowCount() const
{
    return m_table->rowCount();
}

void PhantomTableList::DeleteAllRows()
{
    m_filling = true;
    // The selection is cleared with m_filling already set, so a listener that asks filling() can
    // tell this change from a click.
    m_table->clearSelection();
    m_table->setRowCount(0);
    m_filling = false;
}

void PhantomTableList::AddRow(const std::vector<std::string> &cells)
{
    m_filling = true;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    // Each column gets an item even when cells is shorter than the table, so later lookups in the
    // row find one. Cells beyond the last column are ignored.
    for (int column = 0; column < m_table->columnCount(); ++column) {
        auto *item = new QTableWidgetItem;
        if (column < static_cast<int>(cells.size()))
            fillItem(*item, column, cells[static_cast<std::size_t>(column)]);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, column, item);
    }
    m_filling = false;
}

std::string PhantomTableList::Cell(std::int64_t row, std::int64_t column) const
{
    const QTableWidgetItem *item = m_table->item(static_cast<int>(row), static_cast<int>(column));
    // A place without an item reads as an empty string.
    if (!item)
        return {};
    if (column == m_nameColumn) {
        // Until the user edits the text it stands for the bytes, every one of them.
        const QByteArray bytes = item->data(StoredBytesRole).toByteArray();
        const std::string stored(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (item->text() == shown(m_nameColumn, stored))
            return stored;
    }
    return item->text().toLatin1().toStdString();
}

void PhantomTableList::SetCell(std::int64_t row, std::int64_t column, const std::string &bytes)
{
    if (row < 0 || row >= m_table->rowCount() || column < 0 || column >= m_table->columnCount())
        return;
    // A change from code, not an edit of the user's.
    const bool filling = m_filling;
    // The former value comes back at the end, so a call made in the middle of a fill does not end
    // that fill.
    m_filling = true;
    QTableWidgetItem *item = m_table->item(static_cast<int>(row), static_cast<int>(column));
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(static_cast<int>(row), static_cast<int>(column), item);
    }
    // A stored name is the typed one padded with blanks: the cell keeps what was typed, so an
    // open editor is not rewritten under the cursor.
    const QString text = shown(static_cast<int>(column), bytes);
    // If the cell reads "Pad" and the new text is "Pad" with 17 blanks after it, both trim to
    // "Pad" and 3 is not above 20, so the text stays and only the bytes change. A cell text longer
    // than the new one is filled afresh.
    if (withoutTrailingBlanks(text) == withoutTrailingBlanks(item->text()) &&
        item->text().size() <= text.size()) {
        if (column == m_nameColumn)
            item->setData(StoredBytesRole,
                          QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } else {
        fillItem(*item, static_cast<int>(column), bytes);
    }
    m_filling = filling;
}

std::int64_t PhantomTableList::ListIndex() const
{
    const QItemSelectionModel *selection = m_table->selectionModel();
    if (!selection)
        return -1;
    // The selection model promises no order of rows, so the lowest is searched for; -1 remains
    // when nothing is selected.
    int lowest = -1;
    for (const QModelIndex &index : selection->selectedRows())
        if (lowest < 0 || index.row() < lowest)
            lowest = index.row();
    return lowest;
}

void PhantomTableList::SetListIndex(std::int64_t row)
{
    QItemSelectionModel *selection = m_table->selectionModel();
    // A row outside the list, -1 included, means no selection at all.
    if (row < 0 || row >= m_table->rowCount()) {
        m_table->clearSelection();
        return;
    }
    const QModelIndex index = m_table->model()->index(static_cast<int>(row), 0);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(index);
}

bool PhantomTableList::Selected(std::int64_t row) const
{
    const QItemSelectionModel *selection = m_table->selectionModel();
    return selection && row >= 0 && row < m_table->rowCount() &&
           selection->isRowSelected(static_cast<int>(row), QModelIndex());
}

void PhantomTableList::SetSelected(std::int64_t row, bool selected)
{
    if (row < 0 || row >= m_table->rowCount())
        return;
    // The Rows flag widens this one index to the whole row. Other selected rows and the current
    // row stay as they are, unlike in SetListIndex.
    const QModelIndex index = m_table->model()->index(static_cast<int>(row), 0);
    m_table->selectionModel()->select(
        index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                   QItemSelectionModel::Rows);
}
