#include "EditorPanelRun.h"

#include "banks/ui/P_BANK.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

using BankManagerScreenshots = EditorPanelRun;

// The bank manager in its three view modes, with a filled bank and library, saved for a look
// into <build>/screenshots. On a real display (xcb) the whole screen is saved as well.
TEST_F(BankManagerScreenshots, BankManagerInEachViewMode)
{
    offerSynth("Test Synth");
    start();
    EditX &main = *EditX::existing();
    main.TimerIntr().setMode(platform::Timer::Mode::Off);
    for (int program = 0; program < 100; ++program) {
        ULK_Program &slot = Declaration_Module::X_PROG(1, program);
        slot.SetData(SimulatedSynth::makeProgram(1, program));
        slot.SetCat(static_cast<std::int64_t>(program % 26));
    }
    Library_Class &library = *NewLibrary_Module::PLIB;
    for (int program = 0; program < 12; ++program) {
        ULK_Program record;
        record.SetData(SimulatedSynth::makeProgram(2, program));
        library.AddItem(record.Data, program < 8 ? 4 : 12);
    }
    library.Current_Cat = 4;
    Program_Module::Cur_SBn = 1;
    Program_Module::Cur_SPr = 3;

    ASSERT_TRUE(MenuDispatch::choose(&main, "FilePyx208BankManagerLibrarian", -1, false));
    P_BANK &window = *P_BANK::existing();
    window.move(20, 20);
    QApplication::processEvents();

    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    const bool realScreen = QGuiApplication::platformName() != QStringLiteral("offscreen");
    const struct
    {
        const char *item;
        const char *name;
    } modes[] = {{"ViewExpanded", "expanded"},
                 {"ViewNameOnly", "names-only"},
                 {"ViewNamesandCategory", "names-and-category"}};
    for (const auto &mode : modes) {
        SCOPED_TRACE(mode.name);
        ASSERT_TRUE(MenuDispatch::choose(&window, mode.item, -1, false));
        window.raise();
        window.activateWindow();
        waitUntil([] { return false; }, 300);
        const QPixmap picture = window.grab();
        EXPECT_TRUE(picture.save(folder + "/bank-manager-" + mode.name + ".png"));
        if (realScreen) {
            EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
                folder + "/bank-manager-screen-" + mode.name + ".png"));
        }
    }
}

} // namespace
