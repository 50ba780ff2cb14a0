#pragma once

#include "controls/DrawnScrollBar.h"

// The list scroll bar: arrow pictures at both ends, a 42-pixel thumb, paging by LargeChange
// and an optional bound list box whose row count sets the range and whose first visible row
// follows the bar.
class LscrollClass : public DrawnScrollBar
{
    Q_OBJECT
public:
    static constexpr int ThumbLength = 42;

    explicit LscrollClass(QWidget *parent = nullptr);

    int thumbLength() const override { return ThumbLength; }

    // Moves to value clamped to 0..Max; on a change redraws, raises Changed and scrolls the
    // bound list box.
    void SetPosition(std::int64_t value);
    // With a bound list box derives Max, visibility and height from it; redraws in any case.
    void SetMax();
    QImage f_Scroll_Ver() const;
    QImage f_Scroll_Hor();
    bool Mouse_Down(int x, int y);
    void Mouse_Drag(int x, int y);
    bool Mouse_Wheel(int deltaX, int deltaY);

    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_Paint(QPainter &g) override;

protected:
    void moveTo(std::int64_t value) override { SetPosition(value); }

private:
    void Paint_Me(QPainter &g);
};
