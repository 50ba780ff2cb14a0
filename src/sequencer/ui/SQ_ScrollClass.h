#pragma once

#include "controls/DrawnControl.h"
#include "platform/core/Hook.h"

#include <QImage>

#include <cstdint>

// The sequencer editor's owner-drawn scroll bar: 18-pixel arrows at both ends, a grey track
// and a 60-pixel thumb ("SeqThumb_Ver"/"SeqThumb_Hor"); a horizontal bar writes its host's
// caption on the thumb. Value runs over 0..Max; every change the user makes raises Changed.
// Holding an arrow repeats through the host's Scroll_Timer, between Arrow_Start and
// Arrow_Stop.
class SQ_ScrollClass final : public DrawnControl
{
public:
    static constexpr int EndLength = 18;
    static constexpr int ThumbLength = 60;

    explicit SQ_ScrollClass(QWidget *parent = nullptr);

    std::int64_t Value = 0;
    std::int64_t Max = 100;
    std::int64_t Min = 0;
    std::int64_t Orient = 0; // 0 vertical, anything else horizontal
    std::int64_t LargeChange = 10;
    std::int64_t Down_INC = 0;
    std::int64_t Down_DEC = 0;
    bool DragON = false;
    std::int64_t gDrag = 0;

    platform::Hook<void()> Changed;
    platform::Hook<QString()> GetCaption;
    platform::Hook<void(std::int64_t step)> Arrow_Start;
    platform::Hook<void()> Arrow_Stop;
    platform::Hook<void()> On_mouseDown;
    platform::Hook<void()> On_mouseUp;
    platform::Hook<void()> On_mouseWheel;
    // The release that ends an arrow hold or a thumb drag: the user's gesture is over.
    platform::Hook<void()> Gesture_End;

    bool horizontal() const { return Orient != 0; }
    int extent() const { return horizontal() ? width() : height(); }
    // True from a press on an arrow or the thumb to its release.
    bool gestureActive() const { return m_gesture; }

    void SetPosition(std::int64_t value, bool notify);
    void Increase(std::int64_t step);
    void setSize(int size);
    std::int64_t CalculateTop() const;
    void Paint_Me();
    const QImage &picture() const { return m_picture; }

    // A contextual click does nothing.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    // Only the vertical delta counts, by horizontal bars too; never consumed.
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_Paint(QPainter &g) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // (extent - 96) / Max in single precision; 0 while Max is 0 or below, which keeps the
    // thumb at the start instead of dividing by zero.
    double scale() const;
    QImage f_Scroll_Hor() const;
    QImage f_Scroll_Ver() const;

    QImage m_picture;
    bool m_gesture = false;
};
