#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A menu built from data: core code fills a tree of items and hands the root to popUpMenu;
// the GUI turns it into a real menu. The chosen item's tag carries the choice.
struct MenuItem
{
    // The framework's separator is an item whose text is "-".
    static constexpr const char *SeparatorText = "-";

    std::string text;
    std::int64_t tag = -1;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItem> children;

    MenuItem &append(std::string itemText, std::int64_t itemTag = -1)
    {
        children.push_back(MenuItem{std::move(itemText), itemTag, true, false, {}});
        return children.back();
    }
    void appendSeparator() { append(SeparatorText); }
    bool isSeparator() const { return text == SeparatorText; }
};

} // namespace platform
