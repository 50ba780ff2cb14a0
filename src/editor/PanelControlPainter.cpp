/*
 * Paints a control from its current fields by placing shared pictures and its value text. GetImage
 * and GetImageWithValue run extras first, which goes by index, then byType, which goes by CntType
 * and calls the matching Print function. That order keeps the strips under the control and lets
 * the effect caption rules act before the control itself is drawn. PanelGeometry supplies the
 * picture rectangles and PanelCaptionPainter the fonts and text drawing.
 */
#include "editor/PanelControlPainter.h"

#include "editor/Graph_Module.h"
#include "editor/PanelCaptionPainter.h"
#include "editor/PanelGeometry.h"
#include "editor/PanelStripPainter.h"
#include "model/ControlType.h"
#include "model/Declaration_Module.h"
#include "model/UlKVirCont.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

namespace PanelControlPainter {

namespace {

using PanelCaptionPainter::Family;

using namespace ControlType;

const QColor knobText(255, 255, 255);
const QColor labelText(182, 255, 253);

const QPixmap &picture(const char *name)
{
    return platform::Pictures::get(QLatin1String(name));
}

// Value text in "System" 12 x S, centred over the control's width.
void valueText(QPainter &g, const UlKVirCont &control, double baseline, const QColor &colour,
               bool truncateOffset)
{
    // The baseline is given in points below Top and scaled here, so 59 at zoom 2 lies 118 pixels
    // down. A text 30 wide in a Width of 92 starts 31 in from Left; a text wider than the control
    // gets a negative offset and sticks out equally on both sides.
    const QFont font = PanelCaptionPainter::panelFont(g, Family::System,
                                                      12 * static_cast<double>(control.ScaleVS));
    const QString text = QString::fromStdString(control.valueText());
    const double offset =
        (static_cast<double>(control.Width) - PanelCaptionPainter::textWidth(g, font, text)) / 2;
    const double x = control.Left + (truncateOffset ? static_cast<int>(offset) : offset);
    PanelCaptionPainter::drawText(
        g, font, colour, x, static_cast<double>(control.Top) + baseline * control.ScaleVS, text);
}

// Strips and caption rules keyed by index; they lie under the control.
void extras(QPainter &g, UlKVirCont &control)
{
    // The match is by index whatever the type. The setFX calls receive no painter: they work on
    // the control's own fields, which is why it is not const here.
    switch (control.xIndex) {
    case 103:
        PanelStripPainter::Print_strip_clock(g, control);
        break;
    case 101:
        PanelStripPainter::Print_strip_arpOct(g, control);
        break;
    case 7:
    case 107:
        PanelStripPainter::set_strip_osc3Saw(g, control);
        break;
    case 31:
        PanelStripPainter::set_strip_FiltKbd(g, control);
        break;
    case 49:
    case 59:
        control.setFX_A();
        break;
    case 50:
    case 60:
        control.setFX_B();
        break;
    default:
        break;
    }
}

void octaveStrip(QPainter &g, const UlKVirCont &control)
{
    if (control.xIndex == 0)
        PanelStripPainter::set_strip_octave1(g, control);
    else if (control.xIndex == 1)
        PanelStripPainter::set_strip_octave2(g, control);
    else if (control.xIndex == 2)
        PanelStripPainter::set_strip_octave3(g, control);
}

void knobWithLabel(QPainter &g, const UlKVirCont &control)
{
    Print_cnt_Knob(g, control);
    if (control.Visible && control.has_Label)
        PanelCaptionPainter::make_Label_FX(g, control);
}

// GetImage passes true and GetImageWithValue false, so knobs 100 and 101 get the blank face from
// the first and the film knob with its label from the second.
void byType(QPainter &g, UlKVirCont &control, bool blankForArpeggiator)
{
    switch (control.CntType) {
    case rectLed:
        Print_cnt_LedRec(g, control);
        break;
    case squareLed:
        Print_cnt_LedSq(g, control);
        break;
    case pushSwitch:
        Print_cnt_Switch(g, control);
        break;
    case knob:
        // These three show their position through the cell of the blank strip and the LEDs, which
        // are painted after the knob and so lie over it.
        if (control.xIndex < 3) {
            Print_Cnt_BlankKnob(g, control);
            octaveStrip(g, control);
        } else if (blankForArpeggiator && (control.xIndex == 100 || control.xIndex == 101)) {
            Print_Cnt_BlankKnob(g, control);
        } else {
            knobWithLabel(g, control);
        }
        break;
    case sevenSegment:
        Print_cnt_7SEG(g, control);
        break;
    case label:
        Print_cnt_Label(g, control);
        break;
    case arpModeStrip:
        PanelStripPainter::Print_strip_arpMode(g, control);
        break;
    case lfoShapeStrip:
        PanelStripPainter::Print_strip_LFOShape(g, control);
        break;
    // Types without a case, clockStrip and arpOctaveStrip among them, get no picture here. The
    // clock and octave strips come from extras, by index.
    default:
        break;
    }
}

} // namespace

void GetImage(QPainter &g, UlKVirCont &control)
{
    if (control.CntType < 0 || !control.Visible)
        return;
    extras(g, control);
    byType(g, control, true);
}

void GetImageWithValue(QPainter &g, UlKVirCont &control)
{
    // The value is taken before the visibility check, so a hidden control is kept up to date too.
    // Without a usable edit program the control keeps the value it has.
    if (const auto &edit = Declaration_Module::EVL_EDIT; edit && edit->OK())
        control.setValue(edit->get_PARM(control.xIndex), false);
    if (control.CntType < 0 || !control.Visible)
        return;
    extras(g, control);
    // The caption rules above may have hidden this very control.
    if (control.Visible)
        byType(g, control, false);
}

void setCaption(QPainter &g, UlKVirCont &control, const std::string &text)
{
    // The text is stored even when the control is hidden and GetImage then draws nothing.
    control.Label = text;
    GetImage(g, control);
}

void setVisible(QPainter &g, UlKVirCont &control, bool visible)
{
    // Hiding only stops the drawing. What was painted before stays on the canvas until the
    // background is painted again.
    control.Visible = visible;
    GetImage(g, control);
}

void Print_cnt_LedSq(QPainter &g, const UlKVirCont &control)
{
    std::int64_t state = control.xValue;
    // The pole switch lights for two poles, which is value 0.
    if (control.xIndex == 33)
        state = control.xValue == 1 ? 0 : 1;
    // A state other than 0 or 1 leaves this null and nothing is drawn, except for 31 and 107,
    // which get the unlit face at any value.
    const QPixmap *face = nullptr;
    if (control.xIndex == 31 || control.xIndex == 107)
        face = &picture("Q6_LedSquare_off"); // their strips show the state
    else if (state == 0)
        face = &picture("Q6_LedSquare_off_down");
    else if (state == 1)
        face = &picture("Q6_LedSquare_on_down");
    if (face)
        g.drawPixmap(PanelGeometry::atCorner(control, 32, 32), *face, QRectF(0, 0, 32, 32));
}

void Print_cnt_LedRec(QPainter &g, const UlKVirCont &control)
{
    // Only two faces exist, so other values leave the background showing.
    if (control.xValue != 0 && control.xValue != 1)
        return;
    g.drawPixmap(PanelGeometry::atCorner(control, 44, 28),
                 picture(control.xValue == 1 ? "Q6_LedRect_on" : "Q6_LedRect_off"),
                 QRectF(0, 0, 44, 28));
}

void Print_cnt_Switch(QPainter &g, const UlKVirCont &control)
{
    QString name;
    // With is_swLab set the face depends only on whether the switch is held down; its value does
    // not show.
    if (control.is_swLab) {
        name = control.DownOn ? QStringLiteral("Q6_GraySwitch_Blank_Dn")
                              : QStringLiteral("Q6_GraySwitch_Blank");
    } else {
        const bool on = control.xValue != 0;
        const QString family = control.xIndex == 2040   ? QStringLiteral("Black")
                               : control.xIndex == 2041 ? QStringLiteral("Red")
                                                        : QStringLiteral("Gray");
        const bool gray = family == QLatin1String("Gray");
        QString state;
        // Builds the picture's exact name. The held, unlit state ends in "_off_Dn" for gray but
        // "_off_dn" for black and red, so control 2040 held at value 0 asks for
        // "Q6_BlackSwitch_off_dn". Changing the case changes which name is looked up.
        if (!control.DownOn)
            state = on ? QStringLiteral("_on") : QStringLiteral("_off");
        else
            state = on ? QStringLiteral("_on_Dn")
                       : (gray ? QStringLiteral("_off_Dn") : QStringLiteral("_off_dn"));
        name = QStringLiteral("Q6_") + family + QStringLiteral("Switch") + state;
    }
    g.drawPixmap(PanelGeometry::atCorner(control, 50, 64), platform::Pictures::get(name),
                 QRectF(0, 0, 50, 64));
}

void Print_cnt_Knob(QPainter &g, const UlKVirCont &control)
{
    // KnobIndex, not xValue, picks the frame, so it must be current before drawing; knobFrame
    // limits it to the strip.
    g.drawPixmap(PanelGeometry::knobPicture(control), Graph_Module::knobFilm(),
                 QRectF(PanelGeometry::knobFrame(control.KnobIndex)));
    if (!control.noCaption)
        valueText(g, control, 59, knobText, false);
}

void Print_Cnt_BlankKnob(QPainter &g, const UlKVirCont &control)
{
    // Unlike the film knob, the cell comes straight from xValue.
    g.drawPixmap(PanelGeometry::knobPicture(control), picture("OrvaneKnob46blank"),
                 QRectF(PanelGeometry::blankKnobCell(control.xValue)));
    if (!control.noCaption)
        valueText(g, control, 58, knobText, false);
}

void Print_cnt_Label(QPainter &g, const UlKVirCont &control)
{
    // mWidth is the width at zoom 1, while Width is the one drawn on the canvas. An empty box
    // returns early, which skips the value text as well.
    const int width = static_cast<int>(control.mWidth);
    if (width <= 0)
        return;
    // The box is composed at zoom 1: its left part, closed by the box's last 20 points.
    QImage composed(width, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled before anything is blended onto
    // it.
    composed.fill(Qt::transparent);
    {
        // The block ends the painter on the composed image before that image is drawn to the
        // canvas.
        const QPixmap &box = picture("LabelBoxQ6");
        QPainter p(&composed);
        p.drawPixmap(QRectF(0, 0, width, 24), box, QRectF(0, 0, width, 24));
        // The end replaces what lies under it, so its rounded corners stay open.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // For a width of 80 the first draw covers 0 to 80, and this one replaces 60 to 80 with the
        // picture's right end. Blending instead would let the straight middle part show through
        // the corners.
        p.drawPixmap(QRectF(width - 20, 0, 20, 24), box, QRectF(box.width() - 20, 0, 20, 24));
    }
    // Scaling happens once, on the finished box, so the join between its two parts is not
    // resampled separately.
    g.drawImage(QRectF(control.Left, static_cast<double>(control.Top),
                       static_cast<double>(control.Width),
                       24 * static_cast<double>(control.ScaleVS)),
                composed, QRectF(0, 0, width, 24));
    valueText(g, control, 17, labelText, true);
}

void Print_cnt_7SEG(QPainter &g, const UlKVirCont &control)
{
    // Digits are drawn at 0.6 of their picture size on top of the zoom: at zoom 1 a 27 x 46 cell
    // becomes 16 x 27 after truncation. The plate uses the plain zoom.
    const float f = control.ScaleVS * 0.6f;
    const std::int64_t v = control.xValue;
    // Splits the value into three places: 127 gives 1, 2 and 7. Leading zeros are kept, so 5 shows
    // as 005.
    const std::int64_t hundreds = v / 100;
    const std::int64_t tens = (v - 100 * hundreds) / 10;
    const std::int64_t units = v - 10 * tens - 100 * hundreds;
    const int digitWidth = static_cast<int>(27 * f);
    const int digitHeight = static_cast<int>(46 * f);
    const QPixmap &plate = picture("BMP_read");
    const double scale = control.ScaleVS;
    g.drawPixmap(QRectF(control.Left, static_cast<double>(control.Top), plate.width() * scale,
                        plate.height() * scale),
                 plate, QRectF(plate.rect()));
    const QPixmap &digits = picture("seven7");
    const double top = static_cast<double>(control.Top) + 7 * static_cast<double>(f);
    int column = 0;
    for (const std::int64_t digit : {hundreds, tens, units}) {
        // A place that is no single digit stays blank but still takes its column, so the others do
        // not shift. A value of -5 gives 0, 0 and -5, which leaves the last place empty.
        if (digit < 0 || digit > 9) {
            ++column;
            continue;
        }
        // The columns start at 6, 40 and 74 units of f, so at zoom 1 they lie 3.6, 24 and 44.4
        // pixels from Left.
        const double x = control.Left + (6 + 34 * column) * static_cast<double>(f);
        // The digit cells are stacked 47 apart and 46 high, so digit 3 is read from y 141.
        g.drawPixmap(QRectF(x, top, digitWidth, digitHeight), digits,
                     QRectF(0, 47 * static_cast<double>(digit), 27, 46));
        ++column;
    }
}

} // namespace PanelControlPainter
