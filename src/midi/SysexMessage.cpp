/*
 * Builds outgoing SysEx messages and reads incoming ones. The builders share withHeader, which
 * writes the three header bytes and the type; each then adds its own payload, if it has one, and
 * the closing F7. On the way in, parseIdentityReply first applies isIdentityReply and then picks
 * bytes at fixed offsets, and identityText turns its result into the status line.
 */
#include "midi/SysexMessage.h"

#include "midi/KVL_Zip.h"

#include <algorithm>

namespace SysexMessage {

namespace {

// Offsets of the identity reply that the editor reads.
constexpr std::size_t FamilyOffset = 6;
constexpr std::size_t MainVersionOffset = 10;
constexpr std::size_t VoiceMinorOffset = 11;
constexpr std::size_t VoiceMajorOffset = 12;
constexpr std::uint8_t FamilyOrvane = 0x39;

platform::ByteBuffer withHeader(std::uint8_t type)
{
    platform::ByteBuffer message(Header.begin(), Header.end());
    message.push_back(type);
    return message;
}

} // namespace

// The full length adds up as 4 header and type bytes, bank, slot, 1171 packed bytes and F7: 1178.
// Bank and slot must lie in 0..127, as MIDI data bytes keep the top bit clear; the casts do not
// check this.
platform::ByteBuffer programDump(std::span<const std::uint8_t> data, int bank, int slot)
{
    auto message = withHeader(ProgramDump);
    message.reserve(KVL_Zip::ProgramDumpSize);
    message.push_back(static_cast<std::uint8_t>(bank));
    message.push_back(static_cast<std::uint8_t>(slot));
    const auto packed = KVL_Zip::PackData(data);
    message.insert(message.end(), packed.begin(), packed.end());
    message.push_back(End);
    return message;
}

platform::ByteBuffer editBufferDump(std::span<const std::uint8_t> data)
{
    auto message = withHeader(EditBufferDump);
    message.reserve(KVL_Zip::EditDumpSize);
    const auto packed = KVL_Zip::PackData(data);
    message.insert(message.end(), packed.begin(), packed.end());
    message.push_back(End);
    return message;
}

std::optional<platform::ByteBuffer> request(int type, int bank, int program)
{
    platform::ByteBuffer message;
    // Request has int as its underlying type, so casting a number outside its list is well defined
    // and ends in default.
    switch (static_cast<Request>(type)) {
    case Request::Program:
        message = withHeader(ProgramRequest);
        message.push_back(static_cast<std::uint8_t>(bank));
        message.push_back(static_cast<std::uint8_t>(program));
        break;
    case Request::EditBuffer:
        message = withHeader(EditBufferRequest);
        break;
    case Request::Globals:
        message = withHeader(GlobalRequest);
        break;
    case Request::Type5D:
        message = withHeader(Request5D);
        break;
    default:
        return std::nullopt;
    }
    message.push_back(End);
    return message;
}

// Strictly longer than the header, so that the type at offset 3 can be read afterwards.
bool hasHeader(std::span<const std::uint8_t> message)
{
    return message.size() > Header.size() &&
           std::equal(Header.begin(), Header.end(), message.begin());
}

bool isIdentityReply(std::span<const std::uint8_t> message)
{
    return message.size() > 3 && message[1] == 0x7E && message[3] == 0x06;
}

std::optional<DeviceIdentity> parseIdentityReply(std::span<const std::uint8_t> message)
{
    if (!isIdentityReply(message) || message.size() <= FamilyOffset)
        return std::nullopt;
    DeviceIdentity identity;
    identity.isOrvane = message[FamilyOffset] == FamilyOrvane;
    // Another device's reply needs just the 7 bytes up to the family byte; its version fields stay
    // 0.
    if (!identity.isOrvane)
        return identity;
    // The versions of a reply too short to carry them cannot be read.
    if (message.size() <= VoiceMajorOffset)
        return std::nullopt;
    // One byte holds both main numbers: 0x12 is 18, giving 18 / 16 = 1 and 18 % 16 = 2, so version
    // 1.2. The voice version takes two bytes, minor first.
    const int main = message[MainVersionOffset];
    identity.mainMajor = main / 16;
    identity.mainMinor = main % 16;
    identity.voiceMinor = message[VoiceMinorOffset];
    identity.voiceMajor = message[VoiceMajorOffset];
    return identity;
}

std::string identityText(const DeviceIdentity &identity)
{
    if (!identity.isOrvane)
        return "Connected - Device Unknown";
    return " KVL - Orvane-6 Kbd- Main Software version: " + std::to_string(identity.mainMajor) +
           "." + std::to_string(identity.mainMinor) +
           " Voice Software version: " + std::to_string(identity.voiceMajor) + "." +
           std::to_string(identity.voiceMinor);
}

} // namespace SysexMessage
