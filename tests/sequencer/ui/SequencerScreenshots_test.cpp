#include "sequencer/ui/SequencerWindowFixture.h"

#include "controls/HorScrollClass.h"
#include "controls/UlKBut.h"
#include "midi/MidiHooks.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/SqS_Hor_Control.h"

#include <QDir>
#include <QPixmap>

// The sequencer window with a pattern and the functions dialog over it, saved for a look into
// <build>/screenshots.
TEST_F(SequencerWindowFixture, ScreenshotsOfTheWindowWithAPatternAndTheFunctionsDialog)
{
    setLastStep(31);
    const int bass[] = {36, 36, 43, 41};
    for (int bar = 0; bar < 8; ++bar) {
        put({0, bar * 4, bass[bar % 4], 128 + 110});
        put({0, bar * 4 + 1, bass[bar % 4] + 128, 128});
        put({0, bar * 4 + 3, bass[bar % 4] + 12, 128 + 70});
        put({1, bar * 4 + 2, 60 + (bar % 3) * 2, 60 + bar * 8});
        put({2, bar * 4, 64 + bar % 2 * 3, 90});
        put({2, bar * 4 + 1, 128, 0});
        put({2, bar * 4 + 2, 128, 0});
    }
    for (int step = 0; step < 32; step += 2)
        put({3, step, 72 + (step / 2) % 5, 40 + step * 2});
    open();
    SeqGP &window = *SeqGP::existing();
    window.resize(920, 700);
    midiHooks().runnerPulse(5);
    QApplication::processEvents();
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().save(folder + "/sequencer-window.png"));

    seq().Track_E.fill(false);
    seq().Track_E[0] = seq().Track_E[2] = true;
    editor().SeqFunctions()->Clicked();
    SeqPFun &dialog = *SeqPFun::existing();
    dialog.ScrStart()->SetPosition(4, true);
    dialog.ScrEnd()->SetPosition(11, true);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(folder + "/sequencer-functions.png"));
    EXPECT_TRUE(window.grab().save(folder + "/sequencer-window-range.png"));

    // Scrolled sideways, at the smallest and the largest size the window allows and back.
    dialog.close();
    const struct
    {
        const char *name;
        QSize size;
    } sizes[] = {{"smallest", window.minimumSize()},
                 {"largest", window.maximumSize()},
                 {"narrow", {600, 500}}};
    for (const auto &s : sizes) {
        window.resize(920, 700);
        editor().Slider_L()->SetPosition(20, true);
        window.resize(s.size);
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(folder + "/sequencer-window-scrolled-" + s.name + ".png"));
    }
}
