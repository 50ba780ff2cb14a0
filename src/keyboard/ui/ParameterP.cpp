/*
 * Turns a vertical mouse position into a number between Min and Max, and that number back into the
 * thumb's place when painting. Both directions go through Range, the value units per pixel of
 * thumb travel, which SetMinMax works out from the widget's height, so CntType and the size must
 * be set before Event_Open runs. Value is the current number, while mValue remembers the last one
 * applied so that repeats are dropped.
 */
#include "keyboard/ui/ParameterP.h"

#include "platform/gui/Pictures.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace {

const QPixmap &slot()
{
    return platform::Pictures::get(QStringLiteral("SliderVBlue.bmp"));
}

const QPixmap &thumb()
{
    return platform::Pictures::get(QStringLiteral("ThumbBlue.bmp"));
}

// The thumb's grip lies this far below the pointer's top position.
constexpr int dragOffset = 10;
constexpr std::int64_t pitchCentre = 64;

} // namespace

ParameterP::ParameterP(QWidget *parent)
    : DrawnControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ParameterP::Event_Open()
{
    // -99 equals no value that SetValue accepts, so the first one set is not dropped as a repeat.
    mValue = -99;
    Value = Min;
    BUFF = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    if (isWheel() && !slot().isNull()) {
        resize(slot().size());
        BUFF = QImage(slot().size(), QImage::Format_ARGB32_Premultiplied);
    }
    SetMinMax(Min, Max);
}

void ParameterP::SetMinMax(std::int64_t min, std::int64_t max)
{
    Min = min;
    Max = max;
    if (isWheel()) {
        const double travel = height() - thumb().height();
        Range = static_cast<float>(travel > 0 ? static_cast<double>(Max - Min) / travel : 0.0);
    }
    if (CntType == PitchWheel)
        SetValue(pitchCentre);
}

void ParameterP::SetValue(std::int64_t v)
{
    // Value is stored even when the test below ends the call. No signal is raised here; a caller
    // that wants one emits it afterwards.
    Value = v;
    if (v < 0 || v == mValue)
        return;
    if (isWheel()) {
        mValue = v;
        reDraw(false);
    }
}

void ParameterP::Increment(std::int64_t d)
{
    const std::int64_t v = Value + d;
    if (v < Min || v > Max || v == mValue)
        return;
    Value = v;
    mValue = v;
    emit ValueChanged();
}

bool ParameterP::Event_MouseDown(int, int)
{
    return isWheel() && !isContextualClick();
}

void ParameterP::Event_MouseDrag(int, int y)
{
    if (!isWheel())
        return;
    const std::int64_t d = std::max<std::int64_t>(y - dragOffset, 0);
    // With Range 2 and limits 0 to 127, y 30 gives d 20, f 40 and v 87; PaintBUFF turns 87 back
    // into top 20.
    const auto f = static_cast<std::int64_t>(std::floor(static_cast<double>(d) * Range));
    std::int64_t v = Max - f + Min;
    if (v > Max)
        v = Max;
    if (v < Min)
        v = Min;
    if (v == mValue)
        return;
    SetValue(v);
    emit ValueChanged();
}

void ParameterP::PaintBUFF()
{
    if (!isWheel() || BUFF.isNull())
        return;
    BUFF.fill(Qt::transparent);
    QPainter g(&BUFF);
    g.drawPixmap(0, 0, slot());
    const double top = Range > 0 ? static_cast<double>(Max - Value) / Range : 0.0;
    g.drawPixmap(QPointF(4, top), thumb());
}

void ParameterP::reDraw(bool /*erase*/)
{
    update();
}

void ParameterP::Event_Paint(QPainter &g)
{
    PaintBUFF();
    g.drawImage(0, 0, BUFF);
}

void ParameterP::Event_MouseUp(int, int)
{
    emit MouseUp();
}

void ParameterP::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}
