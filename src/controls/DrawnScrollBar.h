#pragma once

#include "controls/DrawnControl.h"
#include "controls/ScrollBarGeometry.h"
#include "platform/core/Hook.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTableView>

#include <cstdint>

// What the list scroll bar and the value scroller share: the position model (Value in
// 0..Max), the orientation, the optional bound list box, and the press, drag and wheel
// arithmetic. The two classes differ in thumb length, face, and when they notify.
class DrawnScrollBar : public DrawnControl
{
    Q_OBJECT
public:
    explicit DrawnScrollBar(QWidget *parent = nullptr);

    // Windows read and write these directly; a direct write neither redraws nor notifies.
    std::int64_t Value = 0;
    std::int64_t Max = 100;
    std::int64_t Orient = 0; // 0 vertical, anything else horizontal
    QPointer<QTableView> LSB;
    std::int64_t LargeChange = 10;

    // Raised on every paint of a horizontal bar; without a handler the caption is empty.
    platform::Hook<QString()> GetCaption;
    QColor CaptionColour{Qt::white};

    bool horizontal() const { return Orient != 0; }
    // Length of the thumb along the bar.
    virtual int thumbLength() const = 0;
    // Geometry for the current size, orientation and thumb length.
    ScrollBarGeometry geometry() const;
    // The thumb's start in control coordinates.
    std::int64_t CalculateTop() const;

    void reDraw(bool erase);

signals:
    void Changed();

protected:
    // Moves by step, clamped, through the class's own SetPosition.
    void Increase(std::int64_t step);
    virtual void moveTo(std::int64_t value) = 0;
    // The shared press rule; answers true for a press on the thumb.
    bool press(int x, int y);
    void drag(int x, int y);
    bool wheel(int deltaY);
    // Max, visibility and height from the bound list box (both classes' SetMax with a list).
    void deriveFromList();
    // The bound list box's first visible row follows Value.
    void scrollList();
    // The track: grey 128, framed in 97 when horizontal.
    QImage blankTrack(int width, int height, bool framed) const;
    // Writes the window's caption centred on a thumb of the given length.
    void writeCaption(QPainter &g, std::int64_t thumbOffset, int thumbLength);
    // The track between the two end pictures with the thumb at Value's place. Vertical: the
    // "Thumb_Ver" picture; a bar too short for a track gets one of heightWhenTooShort.
    // Horizontal: the given thumb with the caption on it.
    QImage verticalTrack(int heightWhenTooShort) const;
    QImage horizontalTrack(const QImage &thumb);
    QImage horizontalTrack(const QPixmap &thumb);

private:
    template <typename Picture> QImage horizontalTrackWith(const Picture &thumb);
};
