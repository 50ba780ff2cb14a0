// The type-ahead program search box and its window, offscreen.

#include "ProgramListsFixture.h"

#include "banks/ui/ProgSearch.h"
#include "banks/ui/VIMSearchCombo.h"
#include "controls/UlKBut.h"
#include "support/Pointer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Plants names that make matching observable: one with leading blanks, two that differ only in
// letter case, and one slot without data. Requests are read back from the messages sent, so a test
// sees which slot a key or a pick really asked for.
class ProgSearchTest : public ProgramListsFixture
{
protected:
    // The base fixture goes first, since the names below are written into the program store it
    // prepares.
    void SetUp() override
    {
        ProgramListsFixture::SetUp();
        Declaration_Module::X_PROG(0, 7).SetNameA("  Warm Strings");
        Declaration_Module::X_PROG(4, 20).SetNameA("Twin");
        Declaration_Module::X_PROG(8, 3).SetNameA("TWIN");
        // Becomes row 950 of the list, as bank 9, program 50.
        Declaration_Module::X_PROG.put(9, 50, ULK_Program());
        // Throws away what was sent so far, so the first requestedSlot() sees only the test's own
        // requests.
        takeSent();
    }
    void TearDown() override
    {
        // The window goes before the store it reads from; if none is open, deleting null does
        // nothing.
        delete ProgSearch::existing();
        ProgramListsFixture::TearDown();
    }
    // The slot of the program dump requested since the last call, as bank * 100 + program.
    int requestedSlot()
    {
        // -1 stands for no request. If several were sent, the last one wins, and reading them also
        // uses them up.
        int slot = -1;
        // 0xF0 opens a MIDI system exclusive message, and the length test protects the indexing.
        // Bytes 4 and 5 are bank and program: 8 and 3 give 803.
        for (const Bytes &message : takeSent())
            if (message.size() >= 7 && message[0] == 0xF0 && message[3] == 0x05)
                slot = message[4] * 100 + message[5];
        return slot;
    }
};

TEST_F(ProgSearchTest, FillListsEveryStoreSlotInOrder)
{
    VIMSearchCombo box;
    box.PREPARESEARCH(-1, "4");
    EXPECT_EQ(box.count(), 1000);
    EXPECT_EQ(box.ListUBound, 999);
    // ENO holds bank * 1000 + program, so bank 9, program 99 is 9099 while its row is 999.
    EXPECT_EQ(box.ENO[999], 9099);
    EXPECT_EQ(box.ITEMZ[7], "Warm Strings") << "listed without surrounding blanks";
    EXPECT_EQ(box.ITEMZ[950], "") << "a slot without data is an empty row";
    EXPECT_EQ(box.FindSelected("twin"), 420) << "letter case aside, the lowest slot";
    // Row 950 is blank too, yet an empty search text must not match it.
    EXPECT_EQ(box.FindSelected(""), -1);

    // Filling with "2" empties a box that was full, and a search in it then finds nothing.
    box.PREPARESEARCH(-1, "2");
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(box.SearchMode.empty());
    EXPECT_EQ(box.FindSelected("Twin"), -1);
}

TEST_F(ProgSearchTest, TypingAndPickingMakeTheProgramCurrentAndShowIt)
{
    // The runner replaces the blocking run of the dialog, so this whole script is executed inside
    // showSearch() at the end of the test.
    platform::ModalRun::setRunner([this](QDialog &dialog) {
        auto &window = static_cast<ProgSearch &>(dialog);
        VIMSearchCombo *box = window.SearchBox_prg();
        EXPECT_EQ(window.STAT()->text(), "Search for Program:");
        // Six typed characters are enough: the first name beginning with them, letter case aside,
        // is in slot 7.
        QTest::keyClicks(box->lineEdit(), "warm s");
        EXPECT_EQ(requestedSlot(), 7);
        EXPECT_EQ(window.STAT()->text(), "007   Warm Strings");
        EXPECT_EQ(Program_Module::Cur_SBn, 0);
        EXPECT_EQ(Program_Module::Cur_SPr, 7);

        // Picking the second of two equal names selects that row's own slot.
        box->setCurrentIndex(803);
        // The row decides, not the text: a search by name would have led to slot 420.
        EXPECT_EQ(requestedSlot(), 803);
        EXPECT_EQ(window.STAT()->text(), "803   TWIN");

        // Backspace deletes a character and the window stays open.
        box->lineEdit()->setText("Twinx");
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        EXPECT_EQ(box->lineEdit()->text(), "Twin");
        EXPECT_TRUE(window.isVisible());
        // Return closes.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
    });
    ProgSearch::showSearch();
}

// Keys that move or edit stay in the window: Tab and Shift+Tab keep the focus inside it, Up and
// Down move through the list (each row reached is searched), Left and Right move in the field,
// Delete and Ctrl+A edit it. Escape, Return, Enter and OK close it.
TEST_F(ProgSearchTest, KeysThatMoveOrEditKeepTheWindowOpenAndOnlyTheClosingOnesClose)
{
    // Each case starts at row 7, so Down must ask for slot 8 and Up for slot 6.
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
        int searchedSlot; // the slot requested by the key, -1 none
    } cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false, -1},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false, -1},
        {"Down", Qt::Key_Down, Qt::NoModifier, false, 8},
        {"Up", Qt::Key_Up, Qt::NoModifier, false, 6},
        {"Left", Qt::Key_Left, Qt::NoModifier, false, -1},
        {"Right", Qt::Key_Right, Qt::NoModifier, false, -1},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, false, -1},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, false, -1},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, true, -1},
        {"Return", Qt::Key_Return, Qt::NoModifier, true, -1},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, true, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool closed = false;
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            auto &window = static_cast<ProgSearch &>(dialog);
            VIMSearchCombo *box = window.SearchBox_prg();
            QTest::keyClicks(box->lineEdit(), "warm s");
            // Also uses up the requests caused by typing, so the later check sees only what the
            // key under test asked for. A failure here leaves just the lambda, not the test.
            ASSERT_EQ(requestedSlot(), 7);
            // Puts the cursor between "warm" and the blank: Left then gives 3, Right gives 5, and
            // Delete removes the blank.
            box->lineEdit()->setCursorPosition(4);
            // Without an active window there may be no application-wide focus widget; the key then
            // goes to the search field.
            QWidget *target =
                QApplication::focusWidget() ? QApplication::focusWidget() : box->lineEdit();
            QTest::keyClick(target, c.key, c.modifiers);
            closed = !window.isVisible();
            if (closed)
                return;
            EXPECT_EQ(requestedSlot(), c.searchedSlot);
            // Asks the window, not the application, so the answer does not depend on the window
            // being active.
            QWidget *focus = window.focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->window(), &window) << "the focus left the window";
            if (c.key == Qt::Key_Left || c.key == Qt::Key_Right) {
                EXPECT_EQ(box->lineEdit()->text(), "warm strings");
                EXPECT_EQ(box->lineEdit()->cursorPosition(), c.key == Qt::Key_Left ? 3 : 5);
            }
            if (c.key == Qt::Key_Delete) {
                EXPECT_EQ(box->lineEdit()->text(), "warmstrings");
            }
            if (c.key == Qt::Key_A) {
                EXPECT_EQ(box->lineEdit()->selectedText(), "warm strings");
            }
            // Windows that stayed open are closed here, so that the next case gets a new one.
            window.close();
        });
        ProgSearch::showSearch();
        EXPECT_EQ(closed, c.closes);
        // deleteLater() takes effect only when such events are delivered, so they are forced
        // through before checking that the window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ProgSearch::existing(), nullptr) << "closing ends the window";
    }
    bool closed = false;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto &window = static_cast<ProgSearch &>(dialog);
        Pointer::clickOn(*window.ButSend());
        closed = !window.isVisible();
    });
    ProgSearch::showSearch();
    EXPECT_TRUE(closed);
    // Opening the window and pressing the button must not request a program by themselves.
    EXPECT_EQ(requestedSlot(), -1) << "nothing was searched";
}

TEST_F(ProgSearchTest, TheListIsASnapshotOfTheNamesWhenTheWindowOpened)
{
    platform::ModalRun::setRunner([this](QDialog &dialog) {
        auto &window = static_cast<ProgSearch &>(dialog);
        // Renamed after the window has filled its list: the row keeps "Twin", while the status
        // line reads the name from the store and shows the new one.
        Declaration_Module::X_PROG(4, 20).SetNameA("Renamed");
        window.SearchBox_prg()->setCurrentIndex(420);
        EXPECT_EQ(window.SearchBox_prg()->itemText(420), "Twin");
        EXPECT_EQ(window.STAT()->text(), "420   Renamed");
        window.close();
    });
    ProgSearch::showSearch();
}

} // namespace
