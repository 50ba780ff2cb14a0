/*
 * Checks the three-digit display of bank and program: how numbers become digits, which cell of the
 * digit strip each place shows, and how sizes follow the zoom. The selection and the editor zoom
 * are globals that painting reads, so the tests set them first and the fixture restores them. Two
 * scales are at work: ScaleMe() sizes the control and its plate, while the global ScaleED sizes
 * the digits. Most painting tests keep both at 1, so digits can be compared with the strip pixel
 * by pixel.
 */
#include "editor/Group_Voice_Module.h"
#include "editor/segm7_Class.h"
#include "midi/Program_Module.h"
#include "platform/gui/Pictures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The number display over the real plate and digit strip, with the current selection and the
// editor zoom put back after each test.
class SevenSegmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bank = Program_Module::Cur_SBn;
        m_program = Program_Module::Cur_SPr;
        m_zoom = Group_Voice_Module::ScaleED;
    }
    void TearDown() override
    {
        Program_Module::Cur_SBn = m_bank;
        Program_Module::Cur_SPr = m_program;
        Group_Voice_Module::ScaleED = m_zoom;
    }

    // Calls the paint method directly, so the display need not be shown. Any magenta left
    // afterwards is a spot the plate did not cover.
    static QImage painted(segm7_Class &display)
    {
        QImage image(display.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        QPainter g(&image);
        display.Paint7SEG(g);
        return image;
    }

    // Which cell of the strip the 27 x 46 area at (x, y) of an unscaled paint shows; -1 when
    // it matches none.
    static int digitShownAt(const QImage &image, int x, int y)
    {
        // Both images are brought to the same format, since QImages of different formats compare
        // as unequal even when they look alike.
        const QImage strip = platform::Pictures::image(QStringLiteral("seven7"))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage area = image.copy(x, y, segm7_Class::CellWidth, segm7_Class::CellHeight);
        // The cells stand one below the other, cell d starting at CellPitch * d. The match must be
        // exact, so this works just for digits drawn at zoom 1.
        for (int d = 0; d <= 9; ++d)
            if (strip.copy(0, segm7_Class::CellPitch * d, segm7_Class::CellWidth,
                           segm7_Class::CellHeight) == area)
                return d;
        return -1;
    }

    std::int64_t m_bank = 0;
    std::int64_t m_program = 0;
    float m_zoom = 0;
};

TEST_F(SevenSegmentTest, DigitsAreBankThenTensAndUnitsWithLeadingZeros)
{
    struct Case
    {
        std::int64_t bank, program;
        std::array<std::int64_t, 3> shown;
    };
    // The program number is split into tens and units: 42 gives 4 and 2, and 5 gives 0 and 5 with
    // the zero kept.
    for (const Case &c : {Case{2, 7, {2, 0, 7}}, Case{0, 0, {0, 0, 0}}, Case{9, 99, {9, 9, 9}},
                          Case{0, 5, {0, 0, 5}}, Case{5, 10, {5, 1, 0}}, Case{3, 42, {3, 4, 2}}}) {
        SCOPED_TRACE(testing::Message() << c.bank << "/" << c.program);
        EXPECT_EQ(segm7_Class::digits(c.bank, c.program), c.shown);
    }
}

TEST_F(SevenSegmentTest, PaintShowsTheCurrentSelectionFromTheStripAtZoomOne)
{
    Group_Voice_Module::ScaleED = 1.0f;
    segm7_Class display;
    display.ScaleMe(1.0f);
    // The digit places below are fixed for this size, so a different one ends the test.
    ASSERT_EQ(display.size(), QSize(108, 54));

    struct Case
    {
        std::int64_t bank, program;
        std::array<int, 3> shown;
    };
    for (const Case &c : {Case{2, 7, {2, 0, 7}}, Case{9, 99, {9, 9, 9}}, Case{0, 5, {0, 0, 5}},
                          Case{4, 61, {4, 6, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.bank << "/" << c.program);
        Program_Module::Cur_SBn = c.bank;
        Program_Module::Cur_SPr = c.program;
        const QImage image = painted(display);
        // The three places lie 34 pixels apart, at 6, 40 and 74.
        EXPECT_EQ(digitShownAt(image, 6, 4), c.shown[0]);
        EXPECT_EQ(digitShownAt(image, 40, 4), c.shown[1]);
        EXPECT_EQ(digitShownAt(image, 74, 4), c.shown[2]);
        // The plate covers the whole control: nothing of the background is left.
        EXPECT_NE(image.pixel(1, 1), QColor(Qt::magenta).rgb());
        // The last pixel of the 108 x 54 control, opposite the corner checked above.
        EXPECT_NE(image.pixel(107, 53), QColor(Qt::magenta).rgb());
    }
}

TEST_F(SevenSegmentTest, SizeFollowsScaleMeAndDigitsFollowTheEditorZoom)
{
    struct Case
    {
        float zoom;
        QSize size;
        std::array<double, 3> left;
        double top;
        QSize digit;
    };
    // Sizes are cut to whole pixels while positions keep their fraction. At 0.75 the height 54
    // gives 40.5 and so 40, a 27 x 46 digit gives 20 x 34, but the third place stays at 74 * 0.75
    // = 55.5.
    for (const Case &c : {Case{1.0f, {108, 54}, {6, 40, 74}, 4, {27, 46}},
                          Case{0.75f, {81, 40}, {4.5, 30, 55.5}, 3, {20, 34}},
                          Case{0.5f, {54, 27}, {3, 20, 37}, 2, {13, 23}}}) {
        SCOPED_TRACE(c.zoom);
        segm7_Class display;
        display.ScaleMe(c.zoom);
        EXPECT_EQ(display.size(), c.size);
        for (int position = 0; position < 3; ++position) {
            const QRectF place = segm7_Class::digitRect(position, c.zoom);
            EXPECT_DOUBLE_EQ(place.left(), c.left[static_cast<std::size_t>(position)]);
            EXPECT_DOUBLE_EQ(place.top(), c.top);
            EXPECT_EQ(place.size(), QSizeF(c.digit));
        }
    }
}

TEST_F(SevenSegmentTest, SameScaleAgainNeitherResizesNorRepaints)
{
    segm7_Class display;
    display.ScaleMe(0.75f);
    display.show();
    QApplication::processEvents();
    // A size that no zoom used here gives. If ScaleMe() acted on the unchanged factor, it would
    // bring back 81 x 40 and show itself.
    display.resize(50, 50);
    // Handles the paints still waiting from show() and resize(), so they are not counted below.
    QApplication::processEvents();

    int paints = 0;
    struct Counter : QObject
    {
        int *count;
        explicit Counter(int *c)
            : count(c)
        {}
        // Returning false lets the event go on to the display, so counting does not stop the
        // painting.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    display.installEventFilter(&counter);
    display.ScaleMe(0.75f);
    QApplication::processEvents();
    EXPECT_EQ(display.size(), QSize(50, 50));
    EXPECT_EQ(paints, 0);

    display.ScaleMe(1.0f);
    QApplication::processEvents();
    EXPECT_EQ(display.size(), QSize(108, 54));
    // At least one and not exactly one, since the number of paint events for one resize is up to
    // the platform.
    EXPECT_GE(paints, 1);
}

TEST_F(SevenSegmentTest, PlateKeepsItsSizeWhileDigitsFollowANewEditorZoom)
{
    Group_Voice_Module::ScaleED = 1.0f;
    segm7_Class display;
    display.ScaleMe(0.75f);
    Program_Module::Cur_SBn = 1;
    Program_Module::Cur_SPr = 23;
    // The zoom changed but the display was not rescaled: the plate stays 81 x 40 and the
    // digits are drawn full size (cut off by the plate's edge).
    const QImage image = painted(display);
    EXPECT_EQ(image.size(), QSize(81, 40));
    const QImage strip = platform::Pictures::image(QStringLiteral("seven7"))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The digit starts at y 4 on a plate 40 high, so 36 of its 46 rows are visible. 47 * 1 is the
    // start of the cell for bank digit 1.
    EXPECT_EQ(image.copy(6, 4, 27, 36), strip.copy(0, 47 * 1, 27, 36));
}

TEST_F(SevenSegmentTest, ASelectionOutsideTheStripLeavesItsPlaceBlank)
{
    Group_Voice_Module::ScaleED = 1.0f;
    segm7_Class display;
    display.ScaleMe(1.0f);
    Program_Module::Cur_SBn = 0;
    Program_Module::Cur_SPr = 0;
    // Kept as a reference for a place that does show a digit.
    const QImage zero = painted(display);
    // Neither 12 nor -3 leads to a cell between 0 and 9 for the first and last place, so the plate
    // must stay bare there.
    Program_Module::Cur_SBn = 12;
    Program_Module::Cur_SPr = -3;
    const QImage odd = painted(display);
    EXPECT_EQ(digitShownAt(odd, 6, 4), -1);
    EXPECT_EQ(digitShownAt(odd, 74, 4), -1);
    // Blank means the plate alone, not a neighbouring cell of the strip.
    EXPECT_NE(odd.copy(6, 4, 27, 46), zero.copy(6, 4, 27, 46));
    // The nearest values on either side of the valid digits; an empty rectangle means there is
    // nothing to draw.
    EXPECT_TRUE(segm7_Class::cellFor(10).isEmpty());
    EXPECT_TRUE(segm7_Class::cellFor(-1).isEmpty());
}

} // namespace
