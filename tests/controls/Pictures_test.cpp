/*
 * Holds the picture catalogue, the generated files and the controls' painting to one another.
 * Catalogued pictures must exist at their listed size, certain sizes must suit the drawing code,
 * and whatever the controls request while painting must be catalogued. The remaining tests cover
 * name lookup, missing files, decoding ahead on a side thread and brightness changes. The picture
 * cache is shared between tests, so those that depend on its contents call Pictures::clear first.
 */
#include "ControlTestSupport.h"

#include "controls/ArrowButton.h"
#include "controls/GF_CheckClass.h"
#include "controls/HorScrollClass.h"
#include "controls/LedCheckClass.h"
#include "controls/LedCheckClassLb.h"
#include "controls/List_BoxClass.h"
#include "controls/LscrollClass.h"
#include "controls/UlKBut.h"
#include "controls/msCheckClass.h"
#include "platform/core/Errors.h"
#include "platform/gui/Pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

using platform::Pictures;

namespace {

// Compares the whole file name, case included. A null result means the file is not listed, so the
// caller has to check it before reading the entry.
const Pictures::Entry *entryForFile(const QString &file)
{
    for (const Pictures::Entry &entry : Pictures::catalogue()) {
        if (file == QLatin1String(entry.file))
            return &entry;
    }
    return nullptr;
}

// Paints every control in each of its looks, so the cache records every picture they ask for.
void paintEveryControl()
{
    // The state fields are written directly here and below, so each look is reached without mouse
    // events, and render paints the widget without showing it.
    for (int style : {0, 9, 77, 201, 202}) {
        UlKBut button;
        button.resize(80, 18);
        button.SetMe("Caption", 9999, style);
        ControlTestSupport::render(button);
        button.Down = true;
        ControlTestSupport::render(button);
    }
    for (int orient : {0, 1}) {
        LscrollClass list;
        list.Orient = orient;
        // Orient 1 lies flat and 0 stands upright, so width and height swap roles with it.
        list.resize(orient ? 280 : 16, orient ? 16 : 200);
        ControlTestSupport::render(list);
        HorScrollClass value;
        value.Orient = orient;
        value.resize(orient ? 209 : 16, orient ? 15 : 200);
        ControlTestSupport::render(value);
    }
    // Both values are needed because the lit and unlit LEDs are separate pictures, LED_Ch1 and
    // LED_Ch0.
    for (bool on : {false, true}) {
        LedCheckClassLb captioned;
        captioned.resize(120, 16);
        captioned.Caption = "Auto Audition";
        captioned.Value = on;
        ControlTestSupport::render(captioned);
        GF_CheckClass transparent;
        transparent.resize(20, 14);
        transparent.Value = on;
        ControlTestSupport::render(transparent);
        LedCheckClass plain;
        plain.resize(20, 12);
        plain.Value = on;
        ControlTestSupport::render(plain);
        msCheckClass small;
        small.resize(20, 20);
        small.mValue = on;
        ControlTestSupport::render(small);
    }
    // Facing 2 is left out because it draws no arrow and so needs no arrow picture.
    for (int facing : {0, 1}) {
        ArrowButton arrow;
        arrow.resize(34, 141);
        arrow.Facing = facing;
        ControlTestSupport::render(arrow);
    }
    List_BoxClass lcd;
    lcd.resize(240, 120);
    lcd.setColumnCount(2);
    // Without rows the list paints plain black and would not ask for its LCD band.
    lcd.setRowCount(3);
    lcd.setItem(0, 0, new QTableWidgetItem("001"));
    ControlTestSupport::render(lcd);
}

} // namespace

// Every picture the build promises is there, readable, and of the promised size.
TEST(Pictures, EveryCataloguedPictureIsGeneratedAtItsSize)
{
    // Starting from an empty cache makes each picture load from its file instead of being left
    // over from an earlier test.
    Pictures::clear();
    for (const Pictures::Entry &entry : Pictures::catalogue()) {
        SCOPED_TRACE(entry.name);
        // Checking the path first tells a file that was never generated from one that exists but
        // cannot be decoded.
        ASSERT_TRUE(QFileInfo::exists(Pictures::fileFor(entry.name))) << Pictures::fileFor(entry.name).toStdString();
        const QPixmap &picture = Pictures::get(entry.name);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.width(), entry.width);
        EXPECT_EQ(picture.height(), entry.height);
    }
}

// Sizes and cell layouts the drawing code relies on; the catalogue must keep them.
TEST(Pictures, CatalogueKeepsTheLayoutsTheDrawingReliesOn)
{
    // With exact set, both sides must match; otherwise they are minimums, and a larger picture
    // passes.
    struct Rule
    {
        const char *name;
        int minWidth, minHeight;
        bool exact;
    };
    // The products keep the cell layout visible: 46 * 61 is a sheet 2806 wide, and its height of
    // 92 holds two rows of 46. Likewise 9 * 47 + 46 = 469 reaches the end of a tenth cell when
    // cells start 47 apart. RowHeight and ThumbLength come from the controls, so changing either
    // constant also demands a picture of the new size.
    const Rule rules[] = {
        {"OrvaneKnob92rb", 46 * 61, 92, true},   // frames 0..58, then columns 1..60 of row 2
        {"OrvaneKnob46blank", 92 * 5 + 46, 46, false},
        {"seven7", 27, 9 * 47 + 46, false},
        {"FX_Labels", 160, 108, false},
        {"LabelBoxQ6", 120, 24, false},
        {"Q6_Led_12_on", 12, 12, true},
        {"Q6_LedSquare_on_down", 32, 32, true},
        {"Q6_LedRect_on", 44, 28, true},
        {"Q6_GraySwitch_Blank_Dn", 50, 64, true},
        {"KeLCD", 240, List_BoxClass::RowHeight, false},
        {"KeLCD_sm", 240, 20, false},
        {"ButtSlvL", 7, 15, false},
        {"ButtSlvR", 10, 15, true},
        {"ButtSlvR18", 10, 18, true},
        {"Thumb_Hor", LscrollClass::ThumbLength, 16, true},
        {"Thumb_Ver", 16, LscrollClass::ThumbLength, true},
        {"Left_Hor", 16, 16, true},
        {"Arrowright", 28, 31, true},
        {"LED_Ch1", 1, 12, false},
        {"LCD_read", 108, 54, false},
        {"ovaLCD", 240, 62, false},
        {"EnvelopBack", 328, 88, true},
        {"GlobalKnobShade", 83, 86, true},
        {"LabelBoxR", 14, 16, true},
        {"sw_G5_red", 66, 38, false},
        {"Scroll_Slv_HL", 36, 18, true},
        {"Plistrow", 208, 45, false},
        {"m_wood_L", 22, 740, false},
        {"morphpic", 607, 170, false},
        {"lockBut", 24, 12, false},
        {"key_Su", 11, 62, false},
        {"key_Cu", 18, 92, true},
        {"SeqKeyImg", 27, 120, true},
    };
    for (const Rule &rule : rules) {
        SCOPED_TRACE(rule.name);
        const QPixmap &picture = Pictures::get(rule.name);
        ASSERT_FALSE(picture.isNull());
        if (rule.exact) {
            EXPECT_EQ(picture.size(), QSize(rule.minWidth, rule.minHeight));
        } else {
            EXPECT_GE(picture.width(), rule.minWidth);
            EXPECT_GE(picture.height(), rule.minHeight);
        }
    }
    // The LED picture must leave room for the caption at x 24.
    EXPECT_LE(Pictures::get("LED_Ch0").width(), 22);
    // msCheckClass centres this picture in a box 20 wide, so a wider one would start left of the
    // box and be cut.
    EXPECT_LE(Pictures::get("LED_Ch1").width(), 20);
}

// Every picture a control asks for while painting is catalogued and generated.
TEST(Pictures, EveryPictureTheControlsAskForExists)
{
    Pictures::clear();
    paintEveryControl();
    // Kept as a copy, so the calls to get inside the loop cannot alter the list being walked.
    const QStringList requested = Pictures::requestedFiles();
    // Guards against an empty pass: if painting recorded nothing, the loop below would check
    // nothing and still succeed.
    EXPECT_GE(requested.size(), 14);
    for (const QString &file : requested) {
        SCOPED_TRACE(file.toStdString());
        const Pictures::Entry *entry = entryForFile(file);
        // Has to be an ASSERT, since the entry is dereferenced further down.
        ASSERT_NE(entry, nullptr) << "not in the catalogue";
        const QPixmap &picture = Pictures::get(file);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(entry->width, entry->height));
    }
}

TEST(Pictures, NamesAndFileNamesShareOneCopy)
{
    // Equal cache keys mean the pixmaps share one set of data; loading the same file twice would
    // give equal pixels but different keys. Spaces and the extension do not count, so "Orvane Knob
    // 92 rb.png" finds OrvaneKnob92rb, and a .bmp name leads to a .png file.
    EXPECT_EQ(Pictures::get("LED_Ch0.bmp").cacheKey(), Pictures::get("LED_Ch0").cacheKey());
    EXPECT_EQ(Pictures::get("Orvane Knob 92 rb.png").cacheKey(),
              Pictures::get("OrvaneKnob92rb").cacheKey());
    EXPECT_EQ(Pictures::get("seven 7.png").cacheKey(), Pictures::get("seven7").cacheKey());
    EXPECT_TRUE(Pictures::fileFor("Thumb_Ver.bmp").endsWith("/pictures/Thumb_Ver.png"));
}

TEST(Pictures, MissingPictureIsNullOrThrowsWhenRequired)
{
    // get reports a missing picture as a null pixmap, which the caller has to test for, while
    // require throws.
    EXPECT_TRUE(Pictures::get("NoSuchPicture").isNull());
    EXPECT_THROW(Pictures::require("NoSuchPicture.png"), platform::FileError);
    EXPECT_NO_THROW(Pictures::require("section_2"));
}

// Pictures decoded ahead on the side thread are the same pictures, taken once each; names asked
// twice, pictures loaded already and missing files behave as in a plain load, and dropping the
// cache while the thread decodes is safe.
TEST(Pictures, PicturesDecodedAheadAreTheSamePicturesAndMissingOnesStayNull)
{
    // These plain loads are the reference. The clear after them matters: otherwise the later calls
    // would return the cached pictures and the decoded ones would go untested.
    Pictures::clear();
    const QImage plainKnob = Pictures::image("OrvaneKnob92rb");
    const QImage plainSection = Pictures::image("section_6");
    const QImage plainLed = Pictures::image("LED_Ch1");
    Pictures::clear();
    // This picture is loaded before decodeAhead is asked for it. Its key must be unchanged
    // afterwards, so the copy already in the cache is kept and not replaced.
    const qint64 ledKey = Pictures::get("LED_Ch1").cacheKey();

    // One list mixes two spellings of the knob, a missing name and the LED that is already loaded.
    // The checks then collect the results through image, get and require, which must all agree
    // with the plain loads.
    Pictures::decodeAhead(
        {"section_6", "Orvane Knob 92 rb.png", "NoSuchPicture", "OrvaneKnob92rb", "LED_Ch1.bmp"});
    EXPECT_EQ(Pictures::image("OrvaneKnob92rb"), plainKnob);
    EXPECT_EQ(Pictures::get("Orvane Knob 92 rb").cacheKey(),
              Pictures::get("OrvaneKnob92rb").cacheKey());
    EXPECT_EQ(Pictures::require("section_6").toImage(), plainSection);
    EXPECT_EQ(Pictures::get("LED_Ch1").cacheKey(), ledKey);
    EXPECT_EQ(Pictures::image("LED_Ch1"), plainLed);
    EXPECT_TRUE(Pictures::get("NoSuchPicture").isNull());
    EXPECT_THROW(Pictures::require("NoSuchPicture"), platform::FileError);
    EXPECT_TRUE(Pictures::requestedFiles().contains("section_6"));

    // Asked for again, decoded again; the cache dropped meanwhile waits for the thread first.
    Pictures::decodeAhead({"section_6", "section_8", "OrvaneKnob92rb"});
    Pictures::clear();
    // Both pictures must still be available after the drop, however far the thread had come.
    EXPECT_EQ(Pictures::require("section_6").toImage(), plainSection);
    EXPECT_FALSE(Pictures::get("section_8").isNull());
}

TEST(Pictures, BrightnessMovesEveryChannelAndKeepsAlpha)
{
    // Plain ARGB32 stores channels unscaled by alpha, so the values set here are the ones the
    // method adds to.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(100, 250, 5, 255));
    image.setPixel(1, 0, qRgba(20, 20, 20, 128));
    const QImage lighter = Pictures::changeBrightness(image, 15);
    EXPECT_EQ(lighter.size(), image.size());
    // 250 + 15 = 265 is held at 255, while 100 and 5 become 115 and 20.
    EXPECT_EQ(lighter.pixel(0, 0), qRgba(115, 255, 20, 255));
    EXPECT_EQ(qAlpha(lighter.pixel(1, 0)), 128);
    const QImage darker = Pictures::changeBrightness(image, -30);
    // 5 - 30 is held at 0. Red is 100 - 30 = 70 and not 115 - 30 = 85, so the first call returned
    // a new image and left its input unchanged.
    EXPECT_EQ(darker.pixel(0, 0), qRgba(70, 220, 0, 255));
}
