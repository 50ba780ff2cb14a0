// The top frame's MIDI status line in the main window, at every width the window allows.

#include "AppFixture.h"

#include "editor/MIDIIndicator.h"
#include "editor/ParBar.h"
#include "editor/Section_Class.h"
#include "editor/TopFrame.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>

namespace {

using MidiStatusLine = AppRun;

TEST_F(MidiStatusLine, TheWholeTextIsReadableAtTheNarrowestAndWidestWindow)
{
    offerSynth("Test Synth");
    start();
    EditX &window = *EditX::existing();
    TopFrame &frame = *window.DSPL();
    QLabel &line = *frame.MidiStatus();
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));

    const QString texts[] = {
        QStringLiteral("no MIDI"),
        QStringLiteral("MIDI output \"Orvane-6\" has gone away: the editor connects to it again "
                       "when it returns, or choose a port in MIDI Setup"),
        QStringLiteral("Keyboard input \"Ke\u00dfler Fl\u00fcgel MIDI 1\" could not be opened"),
    };
    for (const int width : {window.minimumWidth(), 1024, 1200, window.maximumWidth()}) {
        window.resize(width, 746);
        QApplication::processEvents();
        ASSERT_EQ(window.width(), width);
        for (const QString &text : texts) {
            SCOPED_TRACE(testing::Message() << width << " " << text.toStdString());
            const int shot = static_cast<int>(&text - texts);
            frame.showMidiStatus(text);
            QApplication::processEvents();
            ASSERT_TRUE(line.isVisible());
            const QRect place = line.geometry();
            // On screen: inside the frame, which the window shows whole in its width.
            EXPECT_TRUE(frame.rect().contains(place)) << place.x() << "," << place.width();
            EXPECT_LE(frame.mapTo(&window, place.topRight()).x(), window.width());
            const QFontMetrics metrics(line.font());
            EXPECT_GE(place.height(), metrics.height());
            if (line.wordWrap()) {
                const QRect needed = metrics.boundingRect(QRect(0, 0, place.width(), 1000),
                                                          Qt::TextWordWrap, line.text());
                EXPECT_LE(needed.height(), place.height());
                EXPECT_LE(needed.width(), place.width());
            } else {
                EXPECT_LE(metrics.horizontalAdvance(line.text()), place.width());
            }
            // The whole text shown, or shortened with its whole text one hover away.
            if (line.text() != text) {
                EXPECT_TRUE(line.text().endsWith(QChar(0x2026))) << line.text().toStdString();
                EXPECT_EQ(line.toolTip(), text);
            }
            // Where the frame is wide enough, the line keeps clear of the lamps and sections.
            if (width >= 1024) {
                EXPECT_EQ(line.text(), text);
                EXPECT_FALSE(place.intersects(frame.M_INDI()->geometry()));
                for (const Section_Class *section :
                     {frame.SECTOR_01_master(), frame.SECTOR_10_clock(), frame.SECTOR_12_arp(),
                      frame.SECTOR_13_seqPR()})
                    EXPECT_FALSE(place.intersects(section->geometry()));
            }
            EXPECT_TRUE(frame.grab().save(
                folder + QStringLiteral("/top-frame-status-%1-%2.png").arg(width).arg(shot)));
        }
    }
    // "no MIDI" stands whole even at the narrowest window.
    window.resize(window.minimumWidth(), 746);
    frame.showMidiStatus(QStringLiteral("no MIDI"));
    QApplication::processEvents();
    EXPECT_EQ(line.text(), "no MIDI");
}

} // namespace
