#include "controls/LedCheckClass.h"
#include "controls/LscrollClass.h"
#include "controls/UlKBut.h"
#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "generators/morpher/ui/MorphScreenClass.h"
#include "generators/morpher/ui/MorpherCont.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/PadControl.h"
#include "generators/ui/UlkGridCont.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/PopUpMenu.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <filesystem>

namespace {

// The lamp of the program name characters.
constexpr std::int64_t ProgramNameLamp = 100;

using Bytes = platform::ByteBuffer;

class Morpher : public ::testing::Test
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
        for (int bank = 0; bank < 10; ++bank)
            for (int program = 0; program < 100; ++program) {
                ULK_Program record;
                record.SetData(SimulatedSynth::makeProgram(bank, program));
                Declaration_Module::X_PROG.put(bank, program, record);
            }
        Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        Declaration_Module::EVL_EDIT->SetData(Bytes(ULK_Program::Size, 1));
        newUpdateModule::UNDO_PARAM.reset();
        TransferLink::services().sendSysex.set([this](const Bytes &message) {
            messages.push_back(message);
            sent.push_back(Declaration_Module::EVL_EDIT->Data);
            return true;
        });
        newUpdateModule::undoMenu().setUndoText.set(
            [this](const std::string &text) { undoText = text; });
    }
    void TearDown() override
    {
        TransferLink::services() = TransferLink::Services{};
        newUpdateModule::undoMenu() = newUpdateModule::UndoMenuHooks{};
        platform::popUpMenuHook().reset();
        newUpdateModule::UNDO_PARAM.reset();
        platform::setPreferencesFolder({});
    }

    // A shown panel after its first showing: 450 to 493 at 41 %.
    MorpherCont &open()
    {
        panel = std::make_unique<MorpherCont>();
        panel->ShowMorpher();
        QApplication::processEvents();
        return *panel;
    }
    const ULK_Program &step(std::int64_t n) const
    {
        return *panel->GFT()->GEN_OBJ().Morphers[static_cast<std::size_t>(n)];
    }
    static Bytes stored(int bank, int program)
    {
        return Declaration_Module::X_PROG(bank, program).Data;
    }
    // Clicks a row in view of a grid scrolled to its top, through its window; each click lands
    // at another x so that two clicks on one row are not taken for a double click.
    void click(UlkGridCont &grid, int row)
    {
        ASSERT_EQ(grid.TopIndex(), 0);
        ASSERT_GT(grid.RowHeight, 0);
        clickX = clickX > 150 ? 20 : clickX + 10;
        const QPoint at(clickX, row * static_cast<int>(grid.RowHeight) +
                                    static_cast<int>(grid.RowHeight) / 2);
        ASSERT_LT(at.y(), grid.height()) << "row " << row << " is in view";
        Pointer::clickOn(grid, at);
    }
    // Clicks a group's lamp in the pane, as the user does, until it shows the wanted state.
    static void exclude(GenFilters_cont &pane, std::int64_t lamp, bool on)
    {
        LedCheckClass *led = pane.EXCLF(lamp);
        ASSERT_NE(led, nullptr);
        if (led->Value != on)
            Pointer::clickOn(*led, QPoint(4, 4));
        ASSERT_EQ(led->Value, on);
    }
    void sendMouse(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                   Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    QTemporaryDir dir;
    std::unique_ptr<MorpherCont> panel;
    std::vector<Bytes> messages;
    std::vector<Bytes> sent;
    std::string undoText;
    int clickX = 20;
};

TEST_F(Morpher, TheFirstShowingSendsStepZeroThenFortyOneOfTheStartPair)
{
    MorpherCont &m = open();
    ASSERT_EQ(sent.size(), 2u);
    // Step 0 is A (clamped to the parameters' ranges).
    EXPECT_EQ(sent[0], step(0).Data);
    EXPECT_EQ(step(0).Name(), Declaration_Module::X_PROG(4, 50).Name());
    EXPECT_EQ(sent[1], step(41).Data);
    EXPECT_EQ(messages[1], ZZZZZ::Format_ULK_Program_Edit(step(41)));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, step(41).Data);
    EXPECT_EQ(m.SCR()->Value, 41);
    EXPECT_EQ(m.SCR_GetCaption(), "41 %");
    EXPECT_EQ(m.mLabelT()->text().toStdString(),
              "450  " + Declaration_Module::X_PROG(4, 50).trimName());
    EXPECT_EQ(m.mLabelM()->text(), " to -> ");
    EXPECT_EQ(m.mLabelB()->text().toStdString(),
              "493  " + Declaration_Module::X_PROG(4, 93).trimName());
    EXPECT_EQ(m.PrGA()->Row, 50);
    EXPECT_EQ(m.PrGB()->Row, 93);
    EXPECT_EQ(m.PadC()->PadPC().curPad(), 1);
    EXPECT_TRUE(m.ResetMBut()->Value);
    EXPECT_TRUE(m.ResetDBut()->Value);
    // One gesture, one snapshot, and the Undo item names it after the send.
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1u);
    EXPECT_EQ(newUpdateModule::undoHistory().Description[0], "Morph");
    EXPECT_EQ(undoText, "Undo Morph");
    // The display sits at its graph rectangle with a picture of that size.
    EXPECT_EQ(m.Morph_Screen()->geometry(), QRect(10, 10, 607, 130));
    EXPECT_EQ(m.Morph_Screen()->PPP.width(), 607);
    EXPECT_EQ(m.Morph_Screen()->PPP.height(), 130);
    EXPECT_EQ(m.GFT()->GEN_OBJ().mh_Width, 607);
}

// A slot's use flag flips between 0 and 1 and the steps are made anew; nothing is sent. An
// index outside 0..10 changes nothing.
TEST_F(Morpher, TheSlotFlagFlipsAndRebuildsTheStepsWithoutSending)
{
    MorpherCont &m = open();
    const std::size_t sentBefore = sent.size();
    const ULK_Program *before = &step(5);
    const platform::ByteBuffer data = step(5).Data;
    m.Q_A_Click(3);
    EXPECT_EQ(MorpherCont::UseCurMph[3], 1);
    EXPECT_NE(&step(5), before);
    EXPECT_EQ(step(5).Data, data);
    m.Q_A_Click(3);
    EXPECT_EQ(MorpherCont::UseCurMph[3], 0);
    for (const std::int64_t outside : {-1, 11}) {
        const ULK_Program *current = &step(5);
        m.Q_A_Click(outside);
        EXPECT_EQ(&step(5), current);
    }
    EXPECT_EQ(sent.size(), sentBefore);
}
TEST_F(Morpher, StepsRunFromAToBAndKeepAsBytesOutsideTheIncludedRows)
{
    open();
    const GeneratParClass &engine = panel->GFT()->GEN_OBJ();
    const Bytes a = stored(4, 50);
    const Bytes b = stored(4, 93);
    for (std::int64_t row = 0; row <= engine.GenPar_Count; ++row) {
        const auto p = static_cast<std::size_t>(engine.GenPar_Inx[static_cast<std::size_t>(row)]);
        const UlKVirCont &entry = Q_6_Control_Module::ParV(static_cast<std::int64_t>(p));
        SCOPED_TRACE(row);
        // The pitches morph as 16-bit values and the name as printable characters; the
        // generator's own tests cover those.
        if (engine.isPitchHighRow(row) || p == 3 || p == 4 || row >= 105)
            continue;
        EXPECT_EQ(step(0).Data[p], std::clamp<std::int64_t>(a[p], entry.Min, entry.Max));
        EXPECT_EQ(step(100).Data[p], std::clamp<std::int64_t>(b[p], entry.Min, entry.Max));
    }
    // The sequencer's steps are in no row: A's in every step.
    for (const std::int64_t n : {0, 50, 100})
        EXPECT_TRUE(std::equal(a.begin() + 137, a.begin() + 905, step(n).Data.begin() + 137));
}

TEST_F(Morpher, ANewPairRestartsByTheLampsOrKeepsTheSlider)
{
    MorpherCont &m = open();
    // Lamps lit: a new A goes to 0 % and plays A, a new B to 100 %.
    sent.clear();
    click(*m.PrGA(), 10);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(m.SCR()->Value, 0);
    EXPECT_EQ(sent[0], step(0).Data);
    EXPECT_EQ(panel->GFT()->GEN_OBJ().MOM_G12->Data, stored(4, 10));
    click(*m.PrGB(), 15);
    EXPECT_EQ(m.SCR()->Value, 100);
    EXPECT_EQ(sent.back(), step(100).Data);
    // The row already selected rebuilds and sends again.
    m.SCR()->SetPosition(60);
    sent.clear();
    click(*m.PrGA(), 10);
    EXPECT_EQ(m.SCR()->Value, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], step(0).Data);

    // Lamp off at 30 %: the new pair's step 30 goes out, the slider stays.
    m.ResetMBut()->Value = false;
    m.SCR()->SetPosition(30);
    sent.clear();
    click(*m.PrGA(), 11);
    EXPECT_EQ(m.SCR()->Value, 30);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(panel->GFT()->GEN_OBJ().MOM_G12->Data, stored(4, 11));
    EXPECT_EQ(sent[0], step(30).Data);
    // Arrow keys step the selection like a click.
    m.PrGA()->setFocus();
    QTest::keyClick(m.PrGA(), Qt::Key_Down);
    EXPECT_EQ(m.PrGA()->Row, 12);
    EXPECT_EQ(panel->GFT()->GEN_OBJ().MOM_G12->Data, stored(4, 12));
    // The lists stay at their first row; the selection is not scrolled to.
    EXPECT_EQ(m.PrGB()->TopIndex(), 0);
}

TEST_F(Morpher, ExclusionsRebuildFromZeroAndExcludedRowsKeepA)
{
    MorpherCont &m = open();
    GenFilters_cont &pane = *m.GFT();
    m.SCR()->SetPosition(70);
    sent.clear();
    exclude(pane, ProgramNameLamp, true);
    EXPECT_EQ(m.SCR()->Value, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], step(0).Data);
    // With the name characters out, every step carries A's name.
    for (const std::int64_t n : {0, 50, 100})
        EXPECT_EQ(step(n).Name(), Declaration_Module::X_PROG(4, 50).Name());

    pane.Reset();
    const std::string blend = step(50).Name();
    EXPECT_NE(blend, Declaration_Module::X_PROG(4, 50).Name());
    for (const char c : blend)
        EXPECT_TRUE(c >= 20 && c <= 127);

    // A bank button clears the grid's selection: an exclusion change then sends nothing, and
    // the next rebuild uses it.
    m.BUT_A(7)->Clicked();
    EXPECT_EQ(m.PrGA()->Row, -1);
    EXPECT_EQ(m.PrGA()->BN.front(), 7);
    sent.clear();
    exclude(pane, ProgramNameLamp, true);
    EXPECT_TRUE(sent.empty());
    click(*m.PrGA(), 3);
    EXPECT_EQ(step(100).Name(), Declaration_Module::X_PROG(7, 3).Name());
}

// The exclusion list moves by keys as the other lists do, and its scroll bar's thumb follows
// the rows in sight: End to the last row with the thumb at the bottom, Page Up a page back
// with the thumb off the bottom, Home to the first row with the thumb at the top, Page Down
// and the arrows onwards.
TEST_F(Morpher, TheExclusionListMovesByKeysAndItsThumbFollows)
{
    MorpherCont &m = open();
    m.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QTableWidget &grid = *m.GFT()->PPGrid();
    LscrollClass &bar = *m.GFT()->LS();
    for (int press = 0; press < 30 && QApplication::focusWidget() != &grid; ++press)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m,
                        Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &grid) << "Tab reaches the list";
    ASSERT_TRUE(bar.isVisible());
    const std::vector<std::uint8_t> exclusions = m.GFT()->GEN_OBJ().GF_FILTER;
    const int h = grid.rowHeight(0);
    const int page = grid.viewport()->height() / h;
    const int last = grid.rowCount() - 1;
    const ScrollBarGeometry place = bar.geometry();
    const std::int64_t thumbAtTop = place.endLength;
    const std::int64_t thumbAtBottom = bar.height() - place.endLength - place.thumbLength;
    enum class Thumb { Top, Between, Bottom };
    const struct
    {
        Qt::Key key;
        int row;
        Thumb thumb;
    } steps[] = {{Qt::Key_Down, 0, Thumb::Top},
                 {Qt::Key_End, last, Thumb::Bottom},
                 {Qt::Key_PageUp, last - page, Thumb::Between},
                 {Qt::Key_PageUp, last - 2 * page, Thumb::Between},
                 {Qt::Key_Home, 0, Thumb::Top},
                 {Qt::Key_PageDown, page, Thumb::Between},
                 {Qt::Key_Up, page - 1, Thumb::Between},
                 {Qt::Key_Home, 0, Thumb::Top},
                 {Qt::Key_Down, 1, Thumb::Top}};
    std::int64_t thumbBefore = bar.CalculateTop();
    int firstBefore = grid.rowAt(0);
    for (const auto &step : steps) {
        SCOPED_TRACE(testing::Message() << QKeySequence(step.key).toString().toStdString() << " to row "
                                         << step.row);
        QTest::keyClick(&grid, step.key);
        ASSERT_EQ(grid.currentRow(), step.row);
        EXPECT_TRUE(grid.selectionModel()->isRowSelected(step.row, QModelIndex()));
        const int top = grid.rowViewportPosition(step.row);
        EXPECT_GE(top, 0) << "the row is in sight";
        EXPECT_LE(top + h, grid.viewport()->height());
        const std::int64_t thumb = bar.CalculateTop();
        switch (step.thumb) {
        case Thumb::Top:
            EXPECT_EQ(thumb, thumbAtTop);
            break;
        case Thumb::Bottom:
            EXPECT_EQ(thumb, thumbAtBottom);
            break;
        case Thumb::Between:
            EXPECT_GT(thumb, thumbAtTop);
            EXPECT_LT(thumb, thumbAtBottom);
            break;
        }
        // The thumb moves the way the rows in sight moved, and only then.
        const int first = grid.rowAt(0);
        EXPECT_EQ(first < firstBefore, thumb < thumbBefore);
        EXPECT_EQ(first > firstBefore, thumb > thumbBefore);
        // A click on the thumb's own place finds it there.
        EXPECT_EQ(place.hit(static_cast<int>(thumb) + place.thumbLength / 2, bar.Value, bar.Max),
                  ScrollBarGeometry::Zone::Thumb);
        thumbBefore = thumb;
        firstBefore = first;
    }
    EXPECT_EQ(m.GFT()->GEN_OBJ().GF_FILTER, exclusions) << "moving excludes nothing";
}

TEST_F(Morpher, SourceButtonsFillTheirGrids)
{
    MorpherCont &m = open();
    const char *captions[] = {"U - 0", "U - 1", "U - 2", "U - 3", "U - 4", "F - 5",
                              "F - 6", "F - 7", "F - 8", "F - 9", "Arps",  "By Category"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m.BUT_A(i)->Caption.toStdString(), captions[i]);
        EXPECT_EQ(m.BUT_B(i)->Caption.toStdString(), captions[i]);
    }
    EXPECT_EQ(m.BUT_A(11)->width(), 83);
    EXPECT_EQ(m.BUT_B(11)->width(), 82);

    // Two programs with the arpeggiator on, in bank order.
    Declaration_Module::X_PROG(6, 4).TurnOn_Arp();
    Declaration_Module::X_PROG(2, 9).TurnOn_Arp();
    for (int bank = 0; bank < 10; ++bank)
        for (int program = 0; program < 100; ++program)
            if (!(bank == 6 && program == 4) && !(bank == 2 && program == 9))
                Declaration_Module::X_PROG(bank, program).Data[102] = 0;
    m.BUT_B(10)->Clicked();
    EXPECT_EQ(m.PrGB()->Rows, 2);
    EXPECT_EQ(m.PrGB()->BN, (std::vector<std::int64_t>{2, 6}));
    EXPECT_EQ(m.PrGB()->PR, (std::vector<std::int64_t>{9, 4}));
    EXPECT_EQ(m.PrGB()->Row, -1);

    // "By Category" asks through the platform's menu; a dismissal keeps the list.
    Declaration_Module::X_PROG(1, 1).SetCat(17);
    std::vector<std::size_t> shown;
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            shown.push_back(root.children.size());
            return nullptr;
        });
    m.BUT_B(11)->Clicked();
    EXPECT_EQ(m.PrGB()->BN.size(), 2u);
    platform::popUpMenuHook().set(
        [](const platform::MenuItem &root) { return &root.children[17]; });
    m.BUT_B(11)->Clicked();
    EXPECT_EQ(shown, std::vector<std::size_t>{26});
    ASSERT_FALSE(m.PrGB()->BN.empty());
    EXPECT_EQ(m.PrGB()->BN.front(), 1);
    EXPECT_EQ(m.PrGB()->PR.front(), 1);

    m.BUT_A(0)->Clicked();
    m.BUT_B(4)->Clicked();
    EXPECT_EQ(MorpherCont::PrG_GetCaption(*m.PrGB(), 50, 0), "450");
    EXPECT_EQ(MorpherCont::PrG_GetCaption(*m.PrGA(), 7, 0), "007");
    EXPECT_EQ(MorpherCont::PrG_GetCaption(*m.PrGA(), 7, 1).toStdString(),
              Declaration_Module::X_PROG(0, 7).Name());
    EXPECT_EQ(MorpherCont::PrG_GetCaption(*m.PrGA(), 7, 3), "");
}

TEST_F(Morpher, ADragSendsAtMostEveryFiftyMillisecondsAndAlwaysItsLastValue)
{
    MorpherCont &m = open();
    ManualClock clock;
    LscrollClass &bar = *m.SCR();
    const std::size_t undoBefore = newUpdateModule::undoHistory().undoCount();
    sent.clear();
    const QPoint thumb(static_cast<int>(bar.CalculateTop()) + LscrollClass::ThumbLength / 2, 8);
    sendMouse(bar, QEvent::MouseButtonPress, thumb, Qt::LeftButton, Qt::LeftButton);
    std::int64_t firstChange = -1;
    for (int dx = 3; dx <= 30; dx += 3) {
        sendMouse(bar, QEvent::MouseMove, thumb + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
        if (firstChange < 0 && bar.Value != 41)
            firstChange = bar.Value;
    }
    ASSERT_GT(bar.Value, firstChange);
    // The first change went out at once; the rest wait for the interval.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], step(firstChange).Data);
    clock.advance(49);
    EXPECT_EQ(sent.size(), 1u);
    clock.advance(1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], step(bar.Value).Data);
    // One more move, then the release: the last value goes out at once.
    sendMouse(bar, QEvent::MouseMove, thumb + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(sent.size(), 2u);
    sendMouse(bar, QEvent::MouseButtonRelease, thumb + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], step(bar.Value).Data);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, step(bar.Value).Data);
    clock.advance(100);
    EXPECT_EQ(sent.size(), 3u);
    // The whole press is one undo step, and undoing it returns to what was there before.
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), undoBefore + 1);
    EXPECT_EQ(undoText, "Undo Morph");
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, step(41).Data);

    // A wheel step is a gesture of its own and sends at once.
    sent.clear();
    QWheelEvent wheel(QPointF(100, 8), QPointF(bar.mapToGlobal(QPoint(100, 8))), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&bar, &wheel);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], step(bar.Value).Data);
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), undoBefore + 1);
}

TEST_F(Morpher, TheGraphDrawsTheStepAndKeepsItsPictureWithFewerThanTwoRows)
{
    MorpherCont &m = open();
    const MorphGraphPicture at41 = m.Morph_Screen()->PPP;
    const auto same = [](const MorphGraphPicture &x, const MorphGraphPicture &y) {
        return std::equal(x.bits(), x.bits() + x.width() * x.height(), y.bits());
    };
    m.SCR()->SetPosition(90);
    EXPECT_FALSE(same(m.Morph_Screen()->PPP, at41));

    // All rows but one out: the table is rebuilt, the picture stays.
    const MorphGraphPicture before = m.Morph_Screen()->PPP;
    GeneratParClass &engine = m.GFT()->GEN_OBJ();
    for (std::int64_t row = 1; row <= engine.GenPar_Count; ++row)
        engine.set_ParFilter(row, true);
    m.GFT_Changed();
    EXPECT_EQ(m.SCR()->Value, 0);
    EXPECT_TRUE(same(m.Morph_Screen()->PPP, before));
}

TEST_F(Morpher, SizingFitsGridsAndPaneAndSettingsPersistAcrossHiding)
{
    {
        MorpherCont &m = open();
        m.setBounds(0, 0, 1000, 700);
        EXPECT_EQ(m.PrGA()->height(), 700 - 242 - 10);
        EXPECT_EQ(m.PrGB()->height(), 448);
        EXPECT_EQ(m.GFT()->height(), 700);
        m.setBounds(0, 0, 1000, 250);
        EXPECT_EQ(m.PrGA()->height(), 448);
        EXPECT_EQ(m.PadC()->geometry(), QRect(221, 243, 184, 360));

        m.GFT()->ExcludeParameters(GenFilters_cont::lampOf(100), 100, true);
        m.PadC()->Set_Preset(4);
        sent.clear();
        m.hideMorpher();
        EXPECT_FALSE(m.isVisible());
        EXPECT_TRUE(sent.empty());
    }
    EXPECT_EQ(std::filesystem::file_size(platform::dataFolder() / "soundMorph.prfn"), 2100u);
    MorpherCont &again = open();
    EXPECT_TRUE(again.GFT()->GEN_OBJ().isExcluded(110));
    EXPECT_EQ(again.PadC()->PadPC().curPad(), 11);
    // The first table of a run was built before the stored exclusions were read.
    EXPECT_NE(step(100).Name(), Declaration_Module::X_PROG(4, 50).Name());
}

} // namespace
