#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

// Small helpers for driving and looking at the drawn controls.
namespace ControlTestSupport {

// What the widget paints, as an image of its own size.
inline QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Sends a wheel event in Qt's convention (positive y rolls away from the user) and tells
// whether the widget took it.
inline bool wheel(QWidget &widget, QPoint at, QPoint angleDelta)
{
    QWheelEvent event(QPointF(at), QPointF(widget.mapToGlobal(at)), QPoint(), angleDelta,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setAccepted(true);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

inline QRgb rgbAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xffffffU;
}

} // namespace ControlTestSupport
