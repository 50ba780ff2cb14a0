/*
 * Splits an update file into its SysEx messages, or explains why it cannot be sent, and words the
 * question put to the user. Check_Update walks the bytes once and stops at the first fault; a
 * message with another header is only counted, and Confirm_Text turns that count into a warning.
 * wireMilliseconds gives the pause that a message of a given length needs.
 */
#include "update/OS_Update_Module.h"

#include <cstdio>

namespace OS_Update_Module {

namespace {

constexpr std::uint8_t SysexStart = 0xF0;
constexpr std::uint8_t SysexEnd = 0xF7;
constexpr std::uint8_t Header[] = {0xF0, 0x01, 0x39};

std::string hexByte(std::uint8_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

UpdateCheck refused(std::string reason)
{
    // Starts from a fresh result, so a refused file carries none of the messages found before the
    // fault.
    UpdateCheck check;
    check.refusal = std::move(reason);
    return check;
}

bool hasHeader(const platform::ByteBuffer &bytes, const Message &message)
{
    // Keeps the comparison inside the message: F0 F7 is only 2 bytes long and counts as foreign.
    if (message.length < sizeof Header)
        return false;
    for (std::size_t i = 0; i < sizeof Header; ++i)
        if (bytes[message.offset + i] != Header[i])
            return false;
    return true;
}

} // namespace

UpdateCheck Check_Update(const platform::ByteBuffer &bytes, std::size_t largestMessage)
{
    if (bytes.empty())
        return refused("The file is empty.");
    if (bytes.size() > LargestFile)
        return refused("The file holds " + groupedNumber(bytes.size()) +
                       " bytes; an update is at most " + groupedNumber(LargestFile) + " bytes.");
    UpdateCheck check;
    std::size_t position = 0;
    while (position < bytes.size()) {
        if (bytes[position] != SysexStart)
            return refused("Byte " + groupedNumber(position) + " (" + hexByte(bytes[position]) +
                           " hex) lies outside any SysEx message: each message must start with "
                           "F0 right after the end of the one before.");
        // For F0 01 39 05 F7 at position 0, end stops at 4, the length is 5 and the next message
        // must start at byte 5.
        std::size_t end = position + 1;
        while (end < bytes.size() && bytes[end] < 0x80)
            ++end;
        if (end == bytes.size())
            return refused("The SysEx message at byte " + groupedNumber(position) +
                           " has no end (F7).");
        // Any status byte other than F7 is refused here, including a second F0 and the real-time
        // bytes from F8 up.
        if (bytes[end] != SysexEnd)
            return refused("Byte " + groupedNumber(end) + " (" + hexByte(bytes[end]) +
                           " hex) inside the SysEx message at byte " + groupedNumber(position) +
                           " is not a data byte.");
        const Message message{position, end + 1 - position};
        if (largestMessage > 0 && message.length > largestMessage)
            return refused("The SysEx message at byte " + groupedNumber(position) + " is " +
                           groupedNumber(message.length) +
                           " bytes long; the MIDI system carries at most " +
                           groupedNumber(largestMessage) + " bytes in one message.");
        if (!hasHeader(bytes, message))
            ++check.foreignMessages;
        check.messages.push_back(message);
        position = end + 1;
    }
    return check;
}

int wireMilliseconds(std::size_t bytes)
{
    // Rounds up so that the pause is not shorter than the wire time: 10 bytes take 3.2 ms and give
    // 4. Three bytes give 1, which the minimum raises to 2.
    const auto milliseconds = (bytes * 1000 + WireBytesPerSecond - 1) / WireBytesPerSecond;
    return milliseconds < ShortestGapMilliseconds ? ShortestGapMilliseconds
                                                  : static_cast<int>(milliseconds);
}

std::string groupedNumber(std::size_t value)
{
    std::string digits = std::to_string(value);
    // The index is signed because a number under three digits starts below zero. 1234567 gets
    // commas at 4 and then 1; 123 starts at 0 and gets none.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

std::string Confirm_Text(const std::string &fileName, std::size_t size, const UpdateCheck &check)
{
    std::string text = "Send the OS update \"" + fileName + "\" (" + groupedNumber(size) +
                       " bytes) to the Orvane-6?";
    if (check.foreignMessages > 0)
        text += "\nWarning: " + groupedNumber(check.foreignMessages) + " of " +
                groupedNumber(check.messages.size()) +
                " messages lack the Orvane-6 header F0 01 39.";
    return text;
}

} // namespace OS_Update_Module
