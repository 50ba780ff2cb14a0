#pragma once

#include <optional>

// The keys that move the selection of a program list, as the platform's list boxes move it:
// the arrows by one row, Page Up and Page Down by a page, Home and End to the ends. With no row
// selected every one of them starts at the first row, End at the last.
namespace ListNavigation {

// The row a key moves the selection to, or nothing for a key that is not a move (or a list
// without rows).
std::optional<int> rowForKey(int key, int current, int rowCount, int rowsPerPage);

// The scroll value (in pixels) nearest to `value` that shows the whole row starting at `top`.
int scrollShowing(int top, int rowHeight, int value, int viewHeight);

} // namespace ListNavigation
