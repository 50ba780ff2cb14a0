#include "files/Miscellinous.h"

#include <string_view>

namespace Miscellinous {

std::string checkFileName(const std::string &text)
{
    std::string name = text;
    for (auto &c : name) {
        if (std::string_view("/\\|.,:;").find(c) != std::string_view::npos)
            c = ' ';
    }
    constexpr std::string_view WhiteSpace = " \t\r\n\v\f";
    const auto first = name.find_first_not_of(WhiteSpace);
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(WhiteSpace) - first + 1);
}

} // namespace Miscellinous
