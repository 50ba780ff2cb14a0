/*
 * Letters the panel controls. printControlCaption chooses a routine by control type, and that
 * routine builds a font for the control's scale, measures the text, places it around the control's
 * box and ends in drawText. The make_String_At, make_Caption_At and FX label functions are
 * separate entries for callers that choose the place or the style themselves. Nothing is kept
 * between calls, but the painter is left with the font and pen of the last text drawn.
 */
#include "editor/PanelCaptionPainter.h"

#include "model/ControlType.h"
#include "model/UlKVirCont.h"
#include "platform/gui/Pictures.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>

namespace PanelCaptionPainter {

namespace {

const QColor white(255, 255, 255);

using namespace ControlType;

// Sizes are in the panel's points, which are pixels; fonts take typographic points.
double pointsFor(const QPainter &g, double size)
{
    const QPaintDevice *device = g.device();
    // The fallback of 96 covers a painter without a device, and the test below covers a device
    // that reports no usable resolution. At 96 dpi a size of 12 becomes 9 points, which renders 12
    // pixels high.
    const int dpi = device ? device->logicalDpiY() : 96;
    return size * 72.0 / (dpi > 0 ? dpi : 96);
}

QStringList familiesFor(Family family)
{
    // Qt tries the names in order, so the DejaVu faces serve where the wanted one is not
    // installed.
    switch (family) {
    case Family::Eurostile:
        return {QStringLiteral("Eurostile"), QStringLiteral("DejaVu Sans Condensed"),
                QStringLiteral("DejaVu Sans")};
    case Family::Arial:
        return {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed"),
                QStringLiteral("DejaVu Sans")};
    case Family::System:
        break;
    }
    return {QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(),
            QStringLiteral("DejaVu Sans")};
}

QFont captionFont(const QPainter &g, float scale)
{
    QFont font = panelFont(g, Family::Eurostile, captionSize(scale));
    font.setBold(false);
    // Panel lettering is narrow; where the face has no narrow cut this only tightens it.
    font.setStretch(QFont::Condensed);
    return font;
}

// x of a text centred over the control's unscaled box, scaled.
double centred(const UlKVirCont &control, double width)
{
    // Left edge and width lose their fractions before scaling. With mLeft 100.6, mWidth 40, scale
    // 0.5 and a text 12 wide, x is (20 - 12) / 2 + 50 = 54. A text wider than the box gives a
    // negative first term and sticks out equally on both sides.
    const double scale = control.ScaleVS;
    return (static_cast<int>(control.mWidth) * scale - width) / 2 +
           static_cast<int>(control.mLeft) * scale;
}

// Baseline n points under the unscaled box, scaled.
double underBox(const UlKVirCont &control, double gap)
{
    // The sum is truncated once, not each term: 10.5 + 20.5 + 12 gives 43, where separate cuts
    // would give 42. The scale is applied after that.
    return static_cast<int>(control.mTop + control.mHeight + gap) *
           static_cast<double>(control.ScaleVS);
}

void centredCaption(QPainter &g, const UlKVirCont &control, const QString &text, double gap)
{
    // The same font measures and draws; a different one would put the text off centre.
    const QFont font = captionFont(g, control.ScaleVS);
    drawText(g, font, white, centred(control, textWidth(g, font, text)), underBox(control, gap),
             text);
}

// Two centred lines, the second 12 unscaled points below the first.
void mixCaption(QPainter &g, const UlKVirCont &control, const QString &second)
{
    const QFont font = captionFont(g, control.ScaleVS);
    const double scale = control.ScaleVS;
    const int left = static_cast<int>(control.mLeft);
    const int width = static_cast<int>(control.mWidth);
    for (const auto &[text, gap] :
         {std::pair{QStringLiteral("FX MIX"), 14.0}, std::pair{second, 26.0}}) {
        // Only the centring offset is rounded to single precision; the scaled left edge is added
        // in double.
        const double x =
            static_cast<float>((width * scale - textWidth(g, font, text)) / 2) + left * scale;
        drawText(g, font, white, x, underBox(control, gap), text);
    }
}

} // namespace

QFont panelFont(const QPainter &g, Family family, double size)
{
    QFont font;
    font.setFamilies(familiesFor(family));
    // Qt rejects point sizes of zero or less, so a tiny zoom is held at 0.1.
    font.setPointSizeF(std::max(0.1, pointsFor(g, size)));
    font.setBold(false);
    return font;
}

double textWidth(const QPainter &g, const QFont &font, const QString &text)
{
    // Measured for the painter's own device, so that the width matches what is drawn at its
    // resolution.
    return QFontMetricsF(font, g.device()).horizontalAdvance(text);
}

void drawText(QPainter &g, const QFont &font, const QColor &colour, double x, double y,
              const QString &text)
{
    g.setFont(font);
    g.setPen(colour);
    // y is the baseline, which is why the callers work out baselines and not top edges.
    g.drawText(QPointF(x, y), text);
}

double captionSize(float scale)
{
    const double size = 12 * static_cast<double>(scale);
    // The floor keeps captions readable: scale 0.75 gives 9, 0.5 gives 6, and anything smaller
    // stays at 6.
    return size < 6 ? 6 : size;
}

void make_Caption_KnobCnt(QPainter &g, const UlKVirCont &control)
{
    centredCaption(g, control, QString::fromStdString(control.Label), 12);
}

void make_Caption_LEDCnt(QPainter &g, const UlKVirCont &control)
{
    centredCaption(g, control, QString::fromStdString(control.Label), 14);
}

// dy is the distance from the box's lower edge to the baseline, before scaling.
void make_Caption_LabelCnt(QPainter &g, const UlKVirCont &control, std::int64_t dy)
{
    centredCaption(g, control, QString::fromStdString(control.Label), static_cast<double>(dy));
}

void make_Caption_SwCnt(QPainter &g, const UlKVirCont &control)
{
    const QFont font = captionFont(g, control.ScaleVS);
    const double scale = control.ScaleVS;
    // Baseline 6 points above the box, truncated before scaling as in underBox.
    const double above = static_cast<int>(control.mTop - 6) * scale;
    auto centredAt = [&](const QString &text) {
        return centred(control, textWidth(g, font, text));
    };
    // This switch also letters the area to its right, and its Label is not used for the text.
    if (control.xIndex == 2022) {
        const QString select = QStringLiteral("SELECT");
        const double x = centredAt(select);
        drawText(g, font, white, x, underBox(control, 18), select);
        // Starts 90 unscaled points from the left end of SELECT, not from the box, so it shifts
        // with the measured width of that word.
        drawText(g, font, white, x + 90 * scale, underBox(control, 18),
                 QStringLiteral("BANK   PROGRAM"));
        drawText(g, font, white, centredAt(QStringLiteral("BANK")), above, QStringLiteral("BANK"));
        return;
    }
    if (control.xIndex == 2023) {
        drawText(g, font, white, centredAt(QStringLiteral("SELECT")), underBox(control, 18),
                 QStringLiteral("SELECT"));
        drawText(g, font, white, centredAt(QStringLiteral("TENS")), above, QStringLiteral("TENS"));
        return;
    }
    centredCaption(g, control, QString::fromStdString(control.Label), 18);
}

void make_Caption_At(QPainter &g, const UlKVirCont &control, std::int64_t dx, std::int64_t dy)
{
    make_String_At(g, control, QString::fromStdString(control.Label), dx, dy);
}

void make_String_At(QPainter &g, const UlKVirCont &control, const QString &text, std::int64_t dx,
                    std::int64_t dy)
{
    const double scale = control.ScaleVS;
    // Here the scale comes before the cut, unlike in centred: mLeft 100 and dx 5 at 0.75 give
    // 78.75, drawn at 78. The extra 2 in y lowers the baseline a little below the asked offset.
    const int x = static_cast<int>((control.mLeft + static_cast<float>(dx)) * scale);
    const int y = static_cast<int>((control.mTop + static_cast<float>(dy) + 2) * scale);
    drawText(g, captionFont(g, control.ScaleVS), white, x, y, text);
}

void printControlCaption(QPainter &g, const UlKVirCont &control)
{
    // An empty Label also suppresses the fixed texts, so switches 2022 and 2023 and LEDs 84 and 85
    // need some label to be lettered at all.
    if (control.CntType < 0 || !control.Visible || control.Label.empty())
        return;
    switch (control.CntType) {
    case knob:
        // Effect knobs print their own caption, which changes with the effect type.
        if (!control.has_Label)
            make_Caption_KnobCnt(g, control);
        break;
    case sevenSegment:
    case lfoShapeStrip:
        make_Caption_KnobCnt(g, control);
        break;
    case squareLed:
    case rectLed:
        // The two aftertouch effect-mix LEDs sit too close for one-line captions.
        if (control.xIndex == 84)
            make_Caption_LED_FXA(g, control);
        else if (control.xIndex == 85)
            make_Caption_LED_FXB(g, control);
        else
            make_Caption_LEDCnt(g, control);
        break;
    case pushSwitch:
        make_Caption_SwCnt(g, control);
        break;
    // underBox adds the height back, so for whole heights the baseline lands 38 below mTop: a
    // height of 20 gives dy 18. That is the LED gap of 14 under a box of 24.
    case label:
        // Under the 24-point value box, whatever the box the label was given.
        make_Caption_LabelCnt(g, control, static_cast<std::int64_t>(38 - control.mHeight));
        break;
    default:
        break; // the arpeggiator and clock strips name their positions instead
    }
}

void make_Label_FX(QPainter &g, const UlKVirCont &control)
{
    const QFont font = captionFont(g, control.ScaleVS);
    const QString text = QString::fromStdString(control.Label);
    const double w = textWidth(g, font, text);
    // Left, Top and Width are used as they stand; only the drop of 72 below takes the scale. The
    // centring offset is cut to whole pixels: a width of 80 and a text of 53 give 13.
    const double x = control.Left + static_cast<int>((static_cast<double>(control.Width) - w) / 2);
    const double y = static_cast<double>(control.Top) + 72 * static_cast<double>(control.ScaleVS);
    drawText(g, font, white, x, y, text);
}

// Copies a ready-made caption out of the "FX_Labels" picture instead of drawing text. A Label that
// matches no cell exactly draws nothing.
void print_Label_FX(QPainter &g, const UlKVirCont &control)
{
    struct Cell
    {
        const char *caption;
        int x;
        int y;
    };
    // Top left corners of 80 x 12 cells in the picture, whose rows are 12 apart. A new entry needs
    // its lettering at that spot in the picture.
    static constexpr std::array<Cell, 12> cells{{
        {"PARAM 1", 0, 0},
        {"PARAM 2", 80, 0},
        {"DELAY TIME", 0, 12},
        {"FEEDBACK", 80, 12},
        {"RATE", 0, 24},
        {"DEPTH", 80, 24},
        {"FREQ", 0, 36},
        {"PITCH T.", 80, 36},
        {"REV. TIME", 0, 60},
        {"EARLY REFL", 0, 72},
        {"DELAY", 0, 84},
        {"TONE", 0, 96},
    }};
    for (const Cell &cell : cells) {
        // Label is a std::string, so this compares the characters and not the pointers.
        if (control.Label != cell.caption)
            continue;
        const double scale = control.ScaleVS;
        // With Top 100 and scale 0.5 the cell is shrunk to 40 x 6 and drawn at y 131.
        const QRectF target(static_cast<int>(control.Left),
                            static_cast<int>(static_cast<double>(control.Top) + 62 * scale),
                            80 * scale, 12 * scale);
        g.drawPixmap(target, platform::Pictures::get(QStringLiteral("FX_Labels")),
                     QRectF(cell.x, cell.y, 80, 12));
        return;
    }
}

void make_Caption_LED_FXA(QPainter &g, const UlKVirCont &control)
{
    mixCaption(g, control, QStringLiteral("A"));
}

void make_Caption_LED_FXB(QPainter &g, const UlKVirCont &control)
{
    mixCaption(g, control, QStringLiteral("B"));
}

} // namespace PanelCaptionPainter
