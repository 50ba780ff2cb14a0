/*
 * Carries out what the user does in the bank manager: buttons, list callbacks, category tabs and
 * the in-place category rename. Buttons and callbacks mostly pass straight on to the library
 * module, the two lists or the MIDI modules, using Cur_SBn as the current bank and CatToChange as
 * the category being renamed. The rename is a small cycle: CatText_Show puts the edit line over a
 * tab, CatText_Hide takes it away and stores the text through RenameCategory. Hiding therefore
 * commits, which is why so many handlers start with it.
 */
#include "banks/ui/P_BANK.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/SlotWrites.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "controls/LedCheckClassLb.h"
#include "controls/UlKBut.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/MenuItem.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/AppShell.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr std::int64_t EditorView = 2;
// A category name is kept in at most this many bytes and needs at least two.
constexpr std::size_t LongestCategoryName = 20;
constexpr std::size_t ShortestCategoryName = 2;

// Borrowed pointer; PLIB keeps the ownership. It is null while PLIB holds no library, so callers
// test it before use and fetch it anew instead of keeping it.
Library_Class *theLibrary()
{
    return NewLibrary_Module::PLIB.get();
}

// After the jump to the program editor the user sees the main window, not the bank manager.
void showEditorView()
{
    Q6_FunctionsModule::OrganizeEdit(EditorView);
    appShell().showMainWindow();
}

} // namespace

bool P_BANK::LibGrid_isAUTO()
{
    return m_autoLibrary->Value;
}

int P_BANK::LibGrid_getParentHeight()
{
    return m_content->height();
}

// Despite its place among the library list's callbacks, this gives the selected row of the bank
// list.
int P_BANK::LibGrid_getCurProgram()
{
    return m_prgGrid->ListIndex();
}

// Moving the mouse onto the list is enough to end a rename in progress, and the typed name is
// stored, not dropped.
void P_BANK::LibGrid_MouseEnter()
{
    CatText_Hide();
}

void P_BANK::LibGrid_ChangeCategory()
{
    DISPLAY_CATS();
}

bool P_BANK::PrgGrid_isAUTO()
{
    return m_autoBank->Value;
}

void P_BANK::PrgGrid_MouseEnter()
{
    CatText_Hide();
}

// The button's Index doubles as the bank number, both for the caption here and for the choice in
// ButB_Changed.
void P_BANK::ButB_OpenMe(UlKBut &button)
{
    button.SetMe(QString(), UlKBut::OwnCommand, 202);
    button.SetCaption(QString::fromStdString(NewLibrary_Module::Bank_Name_Buttons(button.Index)));
}

void P_BANK::ButB_Changed(UlKBut &button)
{
    // Set before the two calls below: neither takes a bank as argument. The load, save, receive
    // and transmit buttons later act on this same value.
    Program_Module::Cur_SBn = button.Index;
    Q6_Select_Module::Bank_Chosen();
    DISPLAY_BANK();
}

void P_BANK::but_Bank_LOAD_Changed()
{
    NewLibrary_Module::ProgLib_Load_Bank(Program_Module::Cur_SBn);
}

void P_BANK::but_Bank_SAVE_Changed()
{
    NewLibrary_Module::ProgLib_Save_Bank(Program_Module::Cur_SBn);
}

void P_BANK::but_Bank_REC_Changed()
{
    NewLibrary_Module::ProgLib_Receive_Bank(Program_Module::Cur_SBn);
}

void P_BANK::but_Bank_TRAN_Changed()
{
    NewLibrary_Module::ProgLib_Transmit_Bank(Program_Module::Cur_SBn);
}

void P_BANK::but_Lib_LOAD_Changed()
{
    m_libGrid->Load_LibraryPrg_As("");
}

void P_BANK::but_Lib_AddCur_Changed()
{
    KVL_MIDI_Module::req_DUMP_toLIB();
}

void P_BANK::but_Lib_NEW_Changed()
{
    m_libGrid->fun_New_Library();
}

void P_BANK::but_Lib_SAVE_Changed()
{
    if (theLibrary())
        theLibrary()->file_Save_Library_As("");
}

void P_BANK::but_Lib_IMPORT_Changed()
{
    m_libGrid->Load_LibraryPrg_Import_As("");
}

void P_BANK::PushEdL_Changed()
{
    const int row = m_libGrid->ListIndex();
    // With no usable row the window stays open and nothing is sent.
    if (m_libGrid->notAsserted(row))
        return;
    m_libGrid->SEND(row);
    hide();
    showEditorView();
}

// An empty slot, whose program is not OK, sends nothing, yet the window still gives way to the
// editor.
void P_BANK::PushEdB_Changed()
{
    // What the slot holds once a write still due for it has left.
    if (const ULK_Program toHold =
            SlotWrites::programToHold(Program_Module::Cur_SBn, Program_Module::Cur_SPr);
        toHold.OK())
        ZZZZZ::Send_Edit_Program(toHold, true);
    hide();
    showEditorView();
}

void P_BANK::AutoBLD_OpenMe()
{
    m_autoBank->Caption = QStringLiteral("Use Loaded Data");
    m_autoBank->tSize = 10;
}

void P_BANK::AutoLAA_OpenMe()
{
    m_autoLibrary->Caption = QStringLiteral("Auto Audition");
    m_autoLibrary->tSize = 10;
}

void P_BANK::AutoLAA_Clicked()
{
    m_libGrid->setVisible(false);
    m_libGrid->setVisible(true);
}

void P_BANK::but_ARROW_toLib_Action()
{
    if (m_prgGrid->Assert())
        Add_FromBankToLib();
}

void P_BANK::but_ARROW_toBank_Action()
{
    m_libGrid->fun_WriteProgramsFromLib();
}

void P_BANK::but_ARROW_LibtoCatx_Action()
{
    // The target is the category last picked by a press on a tab's number, see
    // CatBox_MouseDown_NUM.
    m_libGrid->fun_MoveFromCurCatToOtherCat(m_libGrid->Cur_MoveTo);
}

std::string P_BANK::CatBox_GetCaption(const CatBox_Class &tab) const
{
    if (!theLibrary())
        return {};
    return NewLibrary_Module::Display_Name(
        theLibrary()->Cat_Label[static_cast<std::size_t>(tab.index())]);
}

std::string P_BANK::CatBox_getNumOfItems(const CatBox_Class &tab) const
{
    return m_libGrid->fun_getCatSizeString(tab.index());
}

// Without a library this answers 0, the category for programs that have none.
int P_BANK::CatBox_getCurCat() const
{
    return theLibrary() ? static_cast<int>(theLibrary()->Current_Cat) : 0;
}

QColor P_BANK::CatBox_getBackColor() const
{
    return m_background;
}

void P_BANK::CatBox_MouseDown_Name(const CatBox_Class &tab)
{
    if (!m_libGrid->isEnabled())
        return;
    // A press on another tab commits the open rename before the category changes; a press on the
    // tab being renamed leaves the edit line open.
    if (m_catText->isVisible() && tab.index() != CatToChange)
        CatText_Hide();
    m_libGrid->Select_CurCat(tab.index());
}

void P_BANK::CatBox_StepCategory(const CatBox_Class &tab, int step)
{
    const int next = tab.index() + step;
    // The ends do not wrap. With 26 shown tabs, Down on tab 25 gives 26 and Up on tab 0 gives -1,
    // and both leave everything as it was.
    if (next < 0 || next >= ShownTabs)
        return;
    CatBox_Class &chosen = *CatBox(next);
    CatBox_MouseDown_Name(chosen);
    chosen.setFocus(Qt::OtherFocusReason);
}

void P_BANK::CatBox_MouseDown_NUM(const CatBox_Class &tab)
{
    if (!m_libGrid->isEnabled())
        return;
    // Picking a move target leaves the current category alone; only Cur_MoveTo changes, for the
    // arrow button to use later.
    CatText_Hide();
    m_libGrid->Cur_MoveTo = tab.index();
}

void P_BANK::CatBox_PopUp_Name(const CatBox_Class &tab, int, int)
{
    Library_Class *lib = theLibrary();
    if (!lib)
        return;
    const std::int64_t category = tab.index();
    // The stored name is kept beside its display form because the Reset entry depends on comparing
    // the stored one with the standard name.
    const std::string name = lib->Cat_Label[static_cast<std::size_t>(category)];
    const std::string shown = NewLibrary_Module::Display_Name(name);
    const std::string standard = NewLibrary_Module::Default_Category(category);
    enum Entry : std::int64_t { Paste = 1, Clear = 2, Rename = 6, Reset = 7 };
    platform::MenuItem menu;
    // Paste and Clear are offered only when there is something to paste or to clear, so their
    // branches below need no count check.
    if (lib->COPY_COUNT > 0)
        menu.append("Paste: " + lib->Copy_RangeString(true), Paste);
    if (lib->getCatSize(category) > 0)
        menu.append("Clear " + shown + " Category", Clear);
    menu.append("Rename -" + shown + "- Category", Rename);
    if (name != standard)
        menu.append("Reset Category Name to -" + standard + "-", Reset);
    const platform::MenuItem *chosen = platform::popUpMenu(menu);
    if (!chosen)
        return;
    switch (chosen->tag) {
    case Paste: {
        // Read once, so the loop and the test after it work with the same number.
        const std::int64_t count = lib->COPY_COUNT;
        for (std::int64_t i = 0; i < count; ++i)
            lib->AddItem(lib->COPY[static_cast<std::size_t>(i)].Data, category);
        // One pasted program takes the user to its category; with several, the current category
        // stays.
        if (count == 1)
            lib->Current_Cat = category;
        DISPLAY_CATS();
        break;
    }
    case Clear:
        lib->ClearCat(category);
        DISPLAY_CATS();
        break;
    case Rename:
        CatToChange = category;
        CatText_Show();
        break;
    case Reset:
        RenameCategory(standard, category);
        break;
    default:
        break;
    }
}

void P_BANK::CatBox_Notify(const CatBox_Class &tab, const std::string &text)
{
    // The line names the tab only while a drag is over it; once the drag has left (dropped,
    // moved on or cancelled) or the mouse alone has passed, nothing is left standing there.
    if (text.empty()) {
        m_notify->clear();
        return;
    }
    m_notify->setText(QString::fromStdString(text + CatBox_GetCaption(tab)));
}

void P_BANK::CurCLab_DropObject() {}

void P_BANK::NotifyT_MouseEnter()
{
    CatText_Hide();
}

bool P_BANK::CatText_KeyDown(const std::string &key)
{
    // Carriage return or character code 3 ends the rename and stores it. Other keys pass through
    // untouched, and the result is false either way.
    if (!key.empty() && (key[0] == '\r' || key[0] == 3))
        CatText_Hide();
    return false;
}

void P_BANK::CatText_Open()
{
    m_catText->setAutoFillBackground(true);
}

void P_BANK::CatText_Show()
{
    // Category 0 stands for programs without a category and keeps its name.
    if (CatToChange < 1 || CatToChange >= ShownTabs || !theLibrary())
        return;
    const CatBox_Class *tab = CatBox(CatToChange);
    m_catText->setText(QString::fromStdString(NewLibrary_Module::Display_Name(
        theLibrary()->Cat_Label[static_cast<std::size_t>(CatToChange)])));
    // The tab's position counts from its parent, so the edit line has to share that parent to land
    // on the tab.
    m_catText->setGeometry(tab->x(), tab->y(), 170, tab->height());
    m_catText->selectAll();
    m_catText->setVisible(true);
    m_catText->raise();
    m_catText->setFocus();
}

// Call this while the window is still shown: a child of a hidden window counts as not visible, and
// the text would then not be stored.
void P_BANK::CatText_Hide()
{
    if (!m_catText->isVisible())
        return;
    // Hidden first: the rename redraws, and a redraw may end up here again.
    m_catText->setVisible(false);
    RenameCategory(m_catText->text().toStdString(), CatToChange);
}

// Serves both typed names and the menu's reset. A refused name or category leaves the old label in
// place without a message.
void P_BANK::RenameCategory(const std::string &name, std::int64_t category)
{
    Library_Class *lib = theLibrary();
    if (!lib || category < 0 || category >= ShownTabs)
        return;
    if (name.size() < ShortestCategoryName)
        return;
    // Typed text is stored as the library stores names: printable ASCII, never a broken
    // character, at most 20 bytes; trailing blanks of the cut are not part of the name.
    std::size_t characters = 0;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). "Café" has
    // five bytes but counts as 4, so the stored name is cut to 4; a count of 23 is cut to 20.
    for (const char c : name)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    std::string stored = NewLibrary_Module::Typed_Name(name);
    stored.resize(std::min(characters, LongestCategoryName));
    // Stored before the redraws below, since CatBox_GetCaption reads the tab's name from
    // Cat_Label.
    lib->Cat_Label[static_cast<std::size_t>(category)] = stored;
    CatBox(category)->refreshMe();
    DISPLAY_BANK();
    DISPLAY_CATS();
    // The program browser has category buttons of its own, which are updated only when a browser
    // exists and has a button for this category.
    if (PRBK_cont *browser = PRBK_cont::current())
        if (UlKBut *button = browser->CatBank()->ButC(category))
            button->SetCaption(QString::fromStdString(stored));
}
