/*
 * Checks the byte layout of the messages the editor exchanges with the synthesizer, with no port
 * or synthesizer involved. The outgoing side covers program dumps, edit-buffer dumps and requests,
 * compared byte for byte. The incoming side covers the header test and the identity reply, which
 * is parsed first and only then turned into text.
 */
#include "midi/KVL_Zip.h"
#include "midi/SysexMessage.h"

#include <gtest/gtest.h>

namespace {

using platform::ByteBuffer;

TEST(SysexMessage, DumpLayouts)
{
    const ByteBuffer data(KVL_Zip::ProgramSize, 0x55);
    const auto program = SysexMessage::programDump(data, 9, 99);
    // Has to stop the test on failure, since the next check takes iterators six bytes into the
    // buffer.
    ASSERT_EQ(program.size(), KVL_Zip::ProgramDumpSize);
    EXPECT_EQ(ByteBuffer(program.begin(), program.begin() + 6),
              (ByteBuffer{0xF0, 0x01, 0x39, 0x02, 0x09, 0x63}));
    EXPECT_EQ(program.back(), 0xF7);

    const auto edit = SysexMessage::editBufferDump(data);
    ASSERT_EQ(edit.size(), KVL_Zip::EditDumpSize);
    EXPECT_EQ(ByteBuffer(edit.begin(), edit.begin() + 4), (ByteBuffer{0xF0, 0x01, 0x39, 0x03}));
    EXPECT_EQ(edit.back(), 0xF7);

    // A program without its 1024 bytes gives the short messages, never a partial pack.
    EXPECT_EQ(SysexMessage::programDump({}, 0, 0),
              (ByteBuffer{0xF0, 0x01, 0x39, 0x02, 0x00, 0x00, 0xF7}));
    EXPECT_EQ(SysexMessage::editBufferDump({}), (ByteBuffer{0xF0, 0x01, 0x39, 0x03, 0xF7}));
}

TEST(SysexMessage, Requests)
{
    struct Case
    {
        // Goes out as the fourth byte in decimal-to-hex form, so 93 is expected as 0x5D.
        int type;
        // No value means the type has no request at all, which is different from an empty message.
        std::optional<ByteBuffer> expected;
    };
    const Case cases[] = {
        {5, ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x03, 0x2A, 0xF7}},
        {6, ByteBuffer{0xF0, 0x01, 0x39, 0x06, 0xF7}},
        {14, ByteBuffer{0xF0, 0x01, 0x39, 0x0E, 0xF7}},
        {93, ByteBuffer{0xF0, 0x01, 0x39, 0x5D, 0xF7}},
        {0, std::nullopt},
        {2, std::nullopt},
        {15, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Bank 3 and program 42 are passed for every type, but only type 5 carries them, as 0x03
        // 0x2A.
        EXPECT_EQ(SysexMessage::request(c.type, 3, 42), c.expected);
    }
    EXPECT_EQ(SysexMessage::request(5, 9, 99),
              (ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x09, 0x63, 0xF7}));
}

TEST(SysexMessage, HeaderCheck)
{
    EXPECT_TRUE(SysexMessage::hasHeader(ByteBuffer{0xF0, 0x01, 0x39, 0x02, 0xF7}));
    // All three header bytes match here, yet the message is refused because nothing follows them.
    EXPECT_FALSE(SysexMessage::hasHeader(ByteBuffer{0xF0, 0x01, 0x39}));
    EXPECT_FALSE(SysexMessage::hasHeader(ByteBuffer{0xF0, 0x41, 0x39, 0x02, 0xF7}));
    EXPECT_FALSE(SysexMessage::hasHeader(ByteBuffer{0xF0, 0x01, 0x3A, 0x02, 0xF7}));
    EXPECT_FALSE(SysexMessage::hasHeader(ByteBuffer{}));
}

TEST(SysexMessage, IdentityReplies)
{
    // The byte 0x21 shows up as version 2.1, and the pair 0x04 0x02, low part first, as 2.4.
    const ByteBuffer reply{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x39,
                           0x00, 0x00, 0x00, 0x21, 0x04, 0x02, 0xF7};
    const auto identity = SysexMessage::parseIdentityReply(reply);
    ASSERT_TRUE(identity);
    EXPECT_EQ(SysexMessage::identityText(*identity),
              " KVL - Orvane-6 Kbd- Main Software version: 2.1 Voice Software version: 2.4");

    ByteBuffer other = reply;
    // A different device still parses; only the text changes.
    other[6] = 0x40;
    ASSERT_TRUE(SysexMessage::parseIdentityReply(other));
    EXPECT_EQ(SysexMessage::identityText(*SysexMessage::parseIdentityReply(other)),
              "Connected - Device Unknown");

    // Too short for the version bytes, or for the family byte: not read at all.
    EXPECT_FALSE(SysexMessage::parseIdentityReply(ByteBuffer(reply.begin(), reply.begin() + 12)));
    EXPECT_FALSE(SysexMessage::parseIdentityReply(ByteBuffer{0xF0, 0x7E, 0x00, 0x06, 0xF7}));
    // Our own edit-buffer request carries 06 at offset 3 but is no identity reply.
    EXPECT_FALSE(SysexMessage::isIdentityReply(ByteBuffer{0xF0, 0x01, 0x39, 0x06, 0xF7}));
}

} // namespace
