#include "editor/Env_Module.h"

#include "platform/gui/Pictures.h"

#include <QPainter>

#include <algorithm>

namespace Env_Module {

QImage EnvBackG;
float mEnvScale = 0;

void ScaleEnvelope(float zoom)
{
    if (zoom == mEnvScale)
        return;
    mEnvScale = zoom;
    const QPixmap &back = platform::Pictures::get(QStringLiteral("EnvelopBack"));
    const double w = back.width() * static_cast<double>(zoom);
    const double h = back.height() * static_cast<double>(zoom);
    EnvBackG = QImage(std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h)),
                      QImage::Format_ARGB32_Premultiplied);
    EnvBackG.fill(Qt::black);
    QPainter g(&EnvBackG);
    if (!back.isNull())
        g.drawPixmap(QRectF(0, 0, w, h), back, QRectF(back.rect()));
    // Four level lines (none along the bottom edge) and seventeen time lines, 20 units apart
    // in a plot that starts 4 units in from the corner.
    const QColor grid(0x4F, 0x4F, 0x4F);
    const auto a = static_cast<float>(4.0 * zoom);
    const auto b = static_cast<float>(20.0 * zoom);
    for (int i = 0; i <= 3; ++i)
        g.fillRect(QRectF(a, a + b * static_cast<float>(i), 320.0 * zoom, 1), grid);
    for (int j = 0; j <= 16; ++j)
        g.fillRect(QRectF(a + b * static_cast<float>(j), a, 1, 80.0 * zoom), grid);
}

} // namespace Env_Module
