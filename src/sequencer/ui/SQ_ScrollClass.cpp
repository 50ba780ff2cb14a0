/*
 * Turns presses, drags, wheel turns and arrow repeats into a clamped Value and shows it as a
 * thumb. User input ends in SetPosition, which stores the value, raises Changed and has Paint_Me
 * redraw the whole bar into m_picture; Event_Paint only copies that picture. Code that writes a
 * public field such as Max directly must call Paint_Me itself for the change to show.
 */
#include "sequencer/ui/SQ_ScrollClass.h"

#include "platform/gui/Pictures.h"

#include <QPainter>

#include <cmath>

SQ_ScrollClass::SQ_ScrollClass(QWidget *parent)
    : DrawnControl(parent)
{
    // Qt no longer erases the background, so the picture has to cover the whole widget; Paint_Me
    // makes it in the full size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double SQ_ScrollClass::scale() const
{
    if (Max <= 0)
        return 0.0;
    // The 96 is two 18-pixel arrows plus the 60-pixel thumb. A 325-pixel bar with Max 63 has 229
    // pixels of travel, about 3.63 per step, so Value 10 puts the thumb's top at 36 + 18 = 54.
    return static_cast<float>(double(extent() - 96) / double(Max));
}

std::int64_t SQ_ScrollClass::CalculateTop() const
{
    return static_cast<std::int64_t>(std::trunc(Value * scale() + EndLength));
}

void SQ_ScrollClass::SetPosition(std::int64_t value, bool notify)
{
    if (value == Value)
        return;
    value = std::max<std::int64_t>(0, std::min(value, Max));
    // Compared again after clamping: a request for 70 on a bar already at its Max of 63 raises no
    // Changed.
    if (value == Value)
        return;
    Value = value;
    // Value is stored before the handler runs, and the repaint follows it, so a caption fetched
    // through GetCaption can reflect what the handler did.
    if (notify)
        Changed();
    Paint_Me();
}

void SQ_ScrollClass::Increase(std::int64_t step)
{
    SetPosition(std::max<std::int64_t>(0, std::min(Value + step, Max)), true);
}

void SQ_ScrollClass::setSize(int size)
{
    if (size == extent())
        return;
    if (horizontal())
        resize(size, height());
    else
        resize(width(), size);
    // Qt holds back the resize event of a hidden widget, so the picture is redrawn here as well.
    Paint_Me();
}

void SQ_ScrollClass::resizeEvent(QResizeEvent *)
{
    Paint_Me();
}

QImage SQ_ScrollClass::f_Scroll_Hor() const
{
    // At least one pixel, since a painter cannot draw on an empty image.
    const int length = std::max(width() - 36, 1);
    const double s = Max <= 0 ? 0.0 : double(static_cast<float>(double(length - 60) / double(Max)));
    const int offset = static_cast<int>(std::trunc(Value * s));
    QImage track(length, 18, QImage::Format_RGB32);
    track.fill(QColor(0x808080));
    QPainter p(&track);
    p.setPen(QColor(0x383838));
    p.drawRect(0, 0, length - 1, 17);
    p.drawPixmap(offset, 0, platform::Pictures::get(QStringLiteral("SeqThumb_Hor")));
    const QString text = GetCaption();
    if (!text.isEmpty()) {
        p.fillRect(offset + 15, 2, 30, 11, QColor(0x575757));
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        const int w = QFontMetrics(font).horizontalAdvance(text);
        p.drawText(offset + (60 - w) / 2, 12, text);
    }
    return track;
}

QImage SQ_ScrollClass::f_Scroll_Ver() const
{
    const int length = std::max(height() - 36, 1);
    // Relative to the track image, which Paint_Me places below the arrow, hence without the
    // EndLength that CalculateTop adds.
    const int offset = static_cast<int>(std::trunc(Value * scale()));
    QImage track(18, length, QImage::Format_RGB32);
    track.fill(QColor(0x808080));
    QPainter p(&track);
    p.drawPixmap(0, offset, platform::Pictures::get(QStringLiteral("SeqThumb_Ver")));
    return track;
}

void SQ_ScrollClass::Paint_Me()
{
    if (width() <= 0 || height() <= 0)
        return;
    m_picture = QImage(width(), height(), QImage::Format_RGB32);
    m_picture.fill(QColor(0x808080));
    QPainter p(&m_picture);
    // The arrow pictures hold 18-pixel frames side by side: Down_DEC or Down_INC at 0 picks the
    // left one, at 1 the one starting at x 18.
    auto frame = [](std::int64_t n) { return QRect(static_cast<int>(18 * n), 0, 18, 18); };
    if (horizontal()) {
        p.drawPixmap(QRect(0, 0, 18, 18), platform::Pictures::get(QStringLiteral("Scroll_Slv_HL")),
                     frame(Down_DEC));
        p.drawPixmap(QRect(width() - 18, 0, 18, 18),
                     platform::Pictures::get(QStringLiteral("Scroll_Slv_HR")), frame(Down_INC));
        p.drawImage(18, 0, f_Scroll_Hor());
    } else {
        p.drawPixmap(QRect(0, 0, 18, 18), platform::Pictures::get(QStringLiteral("Scroll_Slv_VT")),
                     frame(Down_DEC));
        p.drawPixmap(QRect(0, height() - 18, 18, 18),
                     platform::Pictures::get(QStringLiteral("Scroll_Slv_VB")), frame(Down_INC));
        p.drawImage(0, 18, f_Scroll_Ver());
    }
    update();
}

bool SQ_ScrollClass::Event_MouseDown(int x, int y)
{
    DragON = false;
    Down_DEC = 0;
    Down_INC = 0;
    m_gesture = false;
    if (isContextualClick())
        return false;
    On_mouseDown();
    const std::int64_t top = CalculateTop();
    const int c = horizontal() ? x : y;
    if (c < EndLength) {
        Down_DEC = 1;
        m_gesture = true;
        Arrow_Start(-1);
        // Painted before the step because Increase redraws only when Value changes; at the end of
        // the range the arrow would otherwise not look pressed.
        Paint_Me();
        Increase(-1);
        return true;
    }
    if (c > extent() - EndLength) {
        Down_INC = 1;
        m_gesture = true;
        Arrow_Start(1);
        Paint_Me();
        Increase(1);
        return true;
    }
    // A press on the track beside the thumb jumps once by LargeChange and returns false, without
    // starting a gesture.
    if (c < top) {
        Increase(-LargeChange);
        return false;
    }
    if (c > top + ThumbLength) {
        Increase(LargeChange);
        return false;
    }
    DragON = true;
    m_gesture = true;
    return true;
}

void SQ_ScrollClass::Event_MouseDrag(int x, int y)
{
    if (!DragON)
        return;
    // Takes off the arrow and half the thumb, so the thumb centres on the pointer. On a 325-pixel
    // bar with Max 63, y 150 leaves 102 pixels, which gives 28.06 and so Value 28.
    const float pos = static_cast<float>((horizontal() ? x : y) - 30 - 18);
    const double s = scale();
    if (s == 0.0)
        return;
    const float v = static_cast<float>(pos / s);
    if (v == static_cast<float>(gDrag))
        return;
    gDrag = static_cast<std::int64_t>(std::trunc(v));
    SetPosition(gDrag, true);
}

void SQ_ScrollClass::Event_MouseUp(int, int)
{
    const bool gesture = m_gesture;
    // Cleared before Gesture_End is raised, so a handler that asks gestureActive() already gets
    // false.
    m_gesture = false;
    if (!DragON) {
        On_mouseUp();
        Down_DEC = 0;
        Down_INC = 0;
        Arrow_Stop();
        Paint_Me();
    }
    if (gesture)
        Gesture_End();
}

bool SQ_ScrollClass::Event_MouseWheel(int, int, int, int deltaY)
{
    On_mouseWheel();
    // Only the sign counts: a wheel event moves one step however large its delta.
    if (deltaY < 0)
        Increase(1);
    else if (deltaY > 0)
        Increase(-1);
    return false;
}

void SQ_ScrollClass::Event_Paint(QPainter &g)
{
    g.drawImage(0, 0, m_picture);
}
