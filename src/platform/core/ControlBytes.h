#pragma once

#include <string>

namespace platform {

// Some synthesizers pad program names with 00 bytes, and a name may hold any byte. Text made for
// the screen shows a control byte (below 0x20, and 0x7F) as a blank, where a font would draw a
// box or a replacement glyph; the bytes the text was made from stay as they are.
constexpr bool isControlByte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

inline std::string withControlBytesAsBlanks(std::string text)
{
    for (char &c : text)
        if (isControlByte(static_cast<unsigned char>(c)))
            c = ' ';
    return text;
}

} // namespace platform
