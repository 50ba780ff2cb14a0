#pragma once

#include <QRectF>
#include <QWidget>

#include <array>
#include <cstdint>

class QPainter;

// The program number of the editor panel as the instrument's own display shows it: three
// seven-segment digits (bank, then the program's tens and units) on a small LCD plate. The
// number is read from the current bank and program at every paint; the display keeps no copy.
// It only paints; the panel container places it and calls reDraw when the selection changes.
class segm7_Class : public QWidget
{
public:
    // The plate's design size and the digit cells of the "seven 7" strip.
    static constexpr int PlateWidth = 108;
    static constexpr int PlateHeight = 54;
    static constexpr int CellWidth = 27;
    static constexpr int CellHeight = 46;
    static constexpr int CellPitch = 47;

    explicit segm7_Class(QWidget *parent = nullptr);

    // Sizes the plate for a zoom (108 x 54 times the zoom, truncated) and repaints; the same
    // zoom again does nothing at all.
    void ScaleMe(float scale);
    // Repaints the whole display at the next paint cycle.
    void reDraw();
    // Draws the plate over the whole control and the three digits at the editor zoom.
    void Paint7SEG(QPainter &g);

    // The three digits shown for a bank and program (bank, tens, units).
    static std::array<std::int64_t, 3> digits(std::int64_t bank, std::int64_t program);
    // Where digit position 0..2 is drawn at a zoom: fractional corner, whole-pixel size.
    static QRectF digitRect(int position, float zoom);
    // The cell of a digit in the strip; an empty rectangle for anything outside 0..9, which
    // leaves that place blank rather than reading outside the strip.
    static QRectF cellFor(std::int64_t digit);

    // The zoom last applied by ScaleMe (0 until the first).
    float ScaleWN = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
};
