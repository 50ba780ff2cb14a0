#pragma once

#include <QFont>
#include <QPainter>
#include <QPixmap>

class QWidget;

#include <cstdint>

// Drawing shared by the custom controls.
namespace rev_Module {

// Draws the whole picture at its own size with its top-left corner at (x, y).
void draw_picture(QPainter &g, const QPixmap &picture, std::int64_t x, std::int64_t y);
void draw_picture(QPainter &g, const QImage &picture, std::int64_t x, std::int64_t y);

// The platform's system font at a size in pixels (the controls lay text out in pixels: a
// caption's baseline sits FontSize pixels below its top). A size of 0 or less keeps the
// default size.
QFont systemFont(double pixelSize, bool bold = false);
// A font of the named family at a size in pixels.
QFont pixelFont(const QString &family, int pixelSize, bool bold = false);

// The font narrowed (its stretch lowered, never below half) until the text fits `width`
// pixels; the font itself when it fits already. Narrowed rather than cut or made smaller, so
// that a long caption reads whole at the size of its neighbours.
QFont fittedFont(const QFont &font, const QString &text, int width);

// A label whose box is shorter than its font's line (a family that the system stands in with a
// taller face) grows to the line, about its own middle, so that the text is never cut.
void keepLineHeight(QWidget &label);

// Truncation toward zero of a real drawing position.
inline std::int64_t trunc(double value)
{
    return static_cast<std::int64_t>(value);
}

} // namespace rev_Module
