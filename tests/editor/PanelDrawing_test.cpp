/*
 * Paints controls one at a time on transparent canvases and compares cut-out regions with cells of
 * the source pictures or with the same region drawn for another value. The helpers bring both
 * sides to one pixel format, so equality means pixel for pixel. Two further tests render whole
 * sections, to check that painting follows the edit program without sending MIDI and to save
 * screenshots.
 */
#include "PanelFixture.h"

#include "editor/PanelControlPainter.h"
#include "editor/PanelGeometry.h"

#include <QDir>
#include <QPainter>

namespace {

class PanelDrawingTest : public PanelFixture
{
protected:
    // One control drawn alone on a transparent canvas of the section's size.
    static QImage drawn(UlKVirCont &control, QSize size = QSize(700, 400))
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels; without the fill, comparisons with an empty canvas
        // would depend on leftover memory.
        image.fill(Qt::transparent);
        QPainter p(&image);
        PanelControlPainter::GetImage(p, control);
        return image;
    }

    static QImage region(const QImage &image, const QRectF &rect)
    {
        // toRect rounds a scaled rectangle to whole pixels, so two regions compared with each
        // other should come from the same rectangle.
        return image.copy(rect.toRect()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    static QImage picture(const char *name, QRect cell)
    {
        return platform::Pictures::image(QLatin1String(name))
            .copy(cell)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
};

TEST_F(PanelDrawingTest, KnobShowsTheFrameOfItsValue)
{
    UlKVirCont &vintage = par(27); // 0..127, drawn at zoom 1
    struct Case
    {
        std::int64_t value;
        std::int64_t frame;
    };
    for (const Case c : {Case{0, 0}, Case{64, 58}, Case{127, 115}}) {
        SCOPED_TRACE(c.value);
        vintage.setValueNS(c.value);
        ASSERT_EQ(vintage.KnobIndex, c.frame);
        const QImage image = drawn(vintage);
        const QRectF at = PanelGeometry::knobPicture(vintage);
        EXPECT_EQ(region(image, at), picture("OrvaneKnob92rb", PanelGeometry::knobFrame(c.frame)));
    }
    // Frames are 46 pixels square. Frame 58 ends the upper row at 58 * 46 = 2668. In the lower row
    // the expected x is (frame - 58) * 46, so frame 59 starts at 46, not at 0, and frame 118 at 60
    // * 46 = 2760.
    EXPECT_EQ(PanelGeometry::knobFrame(58), QRect(2668, 0, 46, 46));
    EXPECT_EQ(PanelGeometry::knobFrame(59), QRect(46, 46, 46, 46));
    EXPECT_EQ(PanelGeometry::knobFrame(118), QRect(2760, 46, 46, 46));
}

TEST_F(PanelDrawingTest, LitLedDiffersFromDarkAndTheInvertedPoleLed)
{
    UlKVirCont &velocity = par(32);
    const QRectF at = PanelGeometry::atCorner(velocity, 32, 32);
    velocity.setValueNS(0);
    const QImage dark = region(drawn(velocity), at);
    velocity.setValueNS(1);
    const QImage lit = region(drawn(velocity), at);
    EXPECT_NE(dark, lit);
    EXPECT_EQ(lit, picture("Q6_LedSquare_on_down", QRect(0, 0, 32, 32)));
    EXPECT_EQ(dark, picture("Q6_LedSquare_off_down", QRect(0, 0, 32, 32)));

    // The pole LED is lit at 0; the keyboard LED shows its state on its strip only.
    UlKVirCont &pole = par(33);
    pole.setValueNS(0);
    EXPECT_EQ(region(drawn(pole), PanelGeometry::atCorner(pole, 32, 32)), lit);
    UlKVirCont &keyboard = par(31);
    keyboard.setValueNS(1);
    EXPECT_EQ(region(drawn(keyboard), PanelGeometry::atCorner(keyboard, 32, 32)),
              picture("Q6_LedSquare_off", QRect(0, 0, 32, 32)));
}

TEST_F(PanelDrawingTest, SwitchesShowTheirFamilyStateAndPress)
{
    struct Case
    {
        std::int64_t index;
        std::int64_t value;
        bool down;
        const char *picture;
    };
    const std::vector<Case> cases{
        {2040, 1, true, "Q6_BlackSwitch_on_Dn"},   {2040, 0, true, "Q6_BlackSwitch_off_dn"},
        {2041, 1, false, "Q6_RedSwitch_on"},       {2033, 0, true, "Q6_GraySwitch_off_Dn"},
        {2033, 1, false, "Q6_GraySwitch_on"},      {2022, 5, false, "Q6_GraySwitch_Blank"},
        {2023, 5, true, "Q6_GraySwitch_Blank_Dn"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture);
        UlKVirCont &button = par(c.index);
        // Writing xValue directly sets only the state to be drawn and starts no switch action.
        button.xValue = c.value;
        button.DownOn = c.down;
        const QImage image = drawn(button, QSize(1100, 200));
        EXPECT_EQ(region(image, PanelGeometry::atCorner(button, 50, 64)),
                  picture(c.picture, QRect(0, 0, 50, 64)));
        button.DownOn = false;
    }
}

TEST_F(PanelDrawingTest, StripLedsLightThePositionOfTheValue)
{
    UlKVirCont &divide = par(103); // at the top frame's zoom 0.75
    const double s = divide.ScaleVS;
    // The offsets are in unscaled panel units and are multiplied by the zoom together with the
    // control's corner: at 0.75 an offset of 56 becomes 42 pixels and the 12-unit LED 9 pixels.
    auto ledAt = [&](std::int64_t value, int dx, int dy) {
        divide.xValue = value;
        return region(drawn(divide, QSize(300, 120)),
                      QRectF((static_cast<int>(divide.mLeft) + dx) * s,
                             (static_cast<int>(divide.mTop) + dy) * s, 12 * s, 12 * s));
    };
    // Division 7 lights the third LED of the right column and darkens the first of the left.
    EXPECT_NE(ledAt(7, 56, 36), ledAt(0, 56, 36));
    EXPECT_EQ(ledAt(0, 56, 36), ledAt(10, 56, 36)); // beyond the positions: all dark
    EXPECT_EQ(ledAt(7, 34, 4), ledAt(10, 34, 4));
    EXPECT_NE(ledAt(0, 34, 4), ledAt(10, 34, 4));
}

TEST_F(PanelDrawingTest, ValueLabelIsClosedByTheRightEndOfItsBox)
{
    UlKVirCont &type = par(49); // 120 wide at zoom 1
    type.setValueNS(0);
    const QImage image = drawn(type);
    // The last 20 of the 120 pixels must come from the picture's cell at x = 180. A label that
    // merely copied the picture from its left edge would show the cell at 100 here and have no
    // closed end.
    const QRectF end(type.Left + 100, type.Top, 20, 20);
    EXPECT_EQ(region(image, end), picture("LabelBoxQ6", QRect(180, 0, 20, 20)));
}

TEST_F(PanelDrawingTest, HiddenOrTypelessControlsDrawNothing)
{
    QImage empty(700, 400, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    par(29).Visible = false;
    EXPECT_EQ(drawn(par(29)), empty);
    // The control table outlives the test and resetValues restores the visibility of 55, 56, 61
    // and 62 only, so a control hidden here would stay hidden for later tests.
    par(29).Visible = true;
    EXPECT_EQ(drawn(par(500)), empty); // a sequencer step entry
    // The filter keyboard strip draws neither LED for a value outside 0..2.
    UlKVirCont &keyboard = par(31);
    keyboard.xValue = 3;
    const QImage image = drawn(keyboard);
    // The empty canvas is transparent everywhere, so its corner serves as reference for the strip
    // 26 pixels above the control.
    EXPECT_EQ(region(image, QRectF(keyboard.Left, keyboard.Top - 26, 40, 12)),
              region(empty, QRectF(0, 0, 40, 12)));
}

TEST_F(PanelDrawingTest, SevenSegmentShowsEveryDigit)
{
    UlKVirCont &bpm = par(98);
    const float f = bpm.ScaleVS * 0.6f;
    // Digits are 34 units apart after a margin of 6, so the columns start at 6, 40 and 74 units,
    // each scaled by f. Size is cut to whole pixels so that a region does not reach into the next
    // digit.
    auto digitAt = [&](std::int64_t value, int column) {
        bpm.setValueNS(value);
        return region(drawn(bpm, QSize(200, 100)),
                      QRectF(bpm.Left + (6 + 34 * column) * f, bpm.Top + 7 * f,
                             static_cast<int>(27 * f), static_cast<int>(46 * f)));
    };
    // 120 against 130 and 121: only the changed column differs; leading zeros show.
    EXPECT_EQ(digitAt(120, 0), digitAt(130, 0));
    EXPECT_NE(digitAt(120, 1), digitAt(130, 1));
    EXPECT_EQ(digitAt(120, 2), digitAt(130, 2));
    EXPECT_NE(digitAt(120, 2), digitAt(121, 2));
    // 30 and 70 both show 0 in the first column, while 130 shows 1 there.
    EXPECT_EQ(digitAt(30, 0), digitAt(70, 0));
    EXPECT_NE(digitAt(30, 0), digitAt(130, 0));
}

TEST_F(PanelDrawingTest, PaintingAnEffectSectionSendsNothingAndFollowsTheProgram)
{
    auto &edit = *Declaration_Module::EVL_EDIT;
    // Only the program is changed, not the controls, so the visibility checked below must have
    // been worked out from the program while the section was set up or painted.
    edit.set_PARM(49, 1);
    edit.set_PARM(59, 1);
    auto effectA = makeSection(14);
    effectA->grab();
    EXPECT_TRUE(sentToSynth().empty());
    EXPECT_FALSE(par(55).Visible);
    EXPECT_TRUE(par(61).Visible);
    EXPECT_EQ(par(55).Label, "DELAY TIME");
    // A hidden knob is not found under the mouse; the rate knob in its place is.
    EXPECT_EQ(effectA->FindControl(centreOf(55).x(), centreOf(55).y()), 61);
}

TEST_F(PanelDrawingTest, ScreenshotOfEverySection)
{
    // A lively program, so that the pictures show lit LEDs, turned knobs and value texts.
    auto &edit = *Declaration_Module::EVL_EDIT;
    const std::vector<std::pair<int, int>> values{
        {0, 2},    {1, 3},   {2, 1},    {3, 700},  {4, 350}, {5, 1},    {7, 1},    {107, 1},
        {8, 1},    {13, 1},  {14, 120}, {17, 127}, {18, 90}, {19, 64},  {22, 30},  {28, 100},
        {29, 120}, {30, 80}, {31, 1},   {36, 200}, {40, 10}, {42, 60},  {44, 100}, {46, 40},
        {41, 5},   {43, 70}, {45, 127}, {47, 50},  {48, 1},  {64, 140}, {66, 1},   {67, 1},
        {68, 180}, {69, 1},  {75, 1},   {77, 127}, {78, 1},  {81, 1},   {86, 200}, {87, 60},
        {88, 1},   {93, 1},  {23, 40},  {24, 1},   {25, 1},  {96, 2},   {26, 2},   {27, 30},
        {34, 90},  {35, 64}, {63, 20},  {97, 1},   {49, 3},  {51, 1},   {53, 64},  {55, 120},
        {57, 90},  {50, 10}, {54, 40},  {56, 200}, {58, 30}, {98, 120}, {103, 3},  {100, 2},
        {101, 1},  {102, 1}, {105, 1}};
    for (const auto &[index, value] : values) {
        // The program and the control get the same value, because a section may refresh its
        // controls from the program when it paints.
        edit.set_PARM(index, value);
        par(index).setValueNS(value);
    }
    // The master volume has no entry in the list above and is set on its control alone.
    par(2000).setValueNS(100);
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (std::int64_t type = 1; type <= 15; ++type) {
        SCOPED_TRACE(type);
        auto section = makeSection(type);
        if (type == 7)
            section->setBankGroup(2, 47);
        const QImage shot = section->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // grab returns device pixels, so this equality expects a device pixel ratio of 1.
        EXPECT_EQ(shot.size(), section->size());
        // The number is padded to two digits, so type 7 gives section-07.png and the files sort in
        // section order.
        const QString file =
            QStringLiteral("%1/section-%2.png").arg(folder).arg(type, 2, 10, QChar('0'));
        EXPECT_TRUE(shot.save(file));
    }
    EXPECT_TRUE(Graph_Module::Back_Grd.save(folder + QStringLiteral("/background-horizontal.png")));
    EXPECT_TRUE(sentToSynth().empty());
}

} // namespace
