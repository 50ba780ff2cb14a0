/*
 * Shows banks as numbered rows and passes edited names to the collection FileH::PhC. A double
 * click stores the row in Lastrow and opens its name for editing; the change handler and the
 * editor callback both use that row.
 */
#include "banks/ui/PhantomBankListClass.h"

#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "controls/rev_Module.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

PhantomBankListClass::PhantomBankListClass(QWidget *parent)
    : List_BoxClass(parent)
    , m_list(this)
{
    setColumnCount(2);
    setColumnWidth(0, 38);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::ClickFocus);
    setDragEnabled(false);
    setFont(rev_Module::systemFont(FontSize));
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setShowGrid(false);
    // Filling the list by code also raises itemChanged, so the filling() test keeps a refill from
    // being taken for renames. Only the name column counts.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_list.filling() && item->column() == 1 && FileH::PhC)
            FileH::PhC->EXE_renamePhantomBank(Lastrow);
    });
}

bool PhantomBankListClass::Event_CellBackgroundPaint(QPainter &g, const QSize &cell, int row, int)
{
    if (row >= rowCount()) {
        g.fillRect(QRect(QPoint(0, 0), cell), Qt::black);
        return true;
    }
    if (row == firstSelectedRow()) {
        g.fillRect(QRect(QPoint(0, 0), cell), QColor(0x00, 0x80, 0xc0));
        return true;
    }
    List_CellBack(g, cell);
    return false;
}

void PhantomBankListClass::Event_DoubleClick()
{
    const int row = firstSelectedRow();
    if (row < 0 || !m_renames)
        return;
    // Set before the editor opens, since the rename reads it later, when the selection may have
    // moved.
    Lastrow = row;
    PhantomTableList::editName(this, row, [this] {
        if (FileH::PhC)
            FileH::PhC->EXE_renamePhantomBank(Lastrow);
    });
}

void PhantomBankListClass::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler is not called, so editing starts only through Event_DoubleClick and its
    // checks.
    event->accept();
    Event_DoubleClick();
}
