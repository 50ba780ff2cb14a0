/*
 * Gives the scrolled row grid its program layouts, its program sources and its bank drag. A style
 * sets columns, row height and colours; a Populate function then collects bank and program pairs,
 * and fill() stores them in BN and PR, where the index is the row. Captions and selections go out
 * through callbacks the owner may leave unset. Dragging works in style 0 and 1, but the drag
 * carries just a marker text: the source and target of an exchange are kept in Bank_Module, as
 * source A and source B, until the drop executes it.
 */
#include "generators/ui/UlkGridCont.h"

#include "banks/Bank_Module.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "controls/ControlKey.h"
#include "files/AppUtilities.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "model/ULK_Program.h"
#include "platform/core/PopUpMenu.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Shared by all grids: set when a program drag starts and cleared by the next press in any of
// them.
bool UlkGridCont::dragprg_OBJ = false;

namespace {

// The recorded bank drag: source A is in the exchange state, the drag itself carries only
// its text and picture.
bool bankDragItem = false;

// The tables give colours as 0xRRGGBB; the top byte makes them opaque, so 0x61D0DA becomes
// 0xFF61D0DA with red 0x61, green 0xD0 and blue 0xDA.
QColor programGridColour(std::uint32_t colour)
{
    return QColor::fromRgb(static_cast<QRgb>(colour | 0xFF000000u));
}

struct StyleDef
{
    // The index of the last column, not the number of columns: each list below needs cols + 1
    // entries, six for the wide style and two for the compact one.
    std::int64_t cols;
    std::int64_t rows;
    std::int64_t rowHeight;
    std::vector<std::int64_t> widths;
    std::vector<std::int64_t> sizes;
    std::vector<std::int64_t> lefts;
    std::vector<std::int64_t> tops;
    // For each column the text colour of a normal row, then that of the selected row.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> colours;
};

// Anything but 0 gives the compact layout, so Set_Style sorts out unknown styles before it asks.
const StyleDef &styleDef(std::int64_t style)
{
    static const StyleDef wide{5,
                               100,
                               46,
                               {40, 140, 140, 20, 20, 20},
                               {12, 12, 11, 10, 10, 10},
                               {6, 6, 116, 90, 130, 170},
                               {13, 27, 41, 13, 13, 13},
                               {{0xEFEFEF, 0xFFFFFF},
                                {0xEFEFEF, 0xFFFFFF},
                                {0x61D0DA, 0x61D0DA},
                                {0xF0D6B3, 0xFFFFFF},
                                {0x009FEC, 0x009FEC},
                                {0xE85757, 0xE85757}}};
    static const StyleDef compact{
        1,        127,     22,       {40, 140},
        {12, 12}, {4, 64}, {13, 13}, {{0xEFEFEF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}}};
    return style == 0 ? wide : compact;
}

} // namespace

UlkGridCont::UlkGridCont(QWidget *parent)
    : ScrolledRowGrid(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

UlkGridCont::~UlkGridCont() = default;

// ---- Structure and drawing ----

void UlkGridCont::Event_Open()
{
    markOpened();
    // An OpenMe that returns true has set up the grid itself; false, or no callback, applies the
    // stored Style.
    const bool keep = OpenMe ? OpenMe() : false;
    if (!keep)
        Set_Style(Style);
    // Style 0 alone is a drop target, as its rows take part in the bank exchange.
    if (Style == 0)
        setAcceptDrops(true);
}

void UlkGridCont::Set_Style(std::int64_t style)
{
    // Kept even for an unknown style: the layout then stays as it is and Make_LIst paints the list
    // blank.
    Style = style;
    if (style != 0 && style != 1)
        return;
    const StyleDef &def = styleDef(style);
    setColumnCount(def.cols);
    // Overwrites the count that fill() set, so a style has to be applied before the grid is
    // filled. A list of 12 programs would otherwise get 127 rows again.
    Rows = def.rows;
    RowHeight = def.rowHeight;
    setWidths(def.widths);
    setTextSizes(def.sizes);
    setTextLefts(def.lefts);
    setTextTops(def.tops);
    for (std::int64_t c = 0; c <= def.cols; ++c)
        setColors_Columns(c, def.colours[static_cast<std::size_t>(c)].first,
                          def.colours[static_cast<std::size_t>(c)].second);
    SetColors_Back(0x000000, 0x4E4E4E, 0x7C7C7C);
}

void UlkGridCont::setColors_Columns(std::int64_t column, std::uint32_t fore, std::uint32_t foreSel)
{
    ScrolledRowGrid::setColors_Columns(column, programGridColour(fore), programGridColour(foreSel));
}

void UlkGridCont::SetColors_Back(std::uint32_t back, std::uint32_t backSel, std::uint32_t grid)
{
    ScrolledRowGrid::SetColors_Back(programGridColour(back), programGridColour(backSel),
                                    programGridColour(grid));
}

void UlkGridCont::setRows() {}

QString UlkGridCont::cellCaption(std::int64_t row, std::int64_t column)
{
    // Without a callback the cells are empty, which lets a grid be opened before its owner has
    // connected it.
    return GetCaption ? GetCaption(row, column) : QString();
}

void UlkGridCont::rowChosen(std::int64_t row)
{
    if (ValueChanged)
        ValueChanged(row);
}

QImage UlkGridCont::f_drawRow(std::int64_t row)
{
    return drawRowPicture(row);
}

void UlkGridCont::Event_Paint(QPainter &g)
{
    RePaint(g);
}

// The list picture is composed afresh at each paint, so changed captions show without further
// notice; the scroll strip is painted after it.
void UlkGridCont::RePaint(QPainter &g)
{
    SetMax();
    Make_LIst();
    g.drawImage(0, 0, LIST);
    Make_Scroll();
    paintStrip(g, SLD);
}

void UlkGridCont::Make_LIst()
{
    if (Style != 0 && Style != 1) {
        // Other styles leave the list blank.
        LIST =
            QImage(std::max(width() - ScrollStrip, 1), std::max(height(), 1), QImage::Format_RGB32);
        LIST.fill(Qt::black);
        return;
    }
    // Style 1 draws its frame before the ground below the last row, which covers it there.
    LIST = composeList(Style == 1);
}

void UlkGridCont::Make_Scroll()
{
    if (scrollVisible())
        SLD = composeTrack();
}

void UlkGridCont::Action()
{
    reDraw(false);
}

// ---- Selection and the program drag ----

bool UlkGridCont::Event_MouseDown(int x, int y, Qt::MouseButton button,
                                  Qt::KeyboardModifiers modifiers)
{
    // Each press starts with both drag flags down; pressRow may arm drag_OBJ again.
    drag_OBJ = false;
    dragprg_OBJ = false;
    // Quick clicks on the scroll bar are kept out, so they are not taken for a double click on a
    // row. A double click ends here and does not reach pressRow.
    if (x < width() - ScrollBarWidth && AppUtilities::is_DoubleClick(x, y)) {
        if (mouse_DoubleClick)
            mouse_DoubleClick();
        return false;
    }
    return ScrolledRowGrid::Event_MouseDown(x, y, button, modifiers);
}

bool UlkGridCont::pressRow(std::int64_t row, int x, int y, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers)
{
    setToolTip(QString());
    // The press's height inside its row.
    const std::int64_t d = y - (y / RowHeight) * RowHeight;
    // The context menu and the zone belong to style 0; in the pickers every press goes on to
    // select the row.
    if (Style == 0) {
        const bool contextual = ControlKey::isContextualClick(button, modifiers);
        if (contextual) {
            if (Pop_Menu)
                Pop_Menu(row, find_column(x), x, y);
            Action();
            return false;
        }
        // The lower-right zone of a 46-pixel row.
        if (x > textLeft(3) && d > 30) {
            // With the style's own values this is right of x 90 and more than 30 pixels down the
            // row. A press at y 80 has d = 80 - 46 = 34 and falls in it. The row is not selected.
            if (Pop)
                Pop(row, 2, x, y);
            return false;
        }
    }
    // Comes before the drag is armed, because Event_MouseDrag sends the grid's Row.
    selectRow(row);
    // The key alone starts nothing: it arms the drag, and the first mouse move begins it.
    if (modifiers & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier))
        drag_OBJ = true;
    return true;
}

void UlkGridCont::Event_MouseDrag(int x, int y)
{
    if (thumbDragging()) {
        ScrolledRowGrid::Event_MouseDrag(x, y);
        return;
    }
    if (drag_OBJ) {
        // Raised before the call, which does not return until the drag has ended; the release must
        // then already find it set.
        dragprg_OBJ = true;
        Bank_Drag_start(x, y, Index, Row);
        drag_OBJ = false;
    }
}

void UlkGridCont::Event_MouseUp(int, int)
{
    // A plain click makes the row source A. After a drag this is left out, as Bank_Drag_start has
    // set the source and the exchange may be done.
    if (Style == 0 && !dragprg_OBJ)
        Bank_Module::Exchange_SetSource_A(Index, Row);
}

// ---- Filling and bank drag ----

void UlkGridCont::fill(const std::vector<std::pair<std::int64_t, std::int64_t>> &pairs)
{
    // Row i of the grid is BN[i] and PR[i]; both are rewritten together so they keep equal length.
    // An empty source gives a grid with no rows. Row is not changed here, so it may point past a
    // shorter list.
    BN.clear();
    PR.clear();
    for (const auto &[bank, program] : pairs) {
        BN.push_back(bank);
        PR.push_back(program);
    }
    Rows = static_cast<std::int64_t>(PR.size());
    ResetTopIndex();
}

// Lists every slot of the bank, with or without a program, so row and program number are equal.
void UlkGridCont::Populate_Bank(std::int64_t bank)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program)
        pairs.emplace_back(bank, program);
    fill(pairs);
}

void UlkGridCont::Populate_Arp()
{
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
        for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program)
            if (Declaration_Module::X_PROG.has(bank, program) &&
                Declaration_Module::X_PROG(bank, program).Arp_ON())
                pairs.emplace_back(bank, program);
    fill(pairs);
}

void UlkGridCont::Populate_Cat(std::int64_t category)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
        for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program) {
            // Slots without a program are passed over before the store is accessed. The result
            // runs in order of bank, then program.
            if (!Declaration_Module::X_PROG.has(bank, program))
                continue;
            ULK_Program &entry = Declaration_Module::X_PROG(bank, program);
            // Cat() also mends an out-of-range category byte to 0.
            if (entry.OK() && entry.Cat() == category)
                pairs.emplace_back(bank, program);
        }
    fill(pairs);
}

void UlkGridCont::Populate_Cat_Menu()
{
    platform::MenuItem root;
    for (std::int64_t i = 0; i <= 25; ++i) {
        std::string label = NewLibrary_Module::Default_Category(i);
        // The library's own labels replace the default names once it exists; the tag stays the
        // category number either way.
        if (NewLibrary_Module::PLIB)
            label = NewLibrary_Module::PLIB->Cat_Label[static_cast<std::size_t>(i)];
        root.append(label, i);
    }
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    // A menu closed without a choice leaves the present list in the grid.
    if (!chosen || chosen->tag < 0)
        return;
    Populate_Cat(chosen->tag);
}

void UlkGridCont::Populate_FromKids()
{
    // The first kid stands for the whole brood: before any breeding the grid keeps its list.
    if (!Declaration_Module::MW_Kid[0])
        return;
    // Must come before the fill: the rows point into the offspring bank, and their names are
    // looked up there.
    Declaration_Module::fillOffspringBank();
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program)
        pairs.emplace_back(ProgramStore::OffspringBank, program);
    fill(pairs);
}

bool UlkGridCont::bankDragRecorded()
{
    return bankDragItem;
}

void UlkGridCont::Bank_Drag_start(int x, int y, std::int64_t bank, std::int64_t program)
{
    Bank_Module::Exchange_SetSource_A(bank, program);
    // Down while the row picture is drawn, so bankDragRecorded() reports no drag until the picture
    // is complete.
    bankDragItem = false;
    const QImage picture = f_drawRow(Row);
    bankDragItem = true;
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(QString::fromLatin1(BankDragText));
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(picture));
    // The hot spot is the press's place inside the row picture. With TopIndex 10, height 46 and y
    // 80 on row 11 it is 80 - 506 + 460 = 34.
    drag->setHotSpot(
        QPoint(x, static_cast<int>(y - get_Row(x, y) * RowHeight + TopIndex() * RowHeight)));
    // Blocks until the drop or the cancel, so the drop handlers run inside this call.
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void UlkGridCont::Bank_Drag_End()
{
    // Clearing the flag after the exchange means that a second drop without a new drag changes
    // nothing.
    if (!bankDragItem)
        return;
    Bank_Module::Exchange_Execute();
    bankDragItem = false;
}

bool UlkGridCont::Event_DragOver(int x, int y, const QString &dragText)
{
    // Source B follows the pointer, and the last row passed over is the one exchanged. Drags with
    // other text do not touch it.
    if (dragText == QLatin1String(BankDragText))
        Bank_Module::Exchange_SetSource_B(Index, get_Row(x, y));
    return false;
}

void UlkGridCont::Event_DropObject(const QString &dragText)
{
    // The drop's own position is not needed, since dragMoveEvent has recorded the target.
    if (dragText == QLatin1String(BankDragText))
        Bank_Drag_End();
}

// ---- Qt events ----

void UlkGridCont::dragEnterEvent(QDragEnterEvent *event)
{
    // Any text drag may enter; whether it is a bank drag is decided by its text at each move and
    // at the drop.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void UlkGridCont::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint at = event->position().toPoint();
    Event_DragOver(at.x(), at.y(), event->mimeData()->text());
    event->acceptProposedAction();
}

void UlkGridCont::dropEvent(QDropEvent *event)
{
    Event_DropObject(event->mimeData()->text());
    event->acceptProposedAction();
}
