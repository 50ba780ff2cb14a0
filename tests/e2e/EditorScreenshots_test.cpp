/*
 * Starts the editor with a simulated synthesizer offered, loads a named program into the edit
 * buffer and renders the main window once per layout and zoom. Each picture is checked for size
 * and saved as a PNG, so the run leaves files behind.
 */
#include "EditorPanelRun.h"

#include "editor/Group_Voice_Module.h"
#include "support/WindowLook.h"

#include <QDir>
#include <QPixmap>

namespace {

using EditorScreenshots = EditorPanelRun;

// The main window at 2560 x 1440 in both layouts and two zooms, saved for a look into
// <build>/screenshots.
TEST_F(EditorScreenshots, MainWindowInBothLayoutsAtTwoZooms)
{
    offerSynth("Test Synth");
    start();
    EditX &window = *EditX::existing();
    // The panel alone, without the splash over it.
    window.TimerIntr().setMode(platform::Timer::Mode::Off);
    // Qt clamps resize() to the maximum size, so the limit is raised first.
    window.setMaximumSize(2560, 1440);
    window.resize(2560, 1440);
    // Filled before showPanel(), which displays this buffer; the name follows SetData, which
    // replaces the whole record.
    Declaration_Module::EVL_EDIT->SetData(SimulatedSynth::makeProgram(1, 23));
    Declaration_Module::EVL_EDIT->SetNameA("Screenshot Pad");
    showPanel();

    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Shot
    {
        bool horizontal;
        float zoom;
        const char *name;
    };
    for (const Shot shot : {Shot{true, 0.75f, "horizontal-75"}, Shot{true, 1.0f, "horizontal-100"},
                            Shot{false, 0.5f, "vertical-50"}, Shot{false, 1.0f, "vertical-100"}}) {
        SCOPED_TRACE(shot.name);
        view->Change_ViewMode(shot.horizontal, shot.zoom, false);
        sysexHooks().displaySound(*Declaration_Module::EVL_EDIT);
        QApplication::processEvents();
        EXPECT_TRUE(view->EdPA()->SECTOR_02_afterT()->isVisible);
        WindowLook::expectWhole(window, shot.name);
        const QPixmap picture = window.grab();
        // A pixmap's size counts device pixels, so this holds at a device pixel ratio of 1.
        EXPECT_EQ(picture.size(), QSize(2560, 1440));
        EXPECT_TRUE(picture.save(folder + "/main-window-" + shot.name + ".png"));
    }
}

} // namespace
