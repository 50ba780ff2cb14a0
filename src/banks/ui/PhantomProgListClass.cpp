/*
 * Shows the programs of a phantom bank in four columns and turns mouse actions into calls on the
 * collection FileH::PhC. A press first settles what was hit: a context click opens the menu, a row
 * without a name swallows the press, and any other press goes through Qt's selection before
 * Event_CellClick acts on the column. Double clicks rename, and drags start from the row last
 * pressed. m_list keeps the current row, which the delegate paints as selected too.
 */
#include "banks/ui/PhantomProgListClass.h"

#include "banks/FileH.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomClass.h"
#include "controls/ControlKey.h"
#include "controls/rev_Module.h"
#include "keyboard/Key_Piano_Module.h"
#include "midi/Declarations.h"
#include "midi/ZZZZZ.h"
#include "platform/gui/Pictures.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Written without an alpha byte, so they must go through QColor::fromRgb, which ignores alpha and
// makes them opaque.
constexpr QRgb Highlight = 0x0093d9;
constexpr QRgb EvenRow = 0x353535;
constexpr QRgb OddRow = 0x242424;
constexpr QRgb Number = 0xeec139;
constexpr QRgb CategoryText = 0x6098d7;
constexpr int SendColumn = 3;

// Paints the rows: parity greys, the current row's number and name in blue, every selected
// row's number and name blue with black text, the send icon in the last column.
class ProgramCellDelegate final : public QStyledItemDelegate
{
public:
    explicit ProgramCellDelegate(PhantomProgListClass *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const int row = index.row();
        const int column = index.column();
        const QRect cell = option.rect;
        // The list's own current row counts as selected even when Qt's selection doesn't include
        // it.
        const bool selected =
            row == m_list->currentRow_() || (option.state & QStyle::State_Selected);
        painter->save();
        QColor back = QColor::fromRgb(row % 2 == 0 ? EvenRow : OddRow);
        // Only number and name turn blue. In a selected row 3 the other two columns keep the odd
        // grey, 0x242424.
        if (selected && column <= 1)
            back = QColor::fromRgb(Highlight);
        painter->fillRect(cell, back);
        if (column == SendColumn) {
            // Rows 0 to 99 get the icon; later ones show just the background.
            if (row < 100) {
                const QPixmap &icon = platform::Pictures::get("SendPh_up.png");
                if (!icon.isNull())
                    painter->drawPixmap(cell.topLeft() + QPoint(4, 4), icon);
            }
            // This branch leaves early, so it must undo the save() above itself, or its state
            // would carry over to the next cell.
            painter->restore();
            return;
        }
        QColor text = QColor::fromRgb(CategoryText);
        if (column == 0)
            text = selected ? QColor(Qt::black) : QColor::fromRgb(Number);
        else if (column == 1)
            text = selected ? QColor(Qt::black) : QColor(Qt::white);
        painter->setPen(text);
        painter->setFont(m_list->font());
        painter->drawText(cell.adjusted(4, 0, -2, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    PhantomProgListClass *m_list;
};

} // namespace

PhantomProgListClass::PhantomProgListClass(QWidget *parent)
    : QTableWidget(parent)
    , m_list(this, NameColumn)
{
    setItemDelegate(new ProgramCellDelegate(this));
    setColumnCount(4);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Lowers the style's minimum so that it can't override the widths set here; the same is done
    // for the row height below.
    horizontalHeader()->setMinimumSectionSize(1);
    setColumnWidth(0, 38);
    setColumnWidth(1, 240);
    setColumnWidth(3, 55);
    // Three columns are fixed at 38, 240 and 55 pixels, 333 together, and the category takes the
    // rest: a viewport of 443 leaves it 110.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(3, QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt never starts an edit by itself; names are opened only through Event_DoubleClick.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFocusPolicy(Qt::ClickFocus);
    // Rows are dragged out and program rows dropped in; the model never reorders itself.
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setFont(rev_Module::pixelFont("Helvetica", 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor::fromRgb(EvenRow));
    colours.setColor(QPalette::Window, QColor::fromRgb(EvenRow));
    setPalette(colours);
    // Reacts to typed names only: changes made while the list is being filled are ignored, as are
    // those in other columns.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_list.filling() && item->column() == 1 && FileH::PhC)
            FileH::PhC->EXE_renamePhantomRow(Lastrow);
    });
}

int PhantomProgListClass::currentRow_() const
{
    return static_cast<int>(m_list.ListIndex());
}

// Carries out what the clicked column stands for. A blocked, contextual or out-of-range click
// gives false, a row without a name gives true, and both leave everything unchanged.
bool PhantomProgListClass::Event_CellClick(int row, int column, bool contextual)
{
    if (Declarations::GONOT || row < 0 || row > rowCount() - 1 || contextual || !FileH::PhC)
        return false;
    PhantomClass &collection = *FileH::PhC;
    const QTableWidgetItem *name = item(row, 1);
    if (!name || name->text().isEmpty())
        return true;
    switch (column) {
    case 1:
        collection.phan_PROG = row;
        break;
    case 2:
        // The clicked row is made current before the category change starts; a row that is already
        // current isn't set again.
        if (currentRow_() != row)
            m_list.SetListIndex(row);
        collection.EXE_ChangeCategory();
        break;
    case SendColumn: {
        if (currentRow_() != row)
            m_list.SetListIndex(row);
        const ULK_Program &program = collection.PHAN_P[static_cast<std::size_t>(row)];
        // An unusable program is neither sent nor announced, though its row has become the current
        // one.
        if (!program.OK())
            break;
        ZZZZZ::Send_Edit_Program(program, true);
        emit updateStatus(
            QStringLiteral("Sent: ") +
            QString::fromStdString(NewLibrary_Module::Display_Name_Trimmed(program.Name())));
        Key_Piano_Module::Set_Silence();
        break;
    }
    default:
        break;
    }
    return false;
}

void PhantomProgListClass::Event_DoubleClick()
{
    // The bounds test stands before the element access in the same condition, so the order of its
    // parts matters. Without a current row or a usable program no editor opens.
    const int row = currentRow_();
    if (row < 0 || !FileH::PhC || row >= static_cast<int>(FileH::PhC->PHAN_P.size()) ||
        !FileH::PhC->PHAN_P[static_cast<std::size_t>(row)].OK())
        return;
    // Remembered for the rename, which happens after this function has returned.
    Lastrow = row;
    PhantomTableList::editName(this, row, [this] {
        if (FileH::PhC)
            FileH::PhC->EXE_renamePhantomRow(Lastrow);
    });
}

// Gives the rows in ascending order, whatever order they were selected in; empty when none is.
std::vector<std::int64_t> PhantomProgListClass::selectedRows() const
{
    std::vector<std::int64_t> rows;
    for (int row = 0; row < rowCount(); ++row)
        if (m_list.Selected(row))
            rows.push_back(row);
    return rows;
}

void PhantomProgListClass::startDrag(Qt::DropActions)
{
    // Uses the row where the button went down, because the pointer may already be over another row
    // when Qt decides that a drag has begun.
    dragRow(this, m_pressRow);
}

// Program rows carry their tag as text.
void PhantomProgListClass::dragEnterEvent(QDragEnterEvent *event)
{
    dragEntered(event, event->mimeData()->hasText());
}

void PhantomProgListClass::dragMoveEvent(QDragMoveEvent *event)
{
    draggedOver(event, event->mimeData()->hasText());
}

void PhantomProgListClass::dropEvent(QDropEvent *event)
{
    dropped(event, event->mimeData()->hasText());
}

void PhantomProgListClass::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    // Recorded before any early return, so a following drag never uses the row of an older press.
    m_pressRow = row;
    if (ControlKey::isContextualClick(*event)) {
        // The menu acts on the rows selected now, not on the row under the pointer.
        event->accept();
        // The menu needs a current row within the list; without one the click is taken and nothing
        // opens.
        if (!FileH::PhC || currentRow_() < 0 || currentRow_() >= rowCount())
            return;
        // Adds the window's position, the list's place in its parent and the point inside the
        // list: 200 + 10 + 35 gives 245.
        const std::int64_t x = emit GetParentleft() + this->x() + at.x();
        const std::int64_t y = emit GetParenttop() + this->y() + at.y();
        FileH::PhC->construct_PROG_Popmenu(x, y);
        return;
    }
    if (row >= 0 && row < rowCount() && !Declarations::GONOT) {
        // Stopping the press here keeps Qt from selecting a row without a name, so the earlier
        // selection stays.
        const QTableWidgetItem *name = item(row, 1);
        if (!name || name->text().isEmpty()) {
            event->accept();
            return;
        }
    }
    // Qt updates the selection first, so the column's action meets the new state. A press below
    // the last row has row -1, which Event_CellClick turns away.
    QTableWidget::mousePressEvent(event);
    // A Shift-click extends the selection and still does what its column does.
    if (event->button() == Qt::LeftButton)
        Event_CellClick(row, column, false);
}

void PhantomProgListClass::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    Event_DoubleClick();
}
