/*
 * Gives the custom controls their shared drawing: whole pictures, fonts sized in pixels, and two
 * ways of making text fit. fittedFont narrows the font to a given width, while keepLineHeight
 * enlarges the label's box to the font. The functions keep no state between calls.
 */
#include "controls/rev_Module.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace rev_Module {

void draw_picture(QPainter &g, const QPixmap &picture, std::int64_t x, std::int64_t y)
{
    if (picture.isNull())
        return;
    g.drawPixmap(QRect(static_cast<int>(x), static_cast<int>(y), picture.width(), picture.height()),
                 picture, QRect(0, 0, picture.width(), picture.height()));
}

void draw_picture(QPainter &g, const QImage &picture, std::int64_t x, std::int64_t y)
{
    if (picture.isNull())
        return;
    g.drawImage(QRect(static_cast<int>(x), static_cast<int>(y), picture.width(), picture.height()),
                picture, QRect(0, 0, picture.width(), picture.height()));
}

QFont systemFont(double pixelSize, bool bold)
{
    QFont font = QGuiApplication::font();
    // Rounds to the nearest pixel: 10.5 gives 11, while 0.4 gives 0 and leaves the size alone.
    const int pixels = static_cast<int>(pixelSize + 0.5);
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont pixelFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void keepLineHeight(QWidget &label)
{
    const int line = QFontMetrics(label.font()).height();
    const QRect box = label.geometry();
    if (box.height() >= line)
        return;
    // A box 12 high at y 10 with a line of 17 moves up 5 / 2 = 2 and becomes 17 high at y 8.
    label.setGeometry(box.x(), box.y() - (line - box.height()) / 2, box.width(), line);
}

namespace {

// What a text takes laid out: its advance rounded up, or its ink where a glyph reaches past it.
int widthTaken(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    constexpr int Unbounded = 1 << 20;
    return std::max(metrics.boundingRect(QRect(0, 0, Unbounded, Unbounded), 0, text).width(),
                    metrics.boundingRect(text).width());
}

} // namespace

QFont fittedFont(const QFont &font, const QString &text, int width)
{
    const int needed = widthTaken(font, text);
    if (needed <= width || needed <= 0 || width <= 0)
        return font;
    // The font engine scales glyph advances in whole pixels: narrow on until it fits, or to the
    // narrowest still read.
    constexpr int Narrowest = 50;
    QFont narrowed = font;
    // A text of 150 for a width of 100 starts at stretch 66 and goes down one at a time. One of
    // 300 would start at 33, is raised to 50 and returned so, even if still too wide.
    for (int stretch = std::max(width * 100 / needed, Narrowest); stretch >= Narrowest; --stretch) {
        narrowed.setStretch(stretch);
        if (widthTaken(narrowed, text) <= width)
            break;
    }
    return narrowed;
}

} // namespace rev_Module
