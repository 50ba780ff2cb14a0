/*
 * Draws a bar as two arrow pictures with the track between them, and passes mouse events to the
 * press, drag and wheel handling of the base class. Moves asked for through moveTo end in
 * SetPosition, which stores the value, redraws, signals and then brings a bound list box into
 * step.
 */
#include "controls/LscrollClass.h"

#include "controls/rev_Module.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

LscrollClass::LscrollClass(QWidget *parent)
    : DrawnScrollBar(parent)
{
}

void LscrollClass::SetPosition(std::int64_t value)
{
    if (value == Value)
        return;
    value = ScrollBarGeometry::clamp(value, Max);
    // The test is repeated after clamping: at Value 10 and Max 10, a request for 15 becomes 10 and
    // must raise nothing.
    if (value == Value)
        return;
    Value = value;
    reDraw(false);
    emit Changed();
    // Handlers of Changed have run by now, with Value already new but the list box not yet
    // scrolled.
    if (LSB) {
        SetMax();
        scrollList();
    }
}

void LscrollClass::SetMax()
{
    if (LSB)
        deriveFromList();
    else
        reDraw(false);
}

QImage LscrollClass::f_Scroll_Ver() const
{
    return verticalTrack(10);
}

QImage LscrollClass::f_Scroll_Hor()
{
    return horizontalTrack(platform::Pictures::get("Thumb_Hor"));
}

void LscrollClass::Event_Paint(QPainter &g)
{
    if (horizontal()) {
        rev_Module::draw_picture(g, platform::Pictures::get("Left_Hor"), 0, 0);
        rev_Module::draw_picture(g, platform::Pictures::get("right_Hor"), width() - 16, 0);
    } else {
        rev_Module::draw_picture(g, platform::Pictures::get("Top_Ver"), 0, 0);
        rev_Module::draw_picture(g, platform::Pictures::get("Bottom_Ver"), 0, height() - 16);
    }
    Paint_Me(g);
}

void LscrollClass::Paint_Me(QPainter &g)
{
    if (horizontal())
        rev_Module::draw_picture(g, f_Scroll_Hor(), 16, 0);
    else
        rev_Module::draw_picture(g, f_Scroll_Ver(), 0, 16);
}

bool LscrollClass::Mouse_Down(int x, int y)
{
    // The list's row count may have changed since the last call, so the range is derived afresh
    // before the press is handled.
    if (LSB)
        SetMax();
    return press(x, y);
}

void LscrollClass::Mouse_Drag(int x, int y)
{
    drag(x, y);
}

bool LscrollClass::Mouse_Wheel(int, int deltaY)
{
    return wheel(deltaY);
}

bool LscrollClass::Event_MouseDown(int x, int y)
{
    return Mouse_Down(x, y);
}

void LscrollClass::Event_MouseDrag(int x, int y)
{
    Mouse_Drag(x, y);
}

bool LscrollClass::Event_MouseWheel(int, int, int deltaX, int deltaY)
{
    return Mouse_Wheel(deltaX, deltaY);
}
