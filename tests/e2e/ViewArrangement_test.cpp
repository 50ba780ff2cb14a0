#include "EditorPanelRun.h"

#include "controls/HorScroll_Class.h"
#include "controls/LscrollClass.h"
#include "controls/UlKBut.h"
#include "editor/EditViewModule.h"
#include "editor/Group_Voice_Module.h"
#include "editor/ParBar.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "editor/ScrollCont.h"
#include "editor/Wood_Class.h"
#include "generators/morpher/ui/MorpherCont.h"
#include "setup/ui/Glob_Con.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"

#include <QAction>

namespace {

using ViewArrangement = EditorPanelRun;

void click(QWidget *widget, QPoint at)
{
    Pointer::clickOn(*widget, at);
}

TEST_F(ViewArrangement, ViewButtonsSwitchOrStayVisiblyDisabled)
{
    start();
    endSplash(); // it lies over the window's controls while it is shown
    showPanel();
    EditX &window = *EditX::existing();
    ParBar &bar = *window.DSPL()->ParamBar();
    // No bank browser yet: its button cannot be pressed. SEQUENCER opens the sequencer window.
    EXPECT_EQ(bar.BUTB()->isEnabled(), window.PRBK() != nullptr);
    EXPECT_TRUE(bar.BUT(5)->isEnabled());
    EXPECT_TRUE(window.menuItem("OptionsProgramGenetics")->isEnabled());
    EXPECT_TRUE(window.menuItem("OptionsMorpher")->isEnabled());

    Declaration_Module::GlbNoShow = 1;
    click(bar.BUT(6), {10, 7});
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 6);
    EXPECT_TRUE(window.GlbC()->isVisible());
    EXPECT_FALSE(view->isVisible());
    click(bar.BUT(0), {10, 7});
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 2);
    EXPECT_FALSE(window.GlbC()->isVisible());
    EXPECT_TRUE(view->isVisible());

    // The morpher takes the editor's place and gives it back.
    ASSERT_TRUE(MenuDispatch::choose(&window, "OptionsMorpher", -1, false));
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 3);
    ASSERT_NE(MorpherCont::current(), nullptr);
    EXPECT_TRUE(MorpherCont::current()->isVisible());
    EXPECT_TRUE(MorpherCont::current()->Loaded);
    EXPECT_FALSE(view->isVisible());
    click(bar.BUT(0), {10, 7});
    EXPECT_FALSE(MorpherCont::current()->isVisible());
    EXPECT_TRUE(view->isVisible());
}

TEST_F(ViewArrangement, StripLaysOutItsControlsAndDrivesZoomAndOrientation)
{
    start();
    endSplash(); // it lies over the window's controls while it is shown
    showPanel();
    ScrollCont &strip = *view->ScrollC();
    for (const auto &[width, scrollerWidth, toggleLeft, zoomLeft] :
         {std::array{950, 710, 712, 793}, std::array{334, 94, 96, 177}}) {
        SCOPED_TRACE(width);
        strip.resize(width, strip.height());
        EXPECT_EQ(strip.HorEScr()->width(), scrollerWidth);
        EXPECT_EQ(strip.TOGGLE_HV()->x(), toggleLeft);
        EXPECT_EQ(strip.HorScale()->x(), zoomLeft);
    }

    view->Change_ViewMode(true, 1.0f, false);
    EXPECT_EQ(strip.HorScale_GetCaption(), "100%");
    EXPECT_EQ(strip.TOGGLE_HV()->Caption, "VERTICAL");
    strip.HorEScr()->SetValue(1);
    EXPECT_EQ(strip.HorEScr_GetCaption(), "LFO");

    // The toggle switches the layout at once and keeps the zoom.
    click(strip.TOGGLE_HV(), {10, 7});
    EXPECT_FALSE(Group_Voice_Module::is_HOR);
    EXPECT_EQ(strip.TOGGLE_HV()->Caption, "HORIZONTAL");
    // The layout starts again from its first group; the same value reads from the new layout.
    EXPECT_EQ(strip.HorEScr()->Value, 0);
    strip.HorEScr()->SetValue(1);
    EXPECT_EQ(strip.HorEScr_GetCaption(), "PROGRAMMER");
    EXPECT_EQ(strip.HorEScr()->Max, 3);

    // The zoom scroller's step lays out on the view's deferred timer.
    ManualClock clock;
    strip.HorScale()->SetPosition(25, true);
    EXPECT_FLOAT_EQ(Group_Voice_Module::ScaleED, 0.75f);
    EXPECT_EQ(strip.HorScale_GetCaption(), "75%");
    view->EdPA()->SECTOR_02_afterT()->move(900, 900);
    clock.advance(100);
    EXPECT_NE(view->EdPA()->SECTOR_02_afterT()->pos(), QPoint(900, 900));
    click(strip.TOGGLE_HV(), {10, 7});
    EXPECT_TRUE(Group_Voice_Module::is_HOR);
    EXPECT_EQ(strip.HorScale()->Value, 25);
}

// Every section lies whole inside the view for some position of the section scroller and of
// the right side panel's bar, in both layouts at every zoom, in a 1920 x 1080 window.
TEST_F(ViewArrangement, EverySectionIsReachableAtEveryZoomInBothLayouts)
{
    start();
    showPanel();
    EditX &window = *EditX::existing();
    window.resize(1920, 1080);
    QApplication::processEvents();
    ScrollCont &strip = *view->ScrollC();
    Wood_Class &wood = *window.WoodR();
    for (const bool horizontal : {true, false}) {
        for (const float zoom : {0.5f, 0.6f, 0.75f, 0.9f, 1.0f}) {
            SCOPED_TRACE(std::to_string(horizontal) + " " + std::to_string(zoom));
            view->Change_ViewMode(horizontal, zoom, false);
            const int room = view->height() - strip.height();
            std::int64_t verticalSteps = 0;
            if (view->set_ScrollVertic())
                verticalSteps = view->verticalScrollMax + 1;
            std::set<std::int64_t> seen;
            for (std::int64_t value = 0; value <= strip.HorEScr()->Max; ++value) {
                strip.HorEScr()->SetPosition(value, true);
                if (value == 0) {
                    // Back to the start through the scroller from wherever the panel was.
                    strip.HorEScr()->SetPosition(1, true);
                    strip.HorEScr()->SetPosition(0, true);
                }
                EXPECT_EQ(strip.HorEScr()->Value, value);
                for (const std::int64_t n : EditA_Con::SectionOrder) {
                    const Section_Class &s = *view->EdPA()->section(n);
                    if (!s.isVisible)
                        continue;
                    const QRect r = s.geometry().translated(view->EdPA()->pos());
                    const bool wide = r.left() >= 0 && r.right() < view->width();
                    // Each bar step lifts the panel 20 pixels.
                    const bool tall =
                        r.bottom() - 20 * std::max<std::int64_t>(verticalSteps - 1, 0) < room;
                    if (wide && tall)
                        seen.insert(n);
                }
            }
            for (const std::int64_t n : EditA_Con::SectionOrder)
                EXPECT_TRUE(seen.contains(n)) << "section " << n;
        }
    }
    // The bar of the right panel moves the panel up by its steps, and a jump from the
    // View > Parameters menu keeps the scroller inside its range.
    view->Change_ViewMode(false, 1.0f, false);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&wood, &enter);
    ASSERT_TRUE(wood.LS()->isVisible());
    wood.LS()->SetPosition(wood.LS()->Max);
    EXPECT_EQ(view->EdPA()->y(), -20 * static_cast<int>(wood.LS()->Max));
    window.ParametersGroup(4)->trigger();
    EXPECT_LE(strip.HorEScr()->Value, strip.HorEScr()->Max);
}

TEST_F(ViewArrangement, WoodPanelsFrameTheWindowAndTheBarShowsOnlyWhenNeeded)
{
    start();
    showPanel();
    EditX &window = *EditX::existing();
    window.resize(1024, 746);
    QApplication::processEvents();
    Wood_Class &left = *window.WoodL();
    Wood_Class &right = *window.WoodR();
    const int height = window.centralWidget()->height();
    EXPECT_EQ(left.geometry(), QRect(0, 0, 22, height));
    EXPECT_EQ(right.geometry(), QRect(window.centralWidget()->width() - 22, 0, 22, height));
    EXPECT_EQ(right.LS()->y(), 110);
    EXPECT_EQ(right.LS()->height(), height - 130);

    view->Change_ViewMode(true, 0.5f, false);
    right.Event_MouseEnter();
    EXPECT_FALSE(right.LS()->isVisible());
    view->Change_ViewMode(false, 1.0f, false);
    left.Event_MouseEnter();
    EXPECT_FALSE(left.LS()->isVisible());
    right.Event_MouseEnter();
    EXPECT_TRUE(right.LS()->isVisible());
    right.Event_MouseExit();
    EXPECT_FALSE(right.LS()->isVisible());
}

} // namespace
