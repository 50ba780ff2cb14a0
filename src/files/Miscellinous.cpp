#include "files/Miscellinous.h"

#include <string_view>

namespace Miscellinous {

std::string checkFileName(const std::string &text)
{
    std::string name = text;
    for (auto &c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes (0x00 above all, which ends a name at the system's door) have no
        // place in a file name either.
        if (std::string_view("/\\|.,:;").find(c) != std::string_view::npos || byte < 0x20 ||
            byte == 0x7F)
            c = ' ';
    }
    constexpr std::string_view WhiteSpace = " \t\r\n\v\f";
    const auto first = name.find_first_not_of(WhiteSpace);
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(WhiteSpace) - first + 1);
}

} // namespace Miscellinous
