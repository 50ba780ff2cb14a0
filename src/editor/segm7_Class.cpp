/*
 * Paints a three-digit number by copying cells from a picture strip onto a plate. Each paint
 * splits the current bank and program with digits(), then takes the source from cellFor() and the
 * target from digitRect(). ScaleMe sizes only the widget, while the digits follow the shared
 * editor zoom, so both need the same zoom for the digits to fit the plate.
 */
#include "editor/segm7_Class.h"

#include "editor/Group_Voice_Module.h"
#include "midi/Program_Module.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

namespace {

constexpr std::array<double, 3> digitLeft{6, 40, 74};
constexpr double digitTop = 4;

} // namespace

segm7_Class::segm7_Class(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The plate covers every pixel, so nothing needs erasing underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(604, 96, 100, 100);
}

void segm7_Class::ScaleMe(float scale)
{
    if (scale == ScaleWN)
        return;
    ScaleWN = scale;
    resize(static_cast<int>(static_cast<double>(PlateWidth) * scale),
           static_cast<int>(static_cast<double>(PlateHeight) * scale));
    reDraw();
}

void segm7_Class::reDraw()
{
    update();
}

std::array<std::int64_t, 3> segm7_Class::digits(std::int64_t bank, std::int64_t program)
{
    // Truncation gives the tens: program 47 becomes 4 and 7. From 100 on, the tens exceed 9 and
    // cellFor() returns no cell.
    const auto tens = static_cast<std::int64_t>(static_cast<double>(program) / 10.0);
    return {bank, tens, program - 10 * tens};
}

QRectF segm7_Class::digitRect(int position, float zoom)
{
    const double z = zoom;
    // At zoom 1.5, position 1 has its corner at (60, 6) and measures 40 x 69, with 40.5 cut to 40.
    return QRectF(digitLeft.at(static_cast<std::size_t>(position)) * z, digitTop * z,
                  static_cast<int>(CellWidth * z), static_cast<int>(CellHeight * z));
}

QRectF segm7_Class::cellFor(std::int64_t digit)
{
    if (digit < 0 || digit > 9)
        return {};
    // Cells are stacked 47 apart and 46 high, so digit 3 starts at 141.
    return QRectF(0, static_cast<double>(CellPitch * digit), CellWidth, CellHeight);
}

void segm7_Class::Paint7SEG(QPainter &g)
{
    const float zoom = Group_Voice_Module::ScaleED;
    g.drawPixmap(QRectF(0, 0, width(), height()),
                 platform::Pictures::get(QStringLiteral("LCD_read")),
                 QRectF(0, 0, PlateWidth, PlateHeight));
    const QPixmap &strip = platform::Pictures::get(QStringLiteral("seven7"));
    const auto shown = digits(Program_Module::Cur_SBn, Program_Module::Cur_SPr);
    for (int position = 0; position < 3; ++position) {
        const QRectF cell = cellFor(shown[static_cast<std::size_t>(position)]);
        if (!cell.isEmpty())
            g.drawPixmap(digitRect(position, zoom), strip, cell);
    }
}

void segm7_Class::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Paint7SEG(g);
}
