// Dumps the MIDI system may have dropped (it stood still while they were on their way) are settled
// by asking the synthesizer: only what did not arrive is written again, a bounded number of times,
// and the user hears once for each stand-still of what truly did not arrive. The editor's port
// layer carries every byte to the simulated synthesizer through the in-process MIDI system, whose
// outputs drop what they are handed in a span and report the span afterwards, as a JACK server
// that stood still does.

#include "banks/DumpChecks.h"

#include "banks/ProgramRequests.h"
#include "banks/ProgramSpool.h"
#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/Folders.h"
#include "platform/core/Timer.h"
#include "platform/core/UserNotice.h"
#include "support/MidiTestPeer.h"
#include "support/SimulatedSynthPorts.h"
#include "support/SynthLink.h"
#include "support/SynthOutput.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A namespace of its own: the test files of a folder share compile units.
namespace dumpChecks {

using Bytes = platform::ByteBuffer;
using Clock = std::chrono::steady_clock;

struct Slot
{
    int bank;
    int slot;
};

// A program of the user's that the synthesizer holds nowhere.
Bytes usersProgram(int n)
{
    return SimulatedSynth::makeProgram(9, n);
}

bool isProgramDumpInto(const Bytes &message, Slot slot)
{
    return message.size() == 1178 && message[3] == SysexMessage::ProgramDump &&
           message[4] == slot.bank && message[5] == slot.slot;
}

class DumpChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        SynthLink::resetTransferState();
        out.open();
        midi = out.midi;
        midi->setPartialSysex(false);
        MIDI_Module::MIDI_IN_NUMBER = 0;
        MIDI_Port_Module::MIDI_IN_ACTIVATE();
        ASSERT_TRUE(MIDI_Port_Module::isInputOpen());
        midiHooks().outputMayHaveDropped.set(&WinPrgSend_supportModule::Output_May_Have_Dropped);
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        synth = std::make_unique<SimulatedSynthInProcess>(*midi, "Synth", "Synth");
        // The store holds what the synthesizer holds, as after a receive.
        for (int bank = 0; bank < SimulatedSynth::Banks; ++bank)
            for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
                Declaration_Module::X_PROG(bank, slot).SetData(held({bank, slot}));
        // At the pace of a MIDI wire.
        synth->synth.setReplyDelayMs(500);
        MIDI_Module::Poll();
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }));
    }
    void TearDown() override
    {
        DumpChecks::forget();
        SlotsToWriteAgain::forget();
        synth.reset();
        out.close();
        midiHooks() = MidiHooks{};
        TransferLink::setOffLine();
        platform::userNotice() = platform::UserNoticeHooks{};
        platform::setPreferencesFolder({});
    }

    // The synthesizer, silent for a moment, leaves a request of its edit buffer unanswered: the
    // editor shows it OFF-LINE.
    void leaveAnEditBufferRequestUnanswered()
    {
        const Bytes request{0xF0, 0x01, 0x39, 0x06, 0xF7};
        const auto &requests = synth->synth.requests;
        const auto before = std::count(requests.begin(), requests.end(), request);
        synth->synth.setSilent(true);
        KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::EditBuffer), 0, 0);
        ASSERT_TRUE(waitUntil(
            [&] { return std::count(requests.begin(), requests.end(), request) > before; }));
        ASSERT_FALSE(TransferLink::isOnLine());
    }

    Bytes &held(Slot slot)
    {
        return synth->synth
            .banks[static_cast<std::size_t>(slot.bank)][static_cast<std::size_t>(slot.slot)];
    }

    // Each program written into its slot as the write dialog writes it, while the MIDI system
    // drops what it is handed (dropped) or delivers it; either way the span is reported as one
    // whose messages may have been dropped, and the watch looks.
    void writeInAStandStill(const std::vector<std::pair<Slot, Bytes>> &writes, bool dropped)
    {
        const auto from = Clock::now();
        if (dropped)
            midi->setDropping(true);
        for (const auto &[slot, data] : writes) {
            ULK_Program program;
            program.SetData(data);
            ASSERT_TRUE(ZZZZZ::Send_Write_Program(program, slot.bank, slot.slot, false));
        }
        if (dropped)
            midi->setDropping(false);
        else
            midi->reportMayHaveDropped(from, Clock::now());
        MIDI_Port_Module::lookForDropsNow();
    }

    // Nothing in doubt, nothing on its way either way, and what was posted meanwhile (a notice)
    // handled.
    bool allSettled()
    {
        QCoreApplication::processEvents();
        return waitUntil([this] {
            return DumpChecks::slotsInDoubt().empty() && MIDI_Port_Module::waitingMessages() == 0 &&
                   synth->synth.repliesDelivered == synth->synth.repliesSent &&
                   synth->synth.received.size() == midi->received("Synth").size();
        });
    }

    int dumpsArrivedInto(Slot slot) const
    {
        const auto &received = synth->synth.received;
        return static_cast<int>(
            std::count_if(received.begin(), received.end(),
                          [&](const Bytes &m) { return isProgramDumpInto(m, slot); }));
    }

    int requestsFor(Slot slot) const
    {
        const Bytes request = *SysexMessage::request(5, slot.bank, slot.slot);
        const auto &requests = synth->synth.requests;
        return static_cast<int>(std::count(requests.begin(), requests.end(), request));
    }

    QTemporaryDir m_folder;
    SynthOutput out;
    InProcessMidiBackend *midi = nullptr;
    std::unique_ptr<SimulatedSynthInProcess> synth;
    std::vector<std::string> told;
};

// One slot written in a stand-still, the ways a check ends: where the dump did not arrive it is
// written again once and named; where it arrived nothing is written nor told; a write again lost
// too is written again once more, named once; a slot that never answers is written again three
// times, then listed to write again and named as such. The store keeps the program written.
TEST_F(DumpChecksTest, OnlyWhatDidNotArriveIsWrittenAgainAndTold)
{
    const Slot slot{2, 5};
    const std::string arrivedAfterAll =
        "Program 205 did not reach the synthesizer: the MIDI system stood still as its dump "
        "left. The editor wrote it again, and the synthesizer holds it now.";
    const std::string givenUp =
        "Program 205 was written again 3 times after the MIDI system stood still, and the "
        "synthesizer never answered with it: the slot may hold another program. The editor "
        "writes it again once the synthesizer answers.";
    const struct
    {
        const char *what;
        bool dropped;
        bool writeAgainDropped;
        bool answers;
        // Dumps into the slot that reached the synthesizer.
        int arrived;
        std::vector<std::string> told;
        bool listed;
    } cases[] = {
        {"a dump dropped", true, false, true, 1, {arrivedAfterAll}, false},
        {"a dump that arrived though in doubt", false, false, true, 1, {}, false},
        {"a dump dropped, and its write again too", true, true, true, 1, {arrivedAfterAll}, false},
        {"a slot that never answers", true, false, false, 3, {givenUp}, true},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        midi->clearReceived();
        synth->synth.received.clear();
        synth->synth.requests.clear();
        synth->synth.unansweredPrograms.clear();
        if (!c.answers)
            synth->synth.unansweredPrograms.insert(slot.slot);
        const Bytes written = usersProgram(++number);
        // The first write again is handed while the system drops again; the request after it
        // goes once the system runs.
        int handed = 0;
        midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
            if (!outgoing || !c.writeAgainDropped)
                return;
            if (isProgramDumpInto(bytes, slot) && ++handed == 2)
                midi->setDropping(true);
            else if (handed == 2 && bytes.size() == 7 && bytes[3] == SysexMessage::ProgramRequest)
                midi->setDropping(false);
        });
        ASSERT_NO_FATAL_FAILURE(writeInAStandStill({{slot, written}}, c.dropped));
        ASSERT_TRUE(allSettled());
        midiHooks().traffic.reset();
        EXPECT_EQ(dumpsArrivedInto(slot), c.arrived);
        EXPECT_EQ(held(slot), written) << "the synthesizer holds the program written";
        EXPECT_EQ(Declaration_Module::X_PROG(slot.bank, slot.slot).Data, written)
            << "the store keeps it";
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(SlotsToWriteAgain::listed(slot.bank, slot.slot), c.listed);
        EXPECT_GE(requestsFor(slot), 1) << "the synthesizer was asked";
        SlotsToWriteAgain::forget();
    }
}

// A dump in doubt that arrived, and the check's request held up: the MIDI system stands still as
// it leaves (a JACK server on a loaded machine falling seconds behind), longer than an answer
// takes, and runs on. The answer that then comes settles the slot: it is not written again,
// nothing is told, and the answer moves neither the store nor the current slot.
TEST_F(DumpChecksTest, AnAnswerHeldUpByAStandStillSettlesTheSlotWithoutAWriteAgain)
{
    const Slot slot{3, 4};
    const Bytes written = usersProgram(40);
    const std::int64_t currentBank = Program_Module::Cur_SBn;
    const std::int64_t currentSlot = Program_Module::Cur_SPr;
    ASSERT_NO_FATAL_FAILURE(writeInAStandStill({{slot, written}}, false));
    ASSERT_EQ(DumpChecks::slotsInDoubt().size(), 1U);
    const auto stillFrom = Clock::now();
    midi->setStandingStill(true);
    // Past the time an answer takes, counted from any moment the request can have left.
    ASSERT_TRUE(waitUntil([&] {
        return Clock::now() - stillFrom >
               std::chrono::milliseconds(DumpChecks::AnswerWithinMilliseconds + 1000);
    }));
    midi->setStandingStill(false);
    midi->reportMayHaveDropped(stillFrom, Clock::now());
    MIDI_Port_Module::lookForDropsNow();
    ASSERT_TRUE(allSettled());
    EXPECT_EQ(dumpsArrivedInto(slot), 1) << "the slot was written again though its dump arrived";
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(SlotsToWriteAgain::listed(slot.bank, slot.slot));
    EXPECT_EQ(Declaration_Module::X_PROG(slot.bank, slot.slot).Data, written);
    EXPECT_EQ(Program_Module::Cur_SBn, currentBank)
        << "the answer was taken for the synthesizer's own";
    EXPECT_EQ(Program_Module::Cur_SPr, currentSlot);
}

// Two stand-stills, the first over five dumps of which four were dropped, written in an order
// other than their numbers': one notice each, naming the slots not arrived in the order of their
// numbers; the dump that arrived is neither written again nor named.
TEST_F(DumpChecksTest, EachStandStillIsToldOnceNamingWhatDidNotArriveInOrder)
{
    const Slot arrived{0, 40};
    const std::vector<Slot> dropped{{5, 32}, {0, 34}, {0, 35}, {0, 36}};
    const auto from = Clock::now();
    {
        ULK_Program program;
        program.SetData(usersProgram(40));
        ASSERT_TRUE(ZZZZZ::Send_Write_Program(program, arrived.bank, arrived.slot, false));
    }
    std::vector<std::pair<Slot, Bytes>> writes;
    for (const Slot slot : dropped)
        writes.emplace_back(slot, usersProgram(slot.slot));
    midi->reportMayHaveDropped(from, Clock::now() + std::chrono::seconds(1));
    ASSERT_NO_FATAL_FAILURE(writeInAStandStill(writes, true));
    MIDI_Port_Module::lookForDropsNow();
    ASSERT_TRUE(allSettled());
    EXPECT_EQ(told, std::vector<std::string>{
                        "Programs 034, 035, 036 and 532 did not reach the synthesizer: the MIDI "
                        "system stood still as their dumps left. The editor wrote them again, and "
                        "the synthesizer holds them now."});
    EXPECT_EQ(dumpsArrivedInto(arrived), 1) << "what arrived is not written again";
    for (const Slot slot : dropped) {
        EXPECT_EQ(dumpsArrivedInto(slot), 1);
        EXPECT_EQ(held(slot), usersProgram(slot.slot));
    }

    const Slot later{1, 10};
    ASSERT_NO_FATAL_FAILURE(writeInAStandStill({{later, usersProgram(10)}}, true));
    ASSERT_TRUE(allSettled());
    ASSERT_EQ(told.size(), 2U);
    EXPECT_EQ(told[1], "Program 110 did not reach the synthesizer: the MIDI system stood still as "
                       "its dump left. The editor wrote it again, and the synthesizer holds it "
                       "now.");
    EXPECT_EQ(held(later), usersProgram(10));
}

// Two programs written into one slot while the MIDI system stands still, both delivered or both
// dropped; and a check's write again handed in a second stand-still in which the user writes the
// slot too. The slot ends holding the last program written, which the store shows: nothing older
// is written again over it, and the user hears only of what truly did not arrive.
TEST_F(DumpChecksTest, TheLastProgramWrittenIntoASlotInDoubtHolds)
{
    const Slot slot{2, 5};
    const std::string notArrived =
        "Program 205 did not reach the synthesizer: the MIDI system stood still as its dump "
        "left. The editor wrote it again, and the synthesizer holds it now.";
    enum class Way { BothDelivered, BothDropped, WriteAgainAndAUsersWrite };
    const struct
    {
        const char *what;
        Way way;
        std::vector<std::string> told;
    } cases[] = {
        {"two writes delivered", Way::BothDelivered, {}},
        {"two writes dropped", Way::BothDropped, {notArrived}},
        // The user's write overtakes the first check, of which nothing is told; the second
        // stand-still's notice names the slot the user's write did not reach.
        {"a write again and the user's write dropped", Way::WriteAgainAndAUsersWrite,
         {notArrived}},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        const int arrivedBefore = dumpsArrivedInto(slot);
        const Bytes first = usersProgram(++number);
        const Bytes last = usersProgram(++number);
        if (c.way == Way::WriteAgainAndAUsersWrite) {
            // The check's write again is handed while the system drops again; the user writes the
            // slot before it runs on.
            int dumps = 0;
            midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
                if (outgoing && isProgramDumpInto(bytes, slot) && ++dumps == 2)
                    midi->setDropping(true);
            });
            ASSERT_NO_FATAL_FAILURE(writeInAStandStill({{slot, first}}, true));
            ASSERT_TRUE(waitUntil([&] { return dumps == 2; })) << "written again";
            ULK_Program program;
            program.SetData(last);
            ASSERT_TRUE(ZZZZZ::Send_Write_Program(program, slot.bank, slot.slot, false));
            ASSERT_TRUE(waitUntil([&] { return dumps == 3; })) << "the user's write handed";
            midiHooks().traffic.reset();
            midi->setDropping(false);
            MIDI_Port_Module::lookForDropsNow();
        } else {
            ASSERT_NO_FATAL_FAILURE(writeInAStandStill({{slot, first}, {slot, last}},
                                                       c.way == Way::BothDropped));
        }
        ASSERT_TRUE(allSettled());
        QCoreApplication::processEvents();
        EXPECT_EQ(held(slot), last) << "the synthesizer holds an earlier program written";
        EXPECT_EQ(Declaration_Module::X_PROG(slot.bank, slot.slot).Data, last);
        EXPECT_EQ(told, c.told);
        if (c.way == Way::BothDelivered) {
            EXPECT_EQ(dumpsArrivedInto(slot) - arrivedBefore, 2)
                << "written again though both arrived";
        }
    }
}

// A check whose first request goes unanswered asks again, writes the slot again and ends. Some
// seconds later the user saves another program into that slot on the synthesizer, which sends it:
// nothing the check was owed keeps it out, and the store, the panel and the current slot take it.
TEST_F(DumpChecksTest, WhatACheckIsOwedEndsWithIt)
{
    const Slot slot{2, 5};
    const Bytes written = usersProgram(1);
    synth->synth.unansweredPrograms.insert(slot.slot);
    // Its second request is answered.
    int requests = 0;
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        if (outgoing && bytes.size() == 7 && bytes[3] == SysexMessage::ProgramRequest &&
            ++requests == 2)
            synth->synth.unansweredPrograms.clear();
    });
    ASSERT_NO_FATAL_FAILURE(writeInAStandStill({{slot, written}}, true));
    ASSERT_TRUE(allSettled());
    midiHooks().traffic.reset();
    ASSERT_EQ(held(slot), written);
    ASSERT_GE(requests, 3) << "asked again, written again, asked after it";
    const std::int64_t over = platform::Timer::nowMilliseconds();
    ASSERT_TRUE(waitUntil([&] { return platform::Timer::nowMilliseconds() - over > 3000; }));
    const Bytes saved = usersProgram(2);
    held(slot) = saved;
    midi->play("Synth", SysexMessage::programDump(saved, slot.bank, slot.slot));
    EXPECT_TRUE(waitUntil(
        [&] { return Declaration_Module::X_PROG(slot.bank, slot.slot).Data == saved; }))
        << "the store kept the program the check wrote";
    EXPECT_TRUE(waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == saved; }));
    EXPECT_EQ(Program_Module::Cur_SBn, slot.bank);
    EXPECT_EQ(Program_Module::Cur_SPr, slot.slot);
}

// While the slot's write is in doubt (its check waits for a transfer to end), the synthesizer's
// answer for it holds what the write replaced, whoever asked it: a selection (the panel keeps the
// program written too), a bank receive, or nobody (the synthesizer sent the slot of itself: the
// slot becomes current, and the panel shows the program written under it, not the dump). The
// store keeps the program written, which is written again; once the slot holds it, the
// synthesizer's edit buffer holds what the panel shows.
TEST_F(DumpChecksTest, AnAnswerForASlotInDoubtKeepsTheProgramWrittenWhoeverAsked)
{
    const Slot slot{2, 5};
    const Bytes before = held(slot);
    const Bytes unrelated = usersProgram(50);
    enum class Panel { Written, AsBefore };
    const struct
    {
        const char *what;
        std::function<void()> ask;
        // Its requests for the slot.
        int requests;
        Panel panel;
    } askers[] = {
        {"a selection", [] { Q6_Select_Module::SelectBankProgram(2, 5, true); }, 1, Panel::Written},
        {"a bank receive",
         [] {
             KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::Program), 2, 5,
                                           {ProgramRequests::Asker::Receive, SlotWrites::newKey()});
         },
         1, Panel::AsBefore},
        {"nobody: the synthesizer's own dump",
         [&] { midi->play("Synth", SysexMessage::programDump(before, slot.bank, slot.slot)); }, 0,
         Panel::Written},
    };
    int number = 0;
    for (const auto &asker : askers) {
        SCOPED_TRACE(asker.what);
        told.clear();
        midi->clearReceived();
        synth->synth.received.clear();
        synth->synth.requests.clear();
        held(slot) = before;
        Declaration_Module::X_PROG(slot.bank, slot.slot).SetData(before);
        // The panel holds another slot's program, as selected on the synthesizer.
        Q6_Select_Module::SelectBankProgram(0, 0, false);
        Declaration_Module::EVL_EDIT->SetData(unrelated);
        Q6_Select_Module::Program_Arrived();
        const Bytes written = usersProgram(++number);
        const int transfer = 0;
        SlotWrites::transferBegins(&transfer);
        ASSERT_NO_FATAL_FAILURE(writeInAStandStill({{slot, written}}, true));
        asker.ask();
        ASSERT_TRUE(waitUntil([&] {
            return requestsFor(slot) == asker.requests &&
                   synth->synth.repliesDelivered == synth->synth.repliesSent;
        }));
        QCoreApplication::processEvents();
        EXPECT_EQ(Declaration_Module::X_PROG(slot.bank, slot.slot).Data, written)
            << "the store keeps the program written while it is in doubt";
        SlotWrites::transferEnds(&transfer);
        ASSERT_TRUE(allSettled());
        EXPECT_EQ(Declaration_Module::X_PROG(slot.bank, slot.slot).Data, written)
            << "the store keeps the program written";
        EXPECT_EQ(held(slot), written) << "written again";
        EXPECT_EQ(told.size(), 1U);
        const Bytes &panel = Declaration_Module::EVL_EDIT->Data;
        switch (asker.panel) {
        case Panel::Written:
            EXPECT_EQ(panel, written) << "the panel keeps the program written";
            break;
        case Panel::AsBefore:
            EXPECT_EQ(panel, unrelated) << "the panel is not the receive's";
            break;
        }
        if (asker.panel != Panel::AsBefore) {
            EXPECT_EQ(Program_Module::Cur_SPr, slot.slot) << "the panel names the slot";
            EXPECT_TRUE(waitUntil([&] { return synth->synth.editBuffer == panel; }))
                << "the synthesizer's edit buffer holds what the panel shows";
        }
    }
}

// While the check's answer is on its way the user writes another program into the slot: the new
// write holds; the dropped program is not written over it, nor is anything told.
TEST_F(DumpChecksTest, ANewWriteOfTheSlotHolds)
{
    const Slot slot{2, 5};
    synth->synth.holdReplies();
    ASSERT_NO_FATAL_FAILURE(writeInAStandStill({{slot, usersProgram(1)}}, true));
    ASSERT_TRUE(waitUntil([&] { return requestsFor(slot) == 1; })) << "the check asks";
    ULK_Program again;
    again.SetData(usersProgram(2));
    ASSERT_TRUE(ZZZZZ::Send_Write_Program(again, slot.bank, slot.slot, false));
    synth->synth.letGoOfHeldReplies();
    ASSERT_TRUE(allSettled());
    EXPECT_EQ(held(slot), again.Data);
    EXPECT_EQ(Declaration_Module::X_PROG(slot.bank, slot.slot).Data, again.Data);
    EXPECT_EQ(dumpsArrivedInto(slot), 1) << "only the new write";
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_FALSE(SlotsToWriteAgain::listed(slot.bank, slot.slot));
}

// A program spool's window closed while its dump waited behind the output's pause: the dump that
// leaves after it, in a stand-still, is recorded with what it carried, checked and written again.
TEST_F(DumpChecksTest, ADumpOfASpoolClosedBeforeItLeftIsCheckedToo)
{
    const Slot slot{2, 5};
    const Bytes written = usersProgram(1);
    MIDI_Port_Module::setSysexPause(300);
    // A message just before: the spool's dump waits its pause behind it.
    MIDI_Module::Poll();
    auto spool = std::make_unique<ProgramSpool>();
    ULK_Program program;
    program.SetData(written);
    ASSERT_TRUE(spool->queue(program, slot.bank, slot.slot));
    spool->Transmit_Start_PRG();
    ASSERT_GT(MIDI_Port_Module::waitingMessages(), 0) << "the dump waits behind the pause";
    spool.reset();
    midi->setDropping(true);
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::waitingMessages() == 0; }));
    midi->setDropping(false);
    MIDI_Port_Module::setSysexPause(0);
    ASSERT_EQ(Declaration_Module::X_PROG(slot.bank, slot.slot).Data, written) << "it left";
    MIDI_Port_Module::lookForDropsNow();
    ASSERT_TRUE(allSettled());
    EXPECT_TRUE(waitUntil([&] { return held(slot) == written; })) << "written again";
    EXPECT_EQ(requestsFor(slot), 2) << "checked, and checked again after the write again";
    EXPECT_EQ(told.size(), 1U);
}

// A quit while checks wait for their answers: their slots go on the list of slots to write again,
// which is saved, and nothing more is asked or written.
TEST_F(DumpChecksTest, AQuitListsTheSlotsStillInDoubt)
{
    synth->synth.holdReplies();
    ASSERT_NO_FATAL_FAILURE(
        writeInAStandStill({{{2, 5}, usersProgram(1)}, {{0, 7}, usersProgram(2)}}, true));
    ASSERT_TRUE(waitUntil([&] { return synth->synth.requests.size() >= 2; })) << "a check asks";
    DumpChecks::quit();
    EXPECT_EQ(SlotsToWriteAgain::listedText(), "007 and 205");
    EXPECT_TRUE(DumpChecks::slotsInDoubt().empty());
    EXPECT_EQ(SlotsToWriteAgain::save(), "");
    SlotsToWriteAgain::forget();
    SlotsToWriteAgain::load();
    EXPECT_EQ(SlotsToWriteAgain::listedText(), "007 and 205") << "saved";
    EXPECT_TRUE(told.empty()) << told.front();
}

// The synthesizer left a request of its edit buffer unanswered (OFF-LINE) and nothing asks it
// since, while a slot waits to be written again and a dump waits for its check: the editor polls
// it within seconds, and once it answers writes the slot and settles the dump. The Poll timer ends
// then.
TEST_F(DumpChecksTest, WhileWritesWaitAndTheSynthesizerSeemsOffLineItIsPolled)
{
    const Slot listed{2, 7};
    const Slot doubted{2, 5};
    Declaration_Module::X_PROG(listed.bank, listed.slot).SetData(usersProgram(7));
    ASSERT_NO_FATAL_FAILURE(leaveAnEditBufferRequestUnanswered());
    SlotsToWriteAgain::add(listed.bank, listed.slot);
    ASSERT_NO_FATAL_FAILURE(writeInAStandStill({{doubted, usersProgram(5)}}, true));
    synth->synth.setSilent(false);
    const std::size_t asked = synth->synth.requests.size();
    const Bytes poll{0xF0, 0x01, 0x39, 0x0E, 0xF7};
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto &requests = synth->synth.requests;
            return std::find(requests.begin() + static_cast<std::ptrdiff_t>(asked), requests.end(),
                             poll) != requests.end();
        },
        2 * DumpChecks::PollEveryMilliseconds + 2000))
        << "a Poll went out";
    ASSERT_TRUE(waitUntil([&] {
        return held(listed) == usersProgram(7) && held(doubted) == usersProgram(5) &&
               SlotsToWriteAgain::all().empty();
    })) << "written once the synthesizer answered";
    ASSERT_TRUE(allSettled());
    EXPECT_TRUE(TransferLink::isOnLine());
    EXPECT_FALSE(DumpChecks::polling()) << "nothing waits";
}

// The Poll timer runs only while something waits, the synthesizer seems off line, no quit runs
// and an output stands: it ends by itself once one of them no longer holds.
TEST_F(DumpChecksTest, ThePollTimerEndsWithTheWaiting)
{
    const struct
    {
        const char *what;
        std::function<void()> end;
    } ways[] = {
        {"nothing waits any more", [] { SlotsToWriteAgain::forget(); }},
        {"the synthesizer answers",
         [&] {
             synth->synth.setSilent(false);
             KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::EditBuffer), 0,
                                           0);
         }},
        {"a quit",
         [] {
             MIDI_Port_Module::beginQuit();
             DumpChecks::quit();
         }},
        {"the output gone", [&] { midi->removeDestination("Synth"); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_NO_FATAL_FAILURE(leaveAnEditBufferRequestUnanswered());
        EXPECT_FALSE(DumpChecks::polling()) << "nothing waits";
        SlotsToWriteAgain::add(2, 7);
        ASSERT_TRUE(DumpChecks::polling());
        way.end();
        EXPECT_TRUE(waitUntil([] { return !DumpChecks::polling(); },
                              3 * DumpChecks::PollEveryMilliseconds));
        MIDI_Port_Module::callOffQuit();
        SlotsToWriteAgain::forget();
    }
}

// Several units carry the synthesizer's name and the search is finding out which answers: a dump
// in doubt meanwhile is neither asked for nor written into any unit. Once the search has paired
// with the unit that answers, it is checked there alone.
TEST_F(DumpChecksTest, NothingIsAskedNorWrittenBeforeThePairingStands)
{
    synth.reset();
    out.close();
    auto backend = std::make_unique<InProcessMidiBackend>();
    InProcessMidiBackend *system = backend.get();
    MIDI_Port_Module::setBackend(std::move(backend));
    const std::string first = "Orvane-6:Orvane-6 MIDI 1 24:0";
    const std::string second = "Orvane-6:Orvane-6 MIDI 1 28:0";
    std::list<SimulatedSynthInProcess> units;
    for (const std::string &port : {first, second}) {
        system->addSource(port);
        system->addDestination(port);
        units.emplace_back(*system, port, port);
        units.back().synth.setReplyDelayMs(500);
    }
    SimulatedSynth &silent = units.front().synth;
    SimulatedSynth &answering = units.back().synth;
    silent.setSilent(true);
    midiHooks().outputMayHaveDropped.set(&WinPrgSend_supportModule::Output_May_Have_Dropped);
    TransferLink::setOffLine();
    MIDI_Port_Module::Initialize_MIDI();
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::searchChoosesAUnit(); }))
        << "the search chooses";
    const Bytes written = usersProgram(1);
    DumpChecks::standStill({{2, 5, written, Clock::now()}});
    const auto programTraffic = [](const SimulatedSynth &unit) {
        return std::count_if(unit.received.begin(), unit.received.end(), [](const Bytes &m) {
            return m.size() > 4 && SysexMessage::hasHeader(m) &&
                   (m[3] == SysexMessage::ProgramDump || m[3] == SysexMessage::ProgramRequest);
        });
    };
    ASSERT_TRUE(waitUntil([] { return !MIDI_Port_Module::searchChoosesAUnit(); }))
        << "the search pairs";
    EXPECT_EQ(programTraffic(answering), 0) << "nothing asked or written before the pairing";
    EXPECT_TRUE(waitUntil([&] { return answering.banks[2][5] == written; }))
        << "checked and written into the unit that answers";
    EXPECT_EQ(programTraffic(silent), 0) << "nothing reached the other unit";
    EXPECT_TRUE(waitUntil([] { return DumpChecks::slotsInDoubt().empty(); }));
    units.clear();
    MIDI_Port_Module::setBackend(nullptr);
}

} // namespace dumpChecks
