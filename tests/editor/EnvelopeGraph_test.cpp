/*
 * Checks one envelope graph on its own: how four values become five points, how presses and drags
 * on those points become parameter changes, and how the graph is painted into its buffer. A drag
 * sends a change through the edit program, which reports it back through the envelopePoint hook,
 * so the graph and the stored parameter can be compared after each gesture. Pixel figures hold for
 * the zoom in the shared static ScaleED, which the fixture sets to 1 and restores afterwards. A
 * gesture is always a press, optional drags and a release, since the press fixes the point and the
 * reference position.
 */
#include "PanelFixture.h"

#include "editor/EnvClass.h"
#include "editor/Env_Module.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

// One filter envelope graph bound to parameters 40, 42, 44 and 46 as the panel binds it, with
// the edit program's changes of those parameters coming back to it the way the panel routes
// them. Sends go out through the in-process MIDI port of the panel fixture.
class EnvelopeGraphTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // The zoom is a static shared with other tests, so the earlier value is kept for TearDown
        // to put back.
        m_zoom = Group_Voice_Module::ScaleED;
        Group_Voice_Module::ScaleED = 1.0f;
        graph = std::make_unique<EnvClass>();
        // The same four numbers are given twice: once as the parameters the graph follows and once
        // as the NRPN numbers it sends.
        graph->InitializePar(40, 42, 44, 46);
        graph->InitializeNR(40, 42, 44, 46);
        programDisplayHooks().envelopePoint.set(
            [this](std::int64_t envelope, std::int64_t point, std::int64_t value) {
                // Envelope 0 is the filter graph; changes reported for another envelope are not
                // meant for this one.
                if (envelope == 0)
                    graph->SetValue(point, value);
            });
    }
    void TearDown() override
    {
        // The hook's function uses graph through this object, so it is removed before the graph is
        // destroyed.
        programDisplayHooks().envelopePoint.reset();
        graph.reset();
        Group_Voice_Module::ScaleED = m_zoom;
        PanelFixture::TearDown();
    }

    // Feeds the four values the way the panel does when it shows a program.
    void feed(std::int64_t attack, std::int64_t decay, std::int64_t sustain, std::int64_t release)
    {
        // Points 1, 2 and 4 take the times on the x axis, and point 2 also takes the sustain level
        // on the y axis. This sets the graph alone; the edit program keeps its own values.
        graph->SetValueX(1, attack);
        graph->SetValueX(2, decay);
        graph->SetValueY(2, sustain);
        graph->SetValueX(4, release);
        graph->PaintMeP();
    }

    // Copies the coordinates into an array so that a single comparison covers all five points and
    // a failure prints them together.
    std::array<std::int64_t, 5> xs() const
    {
        return {graph->XX[0], graph->XX[1], graph->XX[2], graph->XX[3], graph->XX[4]};
    }
    std::array<std::int64_t, 5> ys() const
    {
        return {graph->YY[0], graph->YY[1], graph->YY[2], graph->YY[3], graph->YY[4]};
    }

    std::unique_ptr<EnvClass> graph;
    float m_zoom = 0;
};

// At zoom 1 the time value 127 spans 69 pixels and the level 127 spans 80, from y 84 up to 4. An
// attack of 10 adds 5 pixels, giving x 9. Level 64 rises 40.3 pixels to 43.7, cut to 43, while 63
// rises 39.7 to 44.3, cut to 44. The sustain stretch between points 2 and 3 keeps its 69 pixels
// whatever the values are.
TEST_F(EnvelopeGraphTest, PointsFollowValuesAndZoom)
{
    struct Case
    {
        float zoom;
        std::array<std::int64_t, 4> values; // attack, decay, sustain, release
        std::array<std::int64_t, 5> x;
        std::array<std::int64_t, 5> y;
    };
    const Case cases[] = {
        {1.0f, {0, 0, 0, 0}, {4, 4, 4, 73, 73}, {84, 4, 84, 84, 84}},
        {1.0f, {127, 127, 127, 127}, {4, 73, 142, 211, 280}, {84, 4, 4, 4, 84}},
        {0.75f, {127, 127, 127, 127}, {3, 54, 106, 158, 210}, {63, 3, 3, 3, 63}},
        {1.0f, {10, 20, 64, 30}, {4, 9, 19, 88, 104}, {84, 4, 43, 43, 84}},
        {1.0f, {10, 20, 63, 30}, {4, 9, 19, 88, 104}, {84, 4, 44, 44, 84}},
        // Beyond 127 only a drag clamps: 255 stretches its segment to 139 pixels.
        {1.0f, {255, 0, 0, 0}, {4, 143, 143, 212, 212}, {84, 4, 84, 84, 84}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " values " << c.values[0] << ","
                                        << c.values[1] << "," << c.values[2] << "," << c.values[3]);
        Group_Voice_Module::ScaleED = c.zoom;
        // A new graph for each case starts without values or positions left over from the previous
        // zoom.
        graph = std::make_unique<EnvClass>();
        feed(c.values[0], c.values[1], c.values[2], c.values[3]);
        EXPECT_EQ(xs(), c.x);
        EXPECT_EQ(ys(), c.y);
    }
}

// Before any value is fed, the points already stand as for four zeros: the first three share x 4,
// and the sustain stretch puts the last two at 73.
TEST_F(EnvelopeGraphTest, FreshGraphAfterOpening)
{
    EXPECT_EQ(xs(), (std::array<std::int64_t, 5>{4, 4, 4, 73, 73}));
    EXPECT_EQ(ys(), (std::array<std::int64_t, 5>{84, 4, 84, 84, 84}));
    EXPECT_EQ(graph->SLF.size(), QSize(320, 80));
    // The points with a box are the ones a press can take; the start and the sustain end are
    // fixed.
    EXPECT_TRUE(graph->Box[1] && graph->Box[2] && graph->Box[4]);
    EXPECT_FALSE(graph->Box[0] || graph->Box[3]);
}

TEST_F(EnvelopeGraphTest, OutOfRangeLevelsAndThePointZeroAreIgnored)
{
    feed(20, 30, 50, 40);
    const auto before = ys();
    // Levels are checked against their range, unlike times, where 255 is accepted and stretches
    // the segment. A refused level keeps the old one, here 50.
    graph->SetValue(2, 200);
    EXPECT_EQ(ys(), before);
    EXPECT_EQ(graph->ValueY[2], 50);
    graph->SetValueY(2, -1);
    EXPECT_EQ(graph->ValueY[2], 50);
    // Point 0 is the fixed origin of the envelope, so its value stays 0.
    graph->SetValueX(0, 90);
    EXPECT_EQ(graph->ValueX[0], 0);
    graph->SetValue(7, 99); // repaints only
    EXPECT_EQ(graph->ValueX[1], 20);
}

// The reach is measured on each axis separately, so it forms a square and not a circle: (-15, -15)
// is taken although it lies about 21 pixels away. An attack of 60 keeps the other points far
// enough off to leave the result to the attack peak alone.
TEST_F(EnvelopeGraphTest, PressReachIsStrictlyWithinSixteenPixels)
{
    feed(60, 30, 50, 40);
    const int px = static_cast<int>(graph->XX[1]);
    const int py = static_cast<int>(graph->YY[1]);
    struct Case
    {
        int dx, dy;
        bool taken;
    };
    for (const Case &c : {Case{16, 0, false}, Case{15, 0, true}, Case{0, 16, false},
                          Case{0, 15, true}, Case{-16, 0, false}, Case{-15, -15, true}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(graph->Event_MouseDown(px + c.dx, py + c.dy), c.taken);
        EXPECT_EQ(graph->DragOn, c.taken);
        // Ends any press that was taken, so the next case starts with nothing held.
        graph->Event_MouseUp(0, 0);
    }
}

TEST_F(EnvelopeGraphTest, PressNearOnlyFixedPointsTakesNothing)
{
    feed(60, 30, 50, 40);
    // The sustain end (point 3) is not draggable and nothing else is within reach.
    EXPECT_FALSE(
        graph->Event_MouseDown(static_cast<int>(graph->XX[3]), static_cast<int>(graph->YY[3])));
    // A refused press must leave no held state, or later mouse moves would count as a drag.
    EXPECT_FALSE(graph->Down);
    // The start point: attack 60 puts the attack peak out of reach.
    EXPECT_FALSE(
        graph->Event_MouseDown(static_cast<int>(graph->XX[0]), static_cast<int>(graph->YY[0])));
}

// With decay 0 and sustain 127 the decay end falls exactly on the attack peak. The lower point
// number wins, so a drag from there changes the attack.
TEST_F(EnvelopeGraphTest, CoincidingPointsGiveTheAttackPeak)
{
    feed(40, 0, 127, 10);
    EXPECT_EQ(graph->XX[1], graph->XX[2]);
    EXPECT_EQ(graph->YY[1], graph->YY[2]);
    ASSERT_TRUE(
        graph->Event_MouseDown(static_cast<int>(graph->XX[2]), static_cast<int>(graph->YY[2])));
    EXPECT_EQ(graph->DownIndex, 1);
}

// At zoom 1 a drag counts one value per pixel from the press, although 127 values are drawn over
// 69 pixels, so the point trails behind the mouse. Moves of 50 and 120 send 50 and 120, and 200 is
// limited to 127. The move to 260 yields 127 again and sends nothing.
TEST_F(EnvelopeGraphTest, DraggingTheAttackPeakSendsEachChangeUpTo127)
{
    feed(0, 30, 50, 40);
    press(*graph, QPoint(static_cast<int>(graph->XX[1]), static_cast<int>(graph->YY[1])));
    ASSERT_TRUE(graph->DragOn);
    const int startX = static_cast<int>(graph->XX[1]);
    const int y = static_cast<int>(graph->YY[1]);
    drag(*graph, QPoint(startX + 50, y));
    drag(*graph, QPoint(startX + 120, y + 30)); // up or down moves nothing on this point
    drag(*graph, QPoint(startX + 200, y));
    drag(*graph, QPoint(startX + 260, y));
    release(*graph, QPoint(startX + 260, y));

    EXPECT_EQ(nrpnsSent(), (std::vector<std::pair<int, int>>{{40, 50}, {40, 120}, {40, 127}}));
    EXPECT_EQ(edited(40), 127);
    EXPECT_EQ(graph->ValueX[1], 127);
    // The full attack time ends at 4 + 69 = 73, far left of where the mouse was released.
    EXPECT_EQ(graph->XX[1], 73);
    EXPECT_FALSE(graph->Down);
    EXPECT_FALSE(graph->DragOn);
}

// Moving up by 10 pixels raises the level from 50 to 60, sent under the sustain number 44. Point 3
// has no value of its own and follows, which keeps the sustain stretch level.
TEST_F(EnvelopeGraphTest, DraggingTheDecayEndUpRaisesTheSustainLevel)
{
    feed(20, 30, 50, 40);
    const QPoint at(static_cast<int>(graph->XX[2]), static_cast<int>(graph->YY[2]));
    press(*graph, at);
    ASSERT_EQ(graph->DownIndex, 2);
    drag(*graph, at + QPoint(0, -10));
    release(*graph, at + QPoint(0, -10));

    EXPECT_EQ(nrpnsSent(), (std::vector<std::pair<int, int>>{{44, 60}}));
    EXPECT_EQ(edited(44), 60);
    EXPECT_EQ(graph->ValueY[2], 60);
    EXPECT_EQ(graph->ValueY[3], 60);
    EXPECT_EQ(graph->YY[3], graph->YY[2]);
    // The fed decay of 30 went to the graph alone, so 0 here means that the drag never wrote
    // parameter 42.
    EXPECT_EQ(edited(42), 0); // the decay was not touched
}

// The two axes of this point work independently. The 30 pixels to the right are lost because the
// decay is already 127, yet the 5 pixels up still turn 50 into 55.
TEST_F(EnvelopeGraphTest, DecayEndAgainstItsLimitStillFollowsTheMouseUpAndDown)
{
    feed(20, 127, 50, 40);
    const QPoint at(static_cast<int>(graph->XX[2]), static_cast<int>(graph->YY[2]));
    press(*graph, at);
    drag(*graph, at + QPoint(30, -5));
    release(*graph, at + QPoint(30, -5));
    EXPECT_EQ(nrpnsSent(), (std::vector<std::pair<int, int>>{{44, 55}}));
}

// The first move is purely vertical and sends nothing. The second is 15 pixels to the left, so the
// release drops from 40 to 25, and its height is ignored as well.
TEST_F(EnvelopeGraphTest, ReleaseEndMovesOnlySideways)
{
    feed(20, 30, 50, 40);
    const QPoint at(static_cast<int>(graph->XX[4]), static_cast<int>(graph->YY[4]));
    press(*graph, at);
    ASSERT_EQ(graph->DownIndex, 4);
    drag(*graph, at + QPoint(0, -20));
    EXPECT_TRUE(nrpnsSent().empty());
    drag(*graph, at + QPoint(-15, -20));
    release(*graph, at + QPoint(-15, -20));
    EXPECT_EQ(nrpnsSent(), (std::vector<std::pair<int, int>>{{46, 25}}));
}

// Drag distances count from the latest press, not from the previous gesture. The attack goes from
// 20 to 30 over the first 10 pixels, but the point itself moves only from x 14 to x 20. The second
// drag, from 20 to 24, therefore gives 30 + 4 = 34.
TEST_F(EnvelopeGraphTest, ANewPressMeasuresFromItself)
{
    feed(20, 30, 50, 40);
    const QPoint first(static_cast<int>(graph->XX[1]), static_cast<int>(graph->YY[1]));
    press(*graph, first);
    drag(*graph, first + QPoint(10, 0));
    release(*graph, first + QPoint(10, 0));
    // Forgets the first gesture's message, so the final comparison sees the second gesture alone.
    clearSent();
    // The next gesture starts where the point now stands; its first drag lands on the x where
    // the previous drag ended, which is still a movement for this gesture.
    const QPoint second(static_cast<int>(graph->XX[1]), static_cast<int>(graph->YY[1]));
    // If the point had kept up with the mouse, the second drag would have no distance to cover and
    // the test would prove nothing.
    ASSERT_NE(second.x(), first.x() + 10);
    press(*graph, second);
    drag(*graph, QPoint(first.x() + 10, second.y()));
    release(*graph, QPoint(first.x() + 10, second.y()));
    EXPECT_EQ(nrpnsSent(),
              (std::vector<std::pair<int, int>>{{40, 30 + first.x() + 10 - second.x()}}));
}

// Taking a point is not an edit: the synthesizer hears nothing until a value really changes.
TEST_F(EnvelopeGraphTest, PressAndReleaseWithoutMovementSendsNothing)
{
    feed(20, 30, 50, 40);
    const QPoint at(static_cast<int>(graph->XX[2]), static_cast<int>(graph->YY[2]));
    press(*graph, at);
    release(*graph, at);
    EXPECT_TRUE(nrpnsSent().empty());
    EXPECT_FALSE(graph->Down);
}

// The change travels from the MIDI hook to the edit program and on through envelopePoint to the
// graph. It must not go out again, or a received change would be echoed to its sender.
TEST_F(EnvelopeGraphTest, ChangesMadeElsewhereMoveThePoints)
{
    feed(20, 30, 50, 40);
    // A received NRPN reaches the edit program's parameter change, which moves the graph.
    midiHooks().setParamChange(44, 100);
    EXPECT_EQ(graph->ValueY[2], 100);
    midiHooks().setParamChange(40, 127);
    EXPECT_EQ(graph->ValueX[1], 127);
    EXPECT_TRUE(nrpnsSent().empty());
}

// The value label while a point is held, and the buffer drawing.
TEST_F(EnvelopeGraphTest, BufferShowsTheEnvelopeAndTheLabelOnlyWhileHeld)
{
    feed(40, 40, 64, 40);
    // A deep copy, because later painting writes into the same buffer.
    const QImage idle = graph->SLF.copy();
    // Filled under the envelope, grid background above it.
    const QColor fill(0x6B, 0x6B, 0x6B);
    EXPECT_EQ(QColor(idle.pixel(100, 70)), fill);
    EXPECT_NE(QColor(idle.pixel(100, 20)), fill);
    // Grid lines beyond the release end, every 20 pixels from 4.
    EXPECT_EQ(QColor(idle.pixel(204, 10)), QColor(0x4F, 0x4F, 0x4F));
    // Column 300 lies between the vertical lines at 284 and 304. At y 24 it meets just the
    // horizontal line, 4 + 20, and at y 30 it meets none.
    EXPECT_EQ(QColor(idle.pixel(300, 24)), QColor(0x4F, 0x4F, 0x4F));
    EXPECT_NE(QColor(idle.pixel(300, 30)), QColor(0x4F, 0x4F, 0x4F));

    press(*graph, QPoint(static_cast<int>(graph->XX[1]), static_cast<int>(graph->YY[1])));
    graph->PaintMeP();
    const QImage held = graph->SLF.copy();
    // The label is looked for in a strip 60 x 20 pixels large, starting 10 pixels right of the
    // held point.
    EXPECT_NE(held.copy(graph->XX[1] + 10, 0, 60, 20), idle.copy(graph->XX[1] + 10, 0, 60, 20));
    // The release position is far from the press, but only drags move a point, so the buffer must
    // match the idle picture again.
    release(*graph, QPoint(0, 0));
    EXPECT_EQ(graph->SLF.copy(0, 0, 320, 80), idle.copy(0, 0, 320, 80));
}

// The grid background is a static picture that graphs share, rebuilt when painting finds a zoom
// other than the one it was built for. Its cache key changes when the picture is replaced or
// altered, so an equal key after the second graph has painted shows that it was reused.
TEST_F(EnvelopeGraphTest, BackgroundIsBuiltOncePerZoomAndShared)
{
    Group_Voice_Module::ScaleED = 0.5f;
    graph->PaintMeP();
    EXPECT_EQ(Env_Module::mEnvScale, 0.5f);
    EXPECT_EQ(Env_Module::EnvBackG.size(), QSize(164, 44));
    const qint64 built = Env_Module::EnvBackG.cacheKey();
    EnvClass other;
    other.PaintMeP();
    EXPECT_EQ(Env_Module::EnvBackG.cacheKey(), built);
    // The zoom change alone rebuilds nothing; the next paint does, here from the other graph.
    Group_Voice_Module::ScaleED = 1.0f;
    other.PaintMeP();
    EXPECT_EQ(Env_Module::EnvBackG.size(), QSize(328, 88));
}

// The buffer takes its size from the bounds given, not from the zoom, which is still 1 here. It
// stays black until the graph is painted again.
TEST_F(EnvelopeGraphTest, NewBoundsGiveABlankBufferOfThatSize)
{
    graph->setEnvBounds(12, 34, 246, 66);
    EXPECT_EQ(graph->geometry(), QRect(12, 34, 246, 66));
    EXPECT_EQ(graph->SLF.size(), QSize(246, 66));
    EXPECT_EQ(QColor(graph->SLF.pixel(100, 30)), QColor(Qt::black));
}

TEST_F(EnvelopeGraphTest, ScreenshotOfAGraphWithAHeldPoint)
{
    graph->setEnvBounds(0, 0, 328, 88);
    feed(30, 45, 80, 60);
    // The point is held until the picture has been taken, so that the value label is part of it.
    press(*graph, QPoint(static_cast<int>(graph->XX[2]), static_cast<int>(graph->YY[2])));
    graph->PaintMeP();
    const QImage shot = graph->grab().toImage();
    release(*graph, QPoint(0, 0));
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + QStringLiteral("/screenshots");
    // mkpath also succeeds when the folder already exists, so repeated runs work.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/envelope-graph.png")));
    EXPECT_EQ(shot.size(), QSize(328, 88));
}

} // namespace
