// The bank manager inside the started editor: the commands that reach the main window, its
// views and the synthesizer's edit buffer.

#include "AppFixture.h"

#include "app/ModPop.h"
#include "platform/gui/MenuBuilder.h"

#include "banks/QSnapShots.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/SNAP.h"
#include "controls/List_BoxClass.h"
#include "controls/UlKBut.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "midi/Declarations.h"
#include "midi/ZZZZZ.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

class BankManagerInTheEditor : public AppRun
{
protected:
    void SetUp() override
    {
        AppRun::SetUp();
        startPastSplash();
    }

    P_BANK &openFromTheMainBar()
    {
        EXPECT_TRUE(
            MenuDispatch::choose(EditX::existing(), "FilePyx208BankManagerLibrarian", -1, false));
        P_BANK *window = P_BANK::existing();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Edit-buffer dumps sent since the last clear (SysEx may leave in pieces).
    std::vector<Bytes> editDumps() const
    {
        Bytes all;
        for (const Bytes &message : sentToSynth())
            all.insert(all.end(), message.begin(), message.end());
        std::vector<Bytes> found;
        for (std::size_t at = 0; at + 1176 <= all.size(); ++at)
            if (all[at] == 0xF0 && all[at + 3] == 0x03 && all[at + 1175] == 0xF7)
                found.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at),
                                   all.begin() + static_cast<std::ptrdiff_t>(at + 1176));
        return found;
    }
};

TEST_F(BankManagerInTheEditor, EditButtonsSendTheProgramAndBringUpTheProgramEditor)
{
    for (int slot = 0; slot < 100; ++slot)
        Declaration_Module::X_PROG(4, slot).SetData(SimulatedSynth::makeProgram(4, slot));
    Program_Module::Cur_SBn = 4;
    Program_Module::Cur_SPr = 17;
    P_BANK &window = openFromTheMainBar();
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(NewLibrary_Module::Win_Lib_prg);

    // The Bank menu's item sends the current program and leaves everything shown.
    ASSERT_TRUE(MenuDispatch::choose(&window, "Bank_EditProgramFromBank", -1, false));
    ASSERT_TRUE(waitUntil([&] { return editDumps().size() == 1; }, Patience));
    EXPECT_EQ(editDumps()[0], ZZZZZ::Format_ULK_Program_Edit(Declaration_Module::X_PROG(4, 17)));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->trimName(),
              Declaration_Module::X_PROG(4, 17).trimName());
    EXPECT_TRUE(window.isVisible());

    // The bank side's Edit button does the same, hides the window and shows the editor view.
    Q6_FunctionsModule::OrganizeEdit(1);
    midi->clearReceived();
    Program_Module::Cur_SPr = 18;
    window.PushEdB()->Changed();
    ASSERT_TRUE(waitUntil([&] { return editDumps().size() == 1; }, Patience));
    EXPECT_EQ(editDumps()[0], ZZZZZ::Format_ULK_Program_Edit(Declaration_Module::X_PROG(4, 18)));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 2);
    EXPECT_TRUE(NewLibrary_Module::Win_Lib_prg);

    // The library side's Edit button needs a selected record.
    P_BANK::showBankManager();
    ULK_Program record;
    record.SetData(SimulatedSynth::makeProgram(7, 7));
    NewLibrary_Module::PLIB->AddItem(record.Data, 0);
    NewLibrary_Module::PLIB->Current_Cat = 0;
    window.DISPLAY_CATS();
    midi->clearReceived();
    Declarations::GONOT = 1;
    window.LibGrid()->setListIndex(-1);
    Declarations::GONOT = 0;
    window.PushEdL()->Changed();
    QApplication::processEvents();
    EXPECT_TRUE(editDumps().empty());
    EXPECT_TRUE(window.isVisible());
    Q6_FunctionsModule::OrganizeEdit(1);
    Declarations::GONOT = 1;
    window.LibGrid()->setListIndex(0);
    Declarations::GONOT = 0;
    window.PushEdL()->Changed();
    ASSERT_TRUE(waitUntil([&] { return editDumps().size() == 1; }, Patience));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 2);
}

TEST_F(BankManagerInTheEditor, MenuCommandsReachTheMainWindowsViewsAndPages)
{
    P_BANK &window = openFromTheMainBar();
    ASSERT_TRUE(MenuDispatch::choose(&window, "File_ProgramBanks", -1, false));
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 1);
    Declaration_Module::GlbNoShow = 1;
    ASSERT_TRUE(MenuDispatch::choose(&window, "MIDI_GlobalSettings", -1, false));
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 6);
    ASSERT_TRUE(MenuDispatch::choose(&window, "Help_HelpOnLine", -1, false));
    ASSERT_TRUE(MenuDispatch::choose(&window, "HelpEditorHomePage", -1, false));
    EXPECT_EQ(openedUrls.size(), 2U);

    // The bank browser's LIBRARIAN tab brings back the hidden window, the same one.
    window.close();
    ASSERT_FALSE(window.isVisible());
    PRBK_cont *browser = PRBK_cont::current();
    ASSERT_NE(browser, nullptr);
    browser->BUT_LB()->Changed();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(P_BANK::existing(), &window);
}

// Every feature the bank manager's bar names is built, so in the started editor no item of it is
// disabled; the phantom banks item, answered by the application, opens that window.
TEST_F(BankManagerInTheEditor, EveryItemOfItsBarIsEnabledAndThePhantomItemOpensItsWindow)
{
    P_BANK &window = openFromTheMainBar();
    const QMenuBar *bar = MenuBuilder::menuBarOf(&window);
    ASSERT_NE(bar, nullptr);
    int items = 0;
    std::vector<const QMenu *> menus;
    for (const QAction *title : bar->actions())
        if (title->menu())
            menus.push_back(title->menu());
    while (!menus.empty()) {
        const QMenu *menu = menus.back();
        menus.pop_back();
        for (const QAction *item : menu->actions()) {
            if (item->menu()) {
                menus.push_back(item->menu());
                continue;
            }
            if (item->isSeparator())
                continue;
            ++items;
            EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
        }
    }
    EXPECT_GE(items, 46);

    if (PhanSnd *open = PhanSnd::existing())
        open->hide();
    ASSERT_TRUE(MenuDispatch::choose(&window, "File_PhantomProgramBanks", -1, false));
    ASSERT_NE(PhanSnd::existing(), nullptr);
    EXPECT_TRUE(PhanSnd::existing()->isVisible());
}

// The window dispatcher reaches every window and view by its code, bringing up the main window
// (also a hidden one) for the views that live in it; the editors list's "Morpher" goes through it
// and its "Layer A" brings up the main window too.
TEST_F(BankManagerInTheEditor, TheWindowDispatcherOpensEachWindowAndViewByItsCode)
{
    const struct
    {
        std::int64_t code;
        const char *what;
        std::function<bool()> shown;
    } cases[] = {
        {501, "bank manager", [] { return P_BANK::existing() && P_BANK::existing()->isVisible(); }},
        {503, "genetics view",
         [] { return Q6_FunctionsModule::Display_Type == 4 && EditX::existing()->isVisible(); }},
        {505, "morpher view",
         [] { return Q6_FunctionsModule::Display_Type == 3 && EditX::existing()->isVisible(); }},
        {506, "snapshot list", [] { return SNAP::existing() && SNAP::existing()->isVisible(); }},
        {508, "phantom banks",
         [] { return PhanSnd::existing() && PhanSnd::existing()->isVisible(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EditX::existing()->hide();
        ModPop::AccessPRO(c.code);
        EXPECT_TRUE(c.shown());
    }
    ModPop::EditorsListMenu("Genetics");
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 4);
    ModPop::EditorsListMenu("Morpher");
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 3);
    EditX::existing()->hide();
    ModPop::EditorsListMenu("Layer A");
    EXPECT_TRUE(EditX::existing()->isVisible());
}

// Every jump to the program editor (the snapshot window's Edit button by mouse and by the space
// key, the bank manager's bank-side Edit button and its Edit Program From Lib item) hides the
// window it starts from and brings up the main window, also when that one was hidden.
TEST_F(BankManagerInTheEditor, EveryJumpToTheEditorBringsUpTheMainWindowEvenWhenItWasHidden)
{
    for (int slot = 0; slot < 3; ++slot) {
        Declaration_Module::X_PROG(2, slot).SetData(SimulatedSynth::makeProgram(2, slot));
        QSnapShots::AddSnapShot(Declaration_Module::X_PROG(2, slot));
    }
    P_BANK &bank = openFromTheMainBar();
    ULK_Program record;
    record.SetData(SimulatedSynth::makeProgram(7, 7));
    NewLibrary_Module::PLIB->AddItem(record.Data, 0);
    NewLibrary_Module::PLIB->Current_Cat = 0;
    bank.DISPLAY_CATS();
    SNAP &snapshots = SNAP::instance();
    EditX &editor = *EditX::existing();

    struct Jump
    {
        const char *name;
        QWidget *from;
        std::function<void()> go;
        std::string editedName;
    };
    const Jump jumps[] = {
        {"snapshot Edit by mouse", &snapshots,
         [&] {
             snapshots.SnGrid()->selectRow(1);
             Pointer::clickOn(*snapshots.PushEdit());
         },
         Declaration_Module::X_PROG(2, 1).trimName()},
        {"snapshot Edit by space", &snapshots,
         [&] {
             snapshots.SnGrid()->selectRow(2);
             QTest::keyClick(snapshots.PushEdit(), Qt::Key_Space);
         },
         Declaration_Module::X_PROG(2, 2).trimName()},
        {"bank-side Edit button", &bank,
         [&] {
             Program_Module::Cur_SBn = 2;
             Program_Module::Cur_SPr = 0;
             bank.PushEdB()->Changed();
         },
         Declaration_Module::X_PROG(2, 0).trimName()},
        {"Edit Program From Lib", &bank,
         [&] {
             Declarations::GONOT = 1;
             bank.LibGrid()->setListIndex(0);
             Declarations::GONOT = 0;
             ASSERT_TRUE(MenuDispatch::choose(&bank, "Librarian_EditProgramFromLib", -1, false));
         },
         record.trimName()},
    };
    for (const Jump &jump : jumps) {
        SCOPED_TRACE(jump.name);
        jump.from->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(jump.from));
        editor.hide();
        jump.go();
        EXPECT_FALSE(jump.from->isVisible());
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(Declaration_Module::EVL_EDIT->trimName(), jump.editedName);
    }
    delete SNAP::existing();
    QSnapShots::SnapPrg.clear();
}

} // namespace
