/*
 * Turns program records into sysex dumps and back, then sends them over a simulated link to see
 * what the synth receives. The first two tests work on records alone. The fixture tests hook the
 * display and undo-text calls, act on the shared EVL_EDIT, and compare its Data, the shown record
 * and the synth's edit buffer.
 */
#include "midi/KVL_Zip.h"
#include "midi/SysexHooks.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <gtest/gtest.h>

namespace {

using platform::ByteBuffer;

ULK_Program programOf(int bank, int slot)
{
    ULK_Program program;
    program.SetData(SimulatedSynth::makeProgram(bank, slot));
    return program;
}

TEST(ProgramDump, RecordToSysexToRecord)
{
    const auto original = programOf(4, 99);
    const auto dump = original.Format_Program_ROM(4, 99);
    ASSERT_EQ(dump.size(), KVL_Zip::ProgramDumpSize);
    // The last two header bytes carry bank and slot as plain numbers: 4 is 0x04 and 99 is 0x63.
    EXPECT_EQ(ByteBuffer(dump.begin(), dump.begin() + 6),
              (ByteBuffer{0xF0, 0x01, 0x39, 0x02, 0x04, 0x63}));
    EXPECT_EQ(dump.back(), 0xF7);
    EXPECT_EQ(dump, ZZZZZ::Format_ULK_Program(original, 4, 99)); // the two builders agree

    ULK_Program fromProgramDump;
    fromProgramDump.setSysexDat(dump);
    ULK_Program fromEditDump;
    fromEditDump.setSysexDat(ZZZZZ::Format_ULK_Program_Edit(original));
    EXPECT_EQ(fromProgramDump.Data, original.Data);
    EXPECT_EQ(fromEditDump.Data, original.Data);
    EXPECT_EQ(fromProgramDump.Name(), original.Name());
}

TEST(ProgramDump, InvalidRecordAndWrongLengths)
{
    // A program without a record yields just the six header bytes and the closing F7, with no data
    // between them.
    EXPECT_EQ(ULK_Program().Format_Program_ROM(0, 0),
              (ByteBuffer{0xF0, 0x01, 0x39, 0x02, 0x00, 0x00, 0xF7}));

    const auto dump = programOf(1, 1).Format_Program_ROM(1, 1);
    for (std::size_t size : {1177u, 1179u, 1175u, 0u}) {
        SCOPED_TRACE(size);
        ByteBuffer message = dump;
        message.resize(size, 0);
        // A message of the wrong length has to leave the target as it was, so an empty program
        // stays empty and a filled one keeps its own bytes.
        ULK_Program empty;
        empty.setSysexDat(message);
        EXPECT_TRUE(empty.Data.empty());
        auto kept = programOf(2, 2);
        kept.setSysexDat(message);
        EXPECT_EQ(kept.Data, programOf(2, 2).Data);
    }
}

class ProgramSendTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sysexHooks().displaySound.set([this](ULK_Program &program) {
            shown = program.Data;
            sentWhenShown = link.sent.size();
        });
        newUpdateModule::undoMenu().setUndoText.set([this](const std::string &t) { undoText = t; });
    }

    SynthLink link;
    ByteBuffer shown;
    // Starts at a count the tests do not expect, so a display hook that never ran cannot pass for
    // a real result.
    std::size_t sentWhenShown = 99;
    std::string undoText;
};

TEST_F(ProgramSendTest, SendEditProgramWithoutShowSendsOnlyTheSource)
{
    auto &edit = *Declaration_Module::EVL_EDIT;
    const auto before = edit.Data;
    const auto source = programOf(3, 3);
    edit.Send_Edit_Program(source, false);
    EXPECT_EQ(edit.Data, before);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(link.synth.editBuffer, source.Data);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, ZZZZZ::Format_ULK_Program_Edit(source));
    EXPECT_EQ(undoText, "Can't Undo ");

    edit.Send_Edit_Program(source, true);
    EXPECT_EQ(edit.Data, source.Data);
    EXPECT_EQ(shown, source.Data);
    // The earlier call had already sent one message. A count of 1 here therefore means the display
    // is updated before the second message goes out; the other order would give 2.
    EXPECT_EQ(sentWhenShown, 1u);
}

TEST_F(ProgramSendTest, SendEditRecordsAnUndoStepOnlyWithALabel)
{
    auto &edit = *Declaration_Module::EVL_EDIT;
    edit.SetData(programOf(6, 1).Data);
    edit.Send_Edit("");
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 0u);
    EXPECT_EQ(link.synth.editBuffer, edit.Data);
    EXPECT_EQ(shown, edit.Data);

    edit.Send_Edit("Transpose");
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1u);
    EXPECT_EQ(undoText, "Undo Transpose");
    // Both calls sent their program; the label decides only whether an undo step is stored.
    EXPECT_EQ(link.sent.size(), 2u);
}

TEST_F(ProgramSendTest, SendUndoTakesTheBufferShowsAndSends)
{
    auto &edit = *Declaration_Module::EVL_EDIT;
    const auto snapshot = programOf(8, 8).Data;
    edit.Send_UNDO(snapshot);
    EXPECT_EQ(edit.Data, snapshot);
    EXPECT_EQ(shown, snapshot);
    EXPECT_EQ(link.synth.editBuffer, snapshot);
}

} // namespace
