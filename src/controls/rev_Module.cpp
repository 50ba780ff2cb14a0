#include "controls/rev_Module.h"

#include <QGuiApplication>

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

} // namespace rev_Module
