#include "midi/KVL_Format.h"
#include "midi/KVL_Zip.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/newUpdateModule.h"
#include "platform/core/Errors.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include "platform/core/UserQuestion.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace {

using platform::ByteBuffer;

ULK_Program programOf(int bank, int slot)
{
    ULK_Program program;
    program.SetData(SimulatedSynth::makeProgram(bank, slot));
    return program;
}

class ProgramSendingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sysexHooks().updateProgramBanks.set(
            [this](std::int64_t bank) { refreshed.push_back(bank); });
        sysexHooks().displaySound.set([this](ULK_Program &p) {
            shownBeforeSend = p.Data;
            sentWhenShown = link.sent.size();
        });
        newUpdateModule::undoMenu().setUndoText.set([this](const std::string &t) { undoText = t; });
    }

    SynthLink link;
    std::vector<std::int64_t> refreshed;
    ByteBuffer shownBeforeSend;
    std::size_t sentWhenShown = 99;
    std::string undoText;
};

TEST_F(ProgramSendingTest, WritingAProgramStoresACopyAndReachesTheSynthesizer)
{
    auto program = programOf(4, 99);
    ZZZZZ::Send_Write_Program(program, 4, 99, true);
    EXPECT_EQ(link.synth.banks[4][99], program.Data);
    EXPECT_EQ(Declaration_Module::X_PROG(4, 99).Data, program.Data);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer.size(), KVL_Zip::ProgramDumpSize);
    EXPECT_EQ(refreshed, std::vector<std::int64_t>{4});
    EXPECT_EQ(undoText, "Can't Undo ");
    // The store holds its own copy.
    program.setByteAt(0, 1);
    EXPECT_NE(Declaration_Module::X_PROG(4, 99).Data, program.Data);
}

// With the output closed, or the port it is open to gone (the synthesizer switched off after
// it was chosen), a write stores nothing; once the output is back it does.
TEST_F(ProgramSendingTest, AWriteThatCannotBeSentLeavesTheStoreAsItWas)
{
    const auto before = Declaration_Module::X_PROG(4, 99).Data;
    for (const SynthLink::Loss loss : SynthLink::Losses) {
        SCOPED_TRACE(SynthLink::lossName(loss));
        Declaration_Module::X_PROG(4, 99).SetData(before);
        refreshed.clear();
        link.loseOutput(loss);
        EXPECT_FALSE(ZZZZZ::Send_Write_Program(programOf(4, 99), 4, 99, true));
        EXPECT_EQ(Declaration_Module::X_PROG(4, 99).Data, before);
        EXPECT_TRUE(refreshed.empty());
        link.restoreOutput();
        EXPECT_TRUE(ZZZZZ::Send_Write_Program(programOf(4, 99), 4, 99, true));
        EXPECT_EQ(Declaration_Module::X_PROG(4, 99).Data, programOf(4, 99).Data);
    }
}

// Only a write that went out ends the undo history; one that could not leaves its steps and the
// Undo text as they were.
TEST_F(ProgramSendingTest, AWriteEndsTheUndoHistoryOnlyWhenItWentOut)
{
    newUpdateModule::undoHistory().Add_Data("Paste FILTER");
    ASSERT_EQ(undoText, "Undo Paste FILTER");
    link.outputOpen = false;
    EXPECT_FALSE(ZZZZZ::Send_Write_Program(programOf(4, 98), 4, 98, true));
    EXPECT_EQ(undoText, "Undo Paste FILTER");
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1u);
    link.outputOpen = true;
    EXPECT_TRUE(ZZZZZ::Send_Write_Program(programOf(4, 98), 4, 98, true));
    EXPECT_EQ(undoText, "Can't Undo ");
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 0u);
}

TEST_F(ProgramSendingTest, WritingOutsideTheStoreDoesNothing)
{
    for (auto [bank, slot] : {std::pair{10, 0}, {0, 100}, {-1, 0}, {0, -1}}) {
        SCOPED_TRACE(std::to_string(bank) + "/" + std::to_string(slot));
        ZZZZZ::Send_Write_Program(programOf(1, 1), bank, slot, true);
        EXPECT_TRUE(link.sent.empty());
        EXPECT_TRUE(refreshed.empty());
        EXPECT_EQ(undoText, "");
    }
}

TEST_F(ProgramSendingTest, AuditionShowsBeforeSendingOrLeavesTheEditProgram)
{
    const auto program = programOf(2, 3);
    ZZZZZ::Send_Edit_Program(program, false);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, ByteBuffer(1024, 0));
    EXPECT_TRUE(shownBeforeSend.empty());
    EXPECT_EQ(link.synth.editBuffer, program.Data);

    ZZZZZ::Send_Edit_Program(programOf(2, 4), true);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, programOf(2, 4).Data);
    EXPECT_EQ(shownBeforeSend, programOf(2, 4).Data);
    EXPECT_EQ(sentWhenShown, 1u); // shown while only the first audition had left
    EXPECT_EQ(link.synth.editBuffer, programOf(2, 4).Data);
}

// Whether the panel holds something the synthesizer never got follows every send of a whole
// program to the edit buffer and every program arriving: set when the panel's program could
// not go out, left alone by another program sent without being shown, cleared when the panel's
// program went out whole (without ending the undo history) or another program took its place
// (a selection, a program dump). An edit-buffer dump never replaces unsent changes: the panel
// keeps them, with its undo history.
TEST_F(ProgramSendingTest, WhatThePanelHoldsUnsentFollowsEverySendAndEveryArrival)
{
    struct Arrival
    {
        const char *name;
        std::function<void()> arrive;
        bool replaces;
    };
    const Arrival arrivals[] = {
        {"edit-buffer dump",
         [] { Program_Module::Panel_Dump(SysexMessage::editBufferDump(programOf(6, 1).Data)); },
         false},
        {"program dump",
         [] { Program_Module::Sound_Dump(SysexMessage::programDump(programOf(6, 2).Data, 6, 2)); },
         true},
        {"selection", [] { Q6_Select_Module::SelectBankProgram(6, 3, false); }, true},
    };
    for (const SynthLink::Loss loss : SynthLink::Losses) {
        SCOPED_TRACE(SynthLink::lossName(loss));
        link.loseOutput(loss);
        ZZZZZ::Send_Edit_Program(programOf(2, 4), true);
        EXPECT_TRUE(TransferLink::panelHoldsUnsentEdits()) << "shown, not sent";
        ZZZZZ::Send_Edit_Program(programOf(2, 5), false);
        EXPECT_TRUE(TransferLink::panelHoldsUnsentEdits());
        EXPECT_FALSE(ZZZZZ::Send_Panel_Program());
        EXPECT_TRUE(TransferLink::panelHoldsUnsentEdits());
        link.restoreOutput();
        ZZZZZ::Send_Edit_Program(programOf(2, 6), false);
        EXPECT_TRUE(TransferLink::panelHoldsUnsentEdits()) << "an audition is not the panel";

        newUpdateModule::undoHistory().Add_Data("Paste FILTER");
        EXPECT_TRUE(ZZZZZ::Send_Panel_Program());
        EXPECT_FALSE(TransferLink::panelHoldsUnsentEdits());
        EXPECT_EQ(link.synth.editBuffer, Declaration_Module::EVL_EDIT->Data);
        EXPECT_EQ(undoText, "Undo Paste FILTER") << "the panel's own program ends no history";

        // A section pasted, then undone, with the output lost; then each arrival.
        for (const Arrival &arrival : arrivals) {
            SCOPED_TRACE(arrival.name);
            link.loseOutput(loss);
            Declaration_Module::EVL_EDIT->Send_Edit("Paste FILTER");
            EXPECT_TRUE(TransferLink::panelHoldsUnsentEdits());
            link.restoreOutput();
            Declaration_Module::EVL_EDIT->Send_UNDO(programOf(2, 7).Data);
            EXPECT_FALSE(TransferLink::panelHoldsUnsentEdits()) << "sent whole";
            link.loseOutput(loss);
            Declaration_Module::EVL_EDIT->Send_UNDO(programOf(2, 8).Data);
            EXPECT_TRUE(TransferLink::panelHoldsUnsentEdits());
            const platform::ByteBuffer panel = Declaration_Module::EVL_EDIT->Data;
            link.restoreOutput();
            arrival.arrive();
            if (arrival.replaces) {
                EXPECT_FALSE(TransferLink::panelHoldsUnsentEdits()) << "another program came";
            } else {
                EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, panel) << "the panel keeps it";
                EXPECT_TRUE(TransferLink::panelHoldsUnsentEdits());
                // Asked for now, the synthesizer gets the panel first.
                EXPECT_TRUE(TransferLink::mayAskForEditBuffer());
                EXPECT_EQ(link.synth.editBuffer, panel);
                EXPECT_FALSE(TransferLink::panelHoldsUnsentEdits());
            }
        }
    }
}

TEST(KVL_Format, BankQueueHoldsOneDumpPerSlot)
{
    SynthLink link; // a full store
    for (int slot = 0; slot < 100; ++slot)
        Declaration_Module::X_PROG.put(6, slot, programOf(6, slot));
    KVL_Format::Format_Program_Bank(Declaration_Module::X_PROG, 6, true);
    KVL_Format::Format_Program_Bank(Declaration_Module::X_PROG, 6, true);
    ASSERT_EQ(KVL_Format::Q_BANK_Q.size(), 100u);
    for (int slot : {0, 57, 99}) {
        SCOPED_TRACE(slot);
        const auto &dump = KVL_Format::Q_BANK_Q[slot];
        EXPECT_EQ(dump[4], 6);
        EXPECT_EQ(dump[5], slot);
        EXPECT_EQ(KVL_Zip::UnPackData(dump), SimulatedSynth::makeProgram(6, slot));
    }
    KVL_Format::Format_Program_Bank(Declaration_Module::X_PROG, 6, false);
    EXPECT_EQ(KVL_Format::Q_BANK_Q.size(), 200u);
}

TEST(ZZZZZFiles, OpenAndSaveWholeFiles)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/settings.bin";
    EXPECT_TRUE(ZZZZZ::Open_File(path).empty());
    ASSERT_TRUE(ZZZZZ::Save_Settings(path, ByteBuffer(100, 7)));
    ASSERT_TRUE(ZZZZZ::Save_Settings(path, ByteBuffer{0x0D, 0x0A, 0x00}));
    // Exactly the new bytes, nothing of the longer old content, no text conversion.
    EXPECT_EQ(ZZZZZ::Open_File(path), (ByteBuffer{0x0D, 0x0A, 0x00}));
    EXPECT_THROW(ZZZZZ::Save_Settings(dir.path().toStdString(), ByteBuffer{1}),
                 platform::FileError);
}

TEST(ZZZZZAsk, AnswerIsLeftInOKSelect)
{
    SynthLink link;
    std::string asked;
    platform::userQuestion().ask.set([&](const std::string &text, bool cancel, bool ok, bool no) {
        asked = text + (cancel ? " C" : "") + (ok ? " O" : "") + (no ? " N" : "");
        return static_cast<int>(ZZZZZ::OK);
    });
    EXPECT_EQ(ZZZZZ::MOKBox("Sure?", true, true, false), ZZZZZ::OK);
    EXPECT_EQ(asked, "Sure? C O");
    EXPECT_EQ(Declaration_Module::OKSelect, ZZZZZ::OK);
}

} // namespace
