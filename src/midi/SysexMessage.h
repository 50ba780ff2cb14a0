#pragma once

#include "platform/core/ByteBuffer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The synthesizer's SysEx messages as bytes: builders for the dumps and requests that leave
// the editor, and checks for the messages that arrive. Pure formatting: no port, no state.
namespace SysexMessage {

// F0, manufacturer 01, model 39; the type follows at offset 3. No device or channel number.
inline constexpr std::array<std::uint8_t, 3> Header{0xF0, 0x01, 0x39};
inline constexpr std::uint8_t End = 0xF7;

enum Type : std::uint8_t {
    ProgramDump = 0x02,
    EditBufferDump = 0x03,
    ProgramRequest = 0x05,
    EditBufferRequest = 0x06,
    GlobalRequest = 0x0E,
    GlobalDump = 0x0F,
    Request5D = 0x5D,
};

// The request numbers callers pass to the request operation (decimal, as the callers know them).
enum class Request : int { Program = 5, EditBuffer = 6, Globals = 14, Type5D = 93 };

// Program dump: header, 02, bank, slot, packed data, F7 (1178 bytes). Data that is not 1024
// bytes packs to nothing, giving the 7-byte message F0 01 39 02 bank slot F7.
platform::ByteBuffer programDump(std::span<const std::uint8_t> data, int bank, int slot);
// Edit-buffer dump: header, 03, packed data, F7 (1176 bytes; 5 bytes for invalid data).
platform::ByteBuffer editBufferDump(std::span<const std::uint8_t> data);
// The request of a type (5, 6, 14 or 93); bank and program matter only for type 5. An unknown
// type gives nothing.
std::optional<platform::ByteBuffer> request(int type, int bank = 0, int program = 0);

// True when the message starts with F0 01 39 and carries a type byte.
bool hasHeader(std::span<const std::uint8_t> message);

// The standard's identity reply as far as the editor reads it.
struct DeviceIdentity
{
    bool isOrvane = false; // device family byte 39
    int mainMajor = 0;
    int mainMinor = 0;
    int voiceMajor = 0;
    int voiceMinor = 0;
};

// True for a universal non-real-time general-information message (7E at 1, 06 at 3).
bool isIdentityReply(std::span<const std::uint8_t> message);
// Reads an identity reply; nothing when it is not one or is too short for the bytes read.
std::optional<DeviceIdentity> parseIdentityReply(std::span<const std::uint8_t> message);
// The status text for an identity reply.
std::string identityText(const DeviceIdentity &identity);

} // namespace SysexMessage
