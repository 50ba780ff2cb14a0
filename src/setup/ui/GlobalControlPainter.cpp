/*
 * Paints one global page control from its fields without changing it. GetImage skips a hidden
 * control and moves the origin to its corner, so PaintCnt and the helpers below it work in control
 * coordinates. PaintCnt clips to the control's rectangle, lays the background and picks the
 * drawing by CntType. Both save and restore the painter, so controls can be painted one after
 * another.
 */
#include "setup/ui/GlobalControlPainter.h"

#include "controls/rev_Module.h"
#include "editor/Graph_Module.h"
#include "editor/PanelGeometry.h"
#include "platform/gui/Declaration_Module_Windows.h"
#include "platform/gui/Pictures.h"
#include "setup/VirMainCont.h"

#include <QFontMetrics>
#include <QPainter>

namespace GlobalControlPainter {

namespace {

const QPixmap &picture(const char *name)
{
    return platform::Pictures::get(QString::fromLatin1(name));
}

QString text(const std::string &value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// The value text centred on the control's width with its baseline at y.
void centredText(QPainter &g, const VirMainCont &control, const QString &value, QColor colour,
                 int baseline)
{
    // Set before measuring, because the width below is taken with the painter's current font.
    g.setFont(rev_Module::systemFont(10));
    g.setPen(colour);
    const int w = QFontMetrics(g.font()).horizontalAdvance(value);
    // A text 40 pixels wide on a control 60 wide starts at 10; one wider than the control starts
    // below 0 and the clip cuts both ends.
    const auto x = rev_Module::trunc((static_cast<double>(control.mWidth) - w) / 2);
    g.drawText(QPoint(static_cast<int>(x), baseline), value);
}

void paintBackground(QPainter &g, const VirMainCont &control)
{
    // The tile lies from the page's (0, 0) on; shifted back, it meets the page's own.
    g.save();
    // With Left 100, Top 50 and no parent offset, the origin moves back to the page's corner and
    // the tile is painted from there. The clip set in PaintCnt stays put, so only the control's
    // own part changes.
    const auto left = control.Left + control.ParentLeft;
    const auto top = control.Top + control.ParentTop;
    g.translate(static_cast<int>(-left), static_cast<int>(-top));
    Declaration_Module::PaintBackground(g, left + control.Width, top + control.Height);
    g.restore();
}

void paintValueBox(QPainter &g, const VirMainCont &control)
{
    const double width = static_cast<double>(control.mWidth);
    // Source and target are equally wide, so the frame is not stretched; the right end piece then
    // covers the last 14 pixels, 66 to 80 for a width of 80.
    g.drawPixmap(QRectF(0, 0, width, 16), picture("LabelBoxL.png"), QRectF(0, 0, width, 16));
    g.drawPixmap(QRectF(width - 14, 0, 14, 16), picture("LabelBoxR.png"), QRectF(0, 0, 14, 16));
    centredText(g, control, text(control.xCaption).toUpper(), QColor(0xFF, 0xB0, 0xB0), 12);
}

void paintKnob(QPainter &g, const VirMainCont &control)
{
    // Drawn at three quarters of its source size (83 to 62.25, 86 to 64.5); the part above y 0 is
    // cut by the clip.
    g.drawPixmap(QRectF(22, -14, 62.25, 64.5), picture("GlobalKnobShade.png"),
                 QRectF(0, 0, 83, 86));
    const double x = (static_cast<double>(control.Width) - 37.5) / 2;
    g.drawPixmap(QRectF(x, 0, 34.5, 34.5), Graph_Module::knobFilm(),
                 QRectF(PanelGeometry::knobFrame(control.KnobIndex)));
    centredText(g, control, text(control.xCaption), Qt::white, 48);
}

} // namespace

void PaintCnt(QPainter &g, const VirMainCont &control)
{
    g.save();
    g.setClipRect(QRect(0, 0, static_cast<int>(control.Width), static_cast<int>(control.Height)));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.setRenderHint(QPainter::TextAntialiasing);
    paintBackground(g, control);
    switch (control.CntType) {
    case VirMainCont::ValueBox:
        paintValueBox(g, control);
        break;
    case VirMainCont::TwoStateSwitch:
        Paint_SW_G5(g, control);
        break;
    case VirMainCont::Knob:
        paintKnob(g, control);
        break;
    default:
        // Other kinds, such as Slider, show the background alone.
        break;
    }
    g.restore();
}

void GetImage(QPainter &g, const VirMainCont &control)
{
    if (!control.Visible)
        return;
    g.save();
    g.translate(static_cast<int>(control.Left), static_cast<int>(control.Top));
    PaintCnt(g, control);
    g.restore();
}

void Paint_SW_G5(QPainter &g, const VirMainCont &control)
{
    // A control of Width 60 puts the picture at x 16. A value other than 0 or 1 draws no switch.
    const int x = static_cast<int>(rev_Module::trunc((control.Width - 28) / 2.0));
    // Two states side by side in the picture: off at x 0, on at x 34.
    if (control.xValue == 0)
        g.drawPixmap(QPoint(x, 0), picture("sw_G5_red.png"), QRect(0, 0, 32, 38));
    else if (control.xValue == 1)
        g.drawPixmap(QPoint(x, 0), picture("sw_G5_red.png"), QRect(34, 0, 32, 38));
}

} // namespace GlobalControlPainter
