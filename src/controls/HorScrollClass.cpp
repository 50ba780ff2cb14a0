/*
 * Implements a scroller whose position changes run through SetPosition: changeTo filters and
 * clamps the value, Changed goes out if asked for, and showValue brings the list and the picture
 * into line. While a list is bound, SetMax ignores its argument and derives the range from the
 * list. Painting composes the end pictures or the stretched face with a track image drawn anew
 * each time.
 */
#include "controls/HorScrollClass.h"

#include "controls/rev_Module.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

#include <algorithm>

namespace {

// The 2 x 15 strip of the button face that the scroller stretches over its face and thumb.
const QRect kFaceStrip(5, 0, 2, 15);

} // namespace

HorScrollClass::HorScrollClass(QWidget *parent)
    : DrawnScrollBar(parent)
{}

std::optional<std::int64_t> HorScrollClass::changeTo(std::int64_t value) const
{
    // Checked before clamping too, so a Value written directly beyond Max is left alone when the
    // same value is asked for again.
    if (value == Value)
        return std::nullopt;
    value = ScrollBarGeometry::clamp(value, Max);
    // At the end of the range, a step from 100 to 101 with Max 100 clamps back to 100 and counts
    // as no change.
    if (value == Value)
        return std::nullopt;
    return value;
}

void HorScrollClass::showValue()
{
    if (LSB) {
        // Refreshes the range, as rows may have been added or removed; the argument is unused
        // while a list is bound.
        SetMax(Max);
        scrollList();
    }
    reDraw(false);
}

void HorScrollClass::SetPosition(std::int64_t value, bool notify)
{
    const std::optional<std::int64_t> next = changeTo(value);
    if (!next)
        return;
    // Stored before Changed, so handlers read the new position. They run before the list scrolls
    // and the bar is redrawn.
    Value = *next;
    if (notify)
        emit Changed();
    showValue();
}

void HorScrollClass::SetMax(std::int64_t value)
{
    if (LSB) {
        deriveFromList();
        return;
    }
    Max = value;
    reDraw(false);
}

// Unlike SetPosition, stores the value unclamped, raises no Changed and leaves a bound list where
// it is.
void HorScrollClass::SetValue(std::int64_t value)
{
    if (value == Value)
        return;
    Value = value;
    reDraw(false);
}

QImage HorScrollClass::f_Scroll_Ver() const
{
    return verticalTrack(1);
}

QImage HorScrollClass::f_Thumb_H() const
{
    // At least one pixel wide, because a QImage of zero width is null and cannot be painted on.
    QImage thumb(std::max(slidSize, 1), 15, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    QPainter p(&thumb);
    const QPixmap &face = platform::Pictures::get("ButtSlvL");
    if (!face.isNull())
        p.drawPixmap(QRect(0, 0, slidSize, 15), face, kFaceStrip);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, 0, 15);
    return thumb;
}

QImage HorScrollClass::f_Scroll_Hor()
{
    return horizontalTrack(f_Thumb_H());
}

void HorScrollClass::Event_Paint(QPainter &g)
{
    if (horizontal()) {
        const QPixmap &face = platform::Pictures::get("ButtSlvL");
        if (!face.isNull())
            g.drawPixmap(QRect(0, 0, width(), 15), face, kFaceStrip);
        rev_Module::draw_picture(g, f_Scroll_Hor(), 16, 0);
    } else {
        rev_Module::draw_picture(g, platform::Pictures::get("Top_Ver"), 0, 0);
        rev_Module::draw_picture(g, platform::Pictures::get("Bottom_Ver"), 0, height() - 16);
        rev_Module::draw_picture(g, f_Scroll_Ver(), 0, 16);
    }
}

bool HorScrollClass::Event_MouseDown(int x, int y)
{
    // The range is brought up to date first, so the press is judged against the rows the list has
    // now.
    if (LSB)
        SetMax(Max);
    return press(x, y);
}

void HorScrollClass::Event_MouseDrag(int x, int y)
{
    drag(x, y);
}

bool HorScrollClass::Event_MouseWheel(int, int, int deltaX, int deltaY)
{
    // A horizontal bar also takes a sideways roll (a tilt wheel, a touchpad), which moves it
    // the way it points; a vertical roll counts first.
    if (deltaY == 0 && horizontal())
        return wheel(-deltaX);
    return wheel(deltaY);
}
