/*
 * Checks how the bytes of an update file are split into SysEx messages or refused, how long a
 * message takes on the wire, and what the user is asked before sending. No MIDI port is involved:
 * message() and join() build the files in memory, and the tests compare offsets, counts and texts
 * with worked-out values.
 */
#include "update/OS_Update_Module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ByteBuffer;
using namespace OS_Update_Module;

// The length must be at least 2, one byte for F0 and one for F7. Below 5 no header is written, so
// a two-byte message counts as foreign whatever ours says.
ByteBuffer message(std::size_t length, std::uint8_t fill = 0x11, bool ours = true)
{
    ByteBuffer bytes(length, fill);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    if (ours && length >= 5) {
        bytes[1] = 0x01;
        bytes[2] = 0x39;
    }
    return bytes;
}

ByteBuffer join(std::initializer_list<ByteBuffer> parts)
{
    ByteBuffer all;
    for (const ByteBuffer &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(UpdateCheck, WholeMessagesAreTakenAndForeignHeadersCounted)
{
    // The messages start at 0, 256, 261 (256 + 5) and 561. The second has fill bytes in place of
    // the header and the last has no room for one, which makes two foreign.
    const ByteBuffer bytes =
        join({message(256), message(5, 0x11, false), message(300), {0xF0, 0xF7}});
    const UpdateCheck check = Check_Update(bytes, 16000);
    ASSERT_TRUE(check.accepted()) << check.refusal;
    ASSERT_EQ(check.messages.size(), 4U);
    EXPECT_EQ(check.messages[0].offset, 0U);
    EXPECT_EQ(check.messages[0].length, 256U);
    EXPECT_EQ(check.messages[2].offset, 261U);
    EXPECT_EQ(check.messages[3].length, 2U);
    EXPECT_EQ(check.foreignMessages, 2U);
}

TEST(UpdateCheck, AnythingElseIsRefusedWithItsReason)
{
    ByteBuffer highInside = message(20);
    // A byte with its top bit set is a status byte, which may not stand between F0 and F7.
    highInside[7] = 0x90;
    const struct
    {
        const char *name;
        ByteBuffer bytes;
        // The most bytes one message may have; 0 sets no limit.
        std::size_t largest;
        std::string reason;
    } cases[] = {
        {"empty", {}, 0, "The file is empty."},
        {"byte before", join({{0x00}, message(10)}), 0, "Byte 0 (00 hex) lies outside"},
        {"byte between", join({message(10), {0x42}, message(10)}), 0,
         "Byte 10 (42 hex) lies outside"},
        {"byte after", join({message(10), {0xF7}}), 0, "Byte 10 (F7 hex) lies outside"},
        {"no end", join({message(10), {0xF0, 0x01, 0x39}}), 0,
         "The SysEx message at byte 10 has no end (F7)."},
        {"status inside", highInside, 0,
         "Byte 7 (90 hex) inside the SysEx message at byte 0 is not a data byte."},
        {"new message inside", join({{0xF0, 0x01}, message(6)}), 0,
         "Byte 2 (F0 hex) inside the SysEx message at byte 0"},
        {"too long for the port", join({message(100), message(1025)}), 1024,
         "The SysEx message at byte 100 is 1,025 bytes long; the MIDI system carries at most "
         "1,024 bytes in one message."},
        {"too large a file", message(LargestFile + 1), 0, "The file holds 4,194,305 bytes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateCheck check = Check_Update(c.bytes, c.largest);
        EXPECT_FALSE(check.accepted());
        // Finds the reason only at position 0, so a case may give just the beginning of the
        // refusal.
        EXPECT_EQ(check.refusal.rfind(c.reason, 0), 0U) << check.refusal;
        EXPECT_TRUE(check.messages.empty());
    }
    // The limits themselves are allowed.
    EXPECT_TRUE(Check_Update(message(1024), 1024).accepted());
    EXPECT_TRUE(Check_Update(message(LargestFile), 0).accepted());
}

TEST(UpdateCheck, WireTimeIsTheDinRateWithAFloor)
{
    // DIN MIDI carries 3,125 bytes a second, 0.32 ms each: 256 bytes take 81.92 ms, expected as
    // 82. Zero bytes still give the floor of 2.
    EXPECT_EQ(wireMilliseconds(256), 82);
    EXPECT_EQ(wireMilliseconds(3125), 1000);
    EXPECT_EQ(wireMilliseconds(1178), 377);
    EXPECT_EQ(wireMilliseconds(5), 2);
    EXPECT_EQ(wireMilliseconds(0), 2);
}

TEST(UpdateCheck, TheQuestionNamesFileSizeAndForeignMessages)
{
    UpdateCheck check;
    // Only the number of messages matters here; the file size is passed separately.
    check.messages.resize(1200);
    EXPECT_EQ(Confirm_Text("os.syx", 307200, check),
              "Send the OS update \"os.syx\" (307,200 bytes) to the Orvane-6?");
    check.foreignMessages = 3;
    EXPECT_EQ(Confirm_Text("os.syx", 307200, check),
              "Send the OS update \"os.syx\" (307,200 bytes) to the Orvane-6?\nWarning: 3 of 1,200 "
              "messages lack the Orvane-6 header F0 01 39.");
    EXPECT_EQ(groupedNumber(999), "999");
    EXPECT_EQ(groupedNumber(1000), "1,000");
}

} // namespace
