#pragma once

#include "platform/core/ByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The 7-in-8 packing that carries a 1024-byte program inside SysEx: every group of seven
// program bytes travels as one byte holding their seven top bits, then the seven bytes with
// bit 7 cleared. 146 full groups carry bytes 0..1021; a short group of three carries the last
// two bytes. Every packed byte is below 0x80.
namespace KVL_Zip {

inline constexpr std::size_t ProgramSize = 1024;
inline constexpr std::size_t PackedSize = 1171;
// Whole dump messages whose length tells where the packed bytes start.
inline constexpr std::size_t EditDumpSize = 1176;    // packed bytes from offset 4
inline constexpr std::size_t ProgramDumpSize = 1178; // packed bytes from offset 6

// Packs exactly 1024 bytes into 1171; any other length gives an empty buffer.
platform::ByteBuffer PackData(std::span<const std::uint8_t> data);

// Takes a whole dump message (1176 or 1178 bytes) and returns its 1024 program bytes; any
// other length gives an empty buffer, and so does a message whose packed bytes hold one of
// 0x80 or more: such a byte is a status byte, so the message was damaged on its way. Header
// and type bytes are the dispatcher's business.
platform::ByteBuffer UnPackData(std::span<const std::uint8_t> message);

// Unpacks the 1171 packed bytes alone; any other length gives an empty buffer.
platform::ByteBuffer unpackPayload(std::span<const std::uint8_t> packed);

} // namespace KVL_Zip
