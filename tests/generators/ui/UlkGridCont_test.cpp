/*
 * Drives the program list grid with real mouse, wheel and key events and reads the results from
 * its row and scroll state, its pixels, its callbacks and the global program store. The fixture
 * refills the synthesizer banks before a test; tests that attach a MIDI backend undo that global
 * state themselves at their end. A bank drag involves a source and a target grid sharing one
 * static drag record: start on the source, drag over the target to choose the slot, then drop. Two
 * tests run such drags over the port queue, where a pause holds back a later dump.
 */
#include "banks/Bank_Module.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/writesnd.h"
#include "files/AppUtilities.h"
#include "generators/ui/UlkGridCont.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/KVL_Zip.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/ProgramStore.h"
#include "model/ULK_Program.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/UserNotice.h"
#include "support/MidiTestPeer.h"
#include "support/Pointer.h"
#include "support/SynthLink.h"
#include "support/SynthOutput.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace {

// Apart from the category and the arpeggiator byte the record is all fill, so tests tell programs
// apart by reading byte 0 back: program(77, 1, false) gives 77 there.
ULK_Program program(std::uint8_t fill, std::uint8_t category, bool arp)
{
    platform::ByteBuffer bytes(ULK_Program::Size, fill);
    bytes[ULK_Program::CategoryOffset] = category;
    // Written for false as well: with fill 1 the byte would otherwise stay 1 and Populate_Arp
    // would list the program.
    bytes[102] = arp ? 1 : 0;
    ULK_Program record;
    record.SetData(bytes);
    return record;
}

// A style-0 grid shown as the member of its control array that lists the bank.
void showBank(UlkGridCont &grid, int bank)
{
    grid.Style = 0;
    // Index names the bank in a swap. The fixture's grid has none set, and its drag leaves
    // Exch_Bn_A at NoIndex.
    grid.Index = bank;
    // At 46 pixels a row, 300 pixels show rows 0 to 5 whole, so the drop targets in rows 1 and 4
    // are on screen.
    grid.resize(231, 300);
    grid.show();
    grid.Populate_Bank(bank);
}

class Grid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store is global, so it is rewritten for each test. No slot is arpeggiated and the
        // category is 1, so what an arpeggiator list or another category's list shows comes from
        // the test's own puts.
        for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
            for (std::int64_t slot = 0; slot < ProgramStore::ProgramsPerBank; ++slot)
                Declaration_Module::X_PROG.put(bank, slot, program(1, 1, false));
        // 154 / 22 gives seven whole rows, which the scroll tests count on.
        grid.resize(231, 154);
        grid.GetCaption = [](std::int64_t row, std::int64_t column) {
            return QStringLiteral("%1:%2").arg(row).arg(column);
        };
        grid.ValueChanged = [this](std::int64_t row) { changes.push_back(row); };
        grid.Style = 1;
        grid.show();
        // The last click is remembered outside the grid, so one left by an earlier test could turn
        // this test's first press into a double click.
        forgetClicks();
    }
    void TearDown() override
    {
        // These hooks can hold lambdas that refer to a test's locals, so they must be gone before
        // the next test opens a menu or sends.
        platform::popUpMenuHook().reset();
        TransferLink::services() = TransferLink::Services{};
    }
    // Presses far apart in time, so none of them counts as a double click.
    static void forgetClicks() { AppUtilities::is_DoubleClick(-1000, -1000, 0); }
    // Repeated calls at one place stay single clicks; a double click takes two calls of
    // Pointer::clickOn.
    void press(int x, int y, Qt::KeyboardModifiers modifiers = {})
    {
        forgetClicks();
        QTest::mousePress(&grid, Qt::LeftButton, modifiers, QPoint(x, y));
        QTest::mouseRelease(&grid, Qt::LeftButton, modifiers, QPoint(x, y));
    }
    // In Qt a delta of 120 is one wheel notch. x picks what lies under the pointer: the rows below
    // 211, the scroll bar from 215 on.
    void wheel(int x, int delta)
    {
        QTest::mouseMove(&grid, QPoint(x, 50));
        QWheelEvent event(QPointF(x, 50), grid.mapToGlobal(QPointF(x, 50)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&grid, &event);
    }
    void key(Qt::Key k) { QTest::keyClick(&grid, k); }
    // Drops the alpha byte so that the result compares directly with 0xRRGGBB constants.
    QRgb shown(int x, int y) { return grid.grab().toImage().pixel(x, y) & 0xFFFFFFu; }

    UlkGridCont grid;
    // Rows passed to ValueChanged, oldest first, repeats included.
    std::vector<std::int64_t> changes;
};

TEST_F(Grid, StylesSetTheirColumnsAndOthersOnlyTheNumber)
{
    EXPECT_EQ(grid.Cols(), 1);
    EXPECT_EQ(grid.Rows, 127);
    EXPECT_EQ(grid.RowHeight, 22);
    EXPECT_EQ(grid.backColor(), 0x202124u);
    grid.Set_Style(0);
    EXPECT_EQ(grid.Cols(), 5);
    EXPECT_EQ(grid.Rows, 100);
    EXPECT_EQ(grid.RowHeight, 46);
    // The first column covers x 0 to 39. A position right of the last column gives 5, one past the
    // last index, and is not clamped to 4.
    EXPECT_EQ(grid.find_column(39), 0);
    EXPECT_EQ(grid.find_column(40), 1);
    EXPECT_EQ(grid.find_column(5000), 5);
    // The five columns and the row height of 46 are left over from style 0; style 2 does not bring
    // back the earlier layout.
    grid.Set_Style(2);
    EXPECT_EQ(grid.Style, 2);
    EXPECT_EQ(grid.Cols(), 5);
    EXPECT_EQ(grid.RowHeight, 46);
}

TEST_F(Grid, RowsDrawSelectionTextAndSeparatorOnlyInsideTheList)
{
    grid.Populate_Bank(0);
    grid.ListIndex(2);
    // The width of 231 less 20 for the scroll strip gives the 211 of a row image. Its bottom line,
    // y = 21, is the separator.
    const QImage selected = grid.f_drawRow(2);
    EXPECT_EQ(selected.size(), QSize(211, 22));
    EXPECT_EQ(selected.pixel(150, 3) & 0xFFFFFFu, 0x4E4E4Eu);
    EXPECT_EQ(selected.pixel(5, 21) & 0xFFFFFFu, 0x7C7C7Cu) << "separator";
    // A bank fills 100 rows, so the valid indices are 0 to 99. Both 100 and -1 yield the same
    // empty row image.
    const QImage outside = grid.f_drawRow(100);
    EXPECT_NE(outside.pixel(5, 21) & 0xFFFFFFu, 0x7C7C7Cu) << "no separator outside the rows";
    EXPECT_EQ(outside, grid.f_drawRow(-1));
    EXPECT_NE(outside, grid.f_drawRow(3)) << "a listed row has its texts";

    std::vector<std::int64_t> asked;
    // A request is recorded as row * 10 + column, so 41 is column 1 of row 4, and the order of the
    // calls is checked too.
    grid.GetCaption = [&](std::int64_t row, std::int64_t column) {
        asked.push_back(row * 10 + column);
        return QString();
    };
    grid.f_drawRow(4);
    EXPECT_EQ(asked, (std::vector<std::int64_t>{40, 41})) << "style 1 draws two columns";
}

TEST_F(Grid, TheScrollBarShowsOnlyWhenTheRowsDoNotFit)
{
    // Up to the seven rows that fit, Max is Rows - 1: 6 for seven rows, -1 for none. Beyond that
    // it is Rows - 6, so 8 rows give 2, and scrolling to the end leaves one blank row below the
    // last.
    const struct
    {
        std::int64_t rows;
        bool visible;
        std::int64_t max;
    } cases[] = {{7, false, 6}, {8, true, 2}, {100, true, 94}, {0, false, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        grid.Populate_Bank(0);
        // Set after the fill, which makes it 100. SetMax then derives the range and the bar's
        // visibility from the new count.
        grid.Rows = c.rows;
        grid.SetMax();
        EXPECT_EQ(grid.scrollVisible(), c.visible);
        EXPECT_EQ(grid.Max(), c.max);
        // The strip's left margin is plain strip colour, the bar shows in its right 16 pixels.
        EXPECT_EQ(shown(213, 60), 0x202124u);
        EXPECT_EQ(shown(222, 8) == 0x202124u, !c.visible);
    }
}

TEST_F(Grid, WheelAndScrollBarReachTheEndWhileArrowKeysStopOneShort)
{
    grid.Populate_Bank(0);
    // Qt's delta is positive for a roll away from the user, which scrolls toward row 0, over
    // the rows and over the bar alike.
    for (const int x : {100, 225}) {
        SCOPED_TRACE(x);
        grid.ResetTopIndex();
        // 120 notches against a range of 94: the surplus must be absorbed at the end, or the first
        // notch back would not land on 93.
        for (int i = 0; i < 120; ++i)
            wheel(x, -120);
        EXPECT_EQ(grid.TopIndex(), 94);
        EXPECT_EQ(grid.Value(), 94);
        wheel(x, 120);
        EXPECT_EQ(grid.TopIndex(), 93);
        wheel(x, 120);
        EXPECT_EQ(grid.TopIndex(), 92);
        wheel(x, -120);
        EXPECT_EQ(grid.TopIndex(), 93);
    }
    EXPECT_TRUE(changes.empty()) << "scrolling selects nothing";

    grid.ResetTopIndex();
    grid.setFocus();
    // The first press selects row 0 and the hundredth row 99; the other 20 change nothing. The
    // list scrolls just far enough to show the selected row: rows 93 to 99 fill the seven places,
    // so the top stays at 93 although Max is 94.
    for (int i = 0; i < 120; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(grid.Row, 99);
    EXPECT_EQ(grid.TopIndex(), 93);
    EXPECT_EQ(changes.front(), 0) << "no selection: the first arrow selects row 0";
    const std::size_t events = changes.size();
    key(Qt::Key_Down);
    EXPECT_EQ(changes.size(), events) << "the last row stays, without an event";

    grid.ResetTopIndex();
    press(225, 5); // the up arrow zone at the top: clamped at 0
    EXPECT_EQ(grid.Value(), 0);
    press(225, 150); // the down arrow zone moves LargeChange rows
    EXPECT_EQ(grid.Value(), 10);
    press(225, 140); // the track below the thumb: 10 more
    EXPECT_EQ(grid.Value(), 20);
}

TEST_F(Grid, TheThumbDragClampsToTheRange)
{
    grid.Populate_Bank(0);
    // CalculateTop counts from the start of the track, 16 pixels down, so 20 past it is 4 pixels
    // into the drawn thumb.
    const int thumb = static_cast<int>(grid.CalculateTop()) + 20;
    forgetClicks();
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(225, thumb));
    EXPECT_TRUE(grid.thumbDragging());
    // Both moves end far outside the widget. The drag continues there, and the value stops at 94
    // and at 0.
    QTest::mouseMove(&grid, QPoint(225, 2000));
    EXPECT_EQ(grid.Value(), 94);
    QTest::mouseMove(&grid, QPoint(225, -500));
    EXPECT_EQ(grid.Value(), 0);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(225, -500));

    // The thumb is drawn in the track, 16 pixels below the top: the whole drawn thumb grabs,
    // the track just above and below it pages.
    grid.SetPosition(20);
    const int top = 16 + static_cast<int>(grid.CalculateTop());
    struct Case
    {
        int y;
        bool grabs;
        std::int64_t value;
    };
    // The thumb covers offsets 0 to 42. One pixel beyond either end starts no drag but pages by
    // 10, from 20 to 10 or 30.
    for (const Case c : {Case{top, true, 20}, Case{top + 30, true, 20}, Case{top + 42, true, 20},
                         Case{top - 1, false, 10}, Case{top + 43, false, 30}}) {
        SCOPED_TRACE(c.y - top);
        // A paging case moves the value and the thumb with it, so the position is set back for the
        // next case.
        grid.SetPosition(20);
        forgetClicks();
        QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(225, c.y));
        EXPECT_EQ(grid.thumbDragging(), c.grabs);
        EXPECT_EQ(grid.Value(), c.value);
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(225, c.y));
    }
}

TEST_F(Grid, PressesSelectRowsOfTheListOnly)
{
    grid.Populate_Bank(0);
    grid.Rows = 3;
    // 140 / 22 is row 6, past the three rows, and is clamped to row 2. The later y = 30 is row 1.
    press(209, 140); // below the last row, on the list's last column of pixels (x = W - 20)
    EXPECT_EQ(grid.Row, 2);
    EXPECT_EQ(changes, std::vector<std::int64_t>{2});
    press(209, 30);
    EXPECT_EQ(grid.Row, 1);
    EXPECT_EQ(changes.size(), 2u);
    press(209, 30); // the same row again raises the event again
    EXPECT_EQ(changes.size(), 3u);

    // With no rows there is nothing to clamp to, so neither a press nor an arrow key may raise an
    // event.
    grid.Rows = 0;
    changes.clear();
    press(50, 10);
    key(Qt::Key_Down);
    EXPECT_TRUE(changes.empty());

    int doubles = 0;
    grid.mouse_DoubleClick = [&] { ++doubles; };
    grid.Populate_Bank(0);
    forgetClicks();
    // Both clicks fall on 60 / 22, row 2. The second is taken as the double click and raises no
    // further ValueChanged.
    Pointer::clickOn(grid, QPoint(60, 60));
    Pointer::clickOn(grid, QPoint(60, 60));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(changes, std::vector<std::int64_t>{2}) << "only the first press selects";
}

TEST_F(Grid, FillsListBanksArpeggiatedProgramsCategoriesAndKids)
{
    // Slot order here is the reverse of bank order, so the lists reveal that the bank sorts first.
    // Category 40 lies outside the valid 0 to 25.
    Declaration_Module::X_PROG.put(7, 2, program(1, 3, true));
    Declaration_Module::X_PROG.put(1, 90, program(1, 40, true));
    grid.Populate_Arp();
    ASSERT_EQ(grid.Rows, 2);
    // BN and PR run in parallel: row i stands for slot PR[i] of bank BN[i].
    EXPECT_EQ(grid.BN, (std::vector<std::int64_t>{1, 7})) << "user banks before factory banks";
    EXPECT_EQ(grid.PR, (std::vector<std::int64_t>{90, 2}));

    grid.ListIndex(1);
    // Filling a category list can change the store: the program with category 40 gets its category
    // byte rewritten to 0. The fill also drops the selection made just before.
    grid.Populate_Cat(0);
    EXPECT_EQ(grid.Rows, 1) << "a category above 25 is listed under 0";
    EXPECT_EQ(grid.Row, -1);
    EXPECT_EQ(Declaration_Module::X_PROG(1, 90).GetData()[ULK_Program::CategoryOffset], 0);

    std::vector<std::string> labels;
    // Plays the user at the menu: the returned item is the chosen one, a null pointer a dismissed
    // menu. The 26 items are categories 0 to 25, so child 3 is category 3, which only slot 2 of
    // bank 7 has.
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            for (const auto &item : root.children)
                labels.push_back(item.text);
            return &root.children[3];
        });
    grid.Populate_Cat_Menu();
    ASSERT_EQ(labels.size(), 26u);
    EXPECT_EQ(labels.front(), "- Not Assigned -");
    EXPECT_EQ(labels.back(), "Arpeggiator");
    EXPECT_EQ(grid.Rows, 1);
    EXPECT_EQ(grid.BN[0], 7);

    grid.ListIndex(0);
    platform::popUpMenuHook().set([](const platform::MenuItem &) { return nullptr; });
    grid.Populate_Cat_Menu();
    EXPECT_EQ(grid.Row, 0) << "a dismissed menu changes nothing";

    // The kids are global and can outlive a test, so they are emptied first to reach the case with
    // none.
    for (auto &kid : Declaration_Module::MW_Kid)
        kid.reset();
    grid.Populate_FromKids();
    EXPECT_EQ(grid.Row, 0) << "no kids yet: nothing changes";
    EXPECT_EQ(grid.Rows, 1);
    for (std::size_t k = 0; k < Declaration_Module::MW_Kid.size(); ++k)
        Declaration_Module::MW_Kid[k] =
            std::make_unique<ULK_Program>(program(static_cast<std::uint8_t>(k), 2, false));
    grid.Populate_FromKids();
    ASSERT_EQ(grid.Rows, 100);
    EXPECT_EQ(grid.BN[5], ProgramStore::OffspringBank);
    EXPECT_EQ(grid.PR[5], 5);
    // Kid 5 was filled with 5. Changing it after the fill must leave slot 5 of the offspring bank,
    // bank 10, as it was.
    Declaration_Module::MW_Kid[5]->SetData(platform::ByteBuffer(ULK_Program::Size, 99));
    EXPECT_EQ(Declaration_Module::X_PROG(10, 5).GetData()[0], 5) << "the rows hold copies";
}

TEST_F(Grid, AModifierPressArmsOneBankDragThatSwapsOnlyBetweenStyleZeroGrids)
{
    grid.Populate_Bank(0);
    press(50, 30);
    EXPECT_FALSE(grid.drag_OBJ);
    forgetClicks();
    QTest::mousePress(&grid, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 30));
    EXPECT_TRUE(grid.drag_OBJ);
    // The first move uses up the armed drag_OBJ and sets dragprg_OBJ instead, so a further move
    // has nothing left to start a drag with.
    QTest::mouseMove(&grid, QPoint(60, 40));
    EXPECT_FALSE(grid.drag_OBJ) << "one press starts at most one drag";
    EXPECT_TRUE(UlkGridCont::dragprg_OBJ);
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 40));
    EXPECT_EQ(Bank_Module::Exch_Bn_A, UlkGridCont::NoIndex) << "a lone grid names no bank";

    // Two members of a control array of style-0 grids, each listing its own bank. The swap is
    // stored as its two dumps go out: the output is open.
    int dumps = 0;
    // Counts dumps and reports success. A swap sends one for each of its two slots.
    TransferLink::services().sendSysex.set([&dumps](const platform::ByteBuffer &) {
        ++dumps;
        return true;
    });
    // A copy taken before the swap, since the slot holds the other program afterwards.
    const auto a = Declaration_Module::X_PROG(2, 1).GetData();
    Declaration_Module::X_PROG.put(3, 4, program(77, 1, false));
    UlkGridCont from;
    UlkGridCont to;
    showBank(from, 2);
    showBank(to, 3);
    EXPECT_TRUE(to.acceptDrops());
    from.ListIndex(1);
    from.Bank_Drag_start(10, 10, 2, 1);
    ASSERT_TRUE(UlkGridCont::bankDragRecorded());
    // The drop itself carries no position, so the drag over the target must come first to set the
    // slot: y = 4 * 46 + 10 = 194, and 194 / 46 is row 4.
    to.Event_DragOver(10, 4 * 46 + 10, QString::fromLatin1(UlkGridCont::BankDragText));
    to.Event_DropObject(QString::fromLatin1(UlkGridCont::BankDragText));
    EXPECT_FALSE(UlkGridCont::bankDragRecorded());
    EXPECT_EQ(Declaration_Module::X_PROG(3, 4).GetData(), a);
    EXPECT_EQ(Declaration_Module::X_PROG(2, 1).GetData()[0], 77);
    EXPECT_EQ(dumps, 2);
    // Cleared by hand so that the EXCH_ENA check further down speaks for the later drags alone.
    Bank_Module::EXCH_ENA = false;
    Bank_Module::TimerEX().setMode(platform::Timer::Mode::Off);

    // Another item dropped is ignored; the same slot exchanges nothing.
    from.Bank_Drag_start(10, 10, 2, 1);
    to.Event_DropObject(QStringLiteral("drag kid  prg"));
    EXPECT_TRUE(UlkGridCont::bankDragRecorded());
    // y = 56 is row 1 of bank 2, the very slot the drag began in.
    from.Event_DragOver(10, 46 + 10, QString::fromLatin1(UlkGridCont::BankDragText));
    from.Event_DropObject(QString::fromLatin1(UlkGridCont::BankDragText));
    EXPECT_EQ(Declaration_Module::X_PROG(2, 1).GetData()[0], 77);
    EXPECT_FALSE(Bank_Module::EXCH_ENA);
    EXPECT_EQ(dumps, 2);
}

// The swap dragged between two bank grids goes out over the editor's port layer, its second
// dump behind the pause after the first; the synthesizer goes within that pause. Neither
// program is lost: the store shows the swap whole, and the user is told which slot of the
// synthesizer to write again.
TEST_F(Grid, ASwapCutWithinThePauseKeepsBothProgramsAndNamesTheSlotToWriteAgain)
{
    // The argument is the pause between dumps in milliseconds; the destination has to be removed
    // within it.
    InProcessMidiBackend &midi = sendToSynth(50);
    Bank_Module::registerHooks();
    std::vector<std::string> told;
    platform::userNotice().tell.set([&told](const std::string &text) { told.push_back(text); });
    Declaration_Module::X_PROG.put(3, 4, program(77, 1, false));
    const auto a = Declaration_Module::X_PROG(2, 1).GetData();
    const auto b = Declaration_Module::X_PROG(3, 4).GetData();
    UlkGridCont from;
    UlkGridCont to;
    showBank(from, 2);
    showBank(to, 3);
    from.ListIndex(1);
    from.Bank_Drag_start(10, 10, 2, 1);
    to.Event_DragOver(10, 4 * 46 + 10, QString::fromLatin1(UlkGridCont::BankDragText));
    to.Event_DropObject(QString::fromLatin1(UlkGridCont::BankDragText));
    // The dump for bank 3, slot 4 has gone out and the one for bank 2, slot 1 is queued, so store
    // and synthesizer differ in that second slot once the destination is gone.
    ASSERT_EQ(MIDI_Port_Module::waitingMessages(), 1) << "the second dump waits behind the pause";
    midi.removeDestination("Synth");
    EXPECT_TRUE(
        waitUntil([&] { return MIDI_Port_Module::waitingMessages() == 0 && !told.empty(); }));
    // Runs events still pending before the notices are counted, so that a second notice would show
    // up.
    QCoreApplication::processEvents();
    EXPECT_EQ(midi.received("Synth").size(), 1U);
    EXPECT_EQ(Declaration_Module::X_PROG(3, 4).GetData(), a);
    EXPECT_EQ(Declaration_Module::X_PROG(2, 1).GetData(), b) << "program B is in no slot";
    ASSERT_EQ(told.size(), 1U);
    // 201 is bank 2 followed by the two-digit slot 01.
    EXPECT_NE(told[0].find("synthesizer's slot 201 does not hold what the bank shows"),
              std::string::npos)
        << told[0];
    EXPECT_NE(told[0].find("the editor writes 201 again to complete the exchange"),
              std::string::npos)
        << told[0];

    // TearDown resets only the menu hook and the transfer services. What this test set up is
    // global as well, and the tell hook refers to the local vector told, so it is put back before
    // the test returns.
    Bank_Module::EXCH_ENA = false;
    Bank_Module::TimerEX().setMode(platform::Timer::Mode::Off);
    platform::userNotice() = platform::UserNoticeHooks{};
    sysexHooks() = SysexHooks{};
    MIDI_Port_Module::setBackend(nullptr);
    midiHooks() = MidiHooks{};
    MIDI_Module::Reset_State();
}

// Nothing cut, a write pause of 150 ms: the user writes the panel's program into 204 through
// the write dialog just after an earlier write, whose pause holds it in the editor, and drags
// 204 onto 301 in the bank grids meanwhile. The exchange is refused, naming the write: the store
// takes a written program only as it leaves, so the exchange would take the one it replaces and
// the written program would be in no slot. At the end 204 holds the write, in the store and in
// the synthesizer, and 301 its own program.
TEST_F(Grid, AnExchangeOfASlotWhoseWriteWaitsToLeaveIsRefusedAndTheWriteStands)
{
    InProcessMidiBackend &midi = sendToSynth(150);
    Bank_Module::registerHooks();
    std::vector<std::string> told;
    platform::userNotice().tell.set([&told](const std::string &text) { told.push_back(text); });
    NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
    writesnd::connectHooks();
    // The dialog writes the program in EVL_EDIT. The fills 77, 24 and 31 keep it distinct from
    // what 204 and 301 held before.
    Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>(program(77, 1, false));
    Declaration_Module::X_PROG.put(2, 4, program(24, 1, false));
    Declaration_Module::X_PROG.put(3, 1, program(31, 1, false));
    const auto had301 = Declaration_Module::X_PROG(3, 1).GetData();
    UlkGridCont from;
    UlkGridCont to;
    showBank(from, 2);
    showBank(to, 3);
    // Takes the user's way: open the dialog through its hook, name the program, choose bank and
    // slot, confirm. If there is no dialog, ASSERT_NE leaves this lambda only, not the test.
    const auto writeThroughTheDialog = [](int bank, int slot, const QString &name) {
        sysexHooks().showWriteDialog();
        writesnd *dialog = writesnd::existing();
        ASSERT_NE(dialog, nullptr);
        WriteProgContainer &page = *dialog->WriteProg();
        page.sper()->setText(name);
        page.Combo_BNK()->selectRow(bank);
        page.Combo_PRG()->selectRow(slot);
        Pointer::clickOn(*dialog->oks());
    };
    // The write into 200 leaves at once and starts the 150 ms pause. Without it the write into 204
    // would have nothing to wait behind.
    writeThroughTheDialog(2, 0, QStringLiteral("Earlier"));
    writeThroughTheDialog(2, 4, QStringLiteral("Written"));
    ASSERT_EQ(MIDI_Port_Module::waitingMessages(), 1) << "the write into 204 waits to leave";
    from.ListIndex(4);
    from.Bank_Drag_start(10, 10, 2, 4);
    // y = 56 is row 1, so the drop aims at 301.
    to.Event_DragOver(10, 1 * 46 + 10, QString::fromLatin1(UlkGridCont::BankDragText));
    to.Event_DropObject(QString::fromLatin1(UlkGridCont::BankDragText));
    EXPECT_EQ(told, std::vector<std::string>{"The program written into 204 is still being written "
                                             "into the synthesizer; nothing was written."});
    // The store takes the written program only as its dump leaves, so the slots are read after the
    // queue has drained and pending events have run.
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::waitingMessages() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Declaration_Module::X_PROG(2, 4).trimName(), "Written");
    EXPECT_EQ(Declaration_Module::X_PROG(3, 1).GetData(), had301)
        << "the program the user had at 301 is in no slot";
    // Later dumps for 204 replace earlier ones, so this ends as what the synthesizer holds. With
    // no such dump it stays empty and the comparison fails.
    platform::ByteBuffer lastFor204;
    for (const auto &message : midi.received("Synth")) {
        // Bytes 4 and 5 of a program dump are bank and slot; messages of another length are passed
        // over before those bytes are read.
        if (message.size() != 1178)
            continue;
        EXPECT_FALSE(message[4] == 3 && message[5] == 1) << "301 was not written";
        if (message[4] == 2 && message[5] == 4)
            lastFor204 = KVL_Zip::UnPackData(message);
    }
    EXPECT_EQ(lastFor204, Declaration_Module::X_PROG(2, 4).GetData())
        << "the last dump the synthesizer got for 204 is the write";

    // A dialog still open would outlast the test; deleting a null pointer does nothing.
    delete writesnd::existing();
    writesnd::WRITE_TYPE = false;
    NewLibrary_Module::PLIB.reset();
    Bank_Module::EXCH_ENA = false;
    Bank_Module::TimerEX().setMode(platform::Timer::Mode::Off);
    platform::userNotice() = platform::UserNoticeHooks{};
    modelHooks() = ModelHooks{};
    sysexHooks() = SysexHooks{};
    MIDI_Port_Module::setBackend(nullptr);
    midiHooks() = MidiHooks{};
    MIDI_Module::Reset_State();
    SynthLink::resetTransferState();
    Declaration_Module::EVL_EDIT.reset();
}

} // namespace

// In the program style a contextual click asks the owner for its menu: the secondary button,
// or the primary one with Ctrl (Linux's Control key; Meta is not it).
TEST_F(Grid, CtrlClickAndRightClickAskForTheMenuInTheProgramStyle)
{
    grid.Set_Style(0);
    grid.Populate_Bank(0);
    int menus = 0;
    grid.Pop_Menu = [&](std::int64_t, std::int64_t, int, int) { ++menus; };
    // The expected count covers a press together with its release, so a click that asked twice
    // would fail too.
    const struct
    {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int menus;
    } clicks[] = {{Qt::RightButton, {}, 1},
                  {Qt::LeftButton, Qt::ControlModifier, 1},
                  {Qt::LeftButton, Qt::MetaModifier, 0},
                  {Qt::LeftButton, {}, 0}};
    for (const auto &click : clicks) {
        SCOPED_TRACE(testing::Message() << click.button << " " << click.modifiers.toInt());
        menus = 0;
        // The clicks share one point, so without this a later one could count as a double click.
        forgetClicks();
        QTest::mousePress(&grid, click.button, click.modifiers, QPoint(20, 10));
        QTest::mouseRelease(&grid, click.button, click.modifiers, QPoint(20, 10));
        EXPECT_EQ(menus, click.menus);
    }
}
