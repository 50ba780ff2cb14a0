/*
 * Checks which texts a program list row holds, where they lie, in which size and colour, and which
 * pixels the painted row ends up with. The fixture keeps one program in a known state; texts()
 * asks the painter for the list of text items without painting, and drawn() paints the same
 * program and number into an image. Category names depend on the global library pointer, so the
 * fixture creates a library before a test and drops it afterwards. The last test joins both
 * routes: it takes positions from the item list and measures contrast on the painted pixels.
 */
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "controls/rev_Module.h"
#include "editor/ProgramRowPainter.h"
#include "model/ULK_Program.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace {

using ProgramRowPainter::RowText;
using ProgramRowPainter::Style;

// A program with a name, a category, both effect types, tempo and switchable arpeggiator and
// unison, over the factory category names.
class ProgramRowsTest : public ::testing::Test
{
protected:
    // The record must be installed before the setters run, since they write into it. It starts as
    // zero bytes, so whatever is not set here stays 0; that is why the arpeggiator and unison are
    // off until a test sets parameters 102 and 95.
    void SetUp() override
    {
        // The category text of a row comes out empty without this object, so it has to exist
        // before any test compares a category name.
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        program.SetData(platform::ByteBuffer(1024, 0));
        // Rows show this name padded with blanks, so the tests search for the padded form and not
        // for the nine letters alone.
        program.SetNameA("Warm Keys");
        program.SetCat(2);
        program.set_PARM(49, 3);  // effect A "CHO"
        program.set_PARM(50, 1);  // effect B "bbd"
        program.set_PARM(98, 96); // tempo
    }
    // Releases the global library so that nothing set up here reaches a later test. Resetting
    // again is harmless when a test has already dropped it.
    void TearDown() override { NewLibrary_Module::PLIB.reset(); }

    // The program number is fixed at 17, so bank 2 gives the number text "217" and bank -1 gives
    // none. The margin is the width kept free at the right; it moves the third line of an expanded
    // bank row to the left.
    std::vector<RowText> texts(Style style, bool selected, std::int64_t bank, int width,
                               std::int64_t margin = 24)
    {
        return ProgramRowPainter::rowTexts(style, program, selected, bank, 17, width, margin);
    }

    // Returns a copy of the first item whose text matches exactly, padding blanks included, or an
    // empty optional. Check the result before reading through it when the text may be missing.
    static std::optional<RowText> find(const std::vector<RowText> &items, const QString &text)
    {
        for (const RowText &item : items)
            if (item.text == text)
                return item;
        return std::nullopt;
    }

    // Uses bank 2, program 17 and margin 24, the same values texts() uses by default or is mostly
    // given, so an image and an item list describe the same row. The default magenta ground shows
    // up wherever the row painted nothing.
    QImage drawn(Style style, bool selected, int width, int height,
                 const QColor &under = Qt::magenta)
    {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(under);
        QPainter g(&image);
        ProgramRowPainter::drawRow(style, program, selected, 2, 17, g, QRect(0, 0, width, height),
                                   24);
        return image;
    }

    // Looks for an exact colour match, so the blended pixels at glyph edges do not count: at least
    // one pixel must carry the full text colour. QRect's right() and bottom() are the last pixels
    // inside, hence the <= in both loops. The area has to lie within the image.
    static bool hasColourIn(const QImage &image, const QRect &area, const QColor &colour)
    {
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    }

    // Index 2 has to stay equal to the category given in SetUp. Asking the library for the name
    // keeps the tests free of a fixed category text.
    QString categoryName() const
    {
        return QString::fromStdString(NewLibrary_Module::Default_Category(2));
    }

    ULK_Program program;
};

TEST_F(ProgramRowsTest, ListsChooseTheStyleByRowHeight)
{
    // The heights 32 and 40 give the same style, so the middle style does not hang on one exact
    // height.
    EXPECT_EQ(ProgramRowPainter::styleForHeight(48), Style::Expanded);
    EXPECT_EQ(ProgramRowPainter::styleForHeight(20), Style::NamesOnly);
    EXPECT_EQ(ProgramRowPainter::styleForHeight(32), Style::NamesAndCategories);
    EXPECT_EQ(ProgramRowPainter::styleForHeight(40), Style::NamesAndCategories);
}

// Compares the complete item list of an unselected row with a table for each style. The size check
// catches an extra text, and the search by text catches a missing one.
TEST_F(ProgramRowsTest, EachStyleShowsItsTextsInTheirPlaces)
{
    struct Expect
    {
        QString text;
        // The baseline is the y on which the text stands, as QPainter::drawText takes it, and not
        // the top of its box.
        double x, baseline;
        int size;
    };
    struct Case
    {
        Style style;
        int width;
        std::vector<Expect> items;
    };
    const QString category = categoryName();
    // The first two lines have fixed x values, while the third line is measured from the right
    // edge. With width 400 and margin 24 the tempo starts at 400 - 50 - 24 = 326, effect A at 222
    // and effect B at 250. The category starts at 100 in the middle style but at 90 in the
    // expanded one.
    const Case cases[] = {
        {Style::NamesOnly, 230, {{"217", 6, 13, 12}, {"Warm Keys           ", 40, 13, 12}}},
        {Style::NamesAndCategories,
         230,
         {{"217", 6, 15, 12}, {"Warm Keys           ", 40, 15, 12}, {category, 100, 28, 11}}},
        {Style::Expanded,
         400,
         {{"217", 6, 15, 12},
          {"Warm Keys           ", 40, 15, 12},
          {category, 90, 30, 11},
          {"BPM 96", 400 - 50 - 24, 42, 10},
          {"CHO", 400 - 154 - 24, 42, 10},
          {"bbd", 400 - 126 - 24, 42, 10}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        const auto items = texts(c.style, false, 2, c.width);
        // Asserted, not just expected: with a different count the comparisons below would tell
        // little, so the test ends here.
        ASSERT_EQ(items.size(), c.items.size());
        for (const Expect &e : c.items) {
            SCOPED_TRACE(e.text.toStdString());
            const auto item = find(items, e.text);
            // Has to come first, because the lines below read through the optional.
            ASSERT_TRUE(item);
            EXPECT_DOUBLE_EQ(item->x, e.x);
            EXPECT_DOUBLE_EQ(item->baseline, e.baseline);
            EXPECT_EQ(item->size, e.size);
            EXPECT_FALSE(item->bold);
        }
    }
}

TEST_F(ProgramRowsTest, ExpandedRowShowsArpAndUnisonOnlyWhenOn)
{
    // Both parameters are still 0 from the zeroed record, so neither text may be in the list at
    // all.
    EXPECT_FALSE(find(texts(Style::Expanded, false, 2, 400), "ARP"));
    EXPECT_FALSE(find(texts(Style::Expanded, false, 2, 400), "UNI"));
    program.set_PARM(102, 1);
    program.set_PARM(95, 1);
    // Margin 0 makes the x values count from the full width: 306 is 400 - 94 and 328 is 400 - 72.
    const auto items = texts(Style::Expanded, false, 2, 400, 0);
    ASSERT_TRUE(find(items, "ARP"));
    ASSERT_TRUE(find(items, "UNI"));
    EXPECT_DOUBLE_EQ(find(items, "ARP")->x, 306);
    EXPECT_DOUBLE_EQ(find(items, "UNI")->x, 328);
    EXPECT_EQ(find(items, "ARP")->colour, QColor(0xE1, 0x83, 0x24));
    EXPECT_EQ(find(items, "UNI")->colour, QColor(0xCA, 0x9A, 0xF5));
    // Left to right the third line reads effect A, effect B, ARP, UNI, tempo.
    EXPECT_LT(find(items, "CHO")->x, find(items, "bbd")->x);
    // By the table's offsets without the margin, the order is 246 for effect A, 274 for effect B,
    // then 306, 328 and 350 for the tempo.
    EXPECT_LT(find(items, "bbd")->x, find(items, "ARP")->x);
    EXPECT_LT(find(items, "UNI")->x, find(items, "BPM 96")->x);
}

// Selection changes more than the ground: the category grows from size 11 to 12 and moves to the
// right edge, and the third line turns bold, while the number keeps its weight and takes a colour
// of its own.
TEST_F(ProgramRowsTest, SelectedExpandedRowRightAlignsANarrowCategoryAndBoldsTheThirdLine)
{
    const auto items = texts(Style::Expanded, true, 2, 300);
    const auto category = find(items, categoryName());
    ASSERT_TRUE(category);
    EXPECT_EQ(category->size, 12);
    const QFontMetrics metrics(rev_Module::systemFont(12));
    // The x itself depends on the installed font, so the test checks where the text ends: x plus
    // its advance must be 294, six pixels before the right edge. The metrics must use size 12, the
    // size of the item, or the sum would be off.
    EXPECT_DOUBLE_EQ(category->x + metrics.horizontalAdvance(categoryName()), 300 - 6);
    for (const char *third : {"BPM 96", "CHO", "bbd"})
        EXPECT_TRUE(find(items, third)->bold) << third;
    EXPECT_FALSE(find(items, "217")->bold);
    EXPECT_EQ(find(items, "217")->colour, QColor(0xF0, 0xC6, 0x46));
    EXPECT_EQ(find(items, "CHO")->colour, QColor(0xFF, 0x5A, 0x4F));
}

// A selected library row keeps its third line plain, where a bank row's turns bold.
TEST_F(ProgramRowsTest, SelectedLibraryRowKeepsItsThirdLinePlain)
{
    // The library row takes a position counted from 0 and shows it counted from 1, so 4 reads "5".
    const auto items = ProgramRowPainter::libraryRowTexts(Style::Expanded, program, true, 4, 400);
    ASSERT_TRUE(find(items, "5"));
    for (const char *third : {"BPM 96", "CHO", "bbd"}) {
        ASSERT_TRUE(find(items, third)) << third;
        EXPECT_FALSE(find(items, third)->bold) << third;
    }
    // The effects stand the other way round than in a bank row: "CHO" lies at 274, to the right of
    // "bbd" at 246. No margin is taken off here.
    EXPECT_EQ(find(items, "CHO")->x, 400 - 126);
    EXPECT_EQ(find(items, "bbd")->x, 400 - 154);
}

TEST_F(ProgramRowsTest, NoBankMeansNoNumberButTheNameStaysPut)
{
    // Bank -1 stands for no bank. The name must still start at 40, so names line up whether or not
    // a number precedes them.
    for (const Style style : {Style::Expanded, Style::NamesOnly, Style::NamesAndCategories}) {
        const auto items = texts(style, false, -1, 300);
        EXPECT_FALSE(find(items, "217"));
        EXPECT_DOUBLE_EQ(find(items, "Warm Keys           ")->x, 40);
    }
    // Bank 0 is a real bank, unlike -1, and the program number is filled up to two digits: bank 0
    // and program 5 give "005". The number is the first item in the list.
    EXPECT_EQ(
        ProgramRowPainter::rowTexts(Style::NamesOnly, program, false, 0, 5, 200, 0).at(0).text,
        "005");
}

TEST_F(ProgramRowsTest, SelectedRowIsFilledBlueWithTheGreyBottomLine)
{
    // The row is 48 high, so y 47 is its last pixel row, where the grey line replaces the blue; x
    // 299 is the last column, which the fill must reach too.
    const QImage row = drawn(Style::Expanded, true, 300, 48);
    const QColor blue(0x00, 0x78, 0xD7);
    EXPECT_EQ(QColor(row.pixel(2, 2)), blue);
    EXPECT_EQ(QColor(row.pixel(299, 20)), blue);
    for (int x : {0, 150, 299})
        EXPECT_EQ(QColor(row.pixel(x, 47)), QColor(0x8F, 0x8F, 0x8F));
    // The name is drawn in its colour near its place; no ARP (off) on the third line.
    EXPECT_TRUE(hasColourIn(row, QRect(40, 3, 80, 13), QColor(0xFF, 0xFF, 0xFE)));
    // The searched area stops above the grey line. The colour is the one the ARP text has when it
    // is on, so a single pixel of it would mean the text was drawn.
    EXPECT_FALSE(hasColourIn(row, QRect(0, 0, 300, 47), QColor(0xE1, 0x83, 0x24)));
}

TEST_F(ProgramRowsTest, NormalRowsLieOnTheirPictures)
{
    const QImage expanded = drawn(Style::Expanded, false, 240, 48);
    const QImage namesOnly = drawn(Style::NamesOnly, false, 240, 20);
    // Only rules out two colours, the untouched ground and the blue of a selected row, so the test
    // does not depend on the exact pixels of the picture.
    EXPECT_NE(QColor(expanded.pixel(2, 40)), QColor(Qt::magenta));
    EXPECT_NE(QColor(expanded.pixel(2, 40)), QColor(0x00, 0x78, 0xD7));
    EXPECT_NE(QColor(namesOnly.pixel(2, 2)), QColor(Qt::magenta));
    EXPECT_EQ(QColor(namesOnly.pixel(100, 19)), QColor(0x8F, 0x8F, 0x8F));
}

TEST_F(ProgramRowsTest, RowsDrawInsideTheirCellOnly)
{
    QImage image(300, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter g(&image);
    // The cell covers x 10 to 209 and y 40 to 59. The four magenta checks read the first pixel
    // beyond each side, and the last two read the fill and the bottom line inside. A cell away
    // from (0, 0) also shows that the row follows the origin of its rectangle.
    ProgramRowPainter::ROW_DRAW_nn(program, true, 2, 17, g, QRect(10, 40, 200, 20));
    // Ends painting before the pixels are read.
    g.end();
    EXPECT_EQ(QColor(image.pixel(9, 50)), QColor(Qt::magenta));
    EXPECT_EQ(QColor(image.pixel(210, 50)), QColor(Qt::magenta));
    EXPECT_EQ(QColor(image.pixel(100, 39)), QColor(Qt::magenta));
    EXPECT_EQ(QColor(image.pixel(100, 60)), QColor(Qt::magenta));
    EXPECT_EQ(QColor(image.pixel(11, 41)), QColor(0x00, 0x78, 0xD7));
    EXPECT_EQ(QColor(image.pixel(100, 59)), QColor(0x8F, 0x8F, 0x8F));
}

// Compares each drag picture pixel by pixel with the matching row, unselected and on a transparent
// ground. A picture with the right size but the wrong row style would fail.
TEST_F(ProgramRowsTest, DragPictureTakesTheStyleOfItsHeight)
{
    const QImage small = ProgramRowPainter::Drag_Program(program, 2, 17, 230, 20);
    EXPECT_EQ(small.size(), QSize(230, 20));
    EXPECT_EQ(small, drawn(Style::NamesOnly, false, 230, 20, Qt::transparent));
    const QImage withCategory = ProgramRowPainter::Drag_Program(program, 2, 17, 230, 32);
    QImage expected(230, 32, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        // The block ends the painter before the image is compared.
        QPainter g(&expected);
        ProgramRowPainter::ROW_DRAW_ncat(program, false, 2, 17, g, QRect(0, 0, 230, 32));
    }
    EXPECT_EQ(withCategory, expected);
    // Any other height: the expanded row with nothing kept free at the right.
    const QImage large = ProgramRowPainter::Drag_Program(program, 2, 17, 300, 48);
    QImage full(300, 48, QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::transparent);
    {
        QPainter g(&full);
        // The final 0 is the margin. With 24 the third line would lie further left and the images
        // would differ.
        ProgramRowPainter::ROW_DRAW_exp(program, false, 2, 17, g, QRect(0, 0, 300, 48), 0);
    }
    EXPECT_EQ(large, full);
}

// Covers two separate gaps: a program that never got a record, and a valid program without a
// library to name its category.
TEST_F(ProgramRowsTest, AnEmptyRecordOrNoLibraryStillDraws)
{
    ULK_Program empty;
    const auto items = ProgramRowPainter::rowTexts(Style::Expanded, empty, false, 1, 3, 300, 0);
    // Just the number is left, made from bank 1 and program 3; the name, category and third line
    // add no items.
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0].text, "103");
    // From here on the category has no name to show. Its item stays in the list with an empty
    // text, and the program's own name is not affected.
    NewLibrary_Module::PLIB.reset();
    const auto noLibrary = texts(Style::NamesAndCategories, false, 2, 300);
    EXPECT_TRUE(find(noLibrary, "Warm Keys           "));
    EXPECT_TRUE(find(noLibrary, QString()));
}

} // namespace

namespace {

// A control byte in a name (the 00 padding of some synthesizers among them) shows as a blank,
// a byte above 126 as the replacement glyph, never as an empty box; the record keeps its bytes.
TEST(ProgramNames, ControlBytesShowAsBlanksAndHighBytesAsTheReplacementGlyph)
{
    // The two zero bytes are added as a counted string, because a std::string built from a plain
    // literal ends at the first zero byte.
    const std::string bytes = std::string("Pad ~\x7F\xE9") + std::string(2, '\0') + "\x1F";
    const QString shown = ProgramRowPainter::shownName(bytes);
    const QChar glyph(QChar::ReplacementCharacter);
    // Traced byte by byte: 0x7F gives the blank after the tilde, 0xE9 gives the glyph, and the two
    // zero bytes and 0x1F give the three blanks at the end. The tilde, 126, is kept as it is.
    EXPECT_EQ(shown, QString("Pad ~ ") + glyph + QString("   "));
}

} // namespace

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white; alpha plays no part.
// Each channel is scaled to 0..1 and made linear first, with a straight line for very dark values:
// 10 / 255 = 0.0392 still takes the division, 11 / 255 = 0.0431 the power.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The order of the two colours does not matter, as the lighter one always goes on top. Equal
// colours give 1, and black against white gives 1.05 / 0.05 = 21, the largest value possible.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The expanded row's third line (effects, ARP, UNI, tempo) keeps its texts apart in the bank
// and library lists, with the widest effect names, selected or not, and every text of it reads
// on the ground it is drawn over (WCAG contrast 4.5 or more against every pixel of its ink box
// that no glyph touches) as the row is really drawn, at scale 1 and 2.
TEST_F(ProgramRowsTest, ThirdLineTextsNeverOverlapAndStandOutFromTheRow)
{
    program.set_PARM(102, 1); // arpeggiator on
    program.set_PARM(95, 1);  // unison on
    // Three digits make the tempo text wider than the "BPM 96" of the other tests.
    program.set_PARM(98, 250);
    const struct
    {
        const char *name;
        bool library;
        std::int64_t margin;
    } rows[] = {
        {"bank row", false, 0}, {"bank row with margin", false, 24}, {"library row", true, 24}};
    for (const auto &row : rows)
        for (const bool selected : {false, true})
            for (const auto &[a, b] : {std::pair{13, 11}, std::pair{6, 13}, std::pair{2, 1}})
                for (const int scale : {1, 2}) {
                    // Three rows, two selection states, three effect pairs and two scales make 36
                    // runs, so a failure has to name its combination.
                    SCOPED_TRACE(std::string(row.name) + (selected ? " selected " : " ") +
                                 std::to_string(a) + "/" + std::to_string(b) + " at scale " +
                                 std::to_string(scale));
                    program.set_PARM(49, a);
                    program.set_PARM(50, b);
                    const int width = 300;
                    const auto items =
                        row.library ? ProgramRowPainter::libraryRowTexts(Style::Expanded, program,
                                                                         selected, 4, width)
                                    : texts(Style::Expanded, selected, 2, width, row.margin);
                    std::vector<RowText> thirdLine;
                    std::vector<QRectF> line;
                    for (const RowText &item : items) {
                        // In an expanded row the baseline 42 marks the third line. The value is a
                        // whole number, so comparing it exactly is sound.
                        if (item.baseline != 42)
                            continue;
                        thirdLine.push_back(item);
                        // The item's own weight has to go into the font, since bold text is wider
                        // and a selected bank row is bold here.
                        const QFontMetricsF metrics(rev_Module::systemFont(item.size, item.bold));
                        line.emplace_back(item.x, item.baseline - metrics.ascent(),
                                          metrics.horizontalAdvance(item.text), metrics.height());
                        EXPECT_GE(item.x, 0) << item.text.toStdString();
                        EXPECT_LE(line.back().right(), width) << item.text.toStdString();
                    }
                    // Effect A, effect B, ARP, UNI and tempo. With a text missing, the overlap
                    // check could pass for the wrong reason.
                    ASSERT_EQ(line.size(), 5u);
                    // Starting j at i + 1 compares each of the ten pairs once and no box with
                    // itself. Boxes that only touch at an edge do not count as intersecting.
                    for (std::size_t i = 0; i < line.size(); ++i)
                        for (std::size_t j = i + 1; j < line.size(); ++j)
                            EXPECT_FALSE(line[i].intersects(line[j]))
                                << i << " over " << j << " at " << line[i].x() << " and "
                                << line[j].x();

                    // The row as the list draws it, and where the third line's glyphs lie.
                    const auto picture = [&] {
                        // The image has scale times as many pixels each way, and the device pixel
                        // ratio lets the painter go on using the 300 x 48 row coordinates. Both
                        // images below are made alike, so the same (x, y) means the same spot in
                        // each.
                        QImage image(width * scale, 48 * scale,
                                     QImage::Format_ARGB32_Premultiplied);
                        image.setDevicePixelRatio(scale);
                        image.fill(Qt::transparent);
                        return image;
                    };
                    QImage drawnRow = picture();
                    {
                        QPainter g(&drawnRow);
                        if (row.library)
                            ProgramRowPainter::drawLibraryRow(Style::Expanded, program, selected, 4,
                                                              g, QRect(0, 0, width, 48));
                        else
                            ProgramRowPainter::drawRow(Style::Expanded, program, selected, 2, 17, g,
                                                       QRect(0, 0, width, 48), row.margin);
                    }
                    // The third line once more, alone on a transparent ground, with the same fonts
                    // and positions. The alpha of a pixel then tells how much of it a glyph
                    // covers, which the finished row cannot show.
                    QImage ink = picture();
                    {
                        QPainter g(&ink);
                        g.setPen(Qt::white);
                        for (const RowText &item : thirdLine) {
                            g.setFont(rev_Module::systemFont(item.size, item.bold));
                            g.drawText(QPointF(item.x, item.baseline), item.text);
                        }
                    }
                    for (const RowText &item : thirdLine) {
                        SCOPED_TRACE(item.text.toStdString());
                        const QFontMetricsF metrics(rev_Module::systemFont(item.size, item.bold));
                        // The tight box is relative to the text's origin on the baseline, so it is
                        // moved to the item's place. One extra unit on each side takes in some of
                        // the ground right around the glyphs.
                        const QRectF box = metrics.tightBoundingRect(item.text)
                                               .translated(item.x, item.baseline)
                                               .adjusted(-1, -1, 1, 1);
                        // Turns row coordinates into image pixels: at scale 2 a left edge of 10.5
                        // becomes pixel 21. Both corners belong to the area.
                        const QRect pixels(QPoint(static_cast<int>(box.left() * scale),
                                                  static_cast<int>(box.top() * scale)),
                                           QPoint(static_cast<int>(box.right() * scale),
                                                  static_cast<int>(box.bottom() * scale)));
                        // Starts at the highest contrast there is, so the first ground pixel can
                        // only lower it.
                        double worst = 21;
                        bool shown = false;
                        for (int x = pixels.left(); x <= pixels.right(); ++x)
                            for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                                const QColor seen(drawnRow.pixel(x, y));
                                // Coverage sorts the pixels: 0 is ground and counts for the
                                // contrast, 192 or more of 255 is the body of a glyph and must
                                // come close to the text colour at least once. Values between are
                                // blended edges and are left out, as they belong to neither.
                                const int covered = qAlpha(ink.pixel(x, y));
                                if (covered == 0)
                                    worst = std::min(worst, contrast(item.colour, seen));
                                else if (covered >= 192 && contrast(item.colour, seen) < 1.5)
                                    shown = true;
                            }
                        // Guards the contrast check, which would also pass if the text had never
                        // been painted.
                        EXPECT_TRUE(shown) << "no pixel of the text near its colour";
                        EXPECT_GE(worst, 4.5);
                    }
                }
}
