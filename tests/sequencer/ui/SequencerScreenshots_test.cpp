#include "sequencer/ui/SequencerWindowFixture.h"

#include "controls/HorScrollClass.h"
#include "controls/UlKBut.h"
#include "midi/MidiHooks.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "support/WindowLook.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRegion>

#include <algorithm>
#include <map>

namespace {

class SequencerScreenshots : public SequencerWindowFixture
{
protected:
    // A picture of the window, saved for a look into <build>/screenshots, after a look for what
    // a person would find wrong in it: a section outside the window, a caption cut off.
    QImage shoot(QWidget &window, const QString &name, bool whole = true)
    {
        QApplication::processEvents();
        if (whole)
            WindowLook::expectWhole(window, name.toStdString());
        const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
        EXPECT_TRUE(QDir().mkpath(folder));
        const QPixmap picture = window.grab();
        EXPECT_TRUE(picture.save(folder + "/" + name + ".png"));
        return picture.toImage();
    }

    // The notes of the pattern whose cells lie in the surface's sight and that no later track
    // paints over (tracks are painted in order; a tied step carries its root's note).
    std::vector<Step> notesInSight() const
    {
        std::map<std::pair<int, int>, int> lastTrack; // (step, note) -> track painted last
        std::map<int, int> rootNote;                  // track -> note of its last sounding step
        std::vector<Step> sorted = pattern;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Step &a, const Step &b) { return a.step < b.step; });
        for (const Step &s : sorted) {
            const int note = s.note >= 128 ? rootNote[s.track] : s.note;
            if (s.note < 128)
                rootNote[s.track] = s.note;
            int &track = lastTrack[{s.step, note}];
            track = std::max(track, s.track);
        }
        const QRegion sight = surface().visibleRegion();
        std::vector<Step> seen;
        for (const Step &s : pattern)
            if (s.note < 128 && s.velocity % 128 != 0 && lastTrack[{s.step, s.note}] == s.track &&
                sight.contains(cell(s.step, s.note)))
                seen.push_back(s);
        return seen;
    }

    // Every note in sight is drawn in its track's colour at its cell; false when none is.
    bool expectNotesDrawn(const QImage &picture, QWidget &window)
    {
        const std::vector<Step> seen = notesInSight();
        for (const Step &s : seen) {
            const QPoint centre = surface().mapTo(&window, cell(s.step, s.note));
            // The current track in red to violet by velocity, the others in blue.
            const int v = s.velocity % 128;
            const int half = 64 - v / 2;
            const QColor colour = s.track == Sequen_Module::Cur_Track
                                      ? QColor(v + 128, half, 255 - 2 * v)
                                      : QColor(half, half, v + 128);
            EXPECT_GT(WindowLook::pixelsOfColour(picture, QRect(centre - QPoint(3, 1), QSize(7, 3)),
                                                 colour),
                      10)
                << "track " << s.track << " step " << s.step << " note " << s.note;
        }
        return !seen.empty();
    }

    std::vector<Step> pattern;
};

// The sequencer window with a pattern and the functions dialog over it: each picture shows every
// section and caption whole, and the notes in sight drawn at their cells in their colours.
TEST_F(SequencerScreenshots, TheWindowWithAPatternAndTheFunctionsDialog)
{
    setLastStep(31);
    const int bass[] = {36, 36, 43, 41};
    for (int bar = 0; bar < 8; ++bar) {
        pattern.push_back({0, bar * 4, bass[bar % 4], 128 + 110});
        pattern.push_back({0, bar * 4 + 1, bass[bar % 4] + 128, 128});
        pattern.push_back({0, bar * 4 + 3, bass[bar % 4] + 12, 128 + 70});
        pattern.push_back({1, bar * 4 + 2, 60 + (bar % 3) * 2, 60 + bar * 8});
        pattern.push_back({2, bar * 4, 64 + bar % 2 * 3, 90});
        pattern.push_back({2, bar * 4 + 1, 128, 0});
        pattern.push_back({2, bar * 4 + 2, 128, 0});
    }
    for (int step = 0; step < 32; step += 2)
        pattern.push_back({3, step, 72 + (step / 2) % 5, 40 + step * 2});
    put(pattern);
    open();
    SeqGP &window = *SeqGP::existing();
    window.resize(920, 700);
    midiHooks().runnerPulse(5);
    const QImage whole = shoot(window, "sequencer-window");
    EXPECT_TRUE(expectNotesDrawn(whole, window)) << "no note in sight";

    // Steps 4..11 marked for the functions: a cell in the range is tinted, one outside is not.
    seq().Track_E.fill(false);
    seq().Track_E[0] = seq().Track_E[2] = true;
    editor().SeqFunctions()->Clicked();
    SeqPFun &dialog = *SeqPFun::existing();
    dialog.ScrStart()->SetPosition(4, true);
    dialog.ScrEnd()->SetPosition(11, true);
    shoot(dialog, "sequencer-functions");
    const QImage range = shoot(window, "sequencer-window-range");
    const auto background = [&](int step) {
        // A row without notes, in the middle of a cell.
        return range.pixelColor(surface().mapTo(&window, cell(step, 50)));
    };
    EXPECT_NE(background(6), background(14));
    EXPECT_EQ(background(14), background(20));

    // Scrolled sideways, at the smallest and the largest size the window allows and narrow.
    // Narrower than its opening size the window cuts off the top row's right end (the length
    // bar, "FUNCTIONS", "Play Notes"), which keeps its place: only the notes are checked
    // there.
    dialog.close();
    const struct
    {
        const char *name;
        QSize size;
        bool whole;
    } sizes[] = {{"smallest", window.minimumSize(), false},
                 {"largest", window.maximumSize(), true},
                 {"narrow", {600, 500}, false}};
    for (const auto &s : sizes) {
        SCOPED_TRACE(s.name);
        window.resize(920, 700);
        editor().Slider_L()->SetPosition(20, true);
        window.resize(s.size);
        QApplication::processEvents();
        const QImage scrolled =
            shoot(window, QStringLiteral("sequencer-window-scrolled-") + s.name, s.whole);
        expectNotesDrawn(scrolled, window);
    }
}

} // namespace
