#include "app/StatWin.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/Key_Play_Module.h"
#include "keyboard/KeyboardHooks.h"
#include "keyboard/ui/GrandPiano_Class.h"
#include "keyboard/ui/ParameterP.h"
#include "keyboard/ui/VPiano.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/MIDI_Module.h"
#include "platform/core/Timer.h"
#include "platform/gui/MainWindowHooks.h"

#include "midi/MidiFixture.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The piano window and the computer keyboard over the in-process MIDI system, joined to the
// editor as start-up joins them; "Synth" is the synthesizer, "Keys" the controller keyboard.
class PianoWindow : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        openSynth(true);
        VirtualKeyboard::install();
        Key_Piano_Module::MIDIVolume = 100;
        Key_Piano_Module::octave = 36;
        piano = &VPiano::instance();
        midi->clearReceived();
    }
    void TearDown() override
    {
        VPiano::destroy();
        delete other;
        if (StatWin::exists())
            delete &StatWin::instance();
        keyboardHooks() = KeyboardHooks{};
        mainWindowHooks() = MainWindowHooks{};
        StatWin::keyRoutine().reset();
        MidiFixture::TearDown();
    }

    // Presses and releases a key of the piano's keyboard (key 0 is the leftmost C).
    void click(int key)
    {
        GrandPiano_Class &keys = *piano->GrandP();
        const int x = static_cast<int>(keys.kLeft[static_cast<std::size_t>(key)]) + 3;
        const int y =
            key % 12 == 1 || key % 12 == 3 || key % 12 == 6 || key % 12 == 8 || key % 12 == 10 ? 20
                                                                                               : 80;
        QTest::mousePress(&keys, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseRelease(&keys, Qt::LeftButton, {}, QPoint(x, y));
    }
    void dragWheel(ParameterP &wheel, int y)
    {
        QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(10, 50));
        QMouseEvent move(QEvent::MouseMove, QPointF(10, y), wheel.mapToGlobal(QPointF(10, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&wheel, &move);
    }
    void clickLabel(QLabel *label) { Pointer::clickOn(*label, QPoint(5, 5)); }
    static void key(QWidget *target, QEvent::Type type, Qt::Key code, const QString &text,
                    bool autoRepeat = false, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent event(type, code, modifiers, text, autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    VPiano *piano = nullptr;
    QWidget *other = nullptr;
};

TEST_F(PianoWindow, KeysPlayOnTheEditorsChannelWithTheWindowsOctave)
{
    EXPECT_EQ(piano->windowTitle(), "V-Piano");
    EXPECT_TRUE(Key_Piano_Module::VPiano_Win);
    EXPECT_EQ(piano->Transp, 36);
    EXPECT_EQ(piano->LabOct()->text(), " Oct + 3");
    EXPECT_EQ(piano->LabVol()->text(), "Vel.100");
    EXPECT_EQ(piano->MIDIbox()->text(), "Chn. 1");

    click(24);
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 60, 100}, {0x80, 60, 0}}));
    EXPECT_EQ(piano->Stat()->text(), "Play Chn: 1 Key: C5 Vel: 100");

    // Octave 6: key 55 is note 127 (G10), key 56 would be 128 and sends nothing.
    midi->clearReceived();
    piano->Transp = 72;
    click(56);
    EXPECT_TRUE(sentToSynth().empty());
    EXPECT_EQ(piano->Stat()->text(), "Play Chn: 1 Key: C5 Vel: 100");
    click(55);
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 127, 100}, {0x80, 127, 0}}));
    EXPECT_EQ(piano->Stat()->text(), "Play Chn: 1 Key: G10 Vel: 100");
}

TEST_F(PianoWindow, TheSharedSliderSetsChannelVelocityAndOctave)
{
    clickLabel(piano->MIDIbox());
    EXPECT_EQ(piano->Adj, VPiano::ChannelRole);
    EXPECT_TRUE(piano->Slid()->isVisible());
    EXPECT_EQ(piano->Slid()->maximum(), 15);
    piano->Slid()->setValue(15);
    EXPECT_EQ(piano->MIDIbox()->text(), "Chn. 16");
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);

    clickLabel(piano->LabVol());
    piano->Slid()->setValue(0);
    EXPECT_EQ(piano->LabVol()->text(), "Vel.0");
    piano->Slid()->setValue(100);
    // Another role: neither the velocity nor the octave moves while the slider changes role.
    clickLabel(piano->LabOct());
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
    EXPECT_EQ(piano->Transp, 36);
    EXPECT_EQ(piano->Slid()->value(), 3);
    EXPECT_EQ(piano->Slid()->maximum(), 6);
    piano->Slid()->setValue(5);
    EXPECT_EQ(piano->LabOct()->text(), " Oct + 5");

    midi->clearReceived();
    click(2);
    MIDI_Module::Send_NRPN(29, 5);
    const std::vector<Bytes> sent = sentToSynth();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0], (Bytes{0x9F, 62, 100}));
    EXPECT_EQ(sent[1], (Bytes{0x8F, 62, 0}));
    for (std::size_t n = 2; n < sent.size(); ++n)
        EXPECT_EQ(sent[n][0], 0xBF) << "every later message goes out on channel 16";

    // Leaving the slider hides it and typing plays again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(piano->Slid(), &leave);
    EXPECT_FALSE(piano->Slid()->isVisible());
}

TEST_F(PianoWindow, WheelsSendModulationAndPitchBendAndThePitchWheelSpringsBack)
{
    dragWheel(*piano->WheelC11(), 10 + 16); // floor(16 * 127 / 72) = 28 below the top
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0xE0, 0, 99}}));
    EXPECT_EQ(piano->Stat()->text(), "Pitch: 99");
    QTest::mouseRelease(piano->WheelC11(), Qt::LeftButton, {}, QPoint(10, 26));
    EXPECT_EQ(sentToSynth().back(), (Bytes{0xE0, 0, 64}));
    EXPECT_EQ(piano->WheelC11()->Value, 64);
    EXPECT_EQ(piano->Stat()->text(), "Pitch: 99");

    midi->clearReceived();
    Key_Piano_Module::MIDI_CH = 3;
    dragWheel(*piano->ModC11(), 5);
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0xB3, 1, 127}}));
    EXPECT_EQ(piano->Stat()->text(), "Modul: 127");
    QTest::mouseRelease(piano->ModC11(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(sentToSynth().size(), 1u) << "the modulation wheel stays where it was left";
}

TEST_F(PianoWindow, IncomingNotesOnTheEditorsChannelLightKeys)
{
    Key_Piano_Module::MIDI_CH = 1;
    const GrandPiano_Class &keys = *piano->GrandP();
    midi->play("Synth", {0x91, 36, 100});
    midi->play("Synth", {0x91, 35, 100}); // below the keyboard
    midi->play("Synth", {0x92, 40, 100}); // another channel
    midi->play("Keys", {0x91, 50, 90});
    processEvents();
    EXPECT_TRUE(keys.KON[0]);
    EXPECT_FALSE(keys.KON[4]);
    EXPECT_TRUE(keys.KON[14]);
    midi->play("Synth", {0x81, 36, 0});
    midi->play("Keys", {0x91, 50, 0}); // velocity 0 from the keyboard port still lights
    processEvents();
    EXPECT_FALSE(keys.KON[0]);
    EXPECT_TRUE(keys.KON[14]);

    // A mouse gesture ends every lit key, its own and the incoming ones.
    midi->clearReceived();
    click(2);
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x91, 38, 100}, {0x81, 38, 0}, {0x81, 50, 0}}));

    // Hidden, it still lights keys; shown again, it is the same window.
    piano->close();
    EXPECT_FALSE(piano->isVisible());
    midi->play("Synth", {0x91, 48, 100});
    processEvents();
    VPiano::showPiano();
    EXPECT_EQ(&VPiano::instance(), piano);
    EXPECT_TRUE(piano->isVisible());
    EXPECT_TRUE(keys.KON[12]);
}

TEST_F(PianoWindow, ComputerKeyboardNotesEndWhereverTheReleaseLands)
{
    other = new QWidget;
    other->show();
    Key_Piano_Module::MIDI_CH = 4;
    key(piano, QEvent::KeyPress, Qt::Key_Z, "z");
    key(piano, QEvent::KeyPress, Qt::Key_Z, "z", true); // auto-repeat
    key(piano, QEvent::KeyRelease, Qt::Key_Z, "z", true);
    key(piano, QEvent::KeyPress, Qt::Key_P, "p"); // octave up while z is held
    Key_Piano_Module::MIDI_CH = 7;                // and another channel
    EXPECT_TRUE(piano->GrandP()->KON[0]) << "the computer keyboard lights its key";
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x94, 36, 100}}));

    // The release arrives in another window.
    key(other, QEvent::KeyRelease, Qt::Key_Z, "z");
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x94, 36, 100}, {0x84, 36, 100}}));
    EXPECT_FALSE(piano->GrandP()->KON[0]);
    key(other, QEvent::KeyRelease, Qt::Key_P, "p");
    EXPECT_FALSE(
        Key_Play_Module::NOTE_KEY[static_cast<std::size_t>(Key_Play_Module::codeOfLetter('p'))]);

    // The next press plays in the new octave, on the new channel.
    key(piano, QEvent::KeyPress, Qt::Key_Z, "z");
    key(other, QEvent::KeyRelease, Qt::Key_Z, "z");
    EXPECT_EQ(sentToSynth().at(2), (Bytes{0x97, 48, 100}));
    EXPECT_EQ(sentToSynth().at(3), (Bytes{0x87, 48, 100}));
}

// A key held on an X server: the server repeats it as release and press pairs of one time stamp.
// Qt marks a pair as auto-repeat only when the press is already queued behind the release;
// otherwise (measured under Xvfb: about half the pairs) the pair comes as an ordinary release
// and press, sometimes with a tick of the release poll between them. The held key still sounds
// one note from its press to its release, and an octave key acts once.
TEST_F(PianoWindow, AKeyHeldThroughAnXServersAutoRepeatSoundsOneNoteUntilItsRelease)
{
    ManualClock clock;
    const auto send = [this](QEvent::Type type, Qt::Key code, const QString &text, ulong time,
                             bool autoRepeat) {
        QKeyEvent event(type, code, Qt::NoModifier, text, autoRepeat);
        event.setTimestamp(time);
        QApplication::sendEvent(piano, &event);
    };
    const struct
    {
        const char *what;
        int gapMs; // between the release and the press of a pair Qt did not mark
    } gaps[] = {{"press right behind", 0}, {"a millisecond later", 1}, {"a poll tick later", 10}};
    for (const auto &g : gaps) {
        SCOPED_TRACE(g.what);
        midi->clearReceived();
        Key_Piano_Module::octave = 36;
        ulong time = 5000;
        send(QEvent::KeyPress, Qt::Key_C, "c", time, false);
        send(QEvent::KeyPress, Qt::Key_P, "p", time, false); // octave up, held too
        clock.advance(500);
        time += 500;
        for (int pair = 0; pair < 12; ++pair) {
            const bool marked = pair % 3 == 0;
            for (const auto &[code, text] : {std::pair{Qt::Key_C, "c"}, std::pair{Qt::Key_P, "p"}})
                send(QEvent::KeyRelease, code, text, time, marked);
            if (!marked)
                clock.advance(g.gapMs);
            for (const auto &[code, text] : {std::pair{Qt::Key_C, "c"}, std::pair{Qt::Key_P, "p"}})
                send(QEvent::KeyPress, code, text, time, marked);
            clock.advance(40);
            time += 40 + static_cast<ulong>(marked ? 0 : g.gapMs);
        }
        EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 40, 100}})) << "still one note";
        EXPECT_EQ(Key_Piano_Module::octave, 48) << "the held octave key acted once";

        send(QEvent::KeyRelease, Qt::Key_C, "c", time, false);
        send(QEvent::KeyRelease, Qt::Key_P, "p", time, false);
        EXPECT_TRUE(clock.runUntil([&] { return sentToSynth().size() == 2; }, 30))
            << "the release ends the note within a few poll ticks";
        clock.advance(100);
        EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 40, 100}, {0x80, 40, 100}}));
        EXPECT_EQ(Key_Play_Module::TimerNote().mode(), platform::Timer::Mode::Off);
    }

    // Let go and pressed again (another time stamp), however quickly: two notes.
    midi->clearReceived();
    Key_Piano_Module::octave = 36;
    send(QEvent::KeyPress, Qt::Key_C, "c", 9000, false);
    clock.advance(100);
    send(QEvent::KeyRelease, Qt::Key_C, "c", 9100, false);
    send(QEvent::KeyPress, Qt::Key_C, "c", 9101, false);
    clock.advance(100);
    send(QEvent::KeyRelease, Qt::Key_C, "c", 9201, false);
    clock.advance(100);
    EXPECT_EQ(
        sentToSynth(),
        (std::vector<Bytes>{{0x90, 40, 100}, {0x80, 40, 100}, {0x90, 40, 100}, {0x80, 40, 100}}));
}

TEST_F(PianoWindow, HeldNotesEndWhenTheApplicationLosesTheKeyboard)
{
    key(piano, QEvent::KeyPress, Qt::Key_B, "b");
    EXPECT_EQ(Key_Play_Module::TimerNote().mode(), platform::Timer::Mode::Multiple);
    QEvent away(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &away);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Key_Play_Module::TimerNote().mode() == platform::Timer::Mode::Off; }, 2000));
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 43, 100}, {0x80, 43, 100}}));
}

TEST_F(PianoWindow, TheWindowTakesEveryTypedKeyAndCommandLettersReachTheShortcuts)
{
    key(piano, QEvent::KeyPress, Qt::Key_Space, " ");
    EXPECT_EQ(sentToSynth().size(), 16u);
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QApplication::sendEvent(piano, &plain);
    EXPECT_TRUE(plain.isAccepted());

    QKeyEvent commandZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QString(QChar(0x1a)));
    EXPECT_EQ(VirtualKeyboard::typedKey(commandZ), "Z");
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Z, Qt::ShiftModifier, "Z");
    EXPECT_EQ(VirtualKeyboard::typedKey(shifted), "Z");
    EXPECT_EQ(VirtualKeyboard::typedKey(plain), "q");
}

TEST_F(PianoWindow, ResizingMovesTheLabelsAndSliderAndWidensTheKeyboard)
{
    EXPECT_EQ(piano->minimumWidth(), 200);
    EXPECT_EQ(piano->maximumWidth(), 1480);
    EXPECT_EQ(piano->minimumHeight(), 124);
    EXPECT_EQ(piano->maximumHeight(), 124);
    EXPECT_EQ(piano->GrandP()->width(), 810);
    piano->resize(200, 124);
    EXPECT_EQ(piano->GrandP()->width(), 54);
    EXPECT_EQ(piano->MIDIbox()->x(), 130);
    EXPECT_EQ(piano->LabVol()->x(), 130);
    EXPECT_EQ(piano->Slid()->x(), 178);
    piano->resize(973, 124);
    EXPECT_EQ(piano->GrandP()->width(), 827);
    EXPECT_EQ(piano->LabOct()->x(), 903);
    EXPECT_EQ(piano->Slid()->x(), 951);
}

} // namespace
