/*
 * Fills a one-column table with MIDI port names and paints its rows itself. Set_Ports_In or
 * Set_Ports_Out empties the table and copies the transport's names in; addMissingRow may then
 * append chosen ports that are gone. PortName holds the text, since the table items stay empty,
 * and m_listedRows marks where the listed ports end and the missing ones begin. Painting goes from
 * the delegate to ROW_DRAW, and selection changes leave as Change.
 */
#include "setup/ui/MidiListClass.h"

#include "controls/rev_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "platform/gui/Pictures.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Every cell is painted by the list's own row painter; the framework adds nothing.
class PortRowDelegate final : public QStyledItemDelegate
{
public:
    explicit PortRowDelegate(MidiListClass *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        // ROW_DRAW paints in cell coordinates from 0,0, so the origin moves to the cell, and the
        // clip keeps a long name inside it; the restore below undoes both before the next row.
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        const bool selected = m_list->selectionModel()->isRowSelected(index.row(), QModelIndex());
        m_list->ROW_DRAW(selected, index.row(), *painter, option.rect.size());
        painter->restore();
    }

private:
    MidiListClass *m_list;
};

} // namespace

MidiListClass::MidiListClass(QWidget *parent)
    : QTableWidget(parent)
{
    setColumnCount(1);
    // The list is also the delegate's parent and so frees it; setItemDelegate takes no ownership.
    setItemDelegate(new PortRowDelegate(this));
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    setDragEnabled(false);
    setFont(rev_Module::systemFont(12));
    // Below the last row the list is black.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    Event_Open();
    connect(this, &QTableWidget::itemSelectionChanged, this, &MidiListClass::Change);
}

void MidiListClass::Event_Open()
{
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setMinimumSectionSize(1);
}

void MidiListClass::Set_Ports_In()
{
    setRowCount(0);
    // Must return to 0 with the rows, because add_Row counts a row as listed only where its index
    // equals m_listedRows. A stale 3 would make isThere(2) true after a refill with two ports.
    m_listedRows = 0;
    for (int i = 1; i <= MIDI_Module::MIDIPORT_IN_COUNT; ++i)
        add_Row(MIDI_Module::MIDIPORT_IN_NAME[static_cast<std::size_t>(i)]);
}

void MidiListClass::Set_Ports_Out()
{
    setRowCount(0);
    m_listedRows = 0;
    for (int i = 1; i <= MIDI_Module::MIDIPORT_OUT_COUNT; ++i)
        add_Row(MIDI_Module::MIDIPORT_OUT_NAME[static_cast<std::size_t>(i)]);
}

void MidiListClass::addMissingRow(const std::string &name)
{
    const int listed = m_listedRows;
    add_Row(name);
    // add_Row counts a row that directly follows the listed ones as listed too, so the old count
    // is put back. With 3 listed ports, adding row 3 raises the count to 4 and this returns it to
    // 3.
    m_listedRows = listed;
}

bool MidiListClass::isThere(int row) const
{
    return row >= 0 && row < m_listedRows;
}

std::vector<std::string> MidiListClass::missingNames() const
{
    std::vector<std::string> names;
    for (int row = m_listedRows; row < rowCount() && row < static_cast<int>(PortName.size()); ++row)
        names.push_back(PortName[static_cast<std::size_t>(row)]);
    return names;
}

namespace {

bool showsAll(const MidiListClass &list, const decltype(MIDI_Module::MIDIPORT_IN_NAME) &names,
              int count)
{
    const int listed = list.listedRows();
    // Rows stop at PortName's 130 entries, so a longer listing is compared only that far, and
    // missing rows are left out. Names must match exactly and in order, so a reordered listing
    // counts as different.
    if (listed != std::min(count, static_cast<int>(list.PortName.size())))
        return false;
    for (int row = 0; row < listed; ++row)
        if (list.PortName[static_cast<std::size_t>(row)] !=
            names[static_cast<std::size_t>(row + 1)])
            return false;
    return true;
}

} // namespace

bool MidiListClass::showsPortsIn() const
{
    return showsAll(*this, MIDI_Module::MIDIPORT_IN_NAME, MIDI_Module::MIDIPORT_IN_COUNT);
}

bool MidiListClass::showsPortsOut() const
{
    return showsAll(*this, MIDI_Module::MIDIPORT_OUT_NAME, MIDI_Module::MIDIPORT_OUT_COUNT);
}

void MidiListClass::add_Row(const std::string &name)
{
    const int row = rowCount();
    // The transport lists at most 128 ports; a longer list is not shown past the array.
    if (row >= static_cast<int>(PortName.size()))
        return;
    insertRow(row);
    setItem(row, 0, new QTableWidgetItem(QString()));
    PortName[static_cast<std::size_t>(row)] = name;
    // False once a missing row has been added, which keeps the listed rows in one unbroken run
    // from row 0.
    if (m_listedRows == row)
        m_listedRows = row + 1;
}

void MidiListClass::ROW_DRAW(bool selected, std::int64_t row, QPainter &g, const QSize &cell) const
{
    const int w = cell.width();
    const int h = cell.height();
    QFont font = rev_Module::systemFont(12);
    font.setBold(selected);
    g.setFont(font);
    const QString number = QString::number(row + 1);
    // The rowCount check matters because PortName keeps older names past the last row, and
    // shownName checks only against the array's size.
    const QString name = row >= 0 && row < rowCount() ? shownName(static_cast<int>(row)) : QString();
    if (selected) {
        g.fillRect(QRect(0, 0, w, h), QColor(0xB3, 0xA4, 0x39));
        g.setPen(QColor(0xF0, 0xC6, 0x46));
        g.drawText(QPoint(4, 15), number);
        g.setPen(QColor(0xFF, 0xFF, 0xFE));
        g.drawText(QPoint(30, 15), name);
    } else {
        const QPixmap &lcd = platform::Pictures::get("KeLCD_sm");
        if (!lcd.isNull())
            g.drawPixmap(QRect(0, 0, w, h), lcd, QRect(0, 0, 240, h));
        g.setPen(QColor(0xEC, 0xB6, 0x13));
        g.drawText(QPoint(4, 15), number);
        g.setPen(QColor(0xF4, 0xF4, 0xF4));
        g.drawText(QPoint(30, 15), name);
    }
    g.setPen(QColor(0x8F, 0x8F, 0x8F));
    g.drawLine(0, h - 1, w, h - 1);
}

int MidiListClass::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString MidiListClass::shownName(int row) const
{
    if (row < 0 || row >= static_cast<int>(PortName.size()))
        return {};
    const QString name = QString::fromStdString(PortName[static_cast<std::size_t>(row)]);
    return isThere(row) ? name : name + QStringLiteral(" (not there)");
}

int MidiListClass::rowOf(const std::string &name) const
{
    if (name.empty())
        return -1;
    // Missing rows are searched too, and the first match wins where two ports share a name.
    for (int row = 0; row < rowCount() && row < static_cast<int>(PortName.size()); ++row)
        if (MIDI_Port_Module::sameName(PortName[static_cast<std::size_t>(row)], name))
            return row;
    return -1;
}

void MidiListClass::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        clearSelection();
    else
        QTableWidget::selectRow(row);
}

void MidiListClass::mousePressEvent(QMouseEvent *event)
{
    const int before = selectedRow();
    QTableWidget::mousePressEvent(event);
    const int row = rowAt(event->position().toPoint().y());
    // A press on another row has already raised Change through the selection signal, so only one
    // that left the selection as it was raises it here. The second selectedRow check covers a
    // press that deselects the row, such as one with Ctrl held.
    if (event->button() == Qt::LeftButton && row >= 0 && row == before && selectedRow() == before)
        emit Change();
}
