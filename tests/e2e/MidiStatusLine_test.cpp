// The top frame's MIDI status line in the main window, at every width the window allows.

#include "AppFixture.h"

#include "support/MidiTestPeer.h"
#include "support/Pointer.h"

#include "controls/UlKBut.h"
#include "sequencer/ui/SeqGP.h"
#include "setup/ui/MIDI_IO.h"

#include "editor/MIDIIndicator.h"
#include "editor/OnLineClass.h"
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
    for (const int width : {window.minimumWidth(), 800, 1024, 1200, window.maximumWidth()}) {
        window.resize(width, 746);
        QApplication::processEvents();
        ASSERT_EQ(window.width(), width);
        for (const QString &text : texts) {
            SCOPED_TRACE(testing::Message() << width << " " << text.toStdString());
            const int shot = static_cast<int>(&text - texts);
            frame.showMidiStatus(text);
            QApplication::processEvents();
            // No place is left right of the lamps: the frame's ground tells it on a hover.
            if (frame.width() < 700 && !line.isVisible()) {
                EXPECT_EQ(frame.toolTip(), text);
                continue;
            }
            ASSERT_TRUE(line.isVisible());
            EXPECT_EQ(frame.toolTip(), "");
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
    // "no MIDI" stands whole where the frame leaves a little place, and is one hover away at
    // the narrowest window, where the view buttons take the whole top row.
    window.resize(800, 746);
    frame.showMidiStatus(QStringLiteral("no MIDI"));
    QApplication::processEvents();
    EXPECT_EQ(line.text(), "no MIDI");
    window.resize(window.minimumWidth(), 746);
    QApplication::processEvents();
    EXPECT_EQ(frame.toolTip(), "no MIDI");
}

// However long a status is, it covers no control of the top frame: at every width, a click
// through the window at the centre and near each corner of every control there reaches that
// control, and the ON-LINE / OFF-LINE word and the lamps stay in sight. The whole text is on
// the line or one hover away. At the width the window opens in, SEQUENCER, MIDI and GLOBALS,
// clicked near their right ends where a long status lay, open what they open.
TEST_F(MidiStatusLine, NoStatusCoversAControlOfTheTopFrameAtAnyWidth)
{
    offerSynth("Test Synth");
    start();
    endSplash(); // it lies over the window's controls while it is shown
    EditX &window = *EditX::existing();
    TopFrame &frame = *window.DSPL();
    QLabel &line = *frame.MidiStatus();
    const QString goneAway =
        QStringLiteral("MIDI output \"Orvane-6\" has gone away: the editor connects to it again "
                       "when it returns, or choose a port in MIDI Setup");
    const QString texts[] = {
        QStringLiteral("no MIDI"),
        goneAway,
        // Longer than any today: a long port name, and a reason naming the MIDI system.
        QStringLiteral("MIDI output \"Ke\u00dfler Fl\u00fcgel Orvane-6 Synthesizer MIDI 1 "
                       "(capture)\" has gone away: the MIDI system (JACK) has ended; the editor "
                       "connects to it again when it returns, or choose a port in MIDI Setup"),
    };
    const auto inSight = [&](const QWidget &shown) {
        return shown.geometry().intersected(frame.rect()).intersected(
            QRect(frame.mapFrom(&window, QPoint(0, 0)), window.size()));
    };
    for (const int width : {window.minimumWidth(), 640, 800, 1024, 1200, window.maximumWidth()}) {
        window.resize(width, 746);
        QApplication::processEvents();
        ASSERT_EQ(window.width(), width);
        for (const QString &text : texts) {
            SCOPED_TRACE(testing::Message() << width << " " << text.toStdString());
            frame.showMidiStatus(text);
            QApplication::processEvents();
            const Pointer::Reach reach = Pointer::reachOfControls(window, &frame);
            EXPECT_GT(reach.checked, 0);
            for (const std::string &fault : reach.faults)
                ADD_FAILURE() << fault;
            for (QWidget *shown : {static_cast<QWidget *>(frame.STAT_OnLine()),
                                   static_cast<QWidget *>(frame.M_INDI())}) {
                const QRect part = inSight(*shown);
                if (part.isEmpty())
                    continue;
                const char *name = shown == frame.M_INDI() ? "the lamps" : "the ON-LINE word";
                EXPECT_FALSE(line.isVisible() && line.geometry().intersects(part))
                    << name << " covered";
                QWidget *found = Pointer::widgetAt(window, frame.mapTo(&window, part.center()));
                EXPECT_TRUE(found == shown || shown->isAncestorOf(found))
                    << name << " is not found under the pointer";
            }
            if (line.isVisible())
                EXPECT_EQ(line.toolTip(), text);
            else
                EXPECT_EQ(frame.toolTip(), text);
        }
    }

    window.resize(1024, 746);
    frame.showMidiStatus(texts[2]);
    QApplication::processEvents();
    ParBar &bar = *frame.ParamBar();
    const auto nearRightEnd = [](const UlKBut &button) {
        return QPoint(button.width() - 6, button.height() / 2);
    };
    Pointer::clickOn(*bar.BUT(5), nearRightEnd(*bar.BUT(5)));
    ASSERT_TRUE(waitUntil([] { return SeqGP::existing() && SeqGP::existing()->isVisible(); }))
        << "SEQUENCER opened no sequencer window";
    SeqGP::existing()->hide();
    Pointer::clickOn(*bar.BUT(7), nearRightEnd(*bar.BUT(7)));
    ASSERT_TRUE(waitUntil([] { return MIDI_IO::existing() && MIDI_IO::existing()->isVisible(); }))
        << "MIDI opened no MIDI Setup";
    MIDI_IO::existing()->hide();
    QApplication::processEvents();
    Declaration_Module::GlbNoShow = 1;
    Pointer::clickOn(*bar.BUT(6), nearRightEnd(*bar.BUT(6)));
    EXPECT_TRUE(waitUntil([] { return Q6_FunctionsModule::Display_Type == 6; }))
        << "GLOBALS showed no global settings";
    Pointer::clickOn(*bar.BUT(0), QPoint(10, 7));
    EXPECT_TRUE(waitUntil([] { return Q6_FunctionsModule::Display_Type == 2; }));
}

} // namespace
