#pragma once

#include "platform/core/ByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The operating-system update: what kind of update is in hand, and the check that a file is
// fit to be sent to the synthesizer before anything leaves.
namespace OS_Update_Module {

// The kind of update in hand; the one kind is 0, an update from a file sent once, after which
// the transfer window closes itself.
inline std::int64_t OSUPDATETYPE = 0;

// An update file is at most this large; a larger one is refused before it is read.
inline constexpr std::size_t LargestFile = 4 * 1024 * 1024;

// DIN MIDI carries 31,250 bits per second, ten bits a byte.
inline constexpr int WireBytesPerSecond = 3125;
inline constexpr int ShortestGapMilliseconds = 2;

// One SysEx message inside the file.
struct Message
{
    std::size_t offset = 0;
    std::size_t length = 0;
};

struct UpdateCheck
{
    // Why the file cannot be sent, fit to show; empty when it can.
    std::string refusal;
    std::vector<Message> messages;
    // Messages whose header is not F0 01 39 (sent all the same, but named in the question).
    std::size_t foreignMessages = 0;

    bool accepted() const { return refusal.empty(); }
};

// The bytes must be whole SysEx messages, one after the other: each from F0 to F7 with only
// data bytes (below 80 hex) between, nothing before, between or after them; at most
// LargestFile bytes in all and no message longer than largestMessage (0: no such limit).
UpdateCheck Check_Update(const platform::ByteBuffer &bytes, std::size_t largestMessage);

// The time a message takes on a DIN cable, and never less than ShortestGapMilliseconds.
int wireMilliseconds(std::size_t bytes);

// "1,234,567": counts for the user.
std::string groupedNumber(std::size_t value);

// The question before the transfer: the file's name and size, and a warning when some of its
// messages are not addressed to this synthesizer.
std::string Confirm_Text(const std::string &fileName, std::size_t size, const UpdateCheck &check);

} // namespace OS_Update_Module
