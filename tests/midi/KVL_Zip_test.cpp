#include "midi/KVL_Zip.h"
#include "midi/SysexMessage.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

using platform::ByteBuffer;

ByteBuffer filled(std::uint8_t value)
{
    return ByteBuffer(KVL_Zip::ProgramSize, value);
}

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
    ByteBuffer ramp(KVL_Zip::ProgramSize);
    std::iota(ramp.begin(), ramp.end(), 0); // every value, bit 7 in every position of a group
    EXPECT_EQ(KVL_Zip::UnPackData(SysexMessage::programDump(ramp, 0, 0)), ramp);
}

TEST(KVL_Zip, OnlyTheLengthDecidesWhereThePayloadStarts)
{
    const auto data = randomProgram(7);
    auto dump = SysexMessage::programDump(data, 3, 4);
    dump[3] = SysexMessage::EditBufferDump;
    EXPECT_EQ(KVL_Zip::UnPackData(dump), data);
}

} // namespace
