/*
 * Converts a program between 1024 plain bytes and 1171 seven-bit bytes. Both directions step
 * through the same groups, so a change to one must be matched in the other. UnPackData checks the
 * byte values before it calls unpackPayload, which checks only the length.
 */
#include "midi/KVL_Zip.h"

#include <algorithm>

namespace KVL_Zip {

namespace {

// 146 groups of 7 cover 1022 bytes and pack to 146 * 8 = 1168; the last two bytes add 3, giving
// 1171.
constexpr std::size_t FullGroups = 146;
constexpr std::size_t GroupSources = 7;

} // namespace

platform::ByteBuffer PackData(std::span<const std::uint8_t> data)
{
    if (data.size() != ProgramSize)
        return {};
    platform::ByteBuffer packed(PackedSize, 0);
    std::size_t out = 0;
    std::size_t in = 0;
    while (in < ProgramSize) {
        // The last group holds only bytes 1022 and 1023.
        const std::size_t count = in / GroupSources < FullGroups ? GroupSources : ProgramSize - in;
        std::uint8_t header = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint8_t byte = data[in + k];
            // Bit k of the header belongs to byte k: 0x85 at k = 2 sets header bit 0x04 and is
            // stored as 0x05.
            if (byte & 0x80)
                header |= static_cast<std::uint8_t>(1u << k);
            packed[out + 1 + k] = byte & 0x7F;
        }
        packed[out] = header;
        out += count + 1;
        in += count;
    }
    return packed;
}

platform::ByteBuffer unpackPayload(std::span<const std::uint8_t> packed)
{
    if (packed.size() != PackedSize)
        return {};
    platform::ByteBuffer data(ProgramSize, 0);
    std::size_t in = 0;
    std::size_t out = 0;
    while (out < ProgramSize) {
        // At out = 1022, 1022 / 7 = 146 is no longer below FullGroups, so count is 2.
        const std::size_t count =
            out / GroupSources < FullGroups ? GroupSources : ProgramSize - out;
        const std::uint8_t header = packed[in];
        for (std::size_t k = 0; k < count; ++k) {
            const bool top = (header >> k) & 1u;
            data[out + k] = static_cast<std::uint8_t>(packed[in + 1 + k] | (top ? 0x80 : 0));
        }
        in += count + 1;
        out += count;
    }
    return data;
}

platform::ByteBuffer UnPackData(std::span<const std::uint8_t> message)
{
    std::span<const std::uint8_t> packed;
    if (message.size() == EditDumpSize)
        packed = message.subspan(4, PackedSize);
    else if (message.size() == ProgramDumpSize)
        packed = message.subspan(6, PackedSize);
    else
        return {};
    if (std::any_of(packed.begin(), packed.end(), [](std::uint8_t byte) { return byte >= 0x80; }))
        return {};
    return unpackPayload(packed);
}

} // namespace KVL_Zip
