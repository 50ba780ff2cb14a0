// The bank browser, the snapshot window, the filter template window and the phantom window in
// light and in dark mode, saved for a look into <build>/screenshots (run under Xvfb with
// QT_QPA_PLATFORM=xcb for the window system's own frames and fonts).

#include "EditorPanelRun.h"

#include "banks/QSnapShots.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/SNAP.h"
#include "controls/List_BoxClass.h"
#include "platform/gui/Additions_Module_Windows.h"
#include "sequencer/Templates_Module.h"
#include "sequencer/ui/Flt_Lib_Win.h"
#include "support/WindowLook.h"

#include <QDir>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <map>
#include <string>

namespace {

class LightAndDarkScreenshots : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        QApplication::setPalette(m_light);
        delete SNAP::existing();
        QSnapShots::SnapPrg.clear();
        delete Flt_Lib_Win::existing();
        Templates_Module::resetForTests();
        EditorPanelRun::TearDown();
    }
    // A dark appearance as a desktop gives it: light text on dark grounds, so the windows
    // tell dark mode from the palette as they do on a user's machine.
    static QPalette darkPalette()
    {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
        dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        dark.setColor(QPalette::AlternateBase, QColor(0x2A, 0x2A, 0x2A));
        dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(QPalette::Button, QColor(0x3C, 0x3C, 0x3C));
        dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
        return dark;
    }

    const QPalette m_light = QApplication::palette();
};

TEST_F(LightAndDarkScreenshots, BankBrowserSnapshotsFilterTemplatesAndPhantomBanks)
{
    offerSynth("Test Synth");
    start();
    EditX &main = *EditX::existing();
    main.TimerIntr().setMode(platform::Timer::Mode::Off);
    main.resize(1280, 800);
    for (int program = 0; program < 100; ++program) {
        ULK_Program &slot = Declaration_Module::X_PROG(0, program);
        slot.SetData(SimulatedSynth::makeProgram(0, program));
        slot.SetCat(static_cast<std::int64_t>(program % 26));
    }
    for (int snapshot = 0; snapshot < 4; ++snapshot) {
        ULK_Program program;
        program.SetData(SimulatedSynth::makeProgram(3, snapshot));
        QSnapShots::AddSnapShot(program);
    }

    QWidget &browser = *main.PRBK();
    browser.show();
    SNAP &snapshots = SNAP::instance();
    snapshots.SnGrid()->selectRow(1);
    Flt_Lib_Win &filters = Flt_Lib_Win::instance();
    filters.ButLoad_PopMenu(3);
    ASSERT_TRUE(MenuDispatch::choose(&main, "FilePhantomBanks", -1, false));
    PhanSnd &phantom = *PhanSnd::existing();

    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each window's texts whole in both looks, and its dark picture not its light one.
    std::map<std::string, QImage> light;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkPalette() : m_light);
        ASSERT_EQ(Additions_Module::isDarkMode(), dark);
        const QString look = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        const struct
        {
            QWidget *window;
            const char *name;
        } shots[] = {{&browser, "bank-browser"},
                     {&snapshots, "snapshots"},
                     {&filters, "filter-templates"},
                     {&phantom, "phantom-banks"}};
        for (const auto &shot : shots) {
            SCOPED_TRACE(shot.name);
            shot.window->update();
            QApplication::processEvents();
            // The browser's bank strip runs past its edge on purpose, scrolled in sight: the
            // texts are what the look can cut.
            for (const std::string &fault : WindowLook::textsThatDoNotFit(*shot.window))
                ADD_FAILURE() << shot.name << look.toStdString() << ": " << fault;
            const QPixmap picture = shot.window->grab();
            EXPECT_TRUE(picture.save(folder + "/" + shot.name + look + ".png"));
            if (dark)
                EXPECT_NE(picture.toImage(), light[shot.name]) << "the same in both looks";
            else
                light[shot.name] = picture.toImage();
        }
    }
}

} // namespace
