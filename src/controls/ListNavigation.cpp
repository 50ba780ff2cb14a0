/*
 * Works out where a key moves a selection and how far to scroll to show a row; it keeps no state,
 * so the caller passes in the current values and applies the result.
 */
#include "controls/ListNavigation.h"

#include <Qt>

#include <algorithm>

namespace ListNavigation {

std::optional<int> rowForKey(int key, int current, int rowCount, int rowsPerPage)
{
    if (rowCount <= 0)
        return std::nullopt;
    const int last = rowCount - 1;
    const int page = std::max(1, rowsPerPage);
    int row = 0;
    switch (key) {
    case Qt::Key_Up:
        row = current - 1;
        break;
    case Qt::Key_Down:
        row = current + 1;
        break;
    case Qt::Key_PageUp:
        row = current - page;
        break;
    case Qt::Key_PageDown:
        row = current + page;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = last;
        break;
    default:
        return std::nullopt;
    }
    // Without a selection current is -1, and a Page Down by 10 would land on row 9.
    if (current < 0 && key != Qt::Key_End)
        row = 0;
    return std::clamp(row, 0, last);
}

int scrollShowing(int top, int rowHeight, int value, int viewHeight)
{
    if (top < value)
        return top;
    // With top 200, height 20, value 50 and view 100, 220 exceeds 150, so the result is 120.
    if (top + rowHeight > value + viewHeight)
        return top + rowHeight - viewHeight;
    return value;
}

} // namespace ListNavigation
