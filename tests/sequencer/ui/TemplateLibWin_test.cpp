/*
 * Drives the sequencer and filter template windows as a user would, through menus, buttons, mouse,
 * wheel and keys, and checks the outcome in the Seq_Module lists, the edit program and the drawn
 * pixels. The fixture fills a bank store with recognisable programs and replaces the question and
 * undo text hooks with recorders, so no dialog waits for a person. A command goes to a window,
 * which changes its list, and its grid then shows that list in rows 46 pixels high. Windows and
 * lists are shared by the whole process, so the fixture clears them around a test.
 */
#include "model/ProgramDisplayFixture.h"

#include "controls/UlKBut.h"
#include "controls/rev_Module.h"
#include "files/FileHooks.h"
#include "files/KVL_FileL_Module.h"
#include "files/Seq_Module.h"
#include "platform/core/SafeFile.h"
#include "sequencer/Templates_Module.h"
#include "sequencer/ui/FltGridCont.h"
#include "sequencer/ui/Flt_Lib_Win.h"
#include "sequencer/ui/SeqGridCont.h"
#include "sequencer/ui/Seq_Lib_Win.h"
#include "support/Pointer.h"
#include "support/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>

using Templates_Module::Kind;

namespace {

// Builds a 1024-byte program that a test can recognise again. Bytes from 137 up hold (i + seed) %
// 100, so seed 2 puts 2 into byte 300 and seed 3 puts 3 there. Seeds that differ by a multiple of
// 100 give the same fill, which leaves the name and category to tell such programs apart.
platform::ByteBuffer program(const std::string &name, int category, int seed)
{
    ULK_Program p;
    p.SetData(platform::ByteBuffer(1024, 0));
    for (std::size_t i = 137; i < 1024; ++i)
        p.Data[i] = static_cast<std::uint8_t>((i + static_cast<std::size_t>(seed)) % 100);
    // Setting the name after the fill keeps it whole wherever SetNameA puts it.
    p.SetNameA(name);
    p.Data[115] = static_cast<std::uint8_t>(category);
    return p.Data;
}

} // namespace

// Common ground for the window tests: one thousand stored programs, recorded yes/no questions and
// the last undo caption. GoogleTest makes a new fixture object for each test, but the windows,
// lists and hooks outlive it, so SetUp and TearDown have to put those back themselves.
class TemplateWindows : public ProgramDisplayFixture
{
protected:
    void SetUp() override
    {
        ProgramDisplayFixture::SetUp();
        Templates_Module::resetForTests();
        Declaration_Module::X_PROG.clear();
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 100; ++slot) {
                ULK_Program p;
                // The seed makes the fill repeat from bank to bank, so the bank is told by the
                // name. Bank 0 slot 0 and bank 5 slot 0 both start their fill with 37, as 137 %
                // 100 and 637 % 100 agree.
                p.SetData(program("Bank" + std::to_string(bank) + " Slot" + std::to_string(slot),
                                  slot % 20, bank * 100 + slot));
                Declaration_Module::X_PROG.put(bank, slot, p);
            }
        // The recorder takes the place of the question box: it keeps the text and returns
        // `answer`, so a test picks Yes or No by setting that member before the command. This
        // lambda and the undo one below hold `this`, which is why TearDown must reset both hooks
        // before the fixture object is gone.
        platform::userNotice().askYesNo.set([this](const std::string &text) {
            asked.push_back(text);
            return answer;
        });
        newUpdateModule::undoMenu().setUndoText.set([this](const std::string &t) { undoText = t; });
        // The library test relies on this: there, loading a template file creates the filter
        // window without a call to instance().
        TemplateLibWin::installHooks();
    }
    void TearDown() override
    {
        // existing() is null when a test made no window of that kind, and deleting null does
        // nothing. The windows go first, while the hooks and lists they worked with are still in
        // place.
        delete Seq_Lib_Win::existing();
        delete Flt_Lib_Win::existing();
        files::fileHooks().SeqTemp_Add.reset();
        files::fileHooks().FltTemp_Add.reset();
        platform::userNotice().askYesNo.reset();
        newUpdateModule::undoMenu().setUndoText.reset();
        Templates_Module::resetForTests();
        ProgramDisplayFixture::TearDown();
    }

    static void click(TemplateGridCont &grid, int x, int y)
    {
        Pointer::clickOn(grid, QPoint(x, y));
    }
    // The sequencer template window's grid with 20 templates, 460 pixels high: 10 rows fit.
    static TemplateGridCont &twentyTemplatesTenInView()
    {
        SeqGridCont &grid = *Seq_Lib_Win::instance().SeqGrid();
        for (int i = 0; i < 20; ++i)
            grid.SeqTemp_Add(program(std::string("T").append(std::to_string(i)), 1, i));
        // The user makes the window tall enough for the grid to be 460 pixels high.
        Seq_Lib_Win &window = Seq_Lib_Win::instance();
        window.show();
        // Adding grid.y() leaves the grid itself 460 pixels, which is 10 * 46. The scrolling tests
        // count on ten whole rows, so the check below reports a changed layout before their own
        // numbers go wrong.
        window.resize(window.width(), grid.y() + 460);
        EXPECT_EQ(grid.height(), 460);
        return grid;
    }

    // Question texts in the order asked, including those answered with No.
    std::vector<std::string> asked;
    // Reply to the next question; it can be changed in the middle of a test.
    bool answer = true;
    std::string undoText;
};

TEST_F(TemplateWindows, CommandsAddCopyPasteDeleteAndClearTheList)
{
    Seq_Lib_Win &window = Seq_Lib_Win::instance();
    SeqGridCont &grid = *window.SeqGrid();
    EXPECT_FALSE(grid.isVisible()) << "an empty list is hidden";
    // Menu_Item counts from 1 but ButLoad_PopMenu counts from 0, so entry 8 is command 7. Command
    // 2 loads store bank 0, hence command 7 loads bank 7 - 2 = 5, which the user sees as Bank6.
    EXPECT_EQ(window.ButLoad()->MenuItemsCount, 14);
    EXPECT_EQ(window.ButLoad()->Menu_Item[8], "From Factory Bank6");

    edit().SetData(program("Edit Sound", 3, 9));
    window.ButAdd_Changed();
    window.ButAdd_Changed();
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 2);
    EXPECT_TRUE(grid.isVisible());
    EXPECT_EQ(grid.Rows, 2);
    window.ButLoad_PopMenu(7); // "From Factory Bank6": store bank 5
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 102);
    EXPECT_EQ(grid.Rows, 102);
    EXPECT_EQ(Seq_Module::SEQ_COL[2].Data, Declaration_Module::X_PROG(5, 0).Data);
    EXPECT_EQ(Seq_Module::SEQ_COL[101].Data, Declaration_Module::X_PROG(5, 99).Data);
    // Column 0 shows the row number counted from 1, so row 2 reads "3". Column 1 shows the name
    // padded to 20 characters, here 11 characters and 9 blanks.
    EXPECT_EQ(window.Grid_GetCaption(2, 0), "3");
    EXPECT_EQ(window.Grid_GetCaption(2, 1), "Bank5 Slot0         ");
    EXPECT_EQ(window.Grid_GetCaption(2, 3), "");
    EXPECT_EQ(grid.Row, -1) << "additions select nothing";

    // Copy needs a selection; Paste then appends a copy of it.
    window.ButEdit_PopMenu(0);
    EXPECT_FALSE(Declaration_Module::SEQ_COPY);
    click(grid, 50, 10);
    EXPECT_EQ(grid.Row, 0);
    window.ButEdit_PopMenu(0);
    window.ButEdit_PopMenu(1);
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 103);
    // The two added sounds and the 100 bank programs hold rows 0 to 101, so the pasted copy of row
    // 0 lands in row 102.
    EXPECT_EQ(Seq_Module::SEQ_COL[102].Data, Seq_Module::SEQ_COL[0].Data);

    // Delete and Clear All ask first; No keeps everything.
    answer = false;
    window.ButEdit_PopMenu(3);
    window.ButEdit_PopMenu(5);
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 103);
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[0], TemplateLibWin::DeleteQuestion);
    EXPECT_EQ(asked[1], TemplateLibWin::ClearAllQuestion);
    answer = true;
    // A y of 56 falls in row 1, since 56 / 46 is 1. Deleting that second "Edit Sound" moves the
    // first bank program up from row 2 to row 1, and the selection keeps index 1, now on that
    // program.
    click(grid, 50, 46 + 10);
    window.ButEdit_PopMenu(3);
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 102);
    EXPECT_EQ(Seq_Module::SEQ_COL[1].Data, Declaration_Module::X_PROG(5, 0).Data);
    EXPECT_EQ(grid.Row, 1);
    window.ButEdit_PopMenu(5);
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 0);
    EXPECT_FALSE(grid.isVisible());
    EXPECT_EQ(grid.Row, -1);
    // Two refused and two accepted commands make four questions, so adding, loading, copying and
    // pasting asked none.
    EXPECT_EQ(asked.size(), 4U);
}

TEST_F(TemplateWindows, SendAndAutoSendPutTheTemplateIntoTheEditProgramWithAnUndoStep)
{
    Seq_Lib_Win &window = Seq_Lib_Win::instance();
    SeqGridCont &grid = *window.SeqGrid();
    window.ButLoad_PopMenu(2); // user bank 1
    // A copy of the whole program, needed at the end to show that undo brings back the full
    // contents and not just the byte compared below.
    const auto before = edit().Data;

    window.ButSend_Changed();
    EXPECT_EQ(edit().Data, before) << "nothing selected: nothing sent";

    click(grid, 60, 46 * 2 + 5);
    EXPECT_EQ(edit().Data, before) << "a click alone sends nothing while Auto Send is off";
    window.ButSend_Changed();
    // Byte 300 is enough to tell the rows apart: the fill gives 2 for row 2 and 3 for row 3.
    EXPECT_EQ(edit().Data[300], Declaration_Module::X_PROG(0, 2).Data[300]);
    EXPECT_EQ(undoText, "Undo Template");

    Pointer::clickOn(*window.CheckAuto());
    EXPECT_TRUE(window.AutoSend);
    // isVisibleTo(&window) asks whether the button would show if the window did, so the answer
    // does not depend on the window being on screen.
    EXPECT_FALSE(window.ButSend()->isVisibleTo(&window));
    click(grid, 60, 46 * 3 + 5);
    EXPECT_EQ(edit().Data[300], Declaration_Module::X_PROG(0, 3).Data[300]);
    Pointer::clickOn(*window.CheckAuto());
    EXPECT_TRUE(window.ButSend()->isVisibleTo(&window));

    // The manual and the automatic send each left an undo step. The first undo goes back from row
    // 3 to row 2, the second to the program held before either send.
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(edit().Data[300], Declaration_Module::X_PROG(0, 2).Data[300]);
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(edit().Data, before);
}

TEST_F(TemplateWindows, TheGridIsSizedToWholeRowsAndSendSitsOnItsBottomEdge)
{
    Flt_Lib_Win &window = Flt_Lib_Win::instance();
    window.ButLoad_PopMenu(2);
    struct Case
    {
        int height;
        int gridHeight;
    };
    // The grid gets the whole rows that fit below the top 32 pixels. For 314 that is 282 / 46 = 6
    // rows, or 276 pixels, and for 100 it is one row. The last two cases sit on the boundary: 354
    // leaves exactly 7 * 46 = 322, while one pixel less drops back to 6 rows.
    for (const Case c : {Case{314, 276}, Case{100, 46}, Case{354, 322}, Case{353, 276}}) {
        SCOPED_TRACE(c.height);
        window.resize(414, c.height);
        // Lets queued resize and layout work finish before the positions are measured.
        QApplication::processEvents();
        EXPECT_EQ(window.grid()->height(), c.gridHeight);
        EXPECT_EQ(window.ButSend()->y() + window.ButSend()->height(), 32 + c.gridHeight);
        EXPECT_TRUE(window.grid()->isVisible());
    }
}

// Made as small as it allows, each template window keeps its whole top row inside: the
// buttons, the Auto Send box and its caption.
TEST_F(TemplateWindows, AtTheSmallestSizeTheTopRowWithAutoSendIsInside)
{
    for (TemplateLibWin *window : std::initializer_list<TemplateLibWin *>{
             &Seq_Lib_Win::instance(), &Flt_Lib_Win::instance()}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->show();
        // 64 by 64 is below what the windows allow, and Qt raises such a resize to minimumSize().
        window->resize(64, 64);
        QApplication::processEvents();
        EXPECT_EQ(window->size(), window->minimumSize());
        auto *box = window->findChild<QCheckBox *>();
        ASSERT_NE(box, nullptr);
        // The caption's end is worked out from the box position, 20 pixels and the measured text,
        // so a wider system font makes the check stricter instead of passing unnoticed.
        const int captionEnd =
            box->x() + 20 +
            QFontMetrics(rev_Module::systemFont(11)).horizontalAdvance(QStringLiteral("Auto Send"));
        EXPECT_LE(captionEnd, window->width());
        // QRect::right() is left + width - 1, the last column inside the button, so it is compared
        // with the last column inside the window.
        for (const UlKBut *button : window->findChildren<UlKBut *>())
            EXPECT_LE(button->geometry().right(), window->width() - 1)
                << button->Caption.toStdString();
    }
}

// Both template windows are document windows, with minimise and maximise, not tool windows.
TEST_F(TemplateWindows, BothAreDocumentWindows)
{
    for (QWidget *window :
         std::initializer_list<QWidget *>{&Seq_Lib_Win::instance(), &Flt_Lib_Win::instance()}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        // Qt::Tool contains the Qt::Window bit, so the full window type is compared; testing that
        // single flag would let a tool window pass.
        EXPECT_EQ(window->windowType(), Qt::Window);
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST_F(TemplateWindows, ScrollingAndSelectionFollowTheRowsThatFit)
{
    TemplateGridCont &grid = twentyTemplatesTenInView();
    grid.SetMax();
    EXPECT_TRUE(grid.scrollVisible());
    // Max is one more than 20 - 10. With row 11 on top, rows 11 to 19 fill nine of the ten bands
    // and the last band is empty.
    EXPECT_EQ(grid.Max(), 11);

    // The down arrow of the strip pages by ten; a row press below selects TopIndex + row band.
    click(grid, grid.width() - 5, grid.height() - 5);
    EXPECT_EQ(grid.TopIndex(), 10);
    click(grid, grid.width() - 5, grid.height() - 5);
    EXPECT_EQ(grid.TopIndex(), 11) << "held at Max";
    int changed = -1;
    QObject::connect(&grid, &TemplateGridCont::ValueChanged,
                     [&changed](std::int64_t row) { changed = static_cast<int>(row); });
    // A y of 100 lies in band 2, because 100 / 46 is 2, and with TopIndex 11 that is row 13.
    click(grid, 30, 100);
    EXPECT_EQ(grid.Row, 13);
    EXPECT_EQ(changed, 13);
    EXPECT_EQ(grid.find_column(30), 0);
    EXPECT_EQ(grid.find_column(200), 2);
    EXPECT_EQ(grid.find_column(999), 4);

    // The arrow keys move the selection (when the grid may hold the focus).
    EXPECT_TRUE(grid.Event_KeyDown(std::string(1, '\x1F')));
    EXPECT_EQ(grid.Row, 14);
    // The result tells whether the grid used the key: the down code moved the row and gave true, a
    // letter gives false.
    EXPECT_FALSE(grid.Event_KeyDown("a"));

    // Programmatic selection is clamped to the list and raises nothing.
    changed = -1;
    // Of 20 rows the last is 19, so 99 becomes 19. A negative index becomes -1, the value for no
    // selection.
    grid.ListIndex(99);
    EXPECT_EQ(grid.Row, 19);
    grid.ListIndex(-7);
    EXPECT_EQ(grid.Row, -1);
    EXPECT_EQ(changed, -1);
}

// The wheel, the arrow keys, the thumb and Ctrl-click, over a list of 20 templates of which 10
// fit: Qt's wheel delta is positive for a roll away from the user, which scrolls toward the
// first row over the rows and over the strip alike.
TEST_F(TemplateWindows, TheGridAnswersWheelKeysThumbAndContextualClicks)
{
    TemplateGridCont &grid = twentyTemplatesTenInView();
    const int strip = grid.width() - 5;
    // Sends one wheel event at the given x, which decides whether it falls on the rows or on the
    // strip. A delta of 120 is one notch in Qt's units, and sendEvent returns after the grid has
    // handled it, so TopIndex can be read at once.
    const auto wheel = [&grid](int x, int delta) {
        QTest::mouseMove(&grid, QPoint(x, 200));
        QWheelEvent event(QPointF(x, 200), grid.mapToGlobal(QPointF(x, 200)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&grid, &event);
    };
    struct Turn
    {
        int x, delta;
        std::int64_t top;
    };
    // The turns build on one another, one row per notch: 0, 1, 2, 1 over the rows, then 2, 1, 0
    // over the strip. The last turn asks for a row above the first and stays at 0.
    for (const Turn &t :
         {Turn{100, -120, 1}, Turn{100, -120, 2}, Turn{100, 120, 1}, Turn{strip, -120, 2},
          Turn{strip, 120, 1}, Turn{strip, 120, 0}, Turn{strip, 120, 0}}) {
        SCOPED_TRACE(testing::Message() << "x " << t.x << " delta " << t.delta);
        wheel(t.x, t.delta);
        EXPECT_EQ(grid.TopIndex(), t.top);
    }

    // The arrow keys step the selection; the view follows only when the row leaves it.
    std::vector<std::int64_t> chosen;
    QObject::connect(&grid, &TemplateGridCont::ValueChanged,
                     [&chosen](std::int64_t row) { chosen.push_back(row); });
    for (int i = 0; i < 5; ++i)
        wheel(100, -120);
    EXPECT_EQ(grid.TopIndex(), 5);
    // Band 0 with the view at 5 is row 5, which is where the key steps below start.
    click(grid, 30, 10);
    EXPECT_EQ(grid.Row, 5);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row, 6);
    EXPECT_EQ(grid.TopIndex(), 5) << "row 6 is in view: the list stays";
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.Row, 4);
    EXPECT_EQ(grid.TopIndex(), 4) << "row 4 was above the view";
    // The recorder was connected before the five wheel turns, so a list beginning with 5 also
    // shows that scrolling reports no selection.
    EXPECT_EQ(chosen, (std::vector<std::int64_t>{5, 6, 5, 4}));

    // The thumb follows the pointer and clamps to the range.
    const int thumb = 16 + static_cast<int>(grid.CalculateTop()) + 21;
    // The press point is taken from CalculateTop, so it follows the thumb to its present place.
    // The moves run far past both ends to reach the limits 11 and 0. The drag leaves the view at
    // row 0, which the cell numbers below depend on.
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(strip, thumb));
    QTest::mouseMove(&grid, QPoint(strip, 2000));
    EXPECT_EQ(grid.TopIndex(), 11);
    QTest::mouseMove(&grid, QPoint(strip, -500));
    EXPECT_EQ(grid.TopIndex(), 0);
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(strip, -500));

    // A contextual click asks for the menu of the cell and leaves the selection alone.
    std::vector<std::int64_t> popped;
    // Packs the cell as row * 10 + column, which is clear while columns stay below 10. The point
    // (200, 50) is row 1, column 2, giving 12, and (30, 100) is row 2, column 0, giving 20.
    grid.Pop_Menu.set([&popped](std::int64_t row, std::int64_t column, std::int64_t, std::int64_t) {
        popped.push_back(row * 10 + column);
    });
    chosen.clear();
    Pointer::clickOn(grid, QPoint(200, 50), Qt::LeftButton, Qt::ControlModifier);
    Pointer::clickOn(grid, QPoint(30, 100), Qt::RightButton);
    EXPECT_EQ(popped, (std::vector<std::int64_t>{12, 20}));
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(grid.Row, 4);
}

TEST_F(TemplateWindows, TheLibraryIsReadWhenTheWindowIsFirstMadeAndFileTemplatesGoThroughItsGrid)
{
    for (int i = 0; i < 3; ++i)
        Seq_Module::Add_Template(Seq_Module::FLT_COL, Seq_Module::FLT_COL_count,
                                 program("Lib " + std::to_string(i), 2, i));
    // The reset has to follow the save: once the list in memory is dropped, the three names found
    // later must have come from the stored library.
    ASSERT_TRUE(Templates_Module::PreSave_Lib(Kind::Filter));
    Templates_Module::resetForTests();

    // A template file read from the File menu makes the window, which reads its library first.
    ASSERT_FALSE(Flt_Lib_Win::existing());
    // The file is put together by hand from a 13-byte opening mark, one 1024-byte record and a
    // 13-byte closing mark, 1050 bytes in all. The load reports 1, the number of records.
    auto file = KVL_FileL_Module::toBytes("QV 6FltTempl>");
    const auto fromFile = program("From File", 4, 7);
    file.insert(file.end(), fromFile.begin(), fromFile.end());
    const auto end = KVL_FileL_Module::toBytes("<QV 6FltTempl");
    file.insert(file.end(), end.begin(), end.end());

    EXPECT_EQ(KVL_FileL_Module::Load_Flt_Templates(file), 1);
    ASSERT_TRUE(Flt_Lib_Win::existing());
    ASSERT_EQ(Seq_Module::FLT_COL_count, 4);
    // The order shows which came first: rows 0 to 2 are the library and row 3 is the record from
    // the file. Had the file been added before the library was read, it would not be last.
    EXPECT_EQ(Flt_Lib_Win::existing()->Grid_GetCaption(0, 1), "Lib 0               ");
    EXPECT_EQ(Flt_Lib_Win::existing()->Grid_GetCaption(3, 1), "From File           ");
    EXPECT_EQ(Flt_Lib_Win::existing()->FltGrid()->Rows, 4);
    EXPECT_TRUE(Templates_Module::opened(Kind::Filter));
    EXPECT_FALSE(Templates_Module::opened(Kind::Sequencer));

    // Closing only hides: the same window and list come back.
    Flt_Lib_Win *first = Flt_Lib_Win::existing();
    first->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(&Flt_Lib_Win::instance(), first);
    EXPECT_EQ(Seq_Module::FLT_COL_count, 4);
}

TEST_F(TemplateWindows, TheGalevorMenuAddsAWholeBankOfPatterns)
{
    Templates_Module::forgetGalevor6();
    Seq_Lib_Win &window = Seq_Lib_Win::instance();
    EXPECT_EQ(window.ButLoadG6()->MenuItemsCount, 10);
    EXPECT_EQ(window.ButLoadG6()->Menu_Item[10], "From Factory Bank10");
    // Commands 0 and 9 append 100 patterns each, so rows 100 to 199 belong to bank 9 and row 100
    // is its pattern 0.
    window.ButLoadG6_PopMenu(0);
    window.ButLoadG6_PopMenu(9);
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 200);
    EXPECT_TRUE(window.SeqGrid()->isVisible());
    const auto bank9 = Templates_Module::Galevor6_Bank(9);
    EXPECT_EQ(Seq_Module::SEQ_COL[100].Data, bank9[0]);
    EXPECT_EQ(Seq_Module::SEQ_COL[199].Data, bank9[99]);
}

// Both windows with templates, saved for a look into <build>/screenshots; with
// ORVANE_TEMPLATE_SHOT set (a real display), the whole screen is saved there too.
TEST_F(TemplateWindows, Screenshots)
{
    Templates_Module::forgetGalevor6();
    Seq_Lib_Win &sequencer = Seq_Lib_Win::instance();
    sequencer.ButLoadG6_PopMenu(5);
    sequencer.move(120, 120);
    // The click must arrive at the grid itself and not at a widget lying over it. It selects row
    // 1, so the saved picture includes a selected card.
    EXPECT_EQ(Pointer::clickOn(*sequencer.SeqGrid(), QPoint(60, 46 + 10)), sequencer.SeqGrid());
    Flt_Lib_Win &filter = Flt_Lib_Win::instance();
    filter.ButLoad_PopMenu(3);
    filter.move(700, 120);
    filter.resize(414, 500);
    QApplication::processEvents();
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    WindowLook::expectWhole(sequencer, "sequencer templates");
    WindowLook::expectWhole(filter, "filter templates");
    EXPECT_TRUE(sequencer.grab().save(folder + "/sequencer-templates.png"));
    EXPECT_TRUE(filter.grab().save(folder + "/filter-templates.png"));
    const QByteArray screenFile = qgetenv("ORVANE_TEMPLATE_SHOT");
    // The variable's value is the path of the picture file. Grabbing the screen needs the window
    // exposed and drawn, hence the wait and the extra half second; the widget grabs above render
    // the windows directly and need neither.
    if (!screenFile.isEmpty()) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&filter));
        QTest::qWait(500);
        EXPECT_TRUE(
            QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(screenFile)));
    }
}

TEST_F(TemplateWindows, FromFileAppendsAWholeFileAndARefusedFileChangesNothingAndSaysSo)
{
    Flt_Lib_Win &window = Flt_Lib_Win::instance();
    window.ButLoad_PopMenu(2);
    ASSERT_EQ(Seq_Module::FLT_COL_count, 100);
    window.FltGrid()->ListIndex(4);
    const auto good = KVL_FileL_Module::Save_Flt_Templates();

    std::string chosen;
    // The lambda reads `chosen` at the time of the call, so the tests below switch files by
    // assigning to it.
    files::fileHooks().chooseFileToOpen.set([&chosen](const std::string &, const std::string &,
                                                      const std::string &) { return chosen; });
    const std::filesystem::path folder = m_folder.path().toStdString();
    auto cutShort = good;
    // 1500 bytes hold the 13-byte mark, one full record and 463 bytes of the second, so the file
    // breaks off inside a record and has no closing mark.
    cutShort.resize(1500);
    struct Case
    {
        const char *name;
        platform::ByteBuffer bytes;
    };
    const Case refused[] = {{"tiny.q6ft", KVL_FileL_Module::toBytes("QV 6")},
                            {"cut.q6ft", cutShort},
                            {"seq.q6ft", KVL_FileL_Module::Save_Sequencer_Templates()}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(platform::writeFileAtomically(folder / c.name, c.bytes), "");
        chosen = (folder / c.name).string();
        told.clear();
        // A refusal must leave count and selection as they were and give one message. The file cut
        // short matters most here: its first record is complete, yet even that one is not added.
        window.ButLoad_PopMenu(0);
        EXPECT_EQ(Seq_Module::FLT_COL_count, 100);
        EXPECT_EQ(window.FltGrid()->Row, 4);
        EXPECT_EQ(told.size(), 1U);
    }
    ASSERT_EQ(platform::writeFileAtomically(folder / "good.q6ft", good), "");
    chosen = (folder / "good.q6ft").string();
    told.clear();
    window.ButLoad_PopMenu(0);
    EXPECT_EQ(Seq_Module::FLT_COL_count, 200);
    EXPECT_EQ(window.FltGrid()->Rows, 200);
    // The same 100 records are appended at 100, so record 50 appears again at 150.
    EXPECT_EQ(Seq_Module::FLT_COL[150].Data, Seq_Module::FLT_COL[50].Data);
    EXPECT_TRUE(told.empty());
    files::fileHooks().chooseFileToOpen.reset();
}

// SAVE writes the whole list as a template file; "From File..." reads it back record for record.
TEST_F(TemplateWindows, SaveAndFromFileRoundTripTheList)
{
    Seq_Lib_Win &window = Seq_Lib_Win::instance();
    const std::string path =
        (std::filesystem::path(m_folder.path().toStdString()) / "mine").string();
    files::fileHooks().chooseFileToSave.set(
        [&path](const std::string &, const std::string &, const std::string &) { return path; });
    files::fileHooks().chooseFileToOpen.set(
        [&path](const std::string &, const std::string &, const std::string &) {
            // The save hook returns the path without an ending, and the file is then found with
            // ".q6sq", so the save command adds the ending itself.
            return path + ".q6sq";
        });
    window.ButSave_Changed();
    EXPECT_FALSE(std::filesystem::exists(path + ".q6sq")) << "an empty list is not saved";

    window.ButLoad_PopMenu(4);
    window.ButAdd_Changed();
    // Copies of the records, because the list is cleared before the file is read back.
    std::vector<platform::ByteBuffer> saved;
    for (std::int64_t i = 0; i < Seq_Module::SEQ_COL_count; ++i)
        saved.push_back(Seq_Module::SEQ_COL[static_cast<std::size_t>(i)].Data);
    window.ButSave_Changed();
    // The 100 bank programs and the added one make 101 records, with 26 bytes around them: 103450
    // bytes.
    EXPECT_EQ(std::filesystem::file_size(path + ".q6sq"), 26U + 101U * 1024U);

    // Reading a file appends, so without this step the list would hold 202 records, and the first
    // 101 would match without having been read.
    window.ButEdit_PopMenu(5);
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 0);
    window.ButLoad_PopMenu(0);
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 101);
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(Seq_Module::SEQ_COL[i].Data, saved[i]) << i;
    EXPECT_TRUE(told.empty());
    files::fileHooks().chooseFileToSave.reset();
    files::fileHooks().chooseFileToOpen.reset();
}

TEST_F(TemplateWindows, RowsAreDrawnAsCardsWithTheSelectionFrameAndAPlainStripWhileAllFit)
{
    Flt_Lib_Win &window = Flt_Lib_Win::instance();
    window.FltGrid()->FltTemp_Add(program("One", 1, 1));
    window.FltGrid()->FltTemp_Add(program("Two", 2, 2));
    window.FltGrid()->setVisible();
    window.FltGrid()->ListIndex(1);
    const QImage picture = window.FltGrid()->grab().toImage();
    // The mask drops the alpha byte, leaving red, green and blue to compare.
    const auto rgb = [&picture](int x, int y) { return picture.pixel(x, y) & 0xFFFFFFU; };
    // Row 0 covers y 0 to 45 and row 1 covers 46 to 91. So y 45 is the line closing row 0, y 66 is
    // inside the selected row 1, and y 200 is below both.
    EXPECT_EQ(rgb(0, 0), 0x7C7C7CU) << "frame";
    EXPECT_EQ(rgb(150, 45), 0x7C7C7CU) << "line under a row";
    EXPECT_EQ(rgb(290, 46 + 20), 0x4E4E4EU) << "selected row";
    EXPECT_NE(rgb(290, 20), 0x4E4E4EU) << "an unselected row shows its picture";
    EXPECT_EQ(rgb(150, 200), 0x000000U) << "below the last row";
    EXPECT_EQ(rgb(picture.width() - 8, 100), 0x202124U) << "no strip while all rows fit";
    EXPECT_EQ(rgb(picture.width() - 18, 100), 0x202124U) << "the gap left of the strip";
}
