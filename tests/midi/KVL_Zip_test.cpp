/*
 * Checks how a program of 1024 bytes is packed into bytes below 0x80 and recovered from whole dump
 * messages. Seven data bytes become eight: a header whose bit k is the top bit of byte k, then the
 * seven bytes without that bit. That makes 146 full groups (1022 bytes become 1168) and a last
 * group of two bytes behind a header of its own, 1171 in all. Fixed patterns pin down this layout;
 * the round trips go through SysexMessage, because UnPackData takes a whole message and
 * unpackPayload the bare packed bytes.
 */
#include "midi/KVL_Zip.h"
#include "midi/SysexMessage.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

using platform::ByteBuffer;

ByteBuffer filled(std::uint8_t value)
{
    // Parentheses ask for ProgramSize copies of value; braces would be read as a list of bytes.
    return ByteBuffer(KVL_Zip::ProgramSize, value);
}

// The C++ standard fixes what mt19937 yields for a seed, so a failure reported with its seed can
// be repeated on any platform.
ByteBuffer randomProgram(unsigned seed)
{
    std::mt19937 random(seed);
    ByteBuffer data(KVL_Zip::ProgramSize);
    for (auto &byte : data)
        byte = static_cast<std::uint8_t>(random() & 0xFF);
    return data;
}

TEST(KVL_Zip, PacksGroupsAndTheShortLastGroup)
{
    struct Case
    {
        const char *name;
        ByteBuffer data;
        ByteBuffer expectedStart; // packed bytes from offset 0
        ByteBuffer expectedEnd;   // the last three packed bytes
    };
    ByteBuffer example = filled(0);
    // Only positions 0 and 6 have bit 7 set, so the header is 0x01 | 0x40 = 0x41, and 0x81 and
    // 0x87 are stored as 0x01 and 0x07.
    const ByteBuffer group{0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x87};
    std::copy(group.begin(), group.end(), example.begin());
    ByteBuffer lastTwo = filled(0);
    lastTwo[1021] = 0x80;
    lastTwo[1022] = 0xC1;
    lastTwo[1023] = 0x7E;
    const Case cases[] = {
        {"zeros", filled(0), ByteBuffer(8, 0), {0, 0, 0}},
        {"all FF",
         filled(0xFF),
         {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F},
         {0x03, 0x7F, 0x7F}},
        {"example group", example, {0x41, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, {0, 0, 0}},
        // Byte 1021 ends group 145; bytes 1022 and 1023 form the short group.
        {"last bytes", lastTwo, ByteBuffer(8, 0), {0x01, 0x41, 0x7E}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto packed = KVL_Zip::PackData(c.data);
        ASSERT_EQ(packed.size(), KVL_Zip::PackedSize);
        EXPECT_TRUE(std::equal(c.expectedStart.begin(), c.expectedStart.end(), packed.begin()));
        EXPECT_TRUE(std::equal(c.expectedEnd.begin(), c.expectedEnd.end(), packed.end() - 3));
        EXPECT_TRUE(std::all_of(packed.begin(), packed.end(), [](auto b) { return b < 0x80; }));
    }
    // Group 145's header carries bit 7 of byte 1021 in its bit 0.
    EXPECT_EQ(KVL_Zip::PackData(lastTwo)[1160], 0x40);
}

TEST(KVL_Zip, AllFFPacksToFullGroupsOf7F)
{
    const auto packed = KVL_Zip::PackData(filled(0xFF));
    EXPECT_TRUE(
        std::all_of(packed.begin(), packed.begin() + 1168, [](auto b) { return b == 0x7F; }));
}

TEST(KVL_Zip, WrongLengthsGiveNothing)
{
    for (std::size_t size : {0, 1, 1023, 1025}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(KVL_Zip::PackData(ByteBuffer(size, 1)).empty());
    }
    const auto dump = SysexMessage::programDump(randomProgram(1), 1, 2);
    // The list steps round 1176 and 1178, and a length of 1171, that of a bare payload, is refused
    // too. The resize cuts the tail off the dump or, for 1179, adds a zero byte.
    for (std::size_t size : {0, 1171, 1175, 1177, 1179}) {
        SCOPED_TRACE(size);
        ByteBuffer message = dump;
        message.resize(size, 0);
        EXPECT_TRUE(KVL_Zip::UnPackData(message).empty());
    }
}

TEST(KVL_Zip, DumpsRoundTripEveryByte)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const auto data = randomProgram(seed);
        EXPECT_EQ(KVL_Zip::UnPackData(SysexMessage::programDump(data, 9, 99)), data);
        EXPECT_EQ(KVL_Zip::UnPackData(SysexMessage::editBufferDump(data)), data);
    }
    // The byte counter wraps after 255, giving four ramps. As 256 is no multiple of 7, they begin
    // at positions 0, 4, 1 and 5 of a group.
    ByteBuffer ramp(KVL_Zip::ProgramSize);
    std::iota(ramp.begin(), ramp.end(), 0); // every value, bit 7 in every position of a group
    EXPECT_EQ(KVL_Zip::UnPackData(SysexMessage::programDump(ramp, 0, 0)), ramp);
}

TEST(KVL_Zip, EdgeAndRandomDataPackTo1171BytesAndBack)
{
    auto alternating = [](std::uint8_t even, std::uint8_t odd) {
        ByteBuffer data(KVL_Zip::ProgramSize);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = i % 2 == 0 ? even : odd;
        return data;
    };
    const std::pair<const char *, ByteBuffer> cases[] = {
        {"all 00", filled(0x00)},
        {"all FF", filled(0xFF)},
        {"all 80", filled(0x80)},
        {"all 7F", filled(0x7F)},
        {"alternating 00 FF", alternating(0x00, 0xFF)},
        {"alternating FF 00", alternating(0xFF, 0x00)},
        {"alternating 55 AA", alternating(0x55, 0xAA)},
        {"random 1", randomProgram(101)},
        {"random 2", randomProgram(202)},
        {"random 3", randomProgram(303)},
    };
    for (const auto &[name, data] : cases) {
        SCOPED_TRACE(name);
        const auto packed = KVL_Zip::PackData(data);
        ASSERT_EQ(packed.size(), 1171u);
        EXPECT_TRUE(std::all_of(packed.begin(), packed.end(), [](auto b) { return b < 0x80; }));
        EXPECT_EQ(KVL_Zip::unpackPayload(packed), data);
        EXPECT_EQ(KVL_Zip::UnPackData(SysexMessage::programDump(data, 0, 0)), data);
        EXPECT_EQ(KVL_Zip::UnPackData(SysexMessage::editBufferDump(data)), data);
        // Every header holds exactly the top bits of its group's bytes.
        for (std::size_t group = 0; group < 146; ++group) {
            std::uint8_t header = 0;
            for (std::size_t k = 0; k < 7; ++k)
                header |= static_cast<std::uint8_t>((data[7 * group + k] >> 7) << k);
            ASSERT_EQ(packed[8 * group], header) << "group " << group;
        }
        // The whole header is compared, so bits 2 to 6, which have no data byte in the short
        // group, must be zero.
        EXPECT_EQ(packed[1168], (data[1022] >> 7) | ((data[1023] >> 7) << 1));
    }
    // Alternating 00 FF: each header has the odd positions of its group set, which alternate
    // between groups because a group holds seven bytes.
    const auto packed = KVL_Zip::PackData(alternating(0x00, 0xFF));
    EXPECT_EQ(packed[0], 0x2A);  // bytes 1, 3, 5
    EXPECT_EQ(packed[8], 0x55);  // bytes 7, 9, 11, 13 are odd: positions 0, 2, 4, 6
    EXPECT_EQ(packed[1168], 0x02); // byte 1023 is odd
}

TEST(KVL_Zip, OnlyTheLengthDecidesWhereThePayloadStarts)
{
    const auto data = randomProgram(7);
    auto dump = SysexMessage::programDump(data, 3, 4);
    // The command now names the other kind of dump while the length stays that of a program dump,
    // so an unpacker that went by the command would start at the wrong byte.
    dump[3] = SysexMessage::EditBufferDump;
    EXPECT_EQ(KVL_Zip::UnPackData(dump), data);
}

} // namespace
