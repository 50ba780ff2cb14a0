#pragma once

#include <cstdint>

class QPainter;

// The window side of the shared module: the look of dark window backgrounds and of the genetics
// program lists, and the bank browser's grid, which windows of several folders share.
namespace Additions_Module {

// The bank browser's grid: 0 the ten bank lists side by side, 1 in two rows.
inline std::int64_t ED_Bank_Mode = 0;

// Window background 202124 over the whole painter's device.
void FillBackColor(QPainter &graphics);
// One cell of a genetics list, width x height: black in light mode, and the grey separator on
// its last pixel row in both modes.
void Lib_CellBack(QPainter &graphics, std::int64_t width, std::int64_t height);
// Sets the pen for a cell's text in the offspring list and in the top-offspring list; leaves
// it unchanged where the list's own colour stays.
void Kid_CellText(QPainter &graphics, std::int64_t row, std::int64_t selectedRow,
                  std::int64_t column);
void Top_CellText(QPainter &graphics, std::int64_t row, std::int64_t selectedRow,
                  std::int64_t column);

// Whether the system shows the dark appearance; asked at every call. Tests may decide it.
bool isDarkMode();
void setDarkModeOverride(int mode); // -1 ask the system, 0 light, 1 dark

} // namespace Additions_Module
