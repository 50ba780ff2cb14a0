/*
 * Exercises the sound breeding view: two parent grids, the list of a hundred kids, the top
 * offspring and the exclusion pane. Parents are picked with real wheel and click events, a breed
 * button fills the global kids, and chosen or dropped ones are copied into the global top
 * offspring. With auditioning on, a choice also replaces the edit program and leaves an undo step.
 * Later tests measure layout and drawn pixels and follow the settings file through several views.
 * Setup empties the kids and the top count, since both would otherwise carry over from one test to
 * the next.
 */
#include "banks/ui/drag_Class_Prg.h"
#include "controls/ArrowButton.h"
#include "controls/UlKBut.h"
#include "files/AppUtilities.h"
#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/GeneticsListBox.h"
#include "generators/ui/PadControl.h"
#include "generators/ui/SndMutCont.h"
#include "generators/ui/UlkGridCont.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"
#include "support/Pointer.h"
#include "support/WindowLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMimeData>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>

namespace {

class Genetics : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::setPreferencesFolder(dir.path().toStdString());
        // Collects messages in place of a dialog, so a test can check both the wording and that
        // nothing was said.
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        newUpdateModule::undoMenu().setUndoText.set(
            [this](const std::string &text) { undoText = text; });
        // Only banks 0 and 5 get known contents, one on each side of the U and F split; tests that
        // compare programs have to stay within them.
        for (std::int64_t bank : {0, 5})
            for (int program = 0; program < 100; ++program) {
                platform::ByteBuffer bytes(ULK_Program::Size,
                                           static_cast<std::uint8_t>(program % 60));
                // Twenty-six letters are shared by a hundred programs, so names repeat: bank 5,
                // program 2 is filled with H, and so is bank 0, program 7.
                for (std::size_t i = ULK_Program::NameOffset;
                     i < ULK_Program::NameOffset + ULK_Program::NameLength; ++i)
                    bytes[i] = static_cast<std::uint8_t>('A' + (program + bank) % 26);
                ULK_Program record;
                record.SetData(bytes);
                Declaration_Module::X_PROG.put(bank, program, record);
            }
        // An edit program left by another suite is kept as an object, but its bytes are
        // overwritten with 1 for each test.
        if (!Declaration_Module::EVL_EDIT)
            Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        Declaration_Module::EVL_EDIT->SetData(platform::ByteBuffer(ULK_Program::Size, 1));
        // Start-up turns live editing on: an audition becomes the edit program.
        Declaration_Module::LIVEEDIT = true;
        // With no kids present, "From Kids" has nothing to list and the first kept kid gets number
        // 001.
        Declaration_Module::TopKidsCount = 0;
        for (auto &kid : Declaration_Module::MW_Kid)
            kid.reset();
    }
    void TearDown() override
    {
        // Both hooks capture the fixture, so they must be gone before it is destroyed.
        platform::userNotice().tell.reset();
        newUpdateModule::undoMenu().setUndoText.reset();
        platform::setPreferencesFolder({});
    }
    // Chooses a row the way a user would, by rolling it into sight and clicking it. The fatal
    // check inside ends only this helper, not the test that called it.
    static void pick(UlkGridCont *grid, int row)
    {
        AppUtilities::is_DoubleClick(-1000, -1000, 0);
        // A row out of the grid's view is rolled into it with the wheel, as the user does.
        const auto inView = [grid, row] {
            // The whole row has to fit, not just its top. In a grid 154 pixels high with rows of,
            // say, 14 pixels, row 10 ends at 154 and is in view from the top, while row 11 would
            // end at 168 and needs a roll.
            return row >= grid->TopIndex() &&
                   (row - grid->TopIndex() + 1) * grid->RowHeight <= grid->height();
        };
        while (!inView()) {
            const std::int64_t top = grid->TopIndex();
            const QPoint over = Pointer::inWindow(*grid, QPoint(40, 5));
            // The wheel goes to whichever widget lies under the pointer, which need not be the
            // grid itself, so the position is mapped into that widget.
            QWidget *under = Pointer::widgetAt(*grid->window(), over);
            const QPoint local = under->mapFrom(grid->window(), over);
            QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(),
                              QPoint(0, row < top ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(under, &wheel);
            // Also ends the loop: if a turn did not move the grid, the row would never come into
            // view.
            ASSERT_NE(grid->TopIndex(), top) << "the wheel rolls the grid";
        }
        // Five pixels below the top edge of the row, counted from the first row in sight.
        const QPoint at(40, static_cast<int>((row - grid->TopIndex()) * grid->RowHeight + 5));
        Pointer::clickOn(*grid, at);
    }
    static void click(UlKBut *button) { Pointer::clickOn(*button, QPoint(5, 5)); }
    // Stands for a drag between the lists: the text tag names where the rows come from, and the
    // rows are a comma-separated list of indices.
    static void dropOnTop(SndMutCont &view, const char *tag, const QByteArray &rows)
    {
        QMimeData data;
        data.setText(QString::fromLatin1(tag));
        data.setData(QString::fromLatin1(GeneticsListBox::RowsFormat), rows);
        dropOnTop(view, data);
    }
    static void dropOnTop(SndMutCont &view, const QMimeData &data)
    {
        // In a scrolling list the viewport receives the drag events, not the list widget around
        // it.
        QWidget *target = view.Top_List()->viewport();
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // The enter event comes first, since it is where a target looks at the data and accepts or
        // refuses it before the drop.
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    QTemporaryDir dir;
    std::vector<std::string> told;
    std::string undoText;
};

TEST_F(Genetics, AFreshViewShowsItsButtonsInPlace)
{
    SndMutCont view;
    view.show();
    const char *captions[] = {"U - 0", "U - 1",       "U - 2",    "U - 3", "U - 4",
                              "F - 5", "F - 6",       "F - 7",    "F - 8", "F - 9",
                              "Arps",  "By Category", "From Kids"};
    for (int i = 0; i < SndMutCont::SourceButtons; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.BUT_M(i)->Caption, QString::fromLatin1(captions[i]));
        EXPECT_EQ(view.BUT_D(i)->Caption, QString::fromLatin1(captions[i]));
        // The second parent's buttons repeat the first parent's layout 284 pixels further right,
        // so moving one set means moving the other.
        EXPECT_EQ(view.BUT_D(i)->geometry(), view.BUT_M(i)->geometry().translated(284, 0));
        EXPECT_EQ(view.BUT_M(i)->CommandFlag, UlKBut::OwnCommand);
    }
    EXPECT_EQ(view.BUT_M(12)->geometry(), QRect(133, 70, 82, 18));
    // The index just past the last source button gives null instead of reading beyond the buttons.
    EXPECT_EQ(view.BUT_M(13), nullptr);
    const char *breeds[] = {"Mix", "Morph", "Mutate", "Random"};
    for (int i = 0; i < SndMutCont::BreedButtons; ++i)
        EXPECT_EQ(view.ButGen(i)->Caption, QString::fromLatin1(breeds[i]));
    EXPECT_EQ(view.ButGen(3)->geometry(), QRect(315, 2, 100, 18));
    EXPECT_EQ(view.BUT_CT()->Caption, "Clear");
    EXPECT_EQ(view.PrGM()->geometry(), QRect(4, 110, 231, 154));
    EXPECT_EQ(view.PrGD()->geometry(), QRect(289, 110, 230, 154));
    EXPECT_EQ(view.PadC()->pos(), QPoint(1061, 70));
    // The keep arrow stays out of sight until there are kids to keep; the breeding test sees it
    // appear.
    EXPECT_FALSE(view.AButton()->isVisible());
    EXPECT_TRUE(view.AutoA()->isChecked());
    // -1 means that no parent is chosen; a breed started in this state is refused with a message.
    EXPECT_EQ(view.PrGM()->Row, -1);
}

// The view and its exclusion pane stand on the generators' dark ground wherever no control is.
TEST_F(Genetics, TheViewAndItsPaneShowTheDarkGround)
{
    SndMutCont view;
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    const QImage picture = view.grab().toImage();
    // The mask drops the alpha byte, so only red, green and blue are compared. The point lies ten
    // pixels in from the lower right corner, clear of the controls.
    EXPECT_EQ(picture.pixel(1190, 790) & 0xFFFFFFu, 0x202223u) << "the view";
    const QImage pane = view.GFT()->grab().toImage();
    EXPECT_EQ(pane.pixel(2, pane.height() - 2) & 0xFFFFFFu, 0x202223u) << "the pane";
}

TEST_F(Genetics, SourceButtonsFillTheParentGridsWithNumbersAndNames)
{
    SndMutCont view;
    view.show();
    view.OpenMe();
    EXPECT_EQ(Declaration_Module::Win_GENE, 1);
    EXPECT_EQ(view.PrGM()->Rows, 100);
    // Column 0 holds the number, three digits wide, and column 1 the name. Columns beyond those
    // give an empty text.
    EXPECT_EQ(view.PrGM_GetCaption(*view.PrGM(), 7, 0), "007");
    click(view.BUT_D(5));
    EXPECT_EQ(view.PrGD()->BN[0], 5);
    // Bank 5, row 0: 5 times 100 plus 0.
    EXPECT_EQ(view.PrGD_GetCaption(*view.PrGD(), 0, 0), "500");
    EXPECT_EQ(view.PrGD_GetCaption(*view.PrGD(), 2, 1).toStdString(),
              Declaration_Module::X_PROG(5, 2).Name());
    EXPECT_EQ(view.PrGD_GetCaption(*view.PrGD(), 2, 3), "");

    click(view.BUT_M(12));
    EXPECT_EQ(view.PrGM()->BN[0], 0) << "no kids yet: the grid keeps its rows";
    // Auditioning is off so that picking the parents leaves the edit program alone.
    view.AutoA()->setChecked(false);
    pick(view.PrGM(), 1);
    pick(view.PrGD(), 2);
    view.Generate(GeneratParClass::Mix);
    click(view.BUT_M(12));
    EXPECT_EQ(view.PrGM()->PR[99], 99);
    // Kids are numbered as if they were bank 10, so row 99 reads 10 times 100 plus 99.
    EXPECT_EQ(view.PrGM_GetCaption(*view.PrGM(), 99, 0), "1099");
    EXPECT_EQ(view.PrGM()->Row, -1) << "a fill leaves no parent chosen";
}

TEST_F(Genetics, BreedingFillsTheKidsAndKeepsTheChosenOnes)
{
    SndMutCont view;
    view.show();
    view.OpenMe();
    view.AutoA()->setChecked(false);
    // Only one parent is chosen at this point, which is what makes the breed below refuse and
    // leave the kids list empty.
    pick(view.PrGD(), 20);
    click(view.ButGen(0));
    ASSERT_EQ(told, std::vector<std::string>{"Please select Parent 1 and 2!"});
    EXPECT_EQ(view.List_Kids()->rowCount(), 0);

    pick(view.PrGM(), 10);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData()[0], 1) << "no audition while it is off";
    click(view.ButGen(1));
    // A fatal check, because the cells read next would be null in a shorter list.
    ASSERT_EQ(view.List_Kids()->rowCount(), 100);
    EXPECT_EQ(view.List_Kids()->item(0, 0)->text(), "001");
    EXPECT_EQ(view.List_Kids()->item(99, 0)->text(), "100");
    EXPECT_EQ(view.List_Kids()->item(0, 1)->text().toStdString(),
              Declaration_Module::MW_Kid[0]->Name());
    EXPECT_TRUE(view.AButton()->isVisible());

    // The arrow right after breeding keeps kid 0; two keeps are independent copies.
    view.AButton_Action();
    view.AButton_Action();
    ASSERT_EQ(Declaration_Module::TopKidsCount, 2);
    EXPECT_EQ(view.Top_List()->item(1, 0)->text(), "002");
    // Renames the first copy only. If both entries shared one program, the second name would
    // change with it.
    Declaration_Module::TopKids[0]->SetNameA("Changed");
    EXPECT_NE(Declaration_Module::TopKids[1]->Name(), Declaration_Module::TopKids[0]->Name());

    // Choosing a kid auditions it with one undo snapshot, labelled for the Undo item.
    view.AutoA()->setChecked(true);
    const std::size_t undoBefore = newUpdateModule::undoHistory().undoCount();
    // The selection is moved in the list itself, so the audition has to follow from the change of
    // the current row.
    view.List_Kids()->setCurrentCell(50, 0);
    EXPECT_EQ(view.kdrow, 50);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), Declaration_Module::MW_Kid[50]->GetData());
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), undoBefore + 1);
    EXPECT_EQ(undoText, "Undo Audition");

    click(view.BUT_CT());
    EXPECT_EQ(view.Top_List()->rowCount(), 0);
    // Clearing empties the top offspring but not the kid selection, so the arrow now keeps kid 50
    // and numbering starts again at 001.
    view.AButton_Action();
    EXPECT_EQ(Declaration_Module::TopKidsCount, 1);
    EXPECT_EQ(view.Top_List()->item(0, 0)->text(), "001");
    EXPECT_EQ(Declaration_Module::TopKids[0]->GetData(), Declaration_Module::MW_Kid[50]->GetData());

    // Kids dropped on the top offspring are added in order; its own rows are refused.
    dropOnTop(view, GeneticsListBox::KidsTag, "3,7");
    // One kept kid plus the two dropped. Index 1 is then kid 3 and index 2 is kid 7, in the order
    // they were listed.
    ASSERT_EQ(Declaration_Module::TopKidsCount, 3);
    EXPECT_EQ(view.Top_List()->item(2, 0)->text(), "003");
    EXPECT_EQ(Declaration_Module::TopKids[2]->GetData(), Declaration_Module::MW_Kid[7]->GetData());
    dropOnTop(view, GeneticsListBox::TopTag, "0");
    EXPECT_EQ(Declaration_Module::TopKidsCount, 3);
    // Programs dragged from a bank list are copied in after them.
    QMimeData programs;
    // Rows 4 and 6 of bank 5. The engine fills the mime data itself, so the drop reads the format
    // a real drag from a bank list would carry.
    ASSERT_TRUE(
        drag_Class_Prg::engine().drag_row_PRG({4, 6}, programs, drag_Class_Prg::TagBank, 5, 4));
    dropOnTop(view, programs);
    ASSERT_EQ(Declaration_Module::TopKidsCount, 5);
    EXPECT_EQ(view.Top_List()->rowCount(), 5);
    EXPECT_EQ(Declaration_Module::TopKids[3]->GetData(),
              Declaration_Module::X_PROG(5, 4).GetData());
    EXPECT_EQ(Declaration_Module::TopKids[4]->GetData(),
              Declaration_Module::X_PROG(5, 6).GetData());
    EXPECT_EQ(view.Top_List()->item(4, 0)->text(), "005");

    // A kid chosen again in the parents: "From Kids" lists the copies in bank 10.
    click(view.BUT_M(12));
    // Auditioning was turned back on above, so this pick loads the kid into the edit program at
    // once.
    pick(view.PrGM(), 3);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), Declaration_Module::MW_Kid[3]->GetData());
}

// Kid 001's name shows as soon as the kids are made, though the kids list takes the focus and
// no kid is chosen yet: its name is drawn as the other kids' names are.
TEST_F(Genetics, TheFirstKidsNameShowsAsSoonAsTheKidsAreMade)
{
    SndMutCont view;
    view.show();
    view.activateWindow();
    // A window that is not active has no focus widget, and the focus check further down would then
    // say nothing about the list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.OpenMe();
    view.AutoA()->setChecked(false);
    pick(view.PrGM(), 10);
    pick(view.PrGD(), 20);
    // "Mix", pressed at its centre through the view as the pointer reaches it.
    UlKBut *mix = view.ButGen(0);
    const QPoint centre = mix->mapTo(&view, mix->rect().center());
    // Makes sure no other control covers the button at that point, since the click is sent to the
    // view and not to the button.
    ASSERT_EQ(view.childAt(centre), mix);
    Pointer::clickAt(view, centre);
    GeneticsListBox &kids = *view.List_Kids();
    ASSERT_EQ(kids.rowCount(), 100);
    EXPECT_EQ(QApplication::focusWidget(), &kids);
    EXPECT_EQ(kids.item(0, 1)->text().toStdString(), Declaration_Module::MW_Kid[0]->Name());
    const QImage shown = kids.grab().toImage();
    // The picture includes the list's frame and any header, while cell positions count from the
    // viewport, so this offset joins the two.
    const QPoint rows = kids.viewport()->mapTo(&kids, QPoint(0, 0));
    const auto nameInk = [&](int row) {
        const QRect cell(kids.columnViewportPosition(1), kids.rowViewportPosition(row),
                         kids.columnWidth(1), kids.rowHeight(row));
        // A cell may reach past the visible part; clipping keeps the count within pixels that were
        // really drawn.
        const QRect inSight = cell.intersected(kids.viewport()->rect());
        return WindowLook::pixelsOfColour(shown, inSight.translated(rows), QColor(Qt::white), 60);
    };
    // Rows 1 and 2 are the comparison: if row 0 alone fails, the cause is its state as the focused
    // first row and not the drawing of names.
    for (const int row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        EXPECT_GT(nameInk(row), 10) << "the name is drawn";
    }
}

// The exclusion list shows whole rows only, at the view's first size and after every resize:
// the row at its bottom edge ends at that edge.
TEST_F(Genetics, TheExclusionListShowsWholeRowsOnly)
{
    SndMutCont view;
    view.show();
    QApplication::processEvents();
    QTableWidget &grid = *view.GFT()->PPGrid();
    // 0 stands for the size the view opens with. 600 comes again at the end, so it is reached both
    // from the small first steps and by shrinking from 812.
    for (const int height : {0, 600, 700, 651, 433, 812, 600}) {
        SCOPED_TRACE(height);
        if (height > 0)
            view.setBounds(0, 0, SndMutCont::DesignWidth, height);
        const int shown = grid.viewport()->height();
        ASSERT_GT(shown, 0);
        // Looks up the row under the lowest visible pixel. If the rows ended above it the result
        // would be -1, which the next check catches.
        const int last = grid.rowAt(shown - 1);
        ASSERT_GE(last, 0);
        // Top plus height of that row must equal the visible height. A row that starts at 190 and
        // is 20 high fits a height of 210 but is cut at 200.
        EXPECT_EQ(grid.rowViewportPosition(last) + grid.rowHeight(last), shown)
            << "the last row in sight is cut at " << shown - grid.rowViewportPosition(last)
            << " of " << grid.rowHeight(last) << " pixels";
        EXPECT_LE(grid.geometry().bottom(), view.GFT()->height()) << "inside the pane";
    }
}

TEST_F(Genetics, OnlyTheListsAndThePaneFollowTheHeight)
{
    SndMutCont view;
    view.show();
    const struct
    {
        int height;
        int lists;
        int pane;
    } cases[] = {{600, 286, 580}, {324, 10, 304}, {323, 10, 304}, {5, 10, 304}};
    // The lists get the height less 314 and the pane the height less 20, so 600 gives 286 and 580.
    // At 324 both reach their minimum of 10 and 304, and smaller heights change nothing more.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        view.setBounds(0, 0, SndMutCont::DesignWidth, c.height);
        EXPECT_EQ(view.List_Kids()->height(), c.lists);
        EXPECT_EQ(view.Top_List()->height(), c.lists);
        EXPECT_EQ(view.GFT()->height(), c.pane);
        EXPECT_EQ(view.List_Kids()->y(), 294);
    }
}

TEST_F(Genetics, SettingsAreReadAtTheFirstShowingAndWrittenAtEveryHide)
{
    {
        SndMutCont view;
        // The first showing reads the settings if a file exists. Here the folder is new, so the
        // view starts without any exclusions.
        view.ShowGenerator();
        GeneratParClass &engine = view.GFT()->GEN_OBJ();
        // One call covers a range of parameters: 105 is excluded along with 100, while 0 stays
        // free.
        view.GFT()->ExcludeParameters(GenFilters_cont::lampOf(100), 100, true);
        EXPECT_TRUE(engine.isExcluded(105));
        EXPECT_FALSE(engine.isExcluded(0));
        view.PadC()->Set_Preset(4);
        view.AutoA()->setChecked(false);
        pick(view.PrGM(), 1);
        pick(view.PrGD(), 2);
        click(view.ButGen(3));
        // Whatever breeding does to the other bytes, each kid takes its name from the first
        // parent, program 1 of bank 0.
        for (const auto &kid : Declaration_Module::MW_Kid)
            EXPECT_EQ(kid->Name(), Declaration_Module::X_PROG(0, 1).Name());
        view.hideGenerator();
    }
    const auto file = platform::dataFolder() / "soundGen.prfn";
    EXPECT_EQ(std::filesystem::file_size(file), 2100u);
    {
        SndMutCont again;
        // A second view with its own engine, so the exclusion it reports can only have come from
        // the file.
        again.ShowGenerator();
        EXPECT_TRUE(again.GFT()->GEN_OBJ().isExcluded(110));
        // The saved pad record comes back as the first user preset.
        EXPECT_EQ(again.PadC()->PadPC().get_Pad_Name(), "LPF Cutoff / Resonance");
        EXPECT_EQ(again.PadC()->PadPC().curPad(), 11);
        // Read once per run: a changed file is not read at the next showing.
        again.hideGenerator();
        // Cut after the hide, because the hide writes the file and would have restored its full
        // length.
        std::filesystem::resize_file(file, 500);
        again.ShowGenerator();
        EXPECT_TRUE(told.empty());
    }
    // A short file is refused, kept aside and the user is told before a new one is written.
    SndMutCont third;
    // Reading once is counted per view, so this new one does read the file and finds 500 bytes
    // where 2100 are expected.
    third.ShowGenerator();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(platform::dataFolder() / "soundGen.prfn.damaged"));
    // Nothing is taken over from the refused file: the exclusion saved earlier is gone, not partly
    // restored.
    EXPECT_FALSE(third.GFT()->GEN_OBJ().isExcluded(110));
    third.hideGenerator();
    EXPECT_EQ(std::filesystem::file_size(file), 2100u);
}

} // namespace
