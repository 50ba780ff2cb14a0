/*
 * Turns four envelope values into five screen points, paints them into an off-screen buffer and
 * lets the mouse drag them. The setters store a value and recompute the coordinates in XX and YY,
 * which hit testing and PaintMeP both read. A drag moves the points and sends the value but paints
 * nothing itself; the picture changes when SetValue or the mouse release runs PaintMeP. Zoom is
 * read at each computation, so after a zoom change the values must be set again before painting,
 * or the points keep their old places.
 */
#include "editor/EnvClass.h"

#include "editor/Env_Module.h"
#include "editor/Group_Voice_Module.h"
#include "midi/ModuleNew.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// Highest point index the setters accept and recompute; the drawing uses only points 0 to 4.
constexpr int lastComputed = 10;
// In buffer pixels, not multiplied by the zoom.
constexpr int labelTopLimit = 15;

double zoom()
{
    return Group_Voice_Module::ScaleED;
}

QImage blankBuffer(int width, int height)
{
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on;
    // the fill is needed because new image memory is uninitialised.
    QImage buffer(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::black);
    return buffer;
}

} // namespace

EnvClass::EnvClass(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt then skips clearing the background, so Event_Paint has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Event_Open();
}

void EnvClass::Event_Open()
{
    Initialize();
    PaintMeP();
}

void EnvClass::Initialize()
{
    e_Width = 320;
    e_Height = 80;
    NumberOfLines = 3;
    // Points 1 and 4 keep their level and move sideways only; point 3 has no handle in Box, so it
    // cannot be grabbed.
    SkipY[1] = SkipY[3] = SkipY[4] = true;
    Box[1] = Box[2] = Box[4] = true;
    MaxX = 127;
    MinY = 0;
    MaxY = 127;
    // Three 127-unit segments share the plot's width less the fixed sustain stretch.
    ScaleX = static_cast<float>((static_cast<double>(e_Width) - 112.0) / 3.0 / 127.0);
    ScaleY = static_cast<float>(static_cast<double>(e_Height) / 127.0);
    SLF = blankBuffer(static_cast<int>(e_Width), static_cast<int>(e_Height));
    // Both setters recompute coordinates at once, so the scales must already be set. These calls
    // fix the attack peak's level and the length of the sustain stretch.
    SetValueY(1, 127);
    SetValueX(3, 127);
}

void EnvClass::recomputeX()
{
    const double z = zoom();
    double u = 4;
    XX[0] = static_cast<std::int64_t>(u * z);
    for (int k = 1; k <= lastComputed; ++k) {
        // Truncated in unzoomed units before the zoom is applied, so the dropped fractions add up
        // from point to point. ScaleX is about 0.546: an attack of 127 puts point 1 at 4 + 69.3,
        // cut to 73, and a decay of 0 leaves point 2 there too.
        u = std::trunc(u + static_cast<double>(ValueX[static_cast<std::size_t>(k)]) *
                               static_cast<double>(ScaleX));
        XX[static_cast<std::size_t>(k)] = static_cast<std::int64_t>(u * z);
    }
}

void EnvClass::recomputeY()
{
    const double z = zoom();
    for (int k = 0; k <= lastComputed; ++k) {
        // Screen y grows downward, hence the subtraction; the 4 is the top margin. Level 0 gives
        // 84 and level 64 gives 43 before zoom.
        const double v = std::trunc(static_cast<double>(e_Height) -
                                    static_cast<double>(ValueY[static_cast<std::size_t>(k)]) *
                                        static_cast<double>(ScaleY) +
                                    4.0);
        YY[static_cast<std::size_t>(k)] = static_cast<std::int64_t>(v * z);
    }
}

void EnvClass::SetValueX(std::int64_t point, std::int64_t value)
{
    if (point <= 0 || point > lastComputed)
        return;
    ValueX[static_cast<std::size_t>(point)] = value;
    recomputeX();
}

void EnvClass::SetValueY(std::int64_t point, std::int64_t level)
{
    if (level < MinY || level > MaxY || point < 0 || point > lastComputed)
        return;
    ValueY[static_cast<std::size_t>(point)] = level - offset;
    // Keeps the sustain line level: point 3 copies point 2 after every store, so a level set on
    // point 3 itself is overwritten here.
    ValueY[3] = ValueY[2];
    recomputeY();
}

void EnvClass::send(std::int64_t parameter, std::int64_t nrpn, std::int64_t value)
{
    ModuleNew::SendParamChange(1, static_cast<int>(parameter), -1, static_cast<int>(nrpn),
                               static_cast<int>(value), true);
}

void EnvClass::ValueChangedX(std::int64_t point, std::int64_t value)
{
    switch (point) {
    case 1:
        send(Par1, NRPN1, value);
        break;
    case 2:
        send(Par2, NRPN2, value);
        break;
    case 4:
        send(Par4, NRPN4, value);
        break;
    default:
        break;
    }
}

void EnvClass::ValueChangedY(std::int64_t point, std::int64_t level)
{
    // Sustain is the one level with a parameter; point 3 merely mirrors it.
    if (point == 2)
        send(Par3, NRPN3, level);
}

void EnvClass::SetValue(std::int64_t kind, std::int64_t value)
{
    // Decay and sustain both act on point 2, one on its x and the other on its y.
    switch (kind) {
    case 0:
        SetValueX(1, value);
        break;
    case 1:
        SetValueX(2, value);
        break;
    case 2:
        SetValueY(2, value);
        break;
    case 3:
        SetValueX(4, value);
        break;
    default:
        break;
    }
    PaintMeP();
    reDraw(false);
}

void EnvClass::InitializePar(std::int64_t attack, std::int64_t decay, std::int64_t sustain,
                             std::int64_t release)
{
    Par1 = attack;
    Par2 = decay;
    Par3 = sustain;
    Par4 = release;
}

void EnvClass::InitializeNR(std::int64_t attack, std::int64_t decay, std::int64_t sustain,
                            std::int64_t release)
{
    NRPN1 = attack;
    NRPN2 = decay;
    NRPN3 = sustain;
    NRPN4 = release;
}

bool EnvClass::Event_MouseDown(int x, int y)
{
    // Cleared first so that a press that misses every handle cannot continue an earlier drag.
    DragOn = false;
    const auto reach = static_cast<float>(16.0 * zoom());
    for (std::int64_t i = 0; i <= NumberOfLines + 1; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto px = static_cast<float>(XX[k]);
        const auto py = static_cast<float>(YY[k]);
        const auto fx = static_cast<float>(x);
        const auto fy = static_cast<float>(y);
        // The lowest index wins where handles overlap: with decay 0 and sustain 127, point 2 lies
        // on point 1 and the press takes point 1.
        if (px - reach < fx && fx < px + reach && py - reach < fy && fy < py + reach && Box[k]) {
            DownIndex = i;
            Down = true;
            CurrentY = y;
            CurrentX = x;
            DragOn = true;
            DValX = ValueX[k];
            DvalY = ValueY[k];
            // A new gesture measures its movement from its own press, not from where the
            // previous drag ended.
            xxx = x;
            yyy = y;
            return true;
        }
    }
    return false;
}

void EnvClass::Event_MouseDrag(int x, int y)
{
    if (!DragOn)
        return;
    const auto k = static_cast<std::size_t>(DownIndex);
    if (x != xxx) {
        xxx = x;
        // Measured from the value at the press, one unit per pixel whatever the zoom. Pressed at x
        // 100 with value 40, the mouse at 130 gives 70 and at 300 is held at 127.
        const std::int64_t n = std::clamp<std::int64_t>(DValX + (x - CurrentX), 0, MaxX);
        if (n != ValueX[k]) {
            SetValueX(DownIndex, n);
            ValueChangedX(DownIndex, ValueX[k]);
        }
        // A point pushed sideways against a limit still follows the mouse up and down.
    }
    if (y != yyy) {
        // Leaves after the horizontal part has run, so attack and release still follow sideways
        // movement.
        if (SkipY[k])
            return;
        yyy = y;
        // Moving up lowers y and so raises the level.
        const std::int64_t level =
            std::clamp<std::int64_t>(CurrentY - y + DvalY + offset, MinY, MaxY);
        if (level == ValueY[k])
            return;
        SetValueY(DownIndex, level);
        ValueChangedY(DownIndex, ValueY[k] + offset);
    }
}

void EnvClass::Event_MouseUp(int, int)
{
    DragOn = false;
    // Must precede PaintMeP, which draws the value label while Down is set.
    Down = false;
    PaintMeP();
    reDraw(false);
}

void EnvClass::PaintMeP()
{
    const double z = zoom();
    // The shared grid is rebuilt only when its scale differs from the current zoom.
    if (Env_Module::mEnvScale != static_cast<float>(z))
        Env_Module::ScaleEnvelope(static_cast<float>(z));
    QPainter g(&SLF);
    g.drawImage(0, 0, Env_Module::EnvBackG);

    pointXY[0] = 0;
    QPolygon polygon;
    for (int i = 0; i <= 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Slot 0 stays 0; point i has its x in slot 2i + 1 and its y in slot 2i + 2, so point 2
        // fills slots 5 and 6.
        pointXY[static_cast<std::size_t>(2 * i + 1)] = XX[k];
        pointXY[static_cast<std::size_t>(2 * i + 2)] = YY[k];
        polygon << QPoint(static_cast<int>(XX[k]), static_cast<int>(YY[k]));
    }
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x6B, 0x6B, 0x6B));
    // The polygon closes itself from point 4 back to point 0, which forms the bottom edge of the
    // filled area.
    g.drawPolygon(polygon);

    const QColor line(0xB9, 0xB9, 0xB9);
    g.setPen(line);
    // Four lines join the five points; the closing edge gets no line.
    for (std::int64_t j = 0; j <= NumberOfLines; ++j)
        g.drawLine(polygon.at(static_cast<int>(j)), polygon.at(static_cast<int>(j + 1)));
    g.setPen(Qt::NoPen);
    g.setBrush(line);
    g.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i <= 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (Box[k])
            g.drawEllipse(QRectF(static_cast<double>(XX[k]) - 4 * z,
                                 static_cast<double>(YY[k]) - 4 * z, 8 * z, 8 * z));
    }
    g.setRenderHint(QPainter::Antialiasing, false);

    if (Down) {
        const auto k = static_cast<std::size_t>(DownIndex);
        QFont font = g.font();
        font.setPixelSize(std::max(1, static_cast<int>(static_cast<float>(16.0 * z))));
        g.setFont(font);
        g.setPen(QColor(0xCD, 0xCD, 0xCD));
        const QString label = QString::number(ValueX[k]) + QStringLiteral(" , ") +
                              QString::number(ValueY[k] + offset);
        // Near the top the label's baseline is held at 15, so the text of the attack peak is not
        // cut off.
        const std::int64_t baseline = YY[k] < labelTopLimit ? labelTopLimit : YY[k];
        g.drawText(QPointF(static_cast<double>(XX[k]) + 10 * z, static_cast<double>(baseline)),
                   label);
    }
}

void EnvClass::Resized()
{
    reDraw(false);
}

void EnvClass::reDraw(bool)
{
    // The paint covers the whole canvas itself; erasing first would only flicker.
    update();
}

void EnvClass::setEnvBounds(int left, int top, int width, int height)
{
    SLF = blankBuffer(width, height);
    setGeometry(left, top, width, height);
}

void EnvClass::Event_Paint(QPainter &g)
{
    // The buffer may be smaller than the widget, so the remainder is painted black here.
    g.fillRect(QRect(0, 0, width(), height()), Qt::black);
    g.drawImage(0, 0, SLF);
}

void EnvClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void EnvClass::mousePressEvent(QMouseEvent *event)
{
    m_pressTaken = Event_MouseDown(static_cast<int>(event->position().x()),
                                   static_cast<int>(event->position().y()));
    // A press that took no handle is ignored, and Qt passes it on to the parent widget.
    event->setAccepted(m_pressTaken);
}

void EnvClass::mouseMoveEvent(QMouseEvent *event)
{
    // Moves count only while a button is held after a press that took a handle.
    if (m_pressTaken && event->buttons() != Qt::NoButton)
        Event_MouseDrag(static_cast<int>(event->position().x()),
                        static_cast<int>(event->position().y()));
}

void EnvClass::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressTaken)
        return;
    m_pressTaken = false;
    Event_MouseUp(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
}
