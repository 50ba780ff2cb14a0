/*
 * Exercises the program editor view through its widgets and hooks: placing sections at several
 * zooms, scrolling, filling controls and envelope graphs from a program, and taking dropped
 * program files. Tests act on the view, the panel or an installed hook, then read back widget
 * positions, control values and the messages recorded as sent. The zoom and the leftmost section
 * live in statics such as Group_Voice_Module::ScaleED and DispIndexL, so the tests rely on the
 * fixture setting them afresh before each run. The drop tests use an extended fixture that also
 * registers the model hooks and silences user notices.
 */
#include "EditorPanelFixture.h"

#include "editor/Design_LT.h"
#include "editor/ScrollCont.h"

#include "midi/ZZZZZ.h"
#include "model/ModelHooks.h"
#include "platform/core/Errors.h"
#include "platform/core/UserNotice.h"
#include "support/ManualClock.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <fstream>

namespace {

using EditorPanelTest = EditorPanelFixture;

TEST_F(EditorPanelTest, ArrangementPutsTheChosenSectionAtTheLeftAtEveryZoom)
{
    for (const float zoom : {0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(zoom);
        view->Change_ViewMode(true, zoom, false);
        // The chosen section lands at x 32 whatever the zoom: this left margin is not scaled with
        // the sections.
        panel().ArrangeEdit(7);
        EXPECT_EQ(panel().SECTOR_07_prog()->x(), 32);
        // Section numbers below 1 are tolerated. After -5 the leftmost section is 1, and 0 leaves
        // it at 1.
        panel().ArrangeEdit(-5);
        EXPECT_EQ(Group_Voice_Module::DispIndexL, 1);
        panel().ArrangeEdit(0);
        EXPECT_EQ(Group_Voice_Module::DispIndexL, 1);

        // Each graph is 328 x 88 at zoom 1, over its section; the number sits in the Program
        // section.
        const int w = static_cast<int>(std::trunc(328 * zoom));
        // The products are cut, not rounded, to match the panel. At zoom 0.75 the size is 246 x
        // 66.
        const int h = static_cast<int>(std::trunc(88 * zoom));
        // A graph is shown, sized and placed only over a section that is shown.
        for (const std::int64_t graph : {0, 1}) {
            const Section_Class &under =
                graph == 0 ? *panel().SECTOR_08_filter() : *panel().SECTOR_09_amp();
            // The graph's side is the widget's real visibility, while the section's side is its
            // own isVisible member. The two must agree even for a section that the arrangement
            // left out.
            EXPECT_EQ(panel().EnvA(graph)->isVisible(), under.isVisible);
            if (under.isVisible) {
                EXPECT_EQ(panel().EnvA(graph)->size(), QSize(w, h));
            }
        }
        if (panel().SECTOR_08_filter()->isVisible) {
            EXPECT_EQ(panel().EnvA(0)->x(),
                      static_cast<int>(std::trunc(panel().SECTOR_08_filter()->x() + 430 * zoom)));
        }
        // The difference of the two positions gives the number's place inside the section,
        // independent of where the section itself stands. One pixel of tolerance allows for each
        // position being cut to whole pixels separately: at zoom 0.75 the expected offset is 63
        // across and 27 down, the latter from 27.75.
        const QPoint number = panel().SEG7()->pos() - panel().SECTOR_07_prog()->pos();
        EXPECT_TRUE(panel().SEG7()->isVisible());
        EXPECT_NEAR(number.x(), std::trunc(84 * zoom), 1);
        EXPECT_NEAR(number.y(), std::trunc(37 * zoom), 1);
    }
    // Only 0 (filter) and 1 (amplifier) are graph indexes; 2 must throw instead of returning some
    // other object.
    EXPECT_THROW(panel().EnvA(2), platform::OutOfBoundsError);
}

// In the setSection calls the second argument is the distance scrolled from the left and the last
// one is the right edge. Both are chosen around the section's unscrolled position to hit the
// limits exactly.
TEST_F(EditorPanelTest, SectionShownUpToTheRightEdgeAndKeptWhenLeftOfTheEdge)
{
    const float z = Group_Voice_Module::ScaleED;
    const auto left = static_cast<std::int64_t>(Group_Voice_Module::sec_left(8, z)) + 32;
    Section_Class &filter = *panel().SECTOR_08_filter();

    // The right edge is inclusive: one pixel short of the section's left side hides it, and an
    // edge equal to that side shows it.
    panel().setSection(8, 0, 0, left - 1);
    EXPECT_FALSE(filter.isVisible);
    panel().setSection(8, 0, 0, left);
    EXPECT_TRUE(filter.isVisible);
    // Pushed past the left edge: moved there, visibility kept.
    panel().setSection(8, left + 100, 0, 2000);
    EXPECT_TRUE(filter.isVisible);
    EXPECT_LT(filter.x(), 0);
}

// setVoiceBounds skips the arrangement when neither the bounds nor the scale differ from what the
// panel remembers. Moving a section by hand makes a skipped arrangement visible, because any real
// one would put the section back.
TEST_F(EditorPanelTest, SameBoundsArrangeOnceAndAZoomChangeArrangesAgain)
{
    Section_Class &osc = *panel().SECTOR_06_osc();
    const QPoint placed = osc.pos();
    osc.move(5, 5);
    panel().setVoiceBounds(panel().mLeft, panel().mTop, panel().mWidth, panel().mHeight);
    EXPECT_EQ(osc.pos(), QPoint(5, 5));
    Group_Voice_Module::ScaleED = 0.75f;
    // The remembered scale is made stale instead of changing the actual zoom. That forces a new
    // arrangement whose result can still be compared with the position noted at the start.
    panel().mScale = 0.5f;
    panel().setVoiceBounds(panel().mLeft, panel().mTop, panel().mWidth, panel().mHeight);
    EXPECT_EQ(osc.pos(), placed);
}

// The heights scale linearly from 620 for the horizontal layout and 1220 for the vertical one, so
// 0.75 gives 465 and 915.
TEST_F(EditorPanelTest, ViewHeightFollowsLayoutAndZoom)
{
    struct Case
    {
        bool horizontal;
        float zoom;
        std::int64_t height;
    };
    // The view is made taller than the largest case, 1220.
    view->setBounds(0, 0, 978, 2000);
    for (const Case c :
         {Case{true, 0.5f, 310}, Case{true, 0.75f, 465}, Case{true, 1.0f, 620},
          Case{false, 0.5f, 610}, Case{false, 0.75f, 915}, Case{false, 1.0f, 1220}}) {
        SCOPED_TRACE(c.height);
        view->Change_ViewMode(c.horizontal, c.zoom, false);
        EXPECT_EQ(view->Edit_Height_A(), c.height);
        // The toggle names the layout it would switch to, not the one in use.
        EXPECT_EQ(view->toggleCaption(), c.horizontal ? "VERTICAL" : "HORIZONTAL");
        // The zoom scroller starts at 50 percent, so zooms 0.5, 0.75 and 1.0 give the values 0, 25
        // and 50.
        EXPECT_EQ(view->zoomScrollerValue(), std::lround(c.zoom * 100) - 50);
    }
}

TEST_F(EditorPanelTest, VerticalScrollingWhenThePanelDoesNotFit)
{
    view->setBounds(0, 0, 978, 700);
    view->Change_ViewMode(true, 0.75f, false);
    EXPECT_FALSE(view->set_ScrollVertic());
    // The vertical layout at this zoom is 915 high against a view of 700, while the horizontal one
    // needs just 465.
    view->Change_ViewMode(false, 0.75f, false);
    ASSERT_TRUE(view->set_ScrollVertic());
    EXPECT_EQ(view->verticalScrollMax, 11);
    // A scroll step is 20 pixels, so 11 steps move the panel up by 220. That covers the 215 pixels
    // by which 915 exceeds 700.
    view->set_EDIT_TOP(11);
    EXPECT_EQ(panel().y(), -220);
    EXPECT_EQ(panel().height(), 904);

    // A view narrower than 10 pixels is treated as 10 wide, and the scroll container gets the same
    // lower limit.
    view->setBounds(0, 0, 5, 700);
    EXPECT_EQ(view->Edit_Width(), 10);
    EXPECT_EQ(view->ScrollC()->width(), 10);
}

// A scroller group is a step over several sections, and the group-to-section table differs between
// the layouts. Groups past the last one, such as 7 in the horizontal layout and 4 in the vertical
// one, show section 14 while the scroller stays at its maximum of 6 or 3.
TEST_F(EditorPanelTest, SectionGroupsScrollSideways)
{
    struct Case
    {
        bool horizontal;
        std::int64_t group;
        std::int64_t section;
    };
    for (const Case c : {Case{true, 1, 3}, Case{true, 3, 6}, Case{true, 5, 11}, Case{true, 6, 14},
                         Case{true, 7, 14}, Case{false, 1, 7}, Case{false, 2, 6},
                         Case{false, 3, 14}, Case{false, 4, 14}}) {
        SCOPED_TRACE(c.group);
        view->Change_ViewMode(c.horizontal, 0.75f, false);
        // No group is -1, so the next set_EDIT_LEFT cannot take its request for the group already
        // shown and skip the work.
        EditViewModule::mHorScr = -1;
        view->set_EDIT_LEFT(c.group);
        EXPECT_EQ(Group_Voice_Module::DispIndexL, c.section);
        EXPECT_EQ(view->sectionScrollerValue(),
                  std::min<std::int64_t>(c.group, c.horizontal ? 6 : 3));
        EXPECT_EQ(view->sectionScrollerMax(), c.horizontal ? 6 : 3);
        EXPECT_EQ(panel().section(c.section)->x(), 32);
    }
    // The group already shown is not arranged again.
    panel().ArrangeEdit(2);
    view->set_EDIT_LEFT(EditViewModule::mHorScr);
    EXPECT_EQ(Group_Voice_Module::DispIndexL, 2);
}

// A panel that the view shows whole stays at its start whatever group is asked for; a view one
// pixel too narrow scrolls as before.
TEST_F(EditorPanelTest, SectionGroupsLeaveAPanelThatFitsWhereItIs)
{
    struct Case
    {
        bool horizontal;
        float zoom;
        std::int64_t group;
    };
    for (const Case c :
         {Case{false, 0.5f, 1}, Case{false, 0.5f, 3}, Case{true, 0.5f, 4}, Case{true, 0.5f, 6}}) {
        SCOPED_TRACE(testing::Message() << c.horizontal << " " << c.group);
        view->Change_ViewMode(c.horizontal, c.zoom, false);
        // wholeWidth takes no arguments, so it is read after Change_ViewMode has set the layout
        // and zoom of this case.
        const int whole = EditA_Con::wholeWidth();
        view->setBounds(0, 0, whole, 635);
        EditViewModule::mHorScr = -1;
        // Group 0 gives the reference position. The later request for another group must leave the
        // first section exactly there.
        view->set_EDIT_LEFT(0);
        const QPoint start = panel().SECTOR_02_afterT()->pos();
        view->set_EDIT_LEFT(c.group);
        EXPECT_EQ(panel().SECTOR_02_afterT()->pos(), start);
        // The scroller still takes the requested group even though the panel does not move.
        EXPECT_EQ(view->sectionScrollerValue(),
                  std::min<std::int64_t>(c.group, c.horizontal ? 6 : 3));
        for (const std::int64_t n : EditA_Con::SectionOrder)
            EXPECT_LE(panel().section(n)->geometry().right(), whole) << n;

        // One pixel less and the panel no longer fits. Resetting the remembered group makes the
        // same request count as new, and this time the section moves left of its start.
        view->setBounds(0, 0, whole - 1, 635);
        EditViewModule::mHorScr = -1;
        view->set_EDIT_LEFT(c.group);
        EXPECT_LT(panel().SECTOR_02_afterT()->x(), start.x());
    }
}

// With the last argument true, the new layout waits for a timer of 100 clock units. The section is
// moved away by hand first, so its return to x 32 shows when the layout really runs: not after 99
// units, but after one more.
TEST_F(EditorPanelTest, DeferredZoomChangeLaysOutOnceTheTimerFires)
{
    ManualClock clock;
    view->Change_ViewMode(true, 0.5f, true);
    panel().SECTOR_02_afterT()->move(400, 400);
    clock.advance(99);
    EXPECT_EQ(panel().SECTOR_02_afterT()->x(), 400);
    clock.advance(1);
    EXPECT_EQ(panel().SECTOR_02_afterT()->x(), 32);
    EXPECT_EQ(panel().SECTOR_02_afterT()->width(),
              static_cast<int>(Group_Voice_Module::sec_width(2, 0.5f)));
}

// Parameter numbers are byte offsets in the edit program: byte 29 is read back from control 29.
// Bytes 41, 43, 45 and 47 become the amplifier graph's attack, decay, sustain and release.
TEST_F(EditorPanelTest, ShownProgramFillsTheVisibleSectionsAndTheGraphs)
{
    ULK_Program &edit = *Declaration_Module::EVL_EDIT;
    edit.setByteAt(29, 99); // filter cut-off, in the Filter section
    edit.setByteAt(41, 10); // amplifier envelope
    edit.setByteAt(43, 20);
    edit.setByteAt(45, 30);
    edit.setByteAt(47, 100);
    panel().ArrangeEdit(1);
    // The amplifier section has to be on screen before the program is shown, because the display
    // fills the sections that are visible.
    ASSERT_TRUE(panel().SECTOR_09_amp()->isVisible);
    sysexHooks().displaySound(edit);

    EXPECT_EQ(par(29).xValue, 99);
    const EnvClass &amp = *panel().EnvA(1);
    EXPECT_EQ(amp.ValueX[1], 10);
    EXPECT_EQ(amp.ValueX[2], 20);
    EXPECT_EQ(amp.ValueY[2], 30);
    EXPECT_EQ(amp.ValueX[4], 100);
    EXPECT_FALSE(Declarations::GONOT);
    // Showing a program must not echo its values to the synthesizer as if the user had edited
    // them.
    EXPECT_TRUE(sentToSynth().empty());
}

// The filter graph is bound to the even numbers 40 to 46 and the amplifier graph to the odd
// numbers 41 to 47, so a mix-up of the two would show here.
TEST_F(EditorPanelTest, GraphsHoldTheirBindingAndFollowAChangedParameter)
{
    const EnvClass &filter = *panel().EnvA(0);
    const EnvClass &amp = *panel().EnvA(1);
    EXPECT_EQ((std::array{filter.Par1, filter.Par2, filter.Par3, filter.Par4}),
              (std::array<std::int64_t, 4>{40, 42, 44, 46}));
    EXPECT_EQ((std::array{amp.NRPN1, amp.NRPN2, amp.NRPN3, amp.NRPN4}),
              (std::array<std::int64_t, 4>{41, 43, 45, 47}));

    // A received change of the filter sustain: record, control and graph, nothing sent.
    midiHooks().setParamChange(44, 90);
    EXPECT_EQ(edited(44), 90);
    EXPECT_EQ(par(44).xValue, 90);
    EXPECT_EQ(filter.ValueY[2], 90);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(EditorPanelTest, LayoutDumpOpensReplacesAndReopens)
{
    PanelSections::hooks().layoutDump("first");
    Design_LT *window = Design_LT::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->ED()->toPlainText(), "first");
    PanelSections::hooks().layoutDump("second");
    EXPECT_EQ(window->ED()->toPlainText(), "second");

    window->close();
    // Closing leaves the window's deletion pending in the event queue. It is delivered by hand
    // because no event loop runs here; without it existing() would not yet be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Design_LT::existing(), nullptr);
    PanelSections::hooks().layoutDump("third");
    ASSERT_NE(Design_LT::existing(), nullptr);
    EXPECT_EQ(Design_LT::existing()->ED()->toPlainText(), "third");
    // The window is removed again so that the next test does not find one already open.
    Design_LT::existing()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

namespace {

class EditorPanelDropTest : public EditorPanelFixture
{
protected:
    // The base set-up runs first, and tear-down undoes these steps before handing over to the
    // base. Notices get an empty handler, so a refused file reports nothing during the test.
    void SetUp() override
    {
        EditorPanelFixture::SetUp();
        ZZZZZ::registerModelHooks();
        platform::userNotice().tell.set([](const std::string &) {});
    }

    void TearDown() override
    {
        platform::userNotice().tell.reset();
        modelHooks() = ModelHooks{};
        EditorPanelFixture::TearDown();
    }

    std::string writeFile(const std::string &name, const Bytes &bytes)
    {
        const std::string path = m_folder.filePath(QString::fromStdString(name)).toStdString();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // A 1024-byte program with one repeated value, apart from the category byte, which is set to
    // 2. The fill tells programs apart: program(9) and program(11) differ in every other byte.
    static Bytes program(std::uint8_t fill)
    {
        Bytes bytes(1024, fill);
        bytes[ULK_Program::CategoryOffset] = 2;
        return bytes;
    }

    // Adds up the bytes over the recorded messages, so the total holds however the program is
    // split into messages.
    std::size_t sentByteCount() const
    {
        std::size_t count = 0;
        for (const Bytes &m : sentToSynth())
            count += m.size();
        return count;
    }

    // Sends a drag enter and, when the panel takes it, the drop; answers whether it took it.
    bool drop(const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        // sendEvent delivers at once, so the panel has already accepted or refused when the next
        // line asks. A refused enter ends the gesture without a drop, as a real drag would.
        QApplication::sendEvent(&panel(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&panel(), &event);
        return true;
    }
};

// Two files are dropped together and the first one wins. The 1176 bytes are the size of one
// transmission, so sending both files, or one file twice, would give 2352.
TEST_F(EditorPanelDropTest, ADroppedProgramFileBecomesTheEditProgramAndIsSentOnce)
{
    const std::string first = writeFile("first.q6_p", program(9));
    const std::string second = writeFile("second.q6_p", program(11));
    ASSERT_TRUE(drop({QUrl::fromLocalFile(QString::fromStdString(first)),
                      QUrl::fromLocalFile(QString::fromStdString(second))}));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, program(9));
    // The control cannot show more than its own maximum, so the expected value is limited in the
    // same way.
    EXPECT_EQ(par(29).xValue, std::min<std::int64_t>(9, par(29).Max));
    EXPECT_EQ(sentByteCount(), 1176u);

    // A leading byte before the program is skipped.
    Bytes withLead = program(12);
    // The file is now 1025 bytes long, and the program is taken from the second byte on.
    withLead.insert(withLead.begin(), 0x55);
    EXPECT_TRUE(panel().Event_DropObject(writeFile("lead.q6_p", withLead)));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, program(12));
}

TEST_F(EditorPanelDropTest, FilesOfOtherSizesChangeNothing)
{
    // A known program is loaded first, so any partial load of a refused file would show as a
    // difference from program(3).
    Declaration_Module::EVL_EDIT->SetData(program(3));
    // This has the length of a full program message, 1176 bytes, but no 0xF0 start byte of a
    // system exclusive message. Matching the length alone must not be enough.
    Bytes noMessage(1176, 0x10);
    for (const auto &[name, bytes] :
         {std::pair{"five", Bytes(5, 1)}, std::pair{"long", Bytes(2000, 1)},
          std::pair{"nomessage", noMessage}}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(panel().Event_DropObject(writeFile(name, bytes)));
    }
    EXPECT_FALSE(panel().Event_DropObject(""));
    // Another kind of file is not offered at all, whatever its size.
    const std::string sysex = writeFile("program.syx", program(8));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(QString::fromStdString(sysex))}));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, program(3));
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(EditorPanelTest, DraggingTheFilterDecayPointSendsOnlyItsNumber)
{
    // Section 8 holds the filter graph; bringing it to the left makes the graph visible and able
    // to take the mouse.
    panel().ArrangeEdit(8);
    EnvClass &graph = *panel().EnvA(0);
    ASSERT_TRUE(graph.isVisible());
    Declaration_Module::EVL_EDIT->setByteAt(42, 20);
    // setByteAt changes just the record, so the graph is refreshed from it before the point's
    // position is read.
    panel().SetEnvelopes_A();
    const QPoint decay(static_cast<int>(graph.XX[2]), static_cast<int>(graph.YY[2]));
    QTest::mousePress(&graph, Qt::LeftButton, Qt::NoModifier, decay);
    QTest::mouseMove(&graph, decay + QPoint(6, 0));
    QTest::mouseMove(&graph, decay + QPoint(12, 0));
    QTest::mouseRelease(&graph, Qt::LeftButton, Qt::NoModifier, decay + QPoint(12, 0));

    const auto sent = nrpnsSent();
    ASSERT_FALSE(sent.empty());
    // The decay point also carries the sustain level on its vertical axis. A purely sideways drag
    // must send number 42 alone and never 44.
    for (const auto &[number, value] : sent)
        EXPECT_EQ(number, 42);
    EXPECT_GT(sent.back().second, 20);
    EXPECT_EQ(edited(42), sent.back().second);
    EXPECT_EQ(graph.ValueX[2], sent.back().second);
}

// The pair (3, 45) is spread over several controls of the Program section: 3 appears unchanged in
// control 2022, while 45 is not shown whole by any of the four checked here.
TEST_F(EditorPanelTest, SelectionShowsOnTheProgramSectionAndTheNumber)
{
    sysexHooks().showSelection(3, 45);
    EXPECT_EQ(par(2022).xValue, 3);
    EXPECT_EQ(par(2023).xValue, 4);
    EXPECT_EQ(par(2035).xValue, 1);
    EXPECT_EQ(par(2030).xValue, 0);
}

} // namespace
