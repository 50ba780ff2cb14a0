#pragma once

#include "controls/DrawnScrollBar.h"

#include <optional>

// The value scroller: like the list scroll bar but with a thumb of its own length (slidSize, 60
// unless the owner sets it); horizontal, its face and thumb are stretched from a strip of the
// button picture. It adds a silent SetValue, a notify switch on SetPosition and a SetMax that
// takes the range.
class HorScrollClass : public DrawnScrollBar
{
    Q_OBJECT
public:
    static constexpr int ThumbLength = 60;

    explicit HorScrollClass(QWidget *parent = nullptr);

    // Thumb length along the bar; the editor strip's section scroller uses 120, its zoom 40.
    int slidSize = ThumbLength;

    int thumbLength() const override { return slidSize; }

    // As the list bar's, but raises Changed only when notify is true.
    virtual void SetPosition(std::int64_t value, bool notify);
    // With a bound list box as the list bar's (value ignored); otherwise Max := value. Value is
    // not re-clamped.
    void SetMax(std::int64_t value);
    // Stores value unclamped and redraws when it differs; raises nothing.
    void SetValue(std::int64_t value);
    QImage f_Scroll_Ver() const;
    QImage f_Scroll_Hor();
    QImage f_Thumb_H() const;

    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_Paint(QPainter &g) override;

protected:
    void moveTo(std::int64_t value) override { SetPosition(value, true); }
    // The value clamped to 0..Max when that differs from Value; nothing for no change.
    std::optional<std::int64_t> changeTo(std::int64_t value) const;
    // After Value changed: a bound list box follows, and the bar redraws.
    void showValue();
};
