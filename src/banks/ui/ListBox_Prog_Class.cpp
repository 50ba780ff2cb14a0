/*
 * Connects the hundred rows of the bank list to the program store, the synthesizer and the editing
 * windows. The first show builds the rows; after that a selection change runs through Event_Change
 * to Action, which makes the row the current slot before it sends anything. PopUp and
 * EXE_RenameProgram work on Cur_SPr, so both call Action first when the selection has moved away
 * from it. Declarations::GONOT is the shared flag that keeps a selection set by code, or one
 * arriving during a send, from starting another send. Painting reads the store at each redraw, and
 * no program is kept here.
 */
#include "banks/ui/ListBox_Prog_Class.h"

#include "banks/BankWriterHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/SlotWrites.h"
#include "banks/Window_Menus.h"
#include "banks/ui/renwin.h"
#include "editor/ProgramRowPainter.h"
#include "midi/Declarations.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"

#include <QPainter>

#include <utility>

namespace {

// Also the limit of a paste, whose last slot can be at most Rows - 1.
constexpr int Rows = 100;
constexpr std::int64_t ExpandedMargin = 24;

} // namespace

ListBox_Prog_Class::ListBox_Prog_Class(QWidget *parent)
    : ProgramListBox(parent)
{}

void ListBox_Prog_Class::showEvent(QShowEvent *event)
{
    ProgramListBox::showEvent(event);
    if (!m_opened)
        Event_Open();
}

void ListBox_Prog_Class::Event_Open()
{
    // Set before OpenMe runs, so that a show event raised from inside the owner's handler does not
    // open the list a second time.
    m_opened = true;
    acceptTextDrop();
    acceptFileDrop(QStringLiteral(".q6_b"));
    if (OpenMe)
        OpenMe();
    // Read after OpenMe, so a row height the owner's handler sets there already counts.
    setDefaultRowHeight(static_cast<int>(NewLibrary_Module::RowsHeight));
    // Clearing first keeps a repeated call at 100 rows instead of adding another hundred.
    removeAllRows();
    for (int row = 0; row < Rows; ++row)
        addRow();
}

bool ListBox_Prog_Class::Assert() const
{
    return ListIndex() > -1;
}

// The rows come out in ascending order, which lets callers take front() and back() as the ends of
// the range. Without a current row the result is empty.
std::vector<std::int64_t> ListBox_Prog_Class::get_Selected() const
{
    std::vector<std::int64_t> rows;
    if (ListIndex() < 0)
        return rows;
    for (int row = 0; row < rowCount(); ++row)
        if (Selected(row))
            rows.push_back(row);
    return rows;
}

void ListBox_Prog_Class::Event_Change()
{
    if (!Declarations::GONOT && Assert())
        Action(ListIndex());
}

// Makes the row the current slot and brings its program to the synthesizer. Rows out of range are
// ignored, and so is every call while GONOT is set.
void ListBox_Prog_Class::Action(std::int64_t row)
{
    if (row < 0 || rowCount() == 0 || row >= rowCount() || Declarations::GONOT)
        return;
    // Moved before either branch, so the slot becomes current even when its stored program is not
    // OK and nothing is sent.
    Program_Module::Cur_SPr = row;
    const bool useLoaded = isAUTO && isAUTO();
    const std::int64_t bank = Program_Module::Cur_SBn;
    if (!useLoaded) {
        Q6_Select_Module::SelectBankProgram(bank, row, true);
        return;
    }
    // What the slot holds once a write still due for it has left.
    const ULK_Program stored = SlotWrites::programToHold(bank, row);
    if (!stored.OK())
        return;
    Declarations::GONOT = true;
    // The flag must be cleared on a throw too, or Event_Change and Action would ignore every later
    // selection. Clearing it to false is right because Action returns at the top when it is
    // already set.
    try {
        ZZZZZ::Send_Edit_Program(stored, false);
    } catch (...) {
        Declarations::GONOT = false;
        throw;
    }
    Declarations::GONOT = false;
}

void ListBox_Prog_Class::RefreshMe()
{
    viewport()->update();
}

void ListBox_Prog_Class::markPanelSlot(std::int64_t bank, std::int64_t program)
{
    if (bank != Program_Module::Cur_SBn || ListIndex() == program)
        return;
    // The previous value is put back rather than false, so a call made while a send is under way
    // leaves the flag set for that send.
    const bool quiet = std::exchange(Declarations::GONOT, true);
    setListIndex(static_cast<int>(program));
    Declarations::GONOT = quiet;
}

void ListBox_Prog_Class::Event_PressOnSelected(int row)
{
    // A click on the slot whose program the panel holds selects nothing again: the panel may hold
    // an edit, and a double click or the press of a drag would ask the synthesizer twice.
    if (!Q6_Select_Module::Panel_Holds_Slot(Program_Module::Cur_SBn, row))
        Action(row);
}

bool ListBox_Prog_Class::Event_MouseDown(int x, int y)
{
    if (!isEnabled())
        return true;
    if (isContextualClick())
        return PopUp(x, y);
    return false;
}

void ListBox_Prog_Class::Event_DoubleClick()
{
    EXE_RenameProgram();
}

void ListBox_Prog_Class::EXE_RenameProgram()
{
    if (rowCount() == 0 || ListIndex() < 0)
        return;
    // Brings Cur_SPr to the selected row before it is read below; otherwise the rename would open
    // on the slot chosen earlier.
    if (ListIndex() != Program_Module::Cur_SPr)
        Action(ListIndex());
    const std::int64_t bank = Program_Module::Cur_SBn;
    const std::int64_t program = Program_Module::Cur_SPr;
    // Opened on what the slot holds once a write still due for it has left: the name shown, and
    // the one typed, are of that program.
    ULK_Program toHold = SlotWrites::programToHold(bank, program);
    // Gives up only when the store has no entry for the slot and no usable program is due for it
    // either.
    if (!Declaration_Module::X_PROG.has(bank, program) && !toHold.OK())
        return;
    renwin::instance().Set_Rename(toHold, bank, program, "BN");
}

// The position of a text is the command number PopUp switches on, so the order here and the cases
// there must stay in step. Entries that do not apply stay empty, and with no selection all nine
// do.
std::vector<std::string> ListBox_Prog_Class::popUpTexts()
{
    std::vector<std::string> texts(9);
    const std::vector<std::int64_t> rows = get_Selected();
    if (rows.empty())
        return texts;
    const std::int64_t bank = Program_Module::Cur_SBn;
    const std::int64_t program = Program_Module::Cur_SPr;
    // One row offers all four commands, paste only while the copy buffer holds something. Several
    // rows offer copy and initialize alone, because rename and paste start from a single slot.
    if (rows.size() == 1) {
        std::string name;
        if (Declaration_Module::X_PROG.has(bank, program) &&
            Declaration_Module::X_PROG(bank, program).OK())
            name =
                NewLibrary_Module::Display_Name(Declaration_Module::X_PROG(bank, program).Name());
        const std::string slot = NewLibrary_Module::Format_BankProg(bank, program) + "  " + name;
        texts[0] = "Copy: " + slot;
        const Library_Class *library = NewLibrary_Module::PLIB.get();
        if (library && library->COPY_COUNT > 0)
            texts[1] = "Paste: " + library->Copy_RangeString(true);
        texts[2] = "Rename: " + slot;
        texts[3] = "Initialize: " + slot;
    } else {
        const std::string range =
            Window_Menus::String_ProgramRange(bank, rows.front(), bank, rows.back());
        texts[0] = "Copy: " + range;
        texts[3] = "Initialize: " + range;
    }
    return texts;
}

bool ListBox_Prog_Class::PopUp(int x, int y)
{
    if (!Assert())
        return false;
    // The texts for a single row are built from Cur_SPr, so it has to match the selection before
    // popUpTexts runs.
    if (ListIndex() != Program_Module::Cur_SPr)
        Action(ListIndex());
    const std::vector<std::string> texts = popUpTexts();
    const int left = (getParentLeft ? getParentLeft() : 0) + this->x() + x;
    const int top = (getParentTop ? getParentTop() : 0) + this->y() + y;
    switch (Program_Module::PopMenu(texts, left, top)) {
    case 0:
        EXE_CopyFromBank();
        break;
    case 1:
        EXE_PasteToBank();
        break;
    case 2:
        EXE_RenameProgram();
        break;
    case 3:
        EXE_InitializeInBank();
        break;
    default:
        break;
    }
    return true;
}

void ListBox_Prog_Class::EXE_CopyFromBank()
{
    Library_Class *library = NewLibrary_Module::PLIB.get();
    if (!library)
        return;
    const std::int64_t bank = Program_Module::Cur_SBn;
    std::vector<ULK_Program> programs;
    // Selected slots without an entry in the store are skipped, so the copy can hold fewer
    // programs than there are selected rows.
    for (int row = 0; row < rowCount(); ++row)
        if (Selected(row) && Declaration_Module::X_PROG.has(bank, row))
            programs.push_back(Declaration_Module::X_PROG(bank, row));
    // One add for the whole selection: the buffer refuses an overflow before it is emptied.
    library->copy_Add_Programs(programs, true);
}

// Returns the question and fills title with its heading. A single slot is named with its program,
// the name staying blank when the store has none that is OK; a range shows its first and last slot
// only.
std::string ListBox_Prog_Class::slotQuestion(std::int64_t first, std::int64_t last,
                                             std::string &title) const
{
    const std::int64_t bank = Program_Module::Cur_SBn;
    if (first == last) {
        title = "Write/Replace Program: ";
        std::string name;
        if (Declaration_Module::X_PROG.has(bank, first) &&
            Declaration_Module::X_PROG(bank, first).OK())
            name = NewLibrary_Module::Display_Name_Trimmed(
                Declaration_Module::X_PROG(bank, first).Name());
        return NewLibrary_Module::Format_BankProg(bank, first) + " " + name + " in the Bank?";
    }
    title = "Write/Replace Programs: ";
    return NewLibrary_Module::Format_BankProg(bank, first) + "  . . . " +
           NewLibrary_Module::Format_BankProg(bank, last) + " in the Bank?";
}

void ListBox_Prog_Class::EXE_InitializeInBank()
{
    const std::vector<std::int64_t> rows = get_Selected();
    if (rows.empty())
        return;
    std::string title;
    // The question names only the ends of the selection, while rows carries the exact slots: with
    // rows 3 and 7 selected it reads as 3 to 7, but just those two are passed on.
    const std::string question = slotQuestion(rows.front(), rows.back(), title);
    bankWriterHooks().EXE_Initialize_Programs_In_Bank(Program_Module::Cur_SBn, title, question,
                                                      rows);
}

void ListBox_Prog_Class::EXE_PasteToBank()
{
    const Library_Class *library = NewLibrary_Module::PLIB.get();
    if (ListIndex() < 0 || !library || library->COPY_COUNT <= 0)
        return;
    const std::int64_t first = ListIndex();
    // The paste stops at the end of the bank. With 10 programs copied and row 95 selected, 95 + 10
    // - 1 gives 104, which is cut to 99, so the range covers five slots.
    const std::int64_t last = std::min<std::int64_t>(first + library->COPY_COUNT - 1, Rows - 1);
    std::string title;
    const std::string question = slotQuestion(first, last, title);
    bankWriterHooks().EXE_PasteToProgramBank(Program_Module::Cur_SBn, first, last, title, question);
}

void ListBox_Prog_Class::drawRow(QPainter &g, QSize cell, int row, bool selected)
{
    const std::int64_t bank = Program_Module::Cur_SBn;
    // Tested before the store is indexed; a slot without an entry is painted black.
    if (!Declaration_Module::X_PROG.has(bank, row)) {
        g.fillRect(QRect(QPoint(0, 0), cell), Qt::black);
        return;
    }
    ULK_Program &program = Declaration_Module::X_PROG(bank, row);
    const QRect area(QPoint(0, 0), cell);
    const int height = defaultRowHeight();
    if (height == 48)
        ProgramRowPainter::ROW_DRAW_exp(program, selected, bank, row, g, area, ExpandedMargin);
    else if (height == 20)
        ProgramRowPainter::ROW_DRAW_nn(program, selected, bank, row, g, area);
    else
        ProgramRowPainter::ROW_DRAW_ncat(program, selected, bank, row, g, area);
}

bool ListBox_Prog_Class::Event_CellBackgroundPaint(QPainter &g, QSize cell, int row, int)
{
    // The area below the last row has no slot behind it and is filled black.
    if (row >= rowCount()) {
        g.fillRect(QRect(QPoint(0, 0), cell), Qt::black);
        return true;
    }
    drawRow(g, cell, row, Selected(row));
    return true;
}

bool ListBox_Prog_Class::Event_CellTextPaint(QPainter &, QSize, int, int, int, int)
{
    // The background step already drew the whole row in its selected or plain form.
    return true;
}
