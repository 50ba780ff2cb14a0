// The bank manager's bank list, library list and category tabs, offscreen.

#include "ProgramListsFixture.h"

#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/renwin.h"
#include "platform/core/UserNotice.h"

#include "platform/core/UserNotice.h"
#include "support/Pointer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// Adds a visible bank list to the shared set-up. The list is built after the programs and hooks
// exist and destroyed before they go.
class BankListTest : public ProgramListsFixture
{
protected:
    void SetUp() override
    {
        ProgramListsFixture::SetUp();
        list = std::make_unique<ListBox_Prog_Class>();
        // Reads the field at each call, so a test can switch useLoaded while the list is alive.
        list->isAUTO = [this] { return useLoaded; };
        list->resize(400, 600);
        list->show();
    }
    void TearDown() override
    {
        list.reset();
        ProgramListsFixture::TearDown();
    }
    // Replaces the selection without sending anything: GONOT mutes the list while index -1 clears
    // the old rows and the new ones are added one by one.
    void select(std::initializer_list<int> rows)
    {
        Declarations::GONOT = true; // as a selection made quietly, then the menu acts on it
        list->setListIndex(-1);
        for (int row : rows)
            list->setSelected(row, true);
        Declarations::GONOT = false;
    }
    // The point lies in row 0, yet the menu works on the selected rows, wherever they are.
    void rightClick() { Pointer::clickOn(*list->viewport(), QPoint(50, 5), Qt::RightButton); }

    std::unique_ptr<ListBox_Prog_Class> list;
    bool useLoaded = false;
};

TEST_F(BankListTest, OpensWithOneHundredRowsInEveryViewMode)
{
    for (const std::int64_t height : {48, 20, 32}) {
        SCOPED_TRACE(height);
        NewLibrary_Module::RowsHeight = height;
        ListBox_Prog_Class fresh;
        // 17 is none of the three heights under test, so the check below passes only if the height
        // comes from RowsHeight and not from this call.
        fresh.setDefaultRowHeight(17);
        fresh.show();
        EXPECT_EQ(fresh.rowCount(), 100);
        EXPECT_EQ(fresh.defaultRowHeight(), height);
    }
}

TEST_F(BankListTest, ChoosingARowSelectsOnTheSynthesizerOrPlaysTheStoredCopy)
{
    Program_Module::Cur_SBn = 2;
    // Empties the log, so that only what the selection sends is looked at.
    takeSent();
    list->setListIndex(7);
    EXPECT_EQ(Program_Module::Cur_SPr, 7);
    const auto selected = takeSent();
    ASSERT_FALSE(selected.empty());
    // Bank select / program change travel as channel messages; the dump request names 2, 7.
    bool requested = false;
    // The size is tested first because the bytes after it are read by index. Other messages may
    // come before or after the request, so one match anywhere is enough.
    for (const Bytes &message : selected)
        if (message.size() >= 7 && message[0] == 0xF0 && message[4] == 2 && message[5] == 7)
            requested = true;
    EXPECT_TRUE(requested);

    // From here isAUTO answers true, and a selection sends the stored program itself: one dump of
    // 1176 bytes that unpacks to the slot's data, without loading it into the panel's EVL_EDIT.
    useLoaded = true;
    const Bytes before = Declaration_Module::EVL_EDIT->GetData();
    list->setListIndex(9);
    const auto played = takeSent();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].size(), 1176u);
    EXPECT_EQ(played[0][3], 0x03);
    EXPECT_EQ(KVL_Zip::UnPackData(played[0]), Declaration_Module::X_PROG(2, 9).GetData());
    EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), before) << "the panel stays as it was";
    EXPECT_FALSE(Declarations::GONOT);

    // A default-constructed program makes the slot empty. The current slot still moves to 11,
    // although nothing goes out.
    Declaration_Module::X_PROG.put(2, 11, ULK_Program());
    list->setListIndex(11);
    EXPECT_EQ(Program_Module::Cur_SPr, 11);
    EXPECT_TRUE(takeSent().empty()) << "an empty slot sends nothing";
}

TEST_F(BankListTest, ContextMenuOffersTheCommandsOfTheSelection)
{
    rightClick();
    EXPECT_EQ(menusShown, 0) << "no row selected: no menu";

    select({5});
    rightClick();
    ASSERT_EQ(menusShown, 1);
    // The text of a single row uses the name at its full 20 characters: 4 for "B0S5" and 16
    // spaces.
    const std::string slot = "U-005  " + std::string("B0S5") + std::string(16, ' ');
    EXPECT_EQ(offered, (std::vector<std::string>{"Copy: " + slot, "Rename: " + slot,
                                                 "Initialize: " + slot}));

    // The last argument true starts the buffer afresh and false appends, so it now holds two
    // programs and the menu gains a Paste entry after Copy.
    lib().copy_Add_OneProgram(Declaration_Module::X_PROG(1, 1), true);
    lib().copy_Add_OneProgram(Declaration_Module::X_PROG(1, 2), false);
    rightClick();
    EXPECT_EQ(offered[1], "Paste: B1S1 and B1S2");

    // With two rows selected both Rename and Paste are left out, although the buffer is still
    // filled. Neighbouring rows are joined with "and".
    select({5, 6});
    rightClick();
    EXPECT_EQ(offered, (std::vector<std::string>{"Copy: 005  B0S5 and 006  B0S6",
                                                 "Initialize: 005  B0S5 and 006  B0S6"}));
    // Also two rows, but not neighbours, so the text changes to a span with "... to".
    select({5, 9});
    rightClick();
    EXPECT_EQ(offered[0], "Copy: 005  B0S5... to 009  B0S9");

    list->setEnabled(false);
    rightClick();
    // The four are the menus for row 5 without and with a filled buffer, for rows 5 and 6, and for
    // rows 5 and 9.
    EXPECT_EQ(menusShown, 4) << "a disabled list shows nothing";
}

TEST_F(BankListTest, CopyFillsTheBufferWithTheSelectedSlotsInRowOrder)
{
    // The gaps between the rows show that only selected slots are copied, not the span from 2 to
    // 7.
    select({2, 5, 7});
    menuChoice = "Copy: ";
    rightClick();
    ASSERT_EQ(lib().COPY_COUNT, 3);
    EXPECT_EQ(lib().COPY[0].trimName(), "B0S2");
    EXPECT_EQ(lib().COPY[1].trimName(), "B0S5");
    EXPECT_EQ(lib().COPY[2].trimName(), "B0S7");
    // Changes the slot after the copy was made; a buffer that referred to the slot would show the
    // new name.
    Declaration_Module::X_PROG(0, 5).SetNameA("Changed");
    EXPECT_EQ(lib().COPY[1].trimName(), "B0S5") << "the buffer holds copies";
}

TEST_F(BankListTest, PasteAndInitializeHandTheirSpanToTheSpoolWindow)
{
    // Three programs pasted from slot 98 would end at 98 + 3 - 1 = 100, past the bank's last slot,
    // so the span handed over is cut to 98 and 99.
    for (int i = 0; i < 3; ++i)
        lib().copy_Add_OneProgram(Declaration_Module::X_PROG(3, i), i == 0);
    select({98});
    list->EXE_PasteToBank();
    ASSERT_EQ(spoolCalls.size(), 1u);
    EXPECT_EQ(spoolCalls[0].kind, "paste");
    EXPECT_EQ(spoolCalls[0].bank, 0);
    EXPECT_EQ(spoolCalls[0].first, 98);
    EXPECT_EQ(spoolCalls[0].last, 99);
    EXPECT_EQ(spoolCalls[0].caption, "Write/Replace Programs: ");
    EXPECT_EQ(spoolCalls[0].question, "U-098  . . . U-099 in the Bank?");

    // Starts the buffer afresh with one program. First and last slot are then the same, and the
    // caption turns singular while the question gives the slot's name.
    lib().copy_Add_OneProgram(Declaration_Module::X_PROG(3, 0), true);
    select({4});
    list->EXE_PasteToBank();
    EXPECT_EQ(spoolCalls[1].caption, "Write/Replace Program: ");
    EXPECT_EQ(spoolCalls[1].question, "U-004 B0S4 in the Bank?");

    // The question names only the first and last slot, 3 and 9; the exact slots travel in rows, so
    // 4 to 6 and 8 are not among them.
    select({3, 7, 9});
    list->EXE_InitializeInBank();
    EXPECT_EQ(spoolCalls[2].kind, "init");
    EXPECT_EQ(spoolCalls[2].question, "U-003  . . . U-009 in the Bank?");
    EXPECT_EQ(spoolCalls[2].rows, (std::vector<std::int64_t>{3, 7, 9}));
}

TEST_F(BankListTest, DoubleClickRenamesTheSlotAndWritesItIntoTheSynthesizer)
{
    Program_Module::Cur_SBn = 1;
    select({4});
    // The runner is called in place of the dialog's modal loop and must be set before the
    // double-click that opens the window. It plays the user: checks the fields, types, and presses
    // the button.
    platform::ModalRun::setRunner([](QDialog &dialog) {
        auto &window = static_cast<renwin &>(dialog);
        EXPECT_EQ(window.EText()->text(), "B1S4");
        // A bank slot can change its category here, unlike a library record, whose rename window
        // hides the category fields.
        EXPECT_TRUE(window.Categ()->isVisibleTo(&window));
        window.EText()->setText("A new name that is far too long");
        Pointer::clickOn(*window.PushButton2());
    });
    takeSent();
    // Row 4 starts at 4 * 48 = 192, so y = 197 falls 5 pixels into it.
    Pointer::doubleClickOn(*list->viewport(), QPoint(50, 4 * 48 + 5));
    // The typed text is cut to the 20 characters a name can hold.
    EXPECT_EQ(Declaration_Module::X_PROG(1, 4).Name(), "A new name that is f");
    const auto sent = takeSent();
    ASSERT_FALSE(sent.empty());
    // Only the last message is checked, since the double-click may send others before the write.
    // It carries bank 1 and slot 4 in bytes 4 and 5.
    EXPECT_EQ(sent.back().size(), 1178u);
    EXPECT_EQ(sent.back()[4], 1);
    EXPECT_EQ(sent.back()[5], 4);
}

// A rename of a bank slot that cannot go out (no MIDI, or the synthesizer unplugged or switched
// off after its port was chosen) leaves the slot and its row as they were, tells the user in
// the words of a write that could not start, and keeps the rename window open with the typed
// name, so OK writes it once the output is back; reached by a double-click and by the row's
// menu.
TEST_F(BankListTest, ARenameThatCannotGoOutKeepsTheSlotAndTheTypedName)
{
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    // Both ways must end in the same window with the same behaviour, so one body of checks serves
    // them, once for each kind of loss.
    const struct
    {
        const char *way;
        std::function<void()> open;
    } ways[] = {
        {"double-click", [this] { Pointer::doubleClickOn(*list->viewport(), QPoint(50, 5)); }},
        {"row menu",
         [this] {
             menuChoice = "Rename: ";
             rightClick();
         }},
    };
    Program_Module::Cur_SBn = 1;
    for (const SynthLink::Loss loss : SynthLink::Losses)
        for (const auto &way : ways) {
            SCOPED_TRACE(SynthLink::lossName(loss));
            SCOPED_TRACE(way.way);
            // Row 0 suits both ways: the double-click at y = 5 hits it, and the menu goes by the
            // selection.
            select({0});
            const Bytes before = Declaration_Module::X_PROG(1, 0).Data;
            // Taken after the selection, so the later comparison differs only if the failed rename
            // redraws the row with other content.
            const QImage rows = list->viewport()->grab().toImage();
            int runs = 0;
            platform::ModalRun::setRunner([&](QDialog &dialog) {
                ++runs;
                auto &window = static_cast<renwin &>(dialog);
                window.EText()->setText("Walk Lead");
                // The output is lost while the window is already open, so the failure comes up at
                // OK and not on opening.
                link->loseOutput(loss);
                // Both logs are emptied right before the click, so that what follows belongs to
                // this one attempt.
                told.clear();
                takeSent();
                Pointer::clickOn(*window.PushButton2());
                EXPECT_EQ(Declaration_Module::X_PROG(1, 0).Data, before);
                EXPECT_TRUE(takeSent().empty());
                EXPECT_EQ(told, std::vector<std::string>{
                                    WinPrgSend_supportModule::Output_Closed_Text(0)});
                EXPECT_EQ(list->viewport()->grab().toImage(), rows)
                    << "the row shows what it showed";
                EXPECT_TRUE(window.isVisible()) << "the window stays to try again";
                EXPECT_EQ(window.EText()->text(), "Walk Lead");

                // The second press happens in the same window without typing again, which proves
                // that the kept name is the one written.
                link->restoreOutput();
                Pointer::clickOn(*window.PushButton2());
                EXPECT_EQ(Declaration_Module::X_PROG(1, 0).trimName(), "Walk Lead");
                const auto sent = takeSent();
                ASSERT_EQ(sent.size(), 1u);
                EXPECT_EQ(sent[0][4], 1);
                EXPECT_EQ(sent[0][5], 0);
                // Still the one message from the failed attempt: a write that succeeds adds none.
                EXPECT_EQ(told.size(), 1u);
                EXPECT_FALSE(window.isVisible());
            });
            way.open();
            // Without this count the test would pass even if the window never opened, as all the
            // checks above sit inside the runner.
            EXPECT_EQ(runs, 1);
            // Gives the slot its old name back. If it stayed "Walk Lead", a slot changed too early
            // in the next round would look the same as an unchanged one.
            Declaration_Module::X_PROG(1, 0).SetData(before);
            // Objects left to deleteLater() wait for an event loop, which does not run between the
            // rounds, so they are deleted here before the next window opens.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// Works on a library with six records in category 3, shown at the start, and two in category 7.
// Row counts and names throughout these tests build on those numbers.
class LibraryListTest : public ProgramListsFixture
{
protected:
    void SetUp() override
    {
        ProgramListsFixture::SetUp();
        for (int i = 0; i < 6; ++i) {
            Bytes r = record(3, "Three" + std::to_string(i), static_cast<std::uint8_t>(i));
            lib().AddItem(r, 3);
        }
        for (int i = 0; i < 2; ++i) {
            Bytes r = record(7, "Seven" + std::to_string(i), static_cast<std::uint8_t>(i));
            lib().AddItem(r, 7);
        }
        list = std::make_unique<ListBox_ProgLib_Class>();
        list->isAUTO = [this] { return autoAudition; };
        list->getParentHeight = [] { return 600; };
        // Does the owner's part: when the list reports another category, it is told to show it.
        // The counter lets a test see that an action reported nothing.
        list->ChangeCategory = [this] {
            ++changes;
            list->fun_DisplayCat(lib().Current_Cat);
        };
        list->getCurProgram = [this] { return bankRow; };
        list->resize(400, 500);
        // The position matters together with the parent height of 600, as the list limits its own
        // height by the room it has.
        list->move(0, 70);
        list->show();
        // Called directly and not through ChangeCategory, so changes is still 0 when a test
        // begins.
        list->fun_DisplayCat(3);
    }
    void TearDown() override
    {
        list.reset();
        ProgramListsFixture::TearDown();
    }
    // GONOT keeps the list from auditioning the rows while they are being selected.
    void select(std::initializer_list<int> rows)
    {
        Declarations::GONOT = true;
        list->setListIndex(-1);
        for (int row : rows)
            list->setSelected(row, true);
        Declarations::GONOT = false;
    }
    std::vector<std::string> names(std::int64_t category)
    {
        std::vector<std::string> result;
        for (std::int64_t i = 0; i < lib().getCatSize(category); ++i) {
            std::string name = lib().get_Name(category, i);
            // Cuts the padding off. For a name of spaces only, npos + 1 wraps to 0 and the result
            // is an empty string.
            result.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
        }
        return result;
    }
    void rightClick() { Pointer::clickOn(*list->viewport(), QPoint(50, 5), Qt::RightButton); }

    std::unique_ptr<ListBox_ProgLib_Class> list;
    bool autoAudition = true;
    int changes = 0;
    int bankRow = 0;
};

TEST_F(LibraryListTest, ShowsACategoryAndFitsItsHeight)
{
    EXPECT_EQ(list->rowCount(), 6);
    EXPECT_TRUE(list->isVisible());
    // Nothing was added to category 12; a category without records hides the list altogether, and
    // its size reads "-" instead of "(0)".
    list->fun_DisplayCat(12);
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->fun_getCatSizeString(12), "-");
    EXPECT_EQ(list->fun_getCatSizeString(3), "(6)");

    list->setDefaultRowHeight(20);
    struct Case
    {
        int records;
        int height;
        bool bar;
    };
    // Rows are 20 high and the frame takes 4: 10 rows give 204 and 25 give 504. 26 rows would need
    // 524, but the height stops at 510, and the scroll bar appears.
    for (const Case c : {Case{10, 204, false}, Case{25, 504, false}, Case{26, 510, true}}) {
        SCOPED_TRACE(c.records);
        list->removeAllRows();
        for (int i = 0; i < c.records; ++i)
            list->addRow();
        list->setHeight();
        EXPECT_EQ(list->height(), c.height);
        EXPECT_EQ(list->scrollBarVisible(), c.bar);
    }
    // The last case left 26 rows, so 25 is the highest valid index and 26 the first beyond it.
    EXPECT_TRUE(list->notAsserted(-1));
    EXPECT_TRUE(list->notAsserted(26));
    EXPECT_FALSE(list->notAsserted(25));
}

TEST_F(LibraryListTest, AuditionAndSendIconFollowAutoAudition)
{
    takeSent();
    list->setListIndex(2);
    auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(KVL_Zip::UnPackData(sent[0]), lib().getItem(2, 3));
    // Auto audition on: a click in another row's send area sends it once, through the
    // selection; on the selected row, nothing.
    Pointer::clickOn(*list->viewport(), QPoint(250, 48 * 4 + 10));
    EXPECT_EQ(list->ListIndex(), 4);
    EXPECT_EQ(takeSent().size(), 1u);
    // The row is selected already, so the click changes no selection, and with auto audition on
    // the selection is what sends.
    Pointer::clickOn(*list->viewport(), QPoint(250, 48 * 4 + 10));
    EXPECT_TRUE(takeSent().empty());

    // With auto audition off the roles are swapped: selecting a row sends nothing, and a click in
    // the send area does.
    autoAudition = false;
    list->setListIndex(1);
    EXPECT_TRUE(takeSent().empty());
    Pointer::clickOn(*list->viewport(), QPoint(250, 48 * 1 + 10));
    EXPECT_EQ(takeSent().size(), 1u) << "the send icon of the selected row sends it again";
    // One click on a row that was not selected both selects it and sends it, and still only once.
    Pointer::clickOn(*list->viewport(), QPoint(250, 48 * 5 + 10));
    EXPECT_EQ(takeSent().size(), 1u);
    EXPECT_EQ(list->ListIndex(), 5);

    // The edges of the area within a row: x = 240 is outside and 241 inside, 283 is outside again;
    // y = 7 is outside, 8 inside and 23 outside.
    EXPECT_FALSE(list->inSendArea(240, 10));
    EXPECT_FALSE(list->inSendArea(283, 10));
    EXPECT_FALSE(list->inSendArea(250, 7));
    EXPECT_FALSE(list->inSendArea(250, 23));
    EXPECT_TRUE(list->inSendArea(241, 8));

    autoAudition = true;
    // GONOT wins over auto audition: the selection changes silently.
    Declarations::GONOT = true;
    list->setListIndex(0);
    EXPECT_TRUE(takeSent().empty());
}

// The library list takes the focus for its keys: the arrows move the selection (auditioning
// each row reached, as a click would), Shift extends it, and the keys it does not use (the
// computer keyboard's notes) go on to its window.
TEST_F(LibraryListTest, ArrowKeysMoveAndExtendTheSelectionAndAuditionEachRow)
{
    // A widget gets the keyboard focus only in an active window, so the test waits for that before
    // it clicks.
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    // Starts the walk at row 1. x = 50 lies left of the send area, and the message from this
    // selection is thrown away below.
    Pointer::clickOn(*list->viewport(), QPoint(50, 48 * 1 + 10));
    EXPECT_EQ(QApplication::focusWidget(), list.get());
    takeSent();
    // Each step starts from the result of the one before. After Shift has stretched the selection
    // to rows 2 to 4, a plain Up goes from 4 to 3 and drops the rest.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> selected;
    } steps[] = {{Qt::Key_Down, {}, {2}},
                 {Qt::Key_Down, Qt::ShiftModifier, {2, 3}},
                 {Qt::Key_Down, Qt::ShiftModifier, {2, 3, 4}},
                 {Qt::Key_Up, {}, {3}},
                 {Qt::Key_End, {}, {5}},
                 {Qt::Key_Down, {}, {5}},
                 {Qt::Key_Home, {}, {0}}};
    for (const auto &step : steps) {
        SCOPED_TRACE(testing::Message() << step.key << " " << step.modifiers.toInt());
        QTest::keyClick(list.get(), step.key, step.modifiers);
        std::vector<int> selected;
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->Selected(row))
                selected.push_back(row);
        EXPECT_EQ(selected, step.selected);
    }
    // Every change of the selection auditions, as a click does; Down on the last row changes
    // nothing.
    EXPECT_EQ(takeSent().size(), 6u);
    // A key event starts out accepted, so it reads as not accepted afterwards only if the list
    // ignored it.
    QKeyEvent note(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(list.get(), &note);
    EXPECT_FALSE(note.isAccepted()) << "a note key goes on to the window";
}

TEST_F(LibraryListTest, AddingTakesOnlyWholeRecords)
{
    // One byte less and one byte more than the 1024 of a record; both are dropped without a
    // category change.
    list->fun_Add_Program(Bytes(1023, 0), 5);
    list->fun_Add_Program(Bytes(1025, 0), 5);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(lib().getCatSize(5), 0);
    // The record itself says category 1, but the category passed in decides, and it becomes the
    // current one.
    list->fun_Add_Program(record(1, "Added"), 5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lib().Current_Cat, 5);
    EXPECT_EQ(names(5), (std::vector<std::string>{"Added"}));
}

TEST_F(LibraryListTest, ContextMenuTextsAndCommands)
{
    rightClick();
    EXPECT_EQ(menusShown, 0);

    select({3});
    rightClick();
    // The menu counts rows from 1, so index 3 reads "4", followed by the name padded to 20
    // characters.
    const std::string row = "4  Three3" + std::string(14, ' ');
    EXPECT_EQ(offered, (std::vector<std::string>{"Copy: " + row, "Cut: " + row, "Delete: " + row,
                                                 "Rename: " + row, "-", "Select All"}));
    select({2, 4, 5});
    rightClick();
    EXPECT_EQ(offered[0],
              "Copy: 3  Three2" + std::string(14, ' ') + " ... 6  Three5" + std::string(14, ' '));

    menuChoice = "Copy: ";
    select({1, 2});
    rightClick();
    ASSERT_EQ(lib().COPY_COUNT, 2);
    // An empty choice closes the menu without a command. The menu is opened only to read the Paste
    // entry, which names the two programs just copied.
    menuChoice = "";
    rightClick();
    EXPECT_EQ(offered[1], "Paste: Three1 and Three2");

    // Pasting twice adds the programs twice, into the shown category.
    list->Select_CurCat(7);
    // The menu opens only on a selection, so a row is selected before each paste. The programs
    // still go to the end of the category, not to that row.
    select({0});
    menuChoice = "Paste: ";
    rightClick();
    select({0});
    rightClick();
    EXPECT_EQ(names(7), (std::vector<std::string>{"Seven0", "Seven1", "Three1", "Three2", "Three1",
                                                  "Three2"}));
    // Index 2 is the first pasted program. It came from category 3, and its category byte was
    // rewritten to match its new place.
    EXPECT_EQ(lib().getItem(2, 7)[115], 7);

    // Cut keeps the records in the buffer and takes them out of the category.
    list->Select_CurCat(3);
    select({0, 5});
    menuChoice = "Cut: ";
    rightClick();
    EXPECT_EQ(names(3), (std::vector<std::string>{"Three1", "Three2", "Three3", "Three4"}));
    EXPECT_EQ(lib().COPY_COUNT, 2);
    // The buffer follows the row order, so the second program is the one from row 5.
    EXPECT_EQ(lib().COPY[1].trimName(), "Three5");

    // Rows are renumbered after the cut: index 1 is now "Three2", which is why that name is
    // missing below.
    select({1});
    menuChoice = "Delete: ";
    rightClick();
    EXPECT_EQ(names(3), (std::vector<std::string>{"Three1", "Three3", "Three4"}));

    select({1});
    menuChoice = "Select All";
    rightClick();
    EXPECT_EQ(list->SelCount(), 3);

    list->setEnabled(false);
    const int before = menusShown;
    rightClick();
    EXPECT_EQ(menusShown, before);
}

TEST_F(LibraryListTest, RenameChangesOnlyTheNameOfTheFirstSelectedRecord)
{
    // Counts the redraws asked for through the library hook, which a successful rename must
    // trigger once.
    int redrawn = 0;
    libraryHooks().displayCats.set([&] { ++redrawn; });
    // Two rows are selected, but the window opens for the first of them, row 2.
    select({2, 4});
    platform::ModalRun::setRunner([](QDialog &dialog) {
        auto &window = static_cast<renwin &>(dialog);
        EXPECT_EQ(window.EText()->text(), "Three2");
        EXPECT_FALSE(window.Categ()->isVisibleTo(&window));
        EXPECT_FALSE(window.Categ1()->isVisibleTo(&window));
        // The leading space is part of the name and must survive: 5 characters typed and 15 of
        // padding make 20.
        window.EText()->setText(" Lead");
        Pointer::clickOn(*window.PushButton2());
    });
    const Bytes before = lib().getItem(2, 3);
    menuChoice = "Rename: ";
    rightClick();
    EXPECT_EQ(lib().get_Name(3, 2), " Lead" + std::string(15, ' '));
    Bytes after = lib().getItem(2, 3);
    // Puts the old name back over bytes 116 to 135 of the new record; if the rest is untouched,
    // the two are then equal in all 1024 bytes.
    std::copy(before.begin() + 116, before.begin() + 136, after.begin() + 116);
    EXPECT_EQ(after, before) << "only the name changed";
    EXPECT_EQ(redrawn, 1);

    list->setListIndex(-1);
    // Fails the test if a rename without a selected row still opens a window.
    platform::ModalRun::setRunner([](QDialog &) { ADD_FAILURE() << "no dialog without a row"; });
    list->RenameItem();
}

TEST_F(LibraryListTest, MovingRecordsBetweenCategories)
{
    // The rows are not adjacent, so taking out the first shifts the second from 4 to 3; the names
    // below show that the right two were moved, in row order.
    select({1, 4});
    list->fun_MoveFromCurCatToOtherCat(7);
    EXPECT_EQ(names(7), (std::vector<std::string>{"Seven0", "Seven1", "Three1", "Three4"}));
    EXPECT_EQ(names(3), (std::vector<std::string>{"Three0", "Three2", "Three3", "Three5"}));
    EXPECT_EQ(lib().getItem(3, 7)[115], 7);
    EXPECT_EQ(lib().Current_Cat, 3) << "several moved: the source stays current";

    // A single record is followed to its target: category 7 becomes current and shows 2 + 2 + 1 =
    // 5 rows.
    select({0});
    list->fun_MoveFromCurCatToOtherCat(7);
    EXPECT_EQ(lib().Current_Cat, 7);
    EXPECT_EQ(list->rowCount(), 5);

    const int before = changes;
    list->fun_MoveFromCurCatToOtherCat(7);
    EXPECT_EQ(changes, before) << "into the current category: nothing";
    list->setListIndex(-1);
    // Without a selection the owner is still told once, but no record arrives in category 9.
    list->fun_MoveFromCurCatToOtherCat(9);
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(lib().getCatSize(9), 0);
}

TEST_F(LibraryListTest, NewLibraryClearsOnlyAfterASaveOrNo)
{
    answers = {platform::UserAnswer::Cancel};
    list->fun_New_Library();
    EXPECT_EQ(lib().getCatSize(3), 6);

    // OK means to save first, so the clearing depends on how the save dialog ends.
    answers = {platform::UserAnswer::OK};
    savePath = ""; // the save dialog is cancelled
    list->fun_New_Library();
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(lib().getCatSize(3), 6) << "a cancelled save clears nothing";

    answers = {platform::UserAnswer::OK};
    // This time the save has a target; the file must exist and only then is the library empty and
    // back at category 0.
    savePath = QFile::encodeName(folder.filePath("saved.q6_l")).toStdString();
    list->fun_New_Library();
    EXPECT_TRUE(QFile::exists(folder.filePath("saved.q6_l")));
    EXPECT_FALSE(lib().hasData());
    EXPECT_EQ(lib().Current_Cat, 0);

    questions.clear();
    // No answer is queued here, and none is needed, as the library was emptied by the step before.
    list->fun_New_Library();
    EXPECT_TRUE(questions.empty()) << "an empty library clears without asking";
}

TEST_F(LibraryListTest, AddingABankAndChosenBankPrograms)
{
    Program_Module::Cur_SBn = 4;
    // Slot 30 carries category 30 % 26 = 4. It is kept to show that adding the bank to category 0
    // leaves the bank's own program as it was.
    const Bytes slot30 = Declaration_Module::X_PROG(4, 30).GetData();
    answers = {platform::UserAnswer::Cancel};
    EXPECT_FALSE(list->fun_Add_BankToLib());
    EXPECT_EQ(lib().getCatSize(0), 0);
    answers = {platform::UserAnswer::NO};
    EXPECT_TRUE(list->fun_Add_BankToLib());
    EXPECT_EQ(lib().getCatSize(0), 100);
    EXPECT_EQ(Declaration_Module::X_PROG(4, 30).GetData(), slot30);
    // OK sorts each program by its own category byte, whereas NO above put all 100 into category
    // 0.
    answers = {platform::UserAnswer::OK};
    list->fun_Add_BankToLib();
    EXPECT_EQ(lib().getCatSize(4), 4) << "slots 4, 30, 56, 82 carry category 4";

    // Slot 10 has category 10 of its own, but the given 20 overrides it in the added record. The
    // sorted programs of category 20 are there already, so the new one is last.
    list->fun_Add_ProgramsFromBankToLIB({10}, 4, 20);
    EXPECT_EQ(lib().Current_Cat, 20);
    EXPECT_EQ(names(20).back(), "B4S10");
    EXPECT_EQ(lib().getItem(lib().getCatSize(20) - 1, 20)[115], 20);
    const std::int64_t own = lib().getCatSize(11);
    // -1 leaves each program in its own category. 11 and 37 both give 11 modulo 26, so that one
    // category grows by two, and the current category does not change.
    list->fun_Add_ProgramsFromBankToLIB({11, 37}, 4, -1);
    EXPECT_EQ(lib().getCatSize(11), own + 2) << "each into its own category";
    EXPECT_EQ(lib().Current_Cat, 20);
}

TEST_F(LibraryListTest, WritingRecordsIntoTheBankFromTheBankRow)
{
    select({0, 2, 3});
    // Three records from slot 98 would need slot 100, so the span is cut to 98 and 99. The rows
    // still list all three selected records.
    bankRow = 98;
    list->fun_WriteProgramsFromLib();
    ASSERT_EQ(spoolCalls.size(), 1u);
    EXPECT_EQ(spoolCalls[0].first, 98);
    EXPECT_EQ(spoolCalls[0].last, 99);
    EXPECT_EQ(spoolCalls[0].bankOrCategory, 3);
    EXPECT_EQ(spoolCalls[0].bank, 0);
    EXPECT_EQ(spoolCalls[0].caption, "Write/Replace Programs: ");
    EXPECT_EQ(spoolCalls[0].question, "U-098  . . . U-099 in the Bank?");
    EXPECT_EQ(spoolCalls[0].rows, (std::vector<std::int64_t>{0, 2, 3}));
    // Only one slot is left from here, so the texts turn singular although three records are
    // selected; the name is that of the slot to be replaced.
    bankRow = 99;
    list->fun_WriteProgramsFromLib();
    EXPECT_EQ(spoolCalls[1].caption, "Write/Replace Program: ");
    EXPECT_EQ(spoolCalls[1].question, "U-099 B0S99 in the Bank?");
    // -1 stands for no bank row, which leaves no place to write to, so the spool window is not
    // called.
    bankRow = -1;
    list->fun_WriteProgramsFromLib();
    EXPECT_EQ(spoolCalls.size(), 2u);
}

TEST_F(LibraryListTest, ClearCategorySelectCategoryAndRefresh)
{
    // Choosing the category that is already shown still takes the list back to its top.
    list->setScrollPosition(3);
    list->Select_CurCat(3);
    EXPECT_EQ(list->scrollPosition(), 0);
    select({4, 1});
    // Of the two selected rows only row 1 is left selected after the refresh.
    list->RefreshMe();
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(list->ListIndex(), 1);
    list->fun_DeleteCurrentCat();
    EXPECT_EQ(lib().getCatSize(3), 0);
    // Clearing a category also resets its label to the default, and the other categories keep
    // their records.
    EXPECT_EQ(lib().Cat_Label[3], NewLibrary_Module::Default_Category(3));
    EXPECT_EQ(lib().getCatSize(7), 2);
}

TEST_F(LibraryListTest, ImportRecognisesRecordsDumpsSysexAndLibraryFiles)
{
    // A raw record whose category byte is out of range goes to category 0 as 0.
    EXPECT_TRUE(list->Import_Data(record(40, "Raw")));
    EXPECT_EQ(lib().Current_Cat, 0);
    EXPECT_EQ(lib().getItem(0, 0)[115], 0);

    // An edit-buffer dump through Import: no question.
    ULK_Program edit = programOf(9, "Edited");
    // The category comes from the record's own byte, here 9, which also becomes the current one.
    openPath = writeFile("one.q6_p", ZZZZZ::Format_ULK_Program_Edit(edit));
    questions.clear();
    list->Load_LibraryPrg_Import_As("");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(names(9), (std::vector<std::string>{"Edited"}));
    EXPECT_EQ(lib().Current_Cat, 9);

    // A bank file of 100 program dumps: one question; Cancel adds nothing, NO adds all to the
    // current category in file order, OK sorts them.
    Bytes bank;
    for (int slot = 0; slot < 100; ++slot) {
        const Bytes dump = programDump(Declaration_Module::X_PROG(2, slot).GetData(), 2,
                                       static_cast<std::uint8_t>(slot));
        bank.insert(bank.end(), dump.begin(), dump.end());
    }
    openPath = writeFile("bank.q6_b", bank);
    answers = {platform::UserAnswer::Cancel};
    list->Load_LibraryPrg_Import_As("");
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(lib().getCatSize(9), 1);
    answers = {platform::UserAnswer::NO};
    list->Load_LibraryPrg_Import_As("");
    // The one record from the step before plus 100 from the file. Index 100 is therefore the last
    // program, B2S99, which shows the file order was kept.
    EXPECT_EQ(lib().getCatSize(9), 101);
    EXPECT_EQ(names(9)[100], "B2S99");
    answers = {platform::UserAnswer::OK};
    list->Load_LibraryPrg_Import_As("");
    EXPECT_EQ(lib().getCatSize(25), 3 + 0) << "slots 25, 51, 77";

    // A library file adds after what is there and keeps the current category.
    const std::int64_t current = lib().Current_Cat;
    Library_Class other;
    Bytes r = record(7, "FromFile");
    other.AddItem(r, 7);
    other.Cat_Label[7] = "Renamed";
    openPath = writeFile("lib.q6_l", other.file_Collect());
    // Set only now, so they count the redraws of this one import: one for the categories and one
    // for the bank.
    int cats = 0, banks = 0;
    list->DisplayCats = [&] { ++cats; };
    list->DisplayBank = [&] { ++banks; };
    list->Load_LibraryPrg_Import_As("");
    EXPECT_EQ(names(7).back(), "FromFile");
    EXPECT_EQ(lib().Cat_Label[7], "Renamed");
    EXPECT_EQ(lib().Current_Cat, current);
    EXPECT_EQ(cats, 1);
    EXPECT_EQ(banks, 1);

    // Small files and cancelled dialogs change nothing.
    openPath = writeFile("small.syx", Bytes(999, 0xF0));
    // 999 bytes are fewer than one record. The return value is true here and for a cancelled
    // dialog, so it does not tell whether anything was read.
    EXPECT_TRUE(list->Load_LibraryPrg_Import_As(""));
    openPath = "";
    EXPECT_TRUE(list->Load_LibraryPrg_Import_As(""));
}

TEST_F(LibraryListTest, LoadEntryAsksForOneDumpAndCancelImportsNothing)
{
    const Bytes dump = programDump(record(6, "Single"), 0, 1);
    openPath = writeFile("one.syx", dump);
    // Unlike the import entry, which took a single edit-buffer dump without asking, this one asks
    // its sorting question even for one program.
    answers = {platform::UserAnswer::Cancel};
    list->Load_LibraryPrg_As("");
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(lib().getCatSize(6), 0) << "Cancel to the sorting question imports nothing";
    answers = {platform::UserAnswer::OK};
    list->Load_LibraryPrg_As("");
    EXPECT_EQ(names(6), (std::vector<std::string>{"Single"}));

    // A library file is read in without a question, and both lists are drawn again.
    Library_Class other;
    Bytes r = record(8, "Whole");
    other.AddItem(r, 8);
    openPath = writeFile("lib.q6_l", other.file_Collect());
    int cats = 0, banks = 0;
    list->DisplayCats = [&] { ++cats; };
    list->DisplayBank = [&] { ++banks; };
    // The earlier questions must be forgotten first, or the check for no question would count
    // them.
    questions.clear();
    list->Load_LibraryPrg_As("");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(names(8).back(), "Whole");
    EXPECT_EQ(cats, 1);
    EXPECT_EQ(banks, 1);
}

TEST_F(LibraryListTest, AFileDroppedOnTheListIsImported)
{
    // The file is made by a lambda run on the spot, so the source library is gone before the drop
    // and the record can only come from the file.
    const std::string path = writeFile("dropped.q6_l", [this] {
        Library_Class other;
        Bytes r = record(11, "Dropped");
        other.AddItem(r, 11);
        return other.file_Collect();
    }());
    QMimeData item;
    item.setUrls({QUrl::fromLocalFile(QFile::decodeName(path.c_str()))});
    // A dropped file is dealt with by the list itself; the owner's DropObject must not see it.
    bool ownerSawIt = false;
    list->DropObject = [&](const QMimeData &, QPoint) { ownerSawIt = true; };
    // The events go to the viewport, where Qt delivers drags over a scrolling view. The enter
    // comes first and must be accepted, as Qt offers a drop only after that.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drop);
    EXPECT_EQ(names(11), (std::vector<std::string>{"Dropped"}));
    EXPECT_FALSE(ownerSawIt);

    // 1000 bytes are too few for a record, and the empty path names no file; category 0 stays
    // empty after both.
    const std::string tiny = writeFile("tiny.q6_p", Bytes(1000, 1));
    list->Drop_File_toLib(tiny);
    list->Drop_File_toLib("");
    EXPECT_EQ(lib().getCatSize(0), 0);
}

// A library file cut inside its category names is refused whole by every way in, with the
// reason; the library keeps its records and names as they were.
TEST_F(LibraryListTest, ALibraryFileCutInItsNamesIsRefusedByLoadImportAndDrop)
{
    Library_Class other;
    Bytes r = record(11, "Half Taken");
    other.AddItem(r, 11);
    other.Cat_Label[11] = "Cut Names";
    Bytes cut = other.file_Collect();
    cut.resize(cut.size() - 100); // the headers of the last categories are gone
    // The name has a space and a two-byte UTF-8 letter, so the path also has to survive its
    // conversions on each way in.
    const std::string path = writeFile("cut names \xc3\xa9.q6_l", cut);

    std::vector<std::string> told;
    platform::userNotice().tell.set([&told](const std::string &text) { told.push_back(text); });
    // Declared after told and so destroyed before it: the hook, which refers to told, is gone by
    // the time the vector is, however the test is left.
    const struct Untell
    {
        ~Untell() { platform::userNotice().tell.reset(); }
    } untell;
    const auto dropOnList = [&] {
        QMimeData item;
        item.setUrls({QUrl::fromLocalFile(QFile::decodeName(path.c_str()))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &item, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
    };
    struct Way
    {
        const char *name;
        std::function<void()> take;
    };
    // Each entry does the complete action a user would take; the first two get the file through
    // openPath, the drop through its URL.
    const std::vector<Way> ways{{"Load", [&] { list->Load_LibraryPrg_As(""); }},
                                {"Import", [&] { list->Load_LibraryPrg_Import_As(""); }},
                                {"drop", dropOnList}};
    // The collected file image covers records and category names at once, so comparing it catches
    // a partial load.
    const Bytes before = lib().file_Collect();
    int redraws = 0;
    list->DisplayCats = [&] { ++redraws; };
    list->DisplayBank = [&] { ++redraws; };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        openPath = path;
        told.clear();
        questions.clear();
        way.take();
        EXPECT_EQ(told.size(), 1u);
        // The count above does not stop the test when it fails, so an empty log must not be read
        // from.
        const std::string said = told.empty() ? "" : told.front();
        EXPECT_NE(said.find("could not be read: its category names are cut short"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("Nothing was loaded"), std::string::npos) << said;
        EXPECT_TRUE(questions.empty());
        EXPECT_EQ(lib().file_Collect(), before);
        EXPECT_EQ(lib().getCatSize(11), 0);
        // A fresh library supplies the default label, which shows that "Cut Names" was not taken
        // over from the damaged file.
        EXPECT_EQ(lib().Cat_Label[11], Library_Class().Cat_Label[11]);
        EXPECT_EQ(redraws, 0);
    }
}

// Needs no list, only the shared set-up; it has a name of its own to group the tests of the tab.
class CategoryTabTest : public ProgramListsFixture
{
};

TEST_F(CategoryTabTest, PressesContextClicksAndDragsReachTheOwner)
{
    CatBox_Class tab(4);
    std::vector<std::string> events;
    tab.MouseDown_Name = [&] { events.push_back("name"); };
    tab.MouseDown_NUM = [&] { events.push_back("num"); };
    tab.PopUp_Name = [&](int x, int) { events.push_back("popname" + std::to_string(x)); };
    tab.PopUp_Num = [&](int x, int) { events.push_back("popnum" + std::to_string(x)); };
    tab.Notify = [&](const std::string &text) { events.push_back("notify:" + text); };
    tab.show();
    EXPECT_EQ(tab.width(), 210);
    // The tab is 210 wide and divides at x = 170: 169 still belongs to the name, 170 already to
    // the number.
    Pointer::clickOn(tab, QPoint(169, 5));
    Pointer::clickOn(tab, QPoint(170, 5));
    // The x in each pop-up text tells which click raised it: the one at 20 raises both pop-ups,
    // the one at 180 only that of the number.
    Pointer::clickOn(tab, QPoint(20, 5), Qt::RightButton);
    Pointer::clickOn(tab, QPoint(180, 5), Qt::RightButton);
    EXPECT_EQ(events, (std::vector<std::string>{"name", "num", "num", "popname20", "popnum20",
                                                "popnum180"}));

    events.clear();
    QMimeData item;
    // The drag is recognised by its text. Entering announces a target, and leaving sends an empty
    // text to clear the announcement.
    item.setText("drag lib  prg");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&tab, &enter);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&tab, &leave);
    EXPECT_EQ(events, (std::vector<std::string>{"notify:Drag to ", "notify:"}));
}

TEST_F(CategoryTabTest, DrawsTheCurrentCategoryBlueAndCentresTheCount)
{
    CatBox_Class tab(4);
    // Captured by reference, so changing it and calling DrawLab() again draws the same tab in its
    // other state.
    int current = 4;
    tab.getCurCat = [&] { return current; };
    tab.getBackColor = [] { return QColor(0x28, 0x28, 0x28); };
    tab.GetCaption = [] { return std::string("Pads"); };
    tab.getNumOfItems = [] { return std::string("(7)"); };
    tab.DrawLab();
    // The three probes are a point in the name field, the corner of the frame, and a point in the
    // number part, which takes the colour from getBackColor.
    EXPECT_EQ(tab.BackG().pixelColor(60, 10), QColor(0x00, 0x78, 0xD7));
    EXPECT_EQ(tab.BackG().pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(tab.BackG().pixelColor(205, 2), QColor(0x28, 0x28, 0x28));
    current = 5;
    tab.DrawLab();
    EXPECT_EQ(tab.BackG().pixelColor(60, 10), QColor(0, 0, 0));
    EXPECT_EQ(tab.BackG().pixelColor(0, 0), QColor(0x2C, 0x2C, 0x2C));

    // No callback is set at all; drawing must still work. The missing current category counts as
    // 0, so tab 0 draws itself as the current one.
    CatBox_Class bare(0);
    bare.DrawLab();
    EXPECT_EQ(bare.BackG().pixelColor(60, 10), QColor(0x00, 0x78, 0xD7))
        << "an unanswered current category is 0";
    EXPECT_EQ(bare.BackG().pixelColor(200, 10), QColor(0, 0, 0));
}

} // namespace
