#pragma once

#include <cstdint>

class QWidget;

// Geometry of the program editor view inside the main window: the top frame's height and the
// editor view rectangle (the view rectangle inset by one pixel left, right and bottom), and
// the section group last scrolled to.
namespace EditViewModule {

// The section-scroller position last applied to the editor view (0 at start).
extern std::int64_t mHorScr;

std::int64_t ToolBarHeight();
// From the main window's content size and its side panels' width (0 while it has none).
std::int64_t VOC_Left(std::int64_t sidePanelWidth);
std::int64_t VOC_Top();
std::int64_t VOC_Width(std::int64_t windowWidth, std::int64_t sidePanelWidth);
std::int64_t VOC_Height(std::int64_t windowHeight);
std::int64_t Wood_Height(std::int64_t windowHeight);

} // namespace EditViewModule
