/*
 * Clicks, types and runs menu commands in the phantom banks window, then checks three places: the
 * widgets, the global collection FileH::PhC, and the messages that reach the simulated
 * synthesizer. The fixture rebuilds the process-wide objects and hooks before each test and takes
 * them down afterwards, because the window, the write dialog and the collection find one another
 * through globals. The collection works on one set of 100 programs, PHAN_P, and on the lists
 * currently bound to it, so much of the checking concerns which window owns those lists and
 * whether factory or phantom programs are loaded. Pop-up menus, file choosers and notices are
 * replaced by hooks, so no test waits for a user.
 */
#include "banks/BankWriterHooks.h"
#include "banks/FileH.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomClass.h"
#include "banks/PhantomHooks.h"
#include "banks/Transmit_Support.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/PhantomBankListClass.h"
#include "banks/ui/PhantomProgListClass.h"
#include "banks/ui/Phantom_control.h"
#include "banks/ui/WritePhantomContainer.h"
#include "banks/ui/writesnd.h"
#include "controls/List_BoxClass.h"
#include "controls/UlKBut.h"
#include "files/FileHooks.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/KVL_Zip.h"
#include "midi/SysexHooks.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Folders.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/Additions_Module_Windows.h"
#include "platform/gui/MenuBuilder.h"
#include "platform/gui/MenuDispatch.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The phantom banks window over a collection of three banks ("Pads", "Leads", "Bass") and a
// simulated synthesizer in the process.
class PhantomWindow : public ::testing::Test
{
protected:
    // The preferences folder is redirected first, so that the objects created afterwards already
    // see the temporary one. A failed ASSERT here makes GoogleTest skip the test body but still
    // run TearDown, which therefore has to cope with a half-built fixture.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        link = std::make_unique<SynthLink>();
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        FileH::PhC = std::make_unique<PhantomClass>();
        PhanSnd::installHooks();
        writesnd::connectHooks();
        // The lambda captures this fixture, so TearDown must reset the hook before the fixture is
        // destroyed.
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        PhantomClass &collection = *FileH::PhC;
        // uCount is the index of the last bank, not a count: -1 means empty, and after the three
        // banks below it is 2.
        collection.uCount = -1;
        for (const char *name : {"Pads", "Leads", "Bass"}) {
            platform::ByteBuffer bank;
            // A bank is handed over as one buffer of 100 program records laid end to end, in slot
            // order.
            for (int p = 0; p < 100; ++p) {
                ULK_Program program;
                program.SetData(SimulatedSynth::makeProgram(collection.uCount + 1, p));
                program.SetNameA(std::string(name) + " " + std::to_string(p));
                // Categories cycle through 0 to 25, so program 4 gets category 4 and program 30
                // gets 4 again.
                program.SetCat(p % 26);
                bank.insert(bank.end(), program.Data.begin(), program.Data.end());
            }
            ASSERT_TRUE(collection.add_Bank(bank, name));
        }
    }
    // The windows go before the collection because deleting one clears the list pointers held in
    // FileH::PhC. Deleting a null pointer does nothing, so a test that opened no dialog needs no
    // special case.
    void TearDown() override
    {
        delete writesnd::existing();
        // A static flag that selects the page the write dialog opens on; left true, it would
        // change the dialog in later tests.
        writesnd::WRITE_TYPE = false;
        delete PhanSnd::existing();
        platform::userNotice().tell.reset();
        platform::popUpMenuHook().reset();
        files::fileHooks().chooseFileToSave.reset();
        bankWriterHooks().showAndSend.reset();
        FileH::PhC.reset();
        NewLibrary_Module::PLIB.reset();
        link.reset();
        SynthLink::resetTransferState();
        platform::setPreferencesFolder({});
    }

    // Shows the window and runs the pending events, so that show and layout work is done before a
    // test reads geometry. The window belongs to PhanSnd, and the reference is good only until
    // someone deletes PhanSnd::existing().
    PhanSnd &open()
    {
        PhanSnd::showWindow();
        PhanSnd &window = *PhanSnd::existing();
        QApplication::processEvents();
        return window;
    }

    // A QTableWidget cell without an item yields a null pointer; the empty string returned instead
    // makes a comparison fail cleanly rather than crash the test.
    static QString cell(QTableWidget *list, int row, int column)
    {
        const QTableWidgetItem *item = list->item(row, column);
        return item ? item->text() : QString();
    }

    // Deletes its directory when the fixture is destroyed, which is after TearDown has pointed the
    // preferences elsewhere.
    QTemporaryDir m_folder;
    std::unique_ptr<SynthLink> link;
    // Notices to the user in the order they came; empty means the user was told nothing.
    std::vector<std::string> told;
};

TEST_F(PhantomWindow, OpensInPhantomModeWithTheCollectionsBanks)
{
    PhanSnd &window = open();
    EXPECT_EQ(window.windowTitle(), "Phantom Banks");
    Phantom_control &panel = *window.PCON();
    EXPECT_TRUE(FileH::PhC->ACTIVE);
    EXPECT_EQ(panel.Stat()->text(), "-");
    EXPECT_EQ(panel.Combo_Bank()->geometry(), QRect(10, 70, 445, 90));
    // The bank list not in use is parked at x = -2000 as well as hidden; factory mode swaps the
    // two lists' places.
    EXPECT_EQ(panel.FacList()->x(), -2000);
    EXPECT_FALSE(panel.FacList()->isVisible());
    ASSERT_EQ(panel.Combo_Bank()->rowCount(), 3);
    // Banks are numbered from one, so row 2 reads "3.", while programs are numbered from zero with
    // three digits.
    EXPECT_EQ(cell(panel.Combo_Bank(), 2, 0), "3.");
    EXPECT_EQ(cell(panel.Combo_Bank(), 2, 1), "Bass");
    EXPECT_EQ(panel.Combo_Bank()->firstSelectedRow(), 0);
    ASSERT_EQ(panel.Combo_Prog()->rowCount(), 100);
    EXPECT_EQ(cell(panel.Combo_Prog(), 99, 0), "099");
    EXPECT_EQ(cell(panel.Combo_Prog(), 4, 1).trimmed(), "Pads 4");
    // The program list shows whole rows with 6 pixels to spare.
    EXPECT_EQ(panel.Combo_Prog()->y(), 180);
    // The integer division drops any partial row. At the design height of 558: 558 - 180 - 6 =
    // 372, which holds 16 rows of 22 pixels, so the list is 16 * 22 + 2 = 354 high.
    EXPECT_EQ((panel.height() - 180 - 6) / 22 * 22 + 2, panel.Combo_Prog()->height());

    // The bank submenus name the synthesizer's banks.
    EXPECT_EQ(MenuBuilder::item(&window, "UserBankBank", 0)->text(), "Bank U-0");
    EXPECT_EQ(MenuBuilder::item(&window, "DumptoUserBank", 7)->text(), "Bank F-7");
    EXPECT_EQ(MenuBuilder::item(&window, "ExportBankSyx", 9)->text(), "Bank F-9");
}

TEST_F(PhantomWindow, ThePanelFollowsTheWindowsSize)
{
    PhanSnd &window = open();
    Phantom_control &panel = *window.PCON();
    const int bar = window.menuBar()->height();
    // Without any resize by the user the panel fills the content area at the design size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.size() == QSize(465, 558); }, 2000));
    // The panel starts below the menu bar, which is why the bar's height is taken off each
    // expected height below.
    EXPECT_EQ(panel.pos(), QPoint(0, bar));
    // One size above the minimum, one exactly at it and one below it in both directions.
    for (const QSize asked : {QSize(700, 900), QSize(465, 64 + bar), QSize(300, 10)}) {
        SCOPED_TRACE(asked.width());
        window.resize(asked);
        // expandedTo takes the larger value per dimension: a request for 300 x 10 becomes 465 x
        // (64 + bar), which leaves the panel 465 x 64.
        const QSize expected = asked.expandedTo(QSize(465, 64 + bar)) - QSize(0, bar);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.size() == expected; }, 2000));
        // The program list shows whole rows of what is left below the bank list.
        const QTableWidget *programs = panel.Combo_Prog();
        // The clamp matters at the minimum size: with the list at y = 180, 64 - 180 - 6 is -122,
        // which gives -5 rows. That counts as 0 and leaves a height of 2.
        EXPECT_EQ(programs->height(),
                  std::max(0, (expected.height() - programs->y() - 6) / 22) * 22 + 2);
    }
}

// The panel paints its near-black ground in light mode only; in dark mode the window's own
// background shows through it.
TEST_F(PhantomWindow, ThePanelPaintsNothingOfItsOwnInDarkMode)
{
    PhanSnd &window = open();
    Phantom_control &panel = *window.PCON();
    // A colour unlike the panel's ground, so a pixel that still has it was not painted.
    const QColor marker(200, 30, 160);
    for (const int dark : {0, 1}) {
        SCOPED_TRACE(dark);
        Additions_Module::setDarkModeOverride(dark);
        QImage image(panel.size(), QImage::Format_RGB32);
        image.fill(marker);
        // The empty flags leave out both the window background and the child widgets, which
        // render() would otherwise draw by default. Only what the panel paints itself can cover
        // the marker.
        panel.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        // A corner no control covers.
        const QColor corner = image.pixelColor(panel.width() - 2, panel.height() - 2);
        EXPECT_EQ(corner.rgb(), (dark ? marker : QColor(11, 11, 11)).rgb());
    }
    // The override is process-wide, so it has to be lifted for the tests that follow; the checks
    // above are EXPECTs, which do not return early and skip this.
    Additions_Module::setDarkModeOverride(-1);
}

TEST_F(PhantomWindow, FactoryModeShowsTheShippedBanksAndHidesTheCollectionItems)
{
    PhanSnd &window = open();
    Phantom_control &panel = *window.PCON();
    // Leaves the default row 0, so that the return to phantom mode can be told from a plain reset
    // to the first bank.
    panel.Combo_Bank()->selectRow(1);
    Pointer::clickOn(*panel.But_Factory());
    EXPECT_FALSE(FileH::PhC->ACTIVE);
    EXPECT_TRUE(panel.FacList()->isVisible());
    EXPECT_EQ(panel.FacList()->pos(), QPoint(10, 70));
    EXPECT_EQ(panel.Combo_Bank()->x(), -2000);
    ASSERT_EQ(panel.FacList()->rowCount(), 5);
    EXPECT_EQ(cell(panel.FacList(), 0, 1), "Factory Bank F-005");
    ASSERT_EQ(panel.Combo_Prog()->rowCount(), 100);
    // The streamed told.front() is evaluated only when the check fails, so it is not called on an
    // empty vector.
    EXPECT_TRUE(told.empty()) << told.front();
    const QString firstFactory = cell(panel.Combo_Prog(), 0, 1);
    // "Leads 0" was in this cell before the click; any other beginning shows that the program list
    // was really reloaded.
    EXPECT_NE(firstFactory.left(4), "Lead");
    for (const char *name : PhanSnd::CollectionItems)
        EXPECT_FALSE(MenuBuilder::item(&window, name)->isVisible()) << name;
    for (const char *name :
         {"EditCopyX", "EditInitialize", "FileClose", "FileExportBankasSysExFile"})
        EXPECT_TRUE(MenuBuilder::item(&window, name)->isVisible()) << name;

    // Another factory bank, then back: the phantom bank selected before is shown again.
    panel.FacList()->selectRow(3);
    EXPECT_NE(cell(panel.Combo_Prog(), 0, 1), firstFactory);
    EXPECT_EQ(FileH::PhC->uCount, 2) << "factory banks never enter the collection";
    Pointer::clickOn(*panel.ButPhantomBanks());
    EXPECT_TRUE(FileH::PhC->ACTIVE);
    // Bank row 1 was selected before factory mode, so its first program has to come back, not
    // "Pads 0".
    EXPECT_EQ(cell(panel.Combo_Prog(), 0, 1).trimmed(), "Leads 0");
    for (const char *name : PhanSnd::CollectionItems)
        EXPECT_TRUE(MenuBuilder::item(&window, name)->isVisible()) << name;
}

TEST_F(PhantomWindow, SendColumnPlaysTheProgramAndTellsIt)
{
    PhanSnd &window = open();
    Phantom_control &panel = *window.PCON();
    PhantomProgListClass &list = *panel.Combo_Prog();
    // Drops whatever opening the window sent, so that front() below is the message caused by the
    // click.
    link->sent.clear();
    // Column 3 is the send column; columns 1 and 2 hold the name and the category.
    const QRect sendCell = list.visualRect(list.model()->index(5, 3));
    Pointer::clickOn(*list.viewport(), sendCell.center());
    EXPECT_EQ(list.currentRow_(), 5);
    EXPECT_EQ(panel.Stat()->text(), "Sent: Pads 5");
    ASSERT_FALSE(link->sent.empty());
    // The size tells this message from a dump addressed to a slot, which is 1178 bytes long, as in
    // the exported file checked further down.
    EXPECT_EQ(link->sent.front().size(), 1176U) << "an edit-buffer dump";
    EXPECT_EQ(Declaration_Module::EVL_EDIT->trimName(), "Pads 5");
    // The status line clears itself after a while, so the test polls with the event loop running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.Stat()->text().isEmpty(); }, 5000));
}

// Ctrl is the Control key on Linux: Ctrl+click opens the program menu for the selected rows.
// A Shift-click extends the selection and still does what its column does.
TEST_F(PhantomWindow, CtrlClickOpensTheProgramMenuAndShiftClicksRunTheColumnAction)
{
    PhanSnd &window = open();
    Phantom_control &panel = *window.PCON();
    PhantomProgListClass &list = *panel.Combo_Prog();
    std::vector<std::string> menu;
    // The tag of the item the fake user picks; the hook below returns null, meaning nothing was
    // chosen, when no item has it.
    std::int64_t answer = -1;
    // Stands in for the real pop-up, which would wait for a choice. It records the offered texts,
    // so an empty menu vector afterwards means that no menu was opened. It also captures locals by
    // reference and is reset before they go.
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            menu.clear();
            for (const auto &item : root.children)
                menu.push_back(item.text);
            // The returned pointer refers into root.children, so it must not be replaced by a
            // pointer to a copy of the item.
            for (const auto &item : root.children)
                if (item.tag == answer)
                    return &item;
            return nullptr;
        });
    const auto at = [&](int row, int column) {
        return list.visualRect(list.model()->index(row, column)).center();
    };
    // Selects row 7 through column 0, so the Ctrl+click on row 2 can show which of the two rows
    // the menu is about.
    Pointer::clickOn(*list.viewport(), at(7, 0));
    ASSERT_EQ(list.currentRow_(), 7);

    Pointer::clickOn(*list.viewport(), at(2, 1), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_NE(
        std::find_if(menu.begin(), menu.end(),
                     [](const std::string &text) { return text.rfind("Copy Pads 7", 0) == 0; }),
        menu.end())
        << "the menu of the selected row, not of the row under the pointer: "
        << testing::PrintToString(menu);
    EXPECT_EQ(list.selectedRows(), (std::vector<std::int64_t>{7}));

    // Emptied so that the check after the Shift+click sees only a menu opened by that click.
    menu.clear();
    Pointer::clickOn(*list.viewport(), at(9, 1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(FileH::PhC->phan_PROG, 9) << "name column";
    EXPECT_TRUE(menu.empty());

    link->sent.clear();
    Pointer::clickOn(*list.viewport(), at(5, 3), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(list.currentRow_(), 5);
    EXPECT_EQ(panel.Stat()->text(), "Sent: Pads 5") << "send column";
    ASSERT_FALSE(link->sent.empty());
    EXPECT_EQ(link->sent.front().size(), 1176U);

    // Program 4 starts with category 4 (4 % 26), so finding 11 afterwards proves that the choice
    // was stored.
    answer = 11;
    Pointer::clickOn(*list.viewport(), at(4, 2), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(menu.size(), 26u) << "category column: the categories are offered";
    EXPECT_EQ(FileH::PhC->PHAN_P[4].Cat(), 11);
    platform::popUpMenuHook().reset();
    // The application keeps the modifiers of the last mouse event: let Shift go.
    Pointer::clickOn(*list.viewport(), at(4, 0));
}

TEST_F(PhantomWindow, RenamingInPlaceReachesTheBankOnEveryKeystroke)
{
    PhanSnd &window = open();
    Phantom_control &panel = *window.PCON();
    PhantomProgListClass &list = *panel.Combo_Prog();
    list.selectRow(8);
    list.Event_DoubleClick();
    // The editor is a widget placed in the name cell; the cast gives null if no line edit was
    // opened there.
    auto *editor = qobject_cast<QLineEdit *>(list.indexWidget(list.model()->index(8, 1)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Neither Return nor a change of focus follows, so the name can only have reached the bank
    // through the typing itself.
    QTest::keyClicks(editor, "Glass");
    ULK_Program stored;
    // Reads the record back from the collection's bank 0, not from the cell or from PHAN_P, which
    // could be right while the bank was not.
    stored.SetData(FileH::PhC->get_prgData(0, 8));
    EXPECT_EQ(stored.trimName(), "Glass");
    EXPECT_EQ(editor->text(), "Glass") << "the editor is not padded under the cursor";

    PhantomBankListClass &banks = *panel.Combo_Bank();
    banks.selectRow(2);
    banks.Event_DoubleClick();
    auto *bankEditor = qobject_cast<QLineEdit *>(banks.indexWidget(banks.model()->index(2, 1)));
    ASSERT_NE(bankEditor, nullptr);
    bankEditor->selectAll();
    QTest::keyClicks(bankEditor, "Low End");
    EXPECT_EQ(FileH::PhC->BANK_NAME[2], "Low End");
}

TEST_F(PhantomWindow, ClosingTheWindowUnbindsItsLists)
{
    PhanSnd &window = open();
    // The collection holds the bare address of a list inside the window, which would dangle once
    // the window is deleted unless the window clears it.
    EXPECT_EQ(FileH::PhC->LIST_BANK, &window.PCON()->Combo_Bank()->list());
    // "Close" only hides.
    ASSERT_TRUE(MenuDispatch::choose(&window, "FileClose", -1, false));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(PhanSnd::existing(), &window);
    // Deletes the window for real, unlike the menu's Close, and so runs the unbinding that the
    // next two checks look for.
    delete PhanSnd::existing();
    EXPECT_EQ(FileH::PhC->LIST_BANK, nullptr);
    EXPECT_EQ(FileH::PhC->LIST_PROG, nullptr);
    // A reply for a phantom slot that comes now asks for a destination and stores nothing.
    const platform::ByteBuffer before = FileH::PhC->export_Str(0);
    FileH::PhC->ACTIVE = true;
    // Marks the coming program as meant for a phantom slot, the state in which such a reply
    // arrives.
    KVL_MIDI_Module::WRITE_ADD_toPHAN = true;
    sysexHooks().addToPhantom(*Declaration_Module::EVL_EDIT);
    EXPECT_EQ(FileH::PhC->export_Str(0), before);
    // Comparing the whole vector also rules out a second notice.
    EXPECT_EQ(told, std::vector<std::string>{"Select program destination."});
    // A new window binds again, in phantom mode.
    PhanSnd &again = open();
    EXPECT_NE(FileH::PhC->LIST_BANK, nullptr);
    EXPECT_EQ(FileH::PhC->LIST_BANK, &again.PCON()->Combo_Bank()->list());
}

TEST_F(PhantomWindow, WriteDialogStoresIntoAPhantomSlotAndUnbindsWhenItCloses)
{
    // The program in EVL_EDIT is what the dialog stores, under the name typed into it.
    Declaration_Module::EVL_EDIT->SetData(SimulatedSynth::makeProgram(4, 4));
    sysexHooks().showWriteDialog();
    writesnd &dialog = *writesnd::existing();
    QApplication::processEvents();
    Pointer::clickOn(*dialog.But_PHANTOM());
    WritePhantomContainer &page = *dialog.WritePhan();
    EXPECT_TRUE(page.isVisible());
    // The dialog binds its own lists when it comes to the front.
    dialog.Event_Activate();
    EXPECT_EQ(FileH::PhC->LIST_BANK != nullptr, true);
    ASSERT_EQ(page.Combo_Bank()->rowCount(), 3);
    // Rows 1 and 33 differ from the defaults, so a write to the wrong place would not pass by
    // chance.
    page.Combo_Bank()->selectRow(1);
    ASSERT_EQ(page.Combo_Prog()->rowCount(), 100);
    page.Combo_Prog()->selectRow(33);
    page.sper()->setText("Written Here");
    FileH::PhC->ACTIVE = false; // the phantom window may show the factory banks meanwhile
    Pointer::clickOn(*dialog.oks());
    ULK_Program stored;
    stored.SetData(FileH::PhC->get_prgData(1, 33));
    EXPECT_EQ(stored.trimName(), "Written Here");
    EXPECT_FALSE(FileH::PhC->ACTIVE) << "the mode is put back";
    // The dialog is deleted from the event loop, not inside the click. Once this wait has
    // succeeded, the references dialog and page dangle and must not be used.
    ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
    EXPECT_EQ(FileH::PhC->LIST_BANK, nullptr);

    // The phantom window, activated next, shows the program and the dialog's selection.
    PhanSnd &window = open();
    window.Event_Activate();
    // The choice survives the dialog because the collection keeps it; a window opened without a
    // dialog before it starts on row 0.
    EXPECT_EQ(window.PCON()->Combo_Bank()->firstSelectedRow(), 1);
    EXPECT_EQ(cell(window.PCON()->Combo_Prog(), 33, 1).trimmed(), "Written Here");
}

// The factory bank on display stays the bank that is played, copied, exported and dumped,
// whatever the write dialog showed of the collection while it was open, also when no row of
// the factory list was ever clicked (FACTORY BANKS shows the first factory bank).
TEST_F(PhantomWindow, FactoryModeUsesTheFactoryBankAfterTheWriteDialogOpenedAndClosed)
{
    PhanSnd &window = open();
    Phantom_control &panel = *window.PCON();
    PhantomProgListClass &list = *panel.Combo_Prog();

    const std::string exported =
        (std::filesystem::path(m_folder.path().toStdString()) / "x.syx").string();
    std::vector<std::string> suggestions;
    // Takes the place of the file dialog: notes the suggested name and answers with a fixed path
    // in the temporary folder.
    files::fileHooks().chooseFileToSave.set(
        [&](const std::string &, const std::string &, const std::string &suggested) {
            suggestions.push_back(suggested);
            return exported;
        });
    bankWriterHooks().showAndSend.set([](std::int64_t, const std::vector<std::int64_t> &,
                                         const std::vector<std::int64_t> &, bool) {});

    const struct
    {
        const char *name;
        int clickedRow; // the factory list's row clicked after FACTORY BANKS, -1 none
        const char *caption;
    } cases[] = {{"no factory row clicked", -1, "Factory Bank F-005"},
                 {"factory row 2 clicked", 2, "Factory Bank F-007"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Pointer::clickOn(*panel.But_Factory());
        if (c.clickedRow >= 0) {
            const QRect row =
                panel.FacList()->visualRect(panel.FacList()->model()->index(c.clickedRow, 1));
            Pointer::clickOn(*panel.FacList()->viewport(), row.center());
        }
        // firstSelectedRow() is -1 when nothing is selected, so the same check serves both cases.
        ASSERT_EQ(panel.FacList()->firstSelectedRow(), c.clickedRow);
        ASSERT_EQ(list.rowCount(), 100);
        // Copies of all 100 programs taken before any dialog opens; every later check compares
        // with these, not with PHAN_P, which the dialog can reload.
        std::vector<platform::ByteBuffer> factory;
        for (const ULK_Program &program : FileH::PhC->PHAN_P)
            factory.push_back(program.Data);
        ULK_Program shown;
        shown.SetData(factory[5]);
        ASSERT_EQ(cell(&list, 5, 1).toStdString(), shown.Name());

        // Opened and closed, in either of its modes, the write dialog leaves the window as it
        // was.
        for (const bool phantomPage : {true, false}) {
            SCOPED_TRACE(phantomPage ? "phantom page" : "bank page");
            // Decides which page the dialog opens on, so both ways in are covered.
            writesnd::WRITE_TYPE = phantomPage;
            sysexHooks().showWriteDialog();
            writesnd &dialog = *writesnd::existing();
            QApplication::processEvents();
            dialog.Event_Activate();
            // Selecting a bank here loads the collection's "Leads", the very thing that must not
            // remain in place of the factory programs.
            dialog.WritePhan()->Combo_Bank()->selectRow(1);
            Pointer::clickOn(*dialog.scl());
            ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
            // Activated by hand, as coming back to the front would do; this is the window's chance
            // to take over from the dialog again.
            window.Event_Activate();
            // Optional screenshot, saved only when the variable is set. Each pass overwrites the
            // same file and no check depends on it.
            if (const QByteArray folder = qgetenv("ORVANE_SHOTS_DIR"); !folder.isEmpty())
                window.grab().save(QString::fromLocal8Bit(folder) +
                                   QStringLiteral("/phantom-factory-after-write-dialog.png"));
            EXPECT_FALSE(FileH::PhC->ACTIVE);
            EXPECT_EQ(cell(&list, 5, 1).toStdString(), shown.Name());

            // SEND plays the factory program shown in the row.
            link->sent.clear();
            const QRect sendCell = list.visualRect(list.model()->index(5, 3));
            Pointer::clickOn(*list.viewport(), sendCell.center());
            ASSERT_FALSE(link->sent.empty());
            // Unpacking gives the bare program data, so an edit-buffer dump can be compared with
            // the stored copy although the two have different forms.
            EXPECT_EQ(KVL_Zip::UnPackData(link->sent.front()), factory[5]);

            // Export writes the factory bank under the factory bank's caption.
            suggestions.clear();
            // Removes the file of the previous pass, which would otherwise satisfy the checks even
            // if this export wrote nothing. A missing file is no error here.
            std::filesystem::remove(exported);
            ASSERT_TRUE(MenuDispatch::choose(&window, "ExportBankSyx", 3, false));
            ASSERT_EQ(suggestions.size(), 1u);
            EXPECT_EQ(suggestions[0], c.caption);
            const auto file = platform::readWholeFile(exported);
            ASSERT_TRUE(file);
            // One 1178-byte dump per program, 117800 bytes in all, with nothing before, between or
            // after them.
            ASSERT_EQ(file->size(), 100u * 1178u);
            for (const int program : {0, 5, 99}) {
                // Program 99 starts at byte 116622 and its dump ends exactly at the end of the
                // file.
                const auto start = file->begin() + program * 1178;
                EXPECT_EQ(KVL_Zip::UnPackData(platform::ByteBuffer(start, start + 1178)),
                          factory[static_cast<std::size_t>(program)])
                    << program;
            }

            // MIDI > Dump stages the factory bank for the synthesizer.
            ASSERT_TRUE(MenuDispatch::choose(&window, "DumptoUserBank", 4, false));
            std::vector<platform::ByteBuffer> staged;
            for (const ULK_Program &program : Transmit_Support::Bank(4).PRG)
                staged.push_back(program.Data);
            // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the contents of the
            // program buffers on failure.
            EXPECT_TRUE(staged == factory) << "the bank staged for the synthesizer";

            // The pop-up menu and Edit > Copy Program copy the factory program.
            list.selectRow(8);
            std::vector<std::string> offered;
            platform::popUpMenuHook().set(
                [&offered](const platform::MenuItem &root) -> const platform::MenuItem * {
                    offered.clear();
                    for (const auto &child : root.children)
                        offered.push_back(child.text);
                    // Picks the first item, as a user choosing the copy command at the top of the
                    // menu would.
                    return root.children.empty() ? nullptr : &root.children.front();
                });
            // The count is kept apart from the vector, so both are cleared; the next copy then has
            // to be entry 0.
            NewLibrary_Module::PLIB->COPY_COUNT = 0;
            NewLibrary_Module::PLIB->COPY.clear();
            const QRect row8 = list.visualRect(list.model()->index(8, 1));
            Pointer::clickOn(*list.viewport(), row8.center(), Qt::RightButton);
            ASSERT_FALSE(offered.empty());
            ULK_Program eighth;
            eighth.SetData(factory[8]);
            EXPECT_EQ(offered.front(), "Copy " + eighth.Name());
            ASSERT_EQ(NewLibrary_Module::PLIB->COPY_COUNT, 1);
            EXPECT_EQ(NewLibrary_Module::PLIB->COPY[0].Data, factory[8]);
            NewLibrary_Module::PLIB->COPY_COUNT = 0;
            NewLibrary_Module::PLIB->COPY.clear();
            // A different row from the pop-up's, so a leftover of the first copy could not pass
            // for the second.
            list.selectRow(9);
            ASSERT_TRUE(MenuDispatch::choose(&window, "EditCopyX", -1, false));
            ASSERT_EQ(NewLibrary_Module::PLIB->COPY_COUNT, 1);
            EXPECT_EQ(NewLibrary_Module::PLIB->COPY[0].Data, factory[9]);
        }
        // Back in phantom mode the collection's bank is shown and stays untouched.
        Pointer::clickOn(*panel.ButPhantomBanks());
        // The window returns to its own bank, row 0, although the dialog last selected "Leads".
        EXPECT_EQ(cell(&list, 0, 1).trimmed(), "Pads 0");
    }
}

} // namespace
