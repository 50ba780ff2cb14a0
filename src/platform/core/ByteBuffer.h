#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The framework's memory block and byte string: SysEx, program data and file contents are
// all handled as plain bytes.
using ByteBuffer = std::vector<std::uint8_t>;

inline ByteBuffer toBytes(std::string_view text)
{
    return ByteBuffer(text.begin(), text.end());
}

inline std::string toText(const ByteBuffer &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace platform
