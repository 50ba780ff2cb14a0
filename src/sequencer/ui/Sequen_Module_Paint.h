#pragma once

#include <cstdint>

class QPainter;

namespace Sequen_Module {

// Tiles the top-left 100 x 100 pixels of the panel background picture "ParGBack.bmp",
// unscaled, at every 100 pixels from (0, 0) while x <= width and y <= height, so the tiles
// may run past the right and bottom edges. The sequencer editor, its functions dialog and the
// global settings page paint their backgrounds with it.
void MakeBackGround(QPainter &g, std::int64_t width, std::int64_t height);

} // namespace Sequen_Module
