/*
 * Opens three sound generator views in turn through the main window's menu, checks each with
 * WindowLook and saves its picture as a PNG. The main window's size and the output folder must be
 * settled before the first picture. The morpher stays open under the two later windows.
 */
#include "EditorPanelRun.h"

#include "generators/morpher/ui/MorpherCont.h"
#include "generators/patchmaker/ui/GroupPrgClass.h"
#include "generators/patchmaker/ui/PatchMaker.h"
#include "generators/xypad/ui/MousePad.h"
#include "platform/core/PopUpMenu.h"
#include "support/WindowLook.h"

#include <QDir>
#include <QPixmap>
#include <QScreen>

namespace {

using GeneratorScreenshots = EditorPanelRun;

// The morpher view in a 1920 x 1080 main window, the patch maker and the X-Y pad window, saved
// for a look into <build>/screenshots. Under a real display the whole screen is saved too.
TEST_F(GeneratorScreenshots, MorpherPatchMakerAndPadWindow)
{
    offerSynth("Test Synth");
    start();
    EditX &window = *EditX::existing();
    window.TimerIntr().setMode(platform::Timer::Mode::Off);
    // Qt clamps a resize to the maximum size, so the limit has to be set first.
    window.setMaximumSize(1920, 1080);
    window.resize(1920, 1080);
    window.move(0, 0);
    window.show();
    showPanel();
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    // QPixmap::save creates no folders; mkpath also succeeds where the folder already exists.
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto screen = [&](const QString &name) {
        QApplication::processEvents();
        // On other platforms, such as offscreen, the call only handles the pending events.
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/screen-" +
                                                                             name + ".png"));
        }
    };

    ASSERT_TRUE(MenuDispatch::choose(&window, "OptionsMorpher", -1, false));
    MorpherCont &morpher = *MorpherCont::current();
    QApplication::processEvents();
    EXPECT_TRUE(morpher.isVisible());
    WindowLook::expectWhole(window, "morpher view");
    EXPECT_TRUE(window.grab().save(folder + "/morpher-view.png"));
    screen("morpher");

    ASSERT_TRUE(MenuDispatch::choose(&window, "SoundGeneratorsPatchMaker", -1, false));
    PatchMaker &maker = *PatchMaker::existing();
    maker.move(200, 150);
    // The hook picks the menu item in the user's place, so it must be set before the menu opens.
    // The first index is the bank, the second the slot: 0 and 12 give program 012, and 2 and 5
    // below give 205.
    platform::popUpMenuHook().set(
        [](const platform::MenuItem &root) { return &root.children[0].children[12]; });
    maker.GroupPrgA(0)->PopUp_gMenu();
    platform::popUpMenuHook().set(
        [](const platform::MenuItem &root) { return &root.children[2].children[5]; });
    maker.GroupPrgA(11)->PopUp_gMenu();
    platform::popUpMenuHook().reset();
    QApplication::processEvents();
    WindowLook::expectWhole(maker, "patch maker");
    EXPECT_TRUE(maker.grab().save(folder + "/patch-maker.png"));
    screen("patch-maker");

    ASSERT_TRUE(MenuDispatch::choose(&window, "OptionsXYPad", -1, false));
    MousePad &pad = *MousePad::existing();
    QApplication::processEvents();
    WindowLook::expectWhole(pad, "X-Y pad");
    EXPECT_TRUE(pad.grab().save(folder + "/xy-pad.png"));
    screen("xy-pad");
    // Opening the other two windows must not have hidden the morpher.
    EXPECT_TRUE(morpher.isVisible());
}

} // namespace
