/*
 * Shows the snapshot programs of QSnapShots in a list window and lets the user send, rename,
 * recategorise, copy, paste, save and load them. The programs stay in QSnapShots::SnapPrg; a grid
 * row is a view of the entry with the same index, rebuilt by reFill when the snapshotsChanged hook
 * fires. CurSnap, set by clicks and selection changes, tells the context menu which entry to act
 * on, while the Send and Edit buttons and cell renaming read the selected row. Edits in a cell
 * travel the other way, through itemChanged to RenameOne, with m_filling marking the changes the
 * code makes itself.
 */
#include "banks/ui/SNAP.h"
#include "banks/ui/renwin.h"

#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "controls/List_BoxClass.h"
#include "files/File_Manager.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/Declarations.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/Additions_Module_Windows.h"
#include "platform/gui/AppShell.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <cstdio>

namespace {

QPointer<SNAP> &theSnapshotWindow()
{
    // A QPointer goes null by itself when the window is destroyed, so existing() then returns null
    // and instance() builds a new window instead of using a dangling pointer.
    static QPointer<SNAP> window;
    return window;
}

QString text(const std::string &bytes)
{
    // Names pass through Display_Name first, because fromStdString reads its input as UTF-8.
    return QString::fromStdString(NewLibrary_Module::Display_Name(bytes));
}

} // namespace

SNAP &SNAP::instance()
{
    // Only a newly built window is shown here. One that closeEvent has hidden is returned still
    // hidden, so a caller that wants it on screen must show it.
    if (!theSnapshotWindow()) {
        theSnapshotWindow() = new SNAP(nullptr);
        theSnapshotWindow()->show();
    }
    return *theSnapshotWindow();
}

SNAP *SNAP::existing()
{
    return theSnapshotWindow();
}

SNAP::SNAP(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SNAP"));
    setWindowTitle(QStringLiteral("Snapshots"));
    resize(387, 389);
    setMinimumSize(387, 312);
    // Minimum and maximum width are both 387, so the user can change the height only; resizeEvent
    // then gives the extra height to the list.
    setMaximumSize(387, 32000);
    QFont buttonFont = font();
    buttonFont.setPointSize(11);
    auto button = [&](const QString &caption, int left) {
        auto *push = new QPushButton(caption, this);
        push->setGeometry(left, 3, 56, 20);
        push->setFont(buttonFont);
        return push;
    };
    m_file = button(QStringLiteral("File"), 8);
    m_edit = button(QStringLiteral("Edit"), 256);
    m_send = button(QStringLiteral("Send"), 322);
    m_send->setDefault(true);
    m_stat = new QLabel(QStringLiteral("-"), this);
    m_stat->setGeometry(80, 1, 172, 20);
    // White text needs a dark background, which paintEvent supplies when the system is not in dark
    // mode.
    m_stat->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_grid = new List_BoxClass(this);
    m_grid->setObjectName(QStringLiteral("SnGrid"));
    m_grid->setGeometry(8, 27, 371, 355);
    m_grid->setColumnCount(4);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Program"),
                                       QStringLiteral("Category"), QStringLiteral("Send")});
    m_grid->setColumnWidth(0, 38);
    m_grid->setColumnWidth(1, 160);
    m_grid->setColumnWidth(3, 55);
    // The category column takes what the fixed ones leave: 371 - 38 - 160 - 55 = 118 pixels, less
    // the frame and any scroll bar.
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double-click opens an editor only in the Program column, since SnapList gives the editable
    // flag to no other cell.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked);
    // Typed note keys play while the list has the focus; it keeps the arrow keys.
    m_grid->installEventFilter(this);

    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { SnGrid_CellClick(row, column, false); });
    // Mouse events of a table reach its viewport, not the table itself, so the right-click filter
    // needs this second installation.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        SnGrid_CellClick(m_grid->rowAt(at.y()), m_grid->columnAt(at.x()), true);
        showContextMenu();
    });
    // Keeps CurSnap in step when the selection moves by keyboard. An emptied selection leaves the
    // old value, so CurSnap can outlive its row and has to pass validSnapshot before use.
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = m_grid->firstSelectedRow();
        if (row >= 0)
            CurSnap = row;
    });
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Setting items from code also raises itemChanged; without the m_filling test each refill
        // would be taken for a rename by the user.
        if (!m_filling && item->column() == 1)
            RenameOne(item->text().toStdString());
    });
    connect(m_send, &QPushButton::clicked, this, [this] { SendOne(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { PushEdit_Action(); });
    connect(m_file, &QPushButton::clicked, this, [this] { PushFile_Action(); });
    m_timerStat.setPeriod(1000);
    m_timerStat.setAction([this] { m_stat->setText(QString()); });

    // The hook looks the window up through existing() rather than capturing this, so a call after
    // the window is gone does nothing.
    libraryHooks().snapshotsChanged.set([] {
        if (SNAP *window = existing())
            window->reFill();
    });
    Declaration_Module::Win_Open_SN = 1;
    // The hook reports only later changes, so the snapshots already present are listed here.
    reFill();
}

bool SNAP::Event_KeyDown(const std::string &key)
{
    // No undo or redo here: the snapshot list is not an editing window.
    return Key_Piano_Module::isShortcut(key, false);
}

// Handles keys that arrive while the focus is outside the list; those typed in the list are caught
// earlier by eventFilter.
void SNAP::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(VirtualKeyboard::typedKey(*event)))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool SNAP::eventFilter(QObject *watched, QEvent *event)
{
    // A right-click leaves the selection alone: its menu names the clicked row and acts on it.
    if (watched == m_grid->viewport() &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        return true;
    // Returning true keeps a used note key from the list, which would otherwise also treat it as a
    // search for a matching row.
    if (event->type() == QEvent::KeyPress &&
        Event_KeyDown(VirtualKeyboard::typedKey(static_cast<QKeyEvent &>(*event))))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool SNAP::validSnapshot(std::int64_t index) const
{
    // The range test must come before the array access. It also turns away the -1 of an empty
    // selection and a CurSnap left over from a longer list: after clearing, CurSnap 5 fails
    // because 5 < 0 is false.
    return index >= 0 && index < QSnapShots::SnapPrgCount() &&
           QSnapShots::SnapPrg[static_cast<std::size_t>(index)].OK();
}

// Entries whose OK() fails get a row too, so that row numbers remain equal to indices into
// SnapPrg.
void SNAP::reFill()
{
    m_filling = true;
    m_grid->setRowCount(static_cast<int>(QSnapShots::SnapPrgCount()));
    for (std::int64_t i = 0; i < QSnapShots::SnapPrgCount(); ++i)
        SnapList(i);
    m_filling = false;
}

void SNAP::SnapList(std::int64_t index)
{
    // Both lengths are checked because the store may have changed since the grid was last sized.
    if (index < 0 || index >= m_grid->rowCount() || index >= QSnapShots::SnapPrgCount())
        return;
    // The old flag is restored at the end instead of being set to false: within reFill it must
    // stay true for the remaining rows, while after a category change it returns to false.
    const bool filling = m_filling;
    m_filling = true;
    ULK_Program &snapshot = QSnapShots::SnapPrg[static_cast<std::size_t>(index)];
    const int row = static_cast<int>(index);
    auto cell = [&](int column, const QString &value, bool editable) {
        auto *item = new QTableWidgetItem(value);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        // The table takes ownership of the new item and deletes the one it replaces.
        m_grid->setItem(row, column, item);
    };
    cell(0, QString::number(index + 1), false);
    cell(1, text(snapshot.Name()), true);
    cell(2, text(snapshot.Category()), false);
    cell(3, QString(), false);
    m_filling = filling;
}

// Returns true only for an accepted right-click, which makes the row current and leaves the rest
// to the menu. A left click acts by column: 2 picks a category, 3 sends the program, and the
// others only silence the notes.
bool SNAP::SnGrid_CellClick(int row, int column, bool contextual)
{
    // GONOT is raised while a program is being sent, so clicks arriving meanwhile are dropped; a
    // click below the last row comes in as row -1.
    if (Declarations::GONOT || row < 0)
        return false;
    CurSnap = row;
    if (contextual)
        return true;
    if (!validSnapshot(CurSnap))
        return false;
    ULK_Program &snapshot = QSnapShots::SnapPrg[static_cast<std::size_t>(CurSnap)];
    if (column == 2 && NewLibrary_Module::PLIB) {
        const std::int64_t category = NewLibrary_Module::PLIB->pop_Category();
        // A negative result means no category was picked, and the snapshot keeps its own.
        if (category >= 0) {
            snapshot.SetCat(category);
            SnapList(CurSnap);
        }
    } else if (column == 3) {
        Declarations::GONOT = true;
        m_timerStat.setMode(platform::Timer::Mode::Single);
        m_stat->setText(QStringLiteral("Sent: ") + text(snapshot.trimName()));
        ZZZZZ::Send_Edit_Program(snapshot, Declaration_Module::LIVEEDIT);
        Declarations::GONOT = false;
    }
    // Whatever the column, a click on a snapshot ends the notes still sounding.
    Key_Piano_Module::Set_Silence();
    return false;
}

void SNAP::SendOne()
{
    // Works from the selected row, not CurSnap, which a right-click may have moved elsewhere, and
    // then brings CurSnap back in line.
    const int row = m_grid->firstSelectedRow();
    if (row < 0)
        return;
    CurSnap = row;
    if (!validSnapshot(CurSnap))
        return;
    ULK_Program &snapshot = QSnapShots::SnapPrg[static_cast<std::size_t>(CurSnap)];
    m_stat->setText(QStringLiteral("Sent: ") + text(snapshot.trimName()));
    ZZZZZ::Send_Edit_Program(snapshot, true);
}

void SNAP::PushEdit_Action()
{
    const int row = m_grid->firstSelectedRow();
    if (!validSnapshot(row))
        return;
    ZZZZZ::Send_Edit_Program(QSnapShots::SnapPrg[static_cast<std::size_t>(row)], true);
    hide();
    appShell().showMainWindow();
}

// No branch touches the grid; its rows are rebuilt when the snapshotsChanged hook calls reFill.
void SNAP::PushFile_Action()
{
    platform::MenuItem root;
    root.append("Save Programs", 1);
    root.append("Load Programs", 2);
    root.appendSeparator();
    root.append("Clear the list", 3);
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    if (!chosen)
        return;
    switch (chosen->tag) {
    case 1:
        File_Manager::Save_Snap_Shots(QSnapShots::SnapPrg, {});
        break;
    case 2:
        File_Manager::Load_Snap_Shots({});
        break;
    case 3:
        QSnapShots::Clear();
        break;
    default:
        break;
    }
}

// Reached from itemChanged once the user finishes editing a Program cell, and writes the typed
// text back into the selected snapshot.
void SNAP::RenameOne(const std::string &name)
{
    const int row = m_grid->firstSelectedRow();
    if (!validSnapshot(row))
        return;
    // Typed text: printable ASCII only, 20 bytes.
    QSnapShots::SnapPrg[static_cast<std::size_t>(row)].SetNameA(
        NewLibrary_Module::Typed_Name(name));
}

void SNAP::mnuCopy()
{
    if (!validSnapshot(CurSnap) || !NewLibrary_Module::PLIB)
        return;
    // The snapshot the menu names: a right-click makes the clicked row current without
    // selecting it.
    NewLibrary_Module::PLIB->copy_Add_ProgramsFromSnap({CurSnap});
}

void SNAP::mnuPaste()
{
    if (NewLibrary_Module::PLIB)
        NewLibrary_Module::PLIB->copy_PasteToSnaps();
}

// Copy and Rename need a valid current snapshot and are greyed out when the label stays empty.
// Paste depends only on the library's copy buffer, so it can be used on an empty list.
void SNAP::showContextMenu()
{
    std::string label;
    if (validSnapshot(CurSnap)) {
        // A signed 64-bit number takes at most 20 characters with its sign, so 32 bytes also hold
        // the terminating zero.
        char number[32];
        std::snprintf(number, sizeof number, "%03lld", static_cast<long long>(CurSnap));
        label = std::string(number) + " " +
                NewLibrary_Module::Display_Name_Trimmed(
                    QSnapShots::SnapPrg[static_cast<std::size_t>(CurSnap)].Name());
    }
    const Library_Class *library = NewLibrary_Module::PLIB.get();
    platform::MenuItem root;
    root.append(label.empty() ? "Copy" : "Copy " + label, 1).enabled = !label.empty();
    root.append(library && library->COPY_COUNT > 0 ? "Paste " + library->Copy_RangeString(true)
                                                   : "Paste",
                2)
        .enabled = library && library->COPY_COUNT > 0;
    root.append(label.empty() ? "Rename" : "Rename " + label, 3).enabled = !label.empty();
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    if (!chosen)
        return;
    if (chosen->tag == 1)
        mnuCopy();
    else if (chosen->tag == 2)
        mnuPaste();
    else if (chosen->tag == 3)
        mnuRename();
}

void SNAP::mnuRename()
{
    if (!validSnapshot(CurSnap))
        return;
    renwin::instance().Set_Rename(QSnapShots::SnapPrg[static_cast<std::size_t>(CurSnap)], 0,
                                  CurSnap, "SN");
}

void SNAP::closeEvent(QCloseEvent *event)
{
    // Closing only hides: the rows and the current snapshot stay for the next showing.
    hide();
    // An accepted close event would let Qt go on closing the window; ignoring it keeps the object
    // alive for instance() to return.
    event->ignore();
}

void SNAP::paintEvent(QPaintEvent *)
{
    if (Additions_Module::isDarkMode())
        return;
    QPainter g(this);
    // In light mode the window is painted black so that the white status text can be read; in dark
    // mode Qt's own background is kept.
    g.fillRect(rect(), Qt::black);
}

void SNAP::resizeEvent(QResizeEvent *)
{
    // Leaves 8 pixels at each side, 27 above for the buttons and 14 below. At the opening size of
    // 387 by 389 the list becomes 371 by 348, and at the minimum height of 312 it is still 271
    // high, well over the floor of 40.
    m_grid->setGeometry(8, 27, width() - 16, std::max(40, height() - 27 - 14));
}
