/*
 * Picks the pens and fills for hand-painted list cells and window backgrounds. The two text
 * functions share one set of colour rules and differ just in the light-mode colour of column 0.
 * Cell colours depend on isDarkMode, which takes the process-wide override first and the
 * application's palette otherwise. It is asked again on each call, so a changed appearance shows
 * at the next repaint.
 */
#include "platform/gui/Additions_Module_Windows.h"

#include <QColor>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

namespace Additions_Module {

namespace {

int &darkAppearanceOverride()
{
    static int mode = -1;
    return mode;
}

void setLookPen(QPainter &graphics, QRgb colour)
{
    graphics.setPen(QColor::fromRgb(colour));
}

void geneticsCellText(QPainter &graphics, std::int64_t row, std::int64_t selectedRow,
                      std::int64_t column, QRgb lightColumn0)
{
    // In dark mode the selected row gets no colour of its own, and columns other than 0 and 3 keep
    // the pen the caller had set.
    if (isDarkMode()) {
        if (column == 0)
            setLookPen(graphics, 0xB58B0F);
        else if (column == 3)
            setLookPen(graphics, 0x6098D7);
        return;
    }
    // Selection is tested first, so black wins over the column colours. In other rows, column 3
    // and above keep the caller's pen.
    if (row == selectedRow)
        setLookPen(graphics, 0x000000);
    else if (column == 0)
        setLookPen(graphics, lightColumn0);
    else if (column == 1)
        setLookPen(graphics, 0xFFFFFF);
    else if (column == 2)
        setLookPen(graphics, 0x6098D7);
}

} // namespace

void FillBackColor(QPainter &graphics)
{
    // A painter that is not active has no device, and then nothing is filled.
    const QPaintDevice *device = graphics.device();
    if (!device)
        return;
    graphics.fillRect(0, 0, device->width(), device->height(), QColor::fromRgb(0x202124));
}

void Lib_CellBack(QPainter &graphics, std::int64_t width, std::int64_t height)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // In dark mode the cell is not filled, so what was painted before stays visible.
    if (!isDarkMode())
        graphics.fillRect(0, 0, w, h, QColor::fromRgb(0x000000));
    setLookPen(graphics, 0x7F7F7F);
    // With a height of 20 the line lies at y = 19, the last row inside the cell.
    graphics.drawLine(0, h - 1, w + 1, h - 1);
}

void Kid_CellText(QPainter &graphics, std::int64_t row, std::int64_t selectedRow,
                  std::int64_t column)
{
    geneticsCellText(graphics, row, selectedRow, column, 0x8BBEF1);
}

void Top_CellText(QPainter &graphics, std::int64_t row, std::int64_t selectedRow,
                  std::int64_t column)
{
    geneticsCellText(graphics, row, selectedRow, column, 0xFCD381);
}

bool isDarkMode()
{
    // A value of 0 or more overrides the system, and just 1 means dark: 2 would count as light.
    if (darkAppearanceOverride() >= 0)
        return darkAppearanceOverride() == 1;
    // Without an application object there is no palette to compare, and the answer is light.
    if (!qGuiApp)
        return false;
    // The window text is lighter than the window itself in a dark appearance.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::WindowText).lightness() >
           palette.color(QPalette::Window).lightness();
}

void setDarkModeOverride(int mode)
{
    darkAppearanceOverride() = mode;
}

} // namespace Additions_Module
