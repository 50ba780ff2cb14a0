// Many thousands of damaged messages from a seeded generator: short, long, truncated,
// foreign, out of range. None may crash, touch the store or the edit program, or be sent
// back; the short program and edit-buffer messages are shown for diagnosis, the rest ignored.

#include "midi/BankReceive.h"
#include "midi/Declarations.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/KVL_Zip.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::ByteBuffer;

constexpr int Messages = 20000;

class DamagedSysexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The store holds recognisable programs, so that any write shows.
        for (int bank = 0; bank < 10; ++bank)
            for (int program = 0; program < 100; ++program) {
                ULK_Program stored;
                stored.SetData(SimulatedSynth::makeProgram(bank, program));
                Declaration_Module::X_PROG.put(bank, program, stored);
            }
        Declaration_Module::EVL_EDIT->SetData(SimulatedSynth::makeProgram(9, 9));
        auto &hooks = sysexHooks();
        hooks.displaySound.set([this](ULK_Program &) { ++acted; });
        hooks.updateProgramBanks.set([this](std::int64_t) { ++acted; });
        hooks.addToLibrary.set([this](const ULK_Program &) { ++acted; });
        hooks.showWriteDialog.set([this] { ++acted; });
        hooks.globalDump.set([this](const ByteBuffer &) { ++acted; });
        hooks.showDeviceStatus.set([this](const std::string &) { ++acted; });
        // The message box: the test answers it and counts what it was asked to show.
        platform::userNotice().tell.set([this](const std::string &text) { boxes.push_back(text); });
    }

    void TearDown() override { platform::userNotice().tell.reset(); }

    std::uint8_t randomByte() { return static_cast<std::uint8_t>(random() & 0xFF); }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(random() % n); }

    ByteBuffer validDump()
    {
        const int bank = static_cast<int>(below(10));
        const int program = static_cast<int>(below(100));
        ByteBuffer data(1024);
        for (auto &byte : data)
            byte = randomByte();
        return below(2) == 0 ? SysexMessage::programDump(data, bank, program)
                             : SysexMessage::editBufferDump(data);
    }

    // One damaged message; never a whole, well-formed dump of the synthesizer. A global dump
    // is read however long it is, and a long enough identity reply is shown: what comes out
    // as one of those is made foreign.
    ByteBuffer damaged()
    {
        ByteBuffer message = anyDamage();
        const bool globals =
            SysexMessage::hasHeader(message) && message[3] == SysexMessage::GlobalDump;
        const bool identity = SysexMessage::isIdentityReply(message) && message.size() > 12;
        if (globals || identity)
            message[1] = 0x41;
        return message;
    }

    ByteBuffer anyDamage()
    {
        switch (below(7)) {
        case 0: { // short, with the synthesizer's header and a dump type
            ByteBuffer message(SysexMessage::Header.begin(), SysexMessage::Header.end());
            message.push_back(below(2) == 0 ? SysexMessage::ProgramDump
                                            : SysexMessage::EditBufferDump);
            const std::size_t length = 4 + below(12); // 4..15
            while (message.size() < length)
                message.push_back(randomByte() & 0x7F);
            if (below(2) == 0)
                message.back() = 0xF7;
            return message;
        }
        case 1: { // truncated: a dump that lost bytes somewhere
            ByteBuffer message = validDump();
            const std::size_t cut = 1 + below(message.size() - 1);
            const auto at =
                message.begin() + static_cast<std::ptrdiff_t>(below(message.size() - cut + 1));
            message.erase(at, at + static_cast<std::ptrdiff_t>(cut));
            if (message.size() == 1176 || message.size() == 1178)
                message.pop_back();
            return message;
        }
        case 2: { // long: a dump with bytes added
            ByteBuffer message = validDump();
            const std::size_t extra = 1 + below(300);
            for (std::size_t i = 0; i < extra; ++i)
                message.insert(message.begin() +
                                   static_cast<std::ptrdiff_t>(1 + below(message.size() - 1)),
                               randomByte());
            if (message.size() == 1176 || message.size() == 1178)
                message.push_back(0xF7);
            return message;
        }
        case 3: { // foreign: a whole dump under another maker's or model's header
            ByteBuffer message = validDump();
            const std::size_t at = 1 + below(2);
            message[at] = static_cast<std::uint8_t>(message[at] + 1 + below(255));
            return message;
        }
        case 4: { // a program dump naming a slot outside the store
            ByteBuffer message = validDump();
            if (message.size() != KVL_Zip::ProgramDumpSize)
                message = SysexMessage::programDump(ByteBuffer(1024, 0x11), 0, 0);
            if (below(2) == 0)
                message[4] = static_cast<std::uint8_t>(10 + below(246));
            else
                message[5] = static_cast<std::uint8_t>(100 + below(156));
            return message;
        }
        case 5: { // an identity reply too short for what is read
            ByteBuffer message{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x39, 0, 0, 0, 0x21, 0x04};
            message.resize(4 + below(9)); // 4..12 bytes
            return message;
        }
        default: { // anything at all
            ByteBuffer message(below(1300));
            for (auto &byte : message)
                byte = randomByte();
            if (SysexMessage::hasHeader(message) && (message.size() == KVL_Zip::EditDumpSize ||
                                                     message.size() == KVL_Zip::ProgramDumpSize))
                message[1] = 0x41;
            return message;
        }
        }
    }

    // What the receivers must make of a damaged message: the diagnostic box for a program or
    // edit-buffer message of 15 bytes or fewer, nothing for everything else.
    static bool wantsDiagnostic(const ByteBuffer &message)
    {
        return message.size() >= 4 && message.size() <= 15 && SysexMessage::hasHeader(message) &&
               (message[3] == SysexMessage::ProgramDump ||
                message[3] == SysexMessage::EditBufferDump);
    }

    SynthLink link;
    std::mt19937 random{20261213};
    int acted = 0;
    std::vector<std::string> boxes;
};

TEST_F(DamagedSysexTest, DamagedMessagesAreShownWhenShortAndOtherwiseIgnored)
{
    const ByteBuffer edit = Declaration_Module::EVL_EDIT->Data;
    int diagnostics = 0;
    for (int i = 0; i < Messages; ++i) {
        const ByteBuffer message = damaged();
        const std::size_t boxesBefore = boxes.size();
        KVL_MIDI_Module::MIDIExclRec(message);
        ASSERT_FALSE(Declarations::GONOT) << "message " << i;
        ASSERT_EQ(acted, 0) << "message " << i << ": " << KVL_MIDI_Module::Display_Excl(message);
        ASSERT_EQ(Declaration_Module::EVL_EDIT->Data, edit) << "message " << i;
        if (wantsDiagnostic(message)) {
            ++diagnostics;
            ASSERT_EQ(boxes.size(), boxesBefore + 1) << "message " << i;
            ASSERT_EQ(boxes.back(), "PROGRAM EDIT BUFFER DUMP len:( " +
                                        std::to_string(message.size()) + ") " +
                                        KVL_MIDI_Module::Display_Excl(message));
        } else {
            ASSERT_EQ(boxes.size(), boxesBefore)
                << "message " << i << ": " << KVL_MIDI_Module::Display_Excl(message);
        }
    }
    EXPECT_GT(diagnostics, Messages / 20) << "the generator makes short messages too";
    EXPECT_TRUE(link.sent.empty()) << "nothing is sent back";
    for (int bank = 0; bank < 10; ++bank)
        for (int program = 0; program < 100; ++program)
            ASSERT_EQ(Declaration_Module::X_PROG(bank, program).Data,
                      SimulatedSynth::makeProgram(bank, program))
                << bank << "/" << program;
}

TEST_F(DamagedSysexTest, DamagedMessagesDuringABankReceiveDoNotAdvanceIt)
{
    link.synth.setSilent(true);
    BankReceive receive(11);
    receive.start();
    receive.progressChanged.set([this](int, int) { ++acted; });
    receive.statusChanged.set([this](const std::string &) { ++acted; });
    ASSERT_TRUE(Program_Module::Receive_ON);
    for (int i = 0; i < Messages / 4; ++i) {
        ByteBuffer message = damaged();
        if (wantsDiagnostic(message))
            continue;
        KVL_MIDI_Module::MIDIExclRec(message);
        ASSERT_EQ(acted, 0) << "message " << i;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(receive.state(), BankReceive::State::AwaitingFirstReply);
    EXPECT_EQ(Program_Module::Cur_SBn, 0);
    EXPECT_EQ(Program_Module::Cur_SPr, 0);
    for (int bank = 0; bank < 10; ++bank)
        for (int program = 0; program < 100; ++program)
            ASSERT_EQ(Declaration_Module::X_PROG(bank, program).Data,
                      SimulatedSynth::makeProgram(bank, program));
}

TEST_F(DamagedSysexTest, RandomPacketsThroughTheParser)
{
    // Whatever arrives at the port: the parser assembles, the dispatcher filters.
    midiHooks().startParameterTimer.set([] {});
    midiHooks().startVolumeTimer.set([] {});
    static constexpr std::uint8_t Starts[] = {0xF0, 0xF7, 0xB0, 0xB5, 0xC0, 0xC9, 0x90, 0xF8, 0x01};
    for (int i = 0; i < Messages; ++i) {
        ByteBuffer packet;
        if (below(4) == 0) {
            packet = damaged();
        } else {
            packet.resize(below(40));
            for (auto &byte : packet)
                byte = randomByte();
            if (!packet.empty())
                packet[0] = Starts[below(std::size(Starts))];
        }
        MIDI_Module::SysexFilter(packet);
        ASSERT_FALSE(Declarations::GONOT);
        ASSERT_LE(static_cast<std::size_t>(MIDI_Module::PRMC.Count()), ColClass::Capacity);
        ASSERT_TRUE(Program_Module::Cur_SBn >= 0 && Program_Module::Cur_SBn <= 9);
        ASSERT_TRUE(Program_Module::Cur_SPr >= 0 && Program_Module::Cur_SPr <= 99);
    }
    midiHooks() = MidiHooks{};
    MIDI_Module::Reset_State();
}

} // namespace
