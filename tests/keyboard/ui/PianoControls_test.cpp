/*
 * Checks the drawn keyboard and the two wheels by sending mouse events straight to the widgets and
 * comparing the signals and values that come back. The keyboard tests share a fixture that turns
 * key-on and key-off signals into one list of numbers, so the order of the signals is checked
 * along with their count. The wheel test builds its own widget for each of the two controller
 * types and counts reports with signal spies.
 */
#include "keyboard/ui/GrandPiano_Class.h"
#include "keyboard/ui/ParameterP.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The keyboard as the piano window lays it out: 810 x 92, glissando on, LastN 0.
class PianoKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // At 810 pixels there is room for 45 white keys of 18 pixels, so an octave takes 126. The
        // test positions below follow from these two widths.
        piano.resize(810, 92);
        piano.Event_Open();
        QObject::connect(&piano, &GrandPiano_Class::Key_ON,
                         [this](std::int64_t key) { events.push_back(static_cast<int>(key)); });
        QObject::connect(&piano, &GrandPiano_Class::Key_OFF, [this](std::int64_t key) {
            events.push_back(Off + static_cast<int>(key));
        });
    }

    void press(int x, int y = 80) { QTest::mousePress(&piano, Qt::LeftButton, {}, QPoint(x, y)); }
    void drag(int x, int y = 80)
    {
        // A move names no button of its own but carries the left one as held, which is how Qt
        // reports a drag. sendEvent delivers it before returning, so the events can be compared at
        // once.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), piano.mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&piano, &move);
    }
    void release(int x = 0) { QTest::mouseRelease(&piano, Qt::LeftButton, {}, QPoint(x, 80)); }

    // Key_OFF(k) is recorded as Off + k.
    static constexpr int Off = 1000;
    GrandPiano_Class piano;
    std::vector<int> events;
};

// Down to y 62 the black keys take their share of the width, and from 63 on only the white keys
// count: x 10 is key 1 at y 62 but key 0 at y 63. The pairs 21/22, 42/43 and 114/115 lie on either
// side of a black key's right edge. x 809 is 53 pixels past six octaves (756), in the third white
// key: 72 + 4 = 76.
TEST_F(PianoKeyboard, HitTestFollowsTheKeyZones)
{
    const struct
    {
        int x, y, key;
    } cases[] = {
        {10, 0, 1},    {10, 62, 1}, {10, 63, 0},   {21, 62, 1},       {22, 62, 2},
        {43, 10, 4},   {42, 10, 3}, {115, 10, 11}, {114, 10, 10},     {809, 80, 76},
        {126, 80, 12}, {0, 80, 0},  {125, 80, 11}, {126 + 65, 5, 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(piano.PianoZone(c.x, c.y), c.key);
    }
}

TEST_F(PianoKeyboard, GlissandoLightsEveryKeyCrossedAndTheReleaseEndsEachOnce)
{
    press(5); // C, but LastN starts at 0: nothing until another key was lit
    EXPECT_TRUE(events.empty());
    release();
    press(20);    // D
    drag(40);     // E
    drag(25);     // D again
    drag(25, 30); // a vertical move only
    drag(5);      // C
    release();
    // Going back over D raises Key_ON a second time, but the key was still lit, so the release
    // ends it once. The ends come in key order (0, 2, 4), not in the order played.
    EXPECT_EQ(events, (std::vector<int>{2, 4, 2, 0, Off, Off + 2, Off + 4}));
    EXPECT_FALSE(piano.KON[0] || piano.KON[2] || piano.KON[4]);
    EXPECT_EQ(piano.xqx, -1);

    // Outside the keyboard nothing is taken; y 95 is still a key, 96 not.
    events.clear();
    press(810);
    press(5, 96);
    EXPECT_TRUE(events.empty());
    press(5, 95);
    drag(20, 96);
    release();
    EXPECT_EQ(events, (std::vector<int>{0, Off}));
}

TEST_F(PianoKeyboard, WithoutGlissandoAndWithKeysLitForTheWindow)
{
    piano.DragMe = false;
    piano.PaintKeyUP(0, false); // LastN -1
    piano.PaintKeyDN(30, true);
    piano.PaintKeyDN(100, true); // beyond the drawn keys
    piano.PaintKeyDN(128, true);
    EXPECT_FALSE(piano.KON[128]);
    events.clear();
    press(40);
    drag(300);
    release();
    // x 40 is key 4, and without glissando the drag to x 300 adds nothing. The release ends every
    // lit key in ascending order, including 30 and 100, which the mouse never touched.
    EXPECT_EQ(events, (std::vector<int>{4, Off + 4, Off + 30, Off + 100}));
    // A press on a key just lit for the window raises nothing; the release ends it.
    piano.PaintKeyDN(24, true);
    events.clear();
    press(126 * 2 + 5);
    release();
    EXPECT_EQ(events, (std::vector<int>{Off + 24}));
}

TEST_F(PianoKeyboard, KeysAreDrawnFromTheirPictures)
{
    const QImage before = piano.grab().toImage();
    piano.PaintKeyDN(0, true);
    const QImage lit = piano.grab().toImage();
    EXPECT_NE(before.pixel(5, 80), lit.pixel(5, 80)) << "C shows pressed";
    // x 300 falls in white key 28, well away from the lit C, so its pixel must not change.
    EXPECT_EQ(before.pixel(300, 80), lit.pixel(300, 80));
    // A black key stays black over the white keys beside it.
    EXPECT_LT(qGray(lit.pixel(15, 20)), 90);
    EXPECT_GT(qGray(lit.pixel(20, 80)), 150);
}

class Wheel : public ::testing::TestWithParam<std::int64_t>
{
};

TEST_P(Wheel, DragsSetTheValueWithinItsRangeAndReportEachChangeOnce)
{
    ParameterP wheel;
    wheel.CntType = GetParam();
    wheel.resize(18, 90);
    wheel.Event_Open();
    EXPECT_EQ(wheel.size(), QSize(28, 92)) << "sized to its slot picture";
    const std::int64_t start = GetParam() == ParameterP::PitchWheel ? 64 : 0;
    EXPECT_EQ(wheel.Value, start);
    QSignalSpy changed(&wheel, &ParameterP::ValueChanged);
    QSignalSpy released(&wheel, &ParameterP::MouseUp);

    const auto move = [&](int x, int y) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), wheel.mapToGlobal(QPointF(x, y)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&wheel, &event);
    };
    QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(10, 50));
    EXPECT_EQ(changed.count(), 0) << "a press alone changes nothing";
    move(10, 5);
    EXPECT_EQ(wheel.Value, 127);
    move(3, 8); // still at the top
    EXPECT_EQ(changed.count(), 1);
    move(10, 400);
    EXPECT_EQ(wheel.Value, 0);
    // The travel is 72 pixels starting at y 10, and positions beyond it are clamped, so y 5 gave
    // 127 and y 400 gave 0. The three reports are for 127, 0 and 64; the move to y 8 kept 127 and
    // added none.
    move(10, 46); // floor(36 * 127 / 72) = 63 below the top
    EXPECT_EQ(wheel.Value, 127 - 63);
    EXPECT_EQ(changed.count(), 3);
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(10, 46));
    EXPECT_EQ(released.count(), 1);
    // A secondary press takes no gesture: the drag after it moves nothing.
    QTest::mousePress(&wheel, Qt::RightButton, {}, QPoint(10, 50));
    move(10, 5);
    QTest::mouseRelease(&wheel, Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_EQ(wheel.Value, 127 - 63);
    EXPECT_EQ(released.count(), 1);

    wheel.SetValue(64);
    EXPECT_EQ(changed.count(), 3) << "SetValue never reports";
    // One notch of the mouse wheel is left unaccepted, and neither it nor the arrow key moves the
    // value.
    QWheelEvent scroll(QPointF(5, 5), wheel.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&wheel, &scroll);
    EXPECT_FALSE(scroll.isAccepted());
    QTest::keyClick(&wheel, Qt::Key_Up);
    EXPECT_EQ(wheel.Value, 64);
}

INSTANTIATE_TEST_SUITE_P(PitchAndModulation, Wheel,
                         ::testing::Values(ParameterP::PitchWheel, ParameterP::ModulationWheel));

} // namespace
