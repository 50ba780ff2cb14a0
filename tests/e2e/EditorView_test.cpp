/*
 * Checks that the editor view follows its layout, the window's size and the switch between views.
 * The layout decides which parameter menu items are visible, a resize must reach the panel and the
 * strip, and leaving the view must hide it until it is chosen again.
 */
#include "EditorPanelRun.h"

#include "editor/EditViewModule.h"
#include "editor/Group_Voice_Module.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "editor/ScrollCont.h"

#include <QAction>

namespace {

using EditorView = EditorPanelRun;

// Texts of the eight parameter items in index order; with visibleOnly, hidden ones are skipped, so
// the list can be shorter.
QStringList parameterItems(EditX &window, bool visibleOnly)
{
    QStringList texts;
    for (int member = 0; member < 8; ++member) {
        const QAction *item = window.ParametersGroup(member);
        if (!visibleOnly || item->isVisible())
            texts << item->text();
    }
    return texts;
}

TEST_F(EditorView, LayoutNamesTheParameterItemsAndTheViewFillsTheWindow)
{
    offerSynth("Test Synth");
    start();
    showPanel();
    EditX &window = *EditX::existing();
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 2);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->EdPA()->isVisible());

    view->Change_ViewMode(true, 0.75f, false);
    EXPECT_EQ(parameterItems(window, true),
              (QStringList{"VOLUME", "LFO", "OSCILLATORS", "PROGRAMMER", "FILTER", "PAN/VOLUME",
                           "CLOCK", "EFFECT A"}));
    view->Change_ViewMode(false, 0.75f, false);
    // Same window, other layout: five of the eight items stay visible, and FILTER now comes second
    // instead of fifth.
    EXPECT_EQ(parameterItems(window, true),
              (QStringList{"VOLUME", "FILTER", "OSCILLATORS", "CLOCK", "EFFECT A"}));

    // A bigger window lays the view out again: the panel spans its width, the strip sits at the
    // bottom.
    window.resize(1400, 1000);
    QApplication::processEvents();
    EXPECT_EQ(view->EdPA()->width(), view->width());
    EXPECT_EQ(view->ScrollC()->y(), view->height() - VoicesCont::StripHeight);

    // Leaving the editor view hides it; coming back shows it arranged.
    Q6_FunctionsModule::OrganizeEdit(1);
    EXPECT_FALSE(view->isVisible());
    // 2 is the display type the editor started with.
    Q6_FunctionsModule::OrganizeEdit(2);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->EdPA()->SECTOR_02_afterT()->isVisible);
}

} // namespace
