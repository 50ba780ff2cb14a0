/*
 * Feeds SysEx messages to KVL_MIDI_Module::MIDIExclRec and checks which hooks run, in which order,
 * and what is left in the edit program, the store, the current slot and the on-line state. The
 * fixture puts recorders on the hooks that append to one event list, so a test compares a whole
 * sequence, and an empty list means that no recorder ran. Some messages are handed straight to the
 * receiver; others are answers of the simulated synthesizer, and a test must wait for those before
 * it looks at the results.
 */
#include "midi/Declarations.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "setup/PGlobals_Module_G6.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <gtest/gtest.h>

namespace {

using platform::ByteBuffer;

// Records what the receivers did, in order, and whether the send guard was up meanwhile.
class DispatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto &hooks = sysexHooks();
        // The data and the guard are noted inside the hook: the guard is down again once the
        // receiver returns, so a check after the call could not see that it was up.
        hooks.displaySound.set([this](ULK_Program &program) {
            log("display");
            shownData = program.Data;
            guardDuringDisplay = Declarations::GONOT;
        });
        hooks.updateProgramBanks.set(
            [this](std::int64_t bank) { log("banks " + std::to_string(bank)); });
        hooks.addToLibrary.set([this](const ULK_Program &p) {
            log("library");
            libraryData = p.Data;
        });
        hooks.addToPhantom.set([this](const ULK_Program &) { log("phantom"); });
        hooks.showWriteDialog.set([this] { log("write"); });
        hooks.loadProgramFile.set([this] { log("file"); });
        hooks.startReplyWatchdog.set([this] { log("watchdog"); });
        // The length goes into the entry, so a 47-byte dump reads "globals 47" and a cut one would
        // fail the comparison.
        hooks.globalDump.set(
            [this](const ByteBuffer &m) { log("globals " + std::to_string(m.size())); });
        hooks.setupWindowOnLine.set([this] { log("setup on-line"); });
        // No space is added after "status": the text for a known device brings its own, the one
        // for an unknown device does not, and the expected strings differ accordingly.
        hooks.showDeviceStatus.set([this](const std::string &text) { log("status" + text); });
        platform::userNotice().tell.set([this](const std::string &text) { log("box " + text); });
    }
    // The recorder holds this fixture's address, while the notice object outlives the fixture, so
    // it must be taken off before the fixture goes.
    void TearDown() override { platform::userNotice().tell.reset(); }

    void log(const std::string &entry) { events.push_back(entry); }

    SynthLink link;
    std::vector<std::string> events;
    ByteBuffer shownData;
    ByteBuffer libraryData;
    bool guardDuringDisplay = false;
};

// The same pair picks the contents and the slot bytes 4 and 5, so data that lands in another slot
// does not match what is expected there.
ByteBuffer programDump(int bank, int program)
{
    return SysexMessage::programDump(SimulatedSynth::makeProgram(bank, program), bank, program);
}

TEST_F(DispatchTest, ProgramDumpAnsweringASelectionFillsEditProgramAndSlotBeforeThePanel)
{
    KVL_MIDI_Module::MIDIExclRec(programDump(3, 42));
    const auto expected = SimulatedSynth::makeProgram(3, 42);
    EXPECT_EQ(Program_Module::Cur_SBn, 3);
    EXPECT_EQ(Program_Module::Cur_SPr, 42);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, expected);
    EXPECT_EQ(Declaration_Module::X_PROG(3, 42).Data, expected);
    // The bank list is refreshed before the sound is shown, once for the dump's own bank.
    EXPECT_EQ(events, (std::vector<std::string>{"banks 3", "display"}));
    EXPECT_EQ(shownData, expected);
    EXPECT_TRUE(guardDuringDisplay);
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_TRUE(TransferLink::isOnLine());
}

TEST_F(DispatchTest, ForeignShortAndUnknownMessagesAreIgnored)
{
    // Just the maker byte differs from a good dump, so a refusal can come from the header check
    // alone; the next case does the same with the model byte at index 2.
    auto foreign = programDump(1, 1);
    foreign[1] = 0x41;
    auto otherModel = SysexMessage::editBufferDump(SimulatedSynth::makeProgram(0, 5));
    otherModel[2] = 0x3A;
    auto foreignGlobals = ByteBuffer{0xF0, 0x00, 0x39, 0x0F};
    // Four bytes filled up to 46, plus the closing F7, make 47: the length of a real global dump,
    // so length cannot be the reason for the refusal.
    foreignGlobals.resize(46, 1);
    foreignGlobals.push_back(0xF7);
    // The type stands at index 3, so the first three cases, of 0, 2 and 3 bytes, end before it and
    // must be turned away without reading it.
    const std::pair<const char *, ByteBuffer> cases[] = {
        {"empty", {}},
        {"only F0 F7", {0xF0, 0xF7}},
        {"header without type", {0xF0, 0x01, 0x39}},
        {"another maker's program dump", foreign},
        {"another model's edit-buffer dump", otherModel},
        {"another maker's global dump", foreignGlobals},
        {"our own edit-buffer request", {0xF0, 0x01, 0x39, 0x06, 0xF7}},
        {"unknown type", {0xF0, 0x01, 0x39, 0x44, 0x00, 0xF7}},
        {"identity reply too short for the family byte", {0xF0, 0x7E, 0x00, 0x06, 0x02, 0xF7}},
        {"identity reply too short for the versions",
         {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x39, 0x00, 0x00, 0x00, 0x21, 0xF7}},
    };
    const auto before = Declaration_Module::EVL_EDIT->Data;
    for (const auto &[name, message] : cases) {
        SCOPED_TRACE(name);
        KVL_MIDI_Module::MIDIExclRec(message);
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(Declarations::GONOT);
        // An ignored message must not count as a sign of life from the synthesizer.
        EXPECT_FALSE(TransferLink::isOnLine());
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, before);
        events.clear();
    }
}

TEST_F(DispatchTest, DumpsOfWrongLengthOrSlotChangeNothing)
{
    auto cut = programDump(2, 2);
    cut.erase(cut.end() - 2); // one byte short, still ending with F7
    auto longer = programDump(2, 2);
    longer.insert(longer.end() - 1, 0x00);
    auto outside = programDump(2, 2);
    // Banks run from 0 to 9 and programs from 0 to 99, so both bytes are out of range here; the
    // next case keeps bank 2 and takes 100, the first program past the end.
    outside[4] = 12;
    outside[5] = 120;
    auto outsideProgram = programDump(2, 2);
    outsideProgram[5] = 100;
    auto cutEdit = SysexMessage::editBufferDump(SimulatedSynth::makeProgram(0, 1));
    cutEdit.erase(cutEdit.begin() + 100);
    // The last case has 16 bytes, one more than the longest message shown for diagnosis, so it
    // must not raise a box either.
    const std::pair<const char *, ByteBuffer> cases[] = {
        {"program dump a byte short", cut},
        {"program dump a byte long", longer},
        {"bank 12, program 120", outside},
        {"program 100", outsideProgram},
        {"edit-buffer dump a byte short", cutEdit},
        {"16-byte program dump",
         ByteBuffer{0xF0, 0x01, 0x39, 0x02, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}},
    };
    // Slot 4/4 is named by none of the messages, so a slot taken over from one of them shows.
    Program_Module::Cur_SBn = 4;
    Program_Module::Cur_SPr = 4;
    for (const auto &[name, message] : cases) {
        SCOPED_TRACE(name);
        KVL_MIDI_Module::MIDIExclRec(message);
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(Declarations::GONOT);
        EXPECT_EQ(Program_Module::Cur_SBn, 4);
        EXPECT_EQ(Program_Module::Cur_SPr, 4);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, ByteBuffer(1024, 0));
        events.clear();
    }
    // The dumps with a byte too few or too many name slot 2/2, which would have changed had their
    // length been let through.
    EXPECT_EQ(Declaration_Module::X_PROG(2, 2).Data, ByteBuffer(1024, 0));
}

TEST_F(DispatchTest, ShortDumpsAreShownForDiagnosis)
{
    // Fifteen bytes is the upper edge of the diagnostic range. The box has the same wording for
    // type 3 and type 2; the length and the bytes tell them apart.
    const ByteBuffer fifteen{0xF0, 0x01, 0x39, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0A, 0xF7};
    KVL_MIDI_Module::MIDIExclRec(fifteen);
    KVL_MIDI_Module::MIDIExclRec(ByteBuffer{0xF0, 0x01, 0x39, 0x02, 0xF7});
    EXPECT_EQ(events, (std::vector<std::string>{
                          "box PROGRAM EDIT BUFFER DUMP len:( 15) F0 1 39 3 1 2 3 4 5 6 7 8 9 A F7",
                          "box PROGRAM EDIT BUFFER DUMP len:( 5) F0 1 39 2 F7"}));
}

TEST_F(DispatchTest, OneEditBufferReplyServesEveryPendingPurposeInOrder)
{
    // The flags are set by hand in place of two requests. One reply serves both and clears them,
    // so the second reply further down finds no purpose left and is just displayed.
    KVL_MIDI_Module::WRITE_ADD_toLIB = true;
    KVL_MIDI_Module::WRITE_ADD_toWRITE = true;
    const auto data = SimulatedSynth::makeProgram(7, 7);
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::editBufferDump(data));
    EXPECT_EQ(events, (std::vector<std::string>{"library", "write", "display"}));
    EXPECT_EQ(libraryData, data);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, data);
    EXPECT_FALSE(KVL_MIDI_Module::WRITE_ADD_toLIB);
    EXPECT_FALSE(KVL_MIDI_Module::WRITE_ADD_toWRITE);

    // No flag: the edit program is replaced and shown, nothing else.
    events.clear();
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::editBufferDump(SimulatedSynth::makeProgram(1, 1)));
    EXPECT_EQ(events, (std::vector<std::string>{"display"}));
}

TEST_F(DispatchTest, PurposeRequestIsAnsweredByTheSynthesizer)
{
    link.synth.editBuffer = SimulatedSynth::makeProgram(5, 55);
    KVL_MIDI_Module::req_DUMP_toPHAN();
    EXPECT_TRUE(KVL_MIDI_Module::WRITE_ADD_toPHAN);
    EXPECT_FALSE(TransferLink::isOnLine()); // every edit-buffer request probes the link
    EXPECT_EQ(link.sent.back(), (ByteBuffer{0xF0, 0x01, 0x39, 0x06, 0xF7}));
    ASSERT_TRUE(link.waitForReplies(1));
    // The watchdog entry comes from the request, the other two from the reply; the purpose is
    // served before the display.
    EXPECT_EQ(events, (std::vector<std::string>{"watchdog", "phantom", "display"}));
    EXPECT_FALSE(KVL_MIDI_Module::WRITE_ADD_toPHAN);
    EXPECT_TRUE(TransferLink::isOnLine());
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, link.synth.editBuffer);
}

TEST_F(DispatchTest, MessageArrivingDuringAProgramSwapIsDroppedOnce)
{
    bool exchange = true;
    // The hook gives up its flag as it is asked: true for the first message, which is dropped, and
    // false from then on, so the same dump passes the second time.
    sysexHooks().takeExchangeFlag.set(
        [&](std::span<const std::uint8_t>) { return std::exchange(exchange, false); });
    const auto dump = SysexMessage::editBufferDump(SimulatedSynth::makeProgram(2, 9));
    KVL_MIDI_Module::MIDIExclRec(dump);
    EXPECT_TRUE(events.empty());
    KVL_MIDI_Module::MIDIExclRec(dump);
    EXPECT_EQ(events, (std::vector<std::string>{"display"}));
}

TEST_F(DispatchTest, GlobalDumpReachesTheGlobalPage)
{
    bool setupOpen = false;
    // The answer is read through a reference at each call, so setting the local variable later is
    // enough to open the window for the second request.
    TransferLink::services().setupWindowOpen.set([&] { return setupOpen; });
    KVL_MIDI_Module::Dump_Request(14, 0, 0);
    ASSERT_TRUE(link.waitForReplies(1));
    EXPECT_EQ(events, (std::vector<std::string>{"globals 47"}));
    EXPECT_TRUE(TransferLink::isOnLine());
    events.clear();
    setupOpen = true;
    KVL_MIDI_Module::Dump_Request(14, 0, 0);
    // The number is the total of replies in this test, so the second request waits for 2, not 1.
    ASSERT_TRUE(link.waitForReplies(2));
    EXPECT_EQ(events, (std::vector<std::string>{"setup on-line", "globals 47"}));
}

TEST_F(DispatchTest, GlobalDumpIsReadIntoTheGlobalValues)
{
    // Without the recorder on this hook the dump is read into MAIN_PAR. Entry 5 shows the changed
    // value, and entry 41, still equal to its index, shows that the positions are not shifted.
    sysexHooks().globalDump.reset();
    link.synth.globals[5] = 77;
    KVL_MIDI_Module::Dump_Request(14, 0, 0);
    ASSERT_TRUE(link.waitForReplies(1));
    EXPECT_EQ(PGlobals_Module_G6::MAIN_PAR[5], 77);
    EXPECT_EQ(PGlobals_Module_G6::MAIN_PAR[41], 41);
}

TEST_F(DispatchTest, IdentityReplies)
{
    // The main version is the two halves of byte 10: 0x21 gives 2.1. The voice version is byte 12,
    // a point, then byte 11: 2 and 4 give 2.4. The second reply's 0x13, 0x00, 0x03 give 1.3 and
    // 3.0 in the same way.
    ByteBuffer reply{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x39, 0x00,
                     0x00, 0x00, 0x21, 0x04, 0x02, 0x00, 0xF7};
    KVL_MIDI_Module::MIDIExclRec(reply);
    EXPECT_EQ(
        events,
        (std::vector<std::string>{
            "status KVL - Orvane-6 Kbd- Main Software version: 2.1 Voice Software version: 2.4"}));
    EXPECT_TRUE(TransferLink::isOnLine());

    // The same from the simulated synthesizer, asked by the standard's identity request.
    events.clear();
    TransferLink::onLineTest();
    link.synth.softwareVersion = {0x13, 0x00, 0x03};
    TransferLink::sendSysex({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
    ASSERT_TRUE(link.waitForReplies(1));
    EXPECT_EQ(
        events,
        (std::vector<std::string>{
            "status KVL - Orvane-6 Kbd- Main Software version: 1.3 Voice Software version: 3.0"}));

    events.clear();
    // Takes the link off-line again, as the earlier replies had put it on-line; otherwise the last
    // check could not show that an unknown family byte leaves it off.
    TransferLink::onLineTest();
    reply[6] = 0x10;
    KVL_MIDI_Module::MIDIExclRec(reply);
    EXPECT_EQ(events, (std::vector<std::string>{"statusConnected - Device Unknown"}));
    EXPECT_FALSE(TransferLink::isOnLine());
}

TEST_F(DispatchTest, RequestsLeaveInTheLastSentBuffer)
{
    // Type, bank and program follow the header as single bytes: 42 goes out as 0x2A.
    KVL_MIDI_Module::Dump_Request(5, 3, 42);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer,
              (ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x03, 0x2A, 0xF7}));
    EXPECT_EQ(link.sent.back(), Declaration_Module::MIDIOutXBuffer);

    // A type nobody knows sends nothing, never the last message again.
    const auto sentBefore = link.sent.size();
    KVL_MIDI_Module::Dump_Request(2, 3, 42);
    EXPECT_EQ(link.sent.size(), sentBefore);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer,
              (ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x03, 0x2A, 0xF7}));
}

TEST(Display_Excl, HexWithoutLeadingZeros)
{
    EXPECT_EQ(KVL_MIDI_Module::Display_Excl(ByteBuffer{0xF0, 0x01, 0x39, 0x06, 0xF7}),
              "F0 1 39 6 F7");
    // A zero byte still gives one digit, while an empty message gives an empty text.
    EXPECT_EQ(KVL_MIDI_Module::Display_Excl(ByteBuffer{0x00}), "0");
    EXPECT_EQ(KVL_MIDI_Module::Display_Excl(ByteBuffer{}), "");
}

} // namespace
