#pragma once

#include <string>

// Small text helpers shared by the windows.
namespace Miscellinous {

// The file name a dialog proposes for a program or bank name: each of / \ | . , : ; and every
// control byte (0x00..0x1F, 0x7F) becomes a blank (so no path separator or end-of-name byte
// survives) and the ends are trimmed of white space. Other bytes,
// those of multi-byte characters included, are kept; the length is not limited.
std::string checkFileName(const std::string &text);

} // namespace Miscellinous
