/*
 * Works out the editor view's rectangle by plain arithmetic from the window size and side panel
 * width passed in.
 */
#include "editor/EditViewModule.h"

namespace EditViewModule {

std::int64_t mHorScr = 0;

std::int64_t ToolBarHeight()
{
    return 110;
}

std::int64_t VOC_Left(std::int64_t sidePanelWidth)
{
    return sidePanelWidth + 1;
}

std::int64_t VOC_Top()
{
    return ToolBarHeight();
}

std::int64_t VOC_Width(std::int64_t windowWidth, std::int64_t sidePanelWidth)
{
    // Window 1000, panels 100: left 101, width 798, so pixel 899 stays free.
    return windowWidth - 2 * sidePanelWidth - 2;
}

std::int64_t VOC_Height(std::int64_t windowHeight)
{
    return windowHeight - VOC_Top() - 1;
}

std::int64_t Wood_Height(std::int64_t windowHeight)
{
    return windowHeight;
}

} // namespace EditViewModule
