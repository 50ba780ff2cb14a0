// The started editor exchanges two programs of a bank with the simulated synthesizer behind the
// in-process MIDI system, and the synthesizer goes between the two dumps. The editor keeps both
// programs and tells the user which slot of the synthesizer does not hold what the bank shows;
// once the synthesizer is back it writes that slot again by itself, before anything asks the
// synthesizer for it: the user's click on the slot then shows the program the exchange kept,
// which the store and the synthesizer both hold.

#include "EditorPanelRun.h"

#include "banks/Bank_Module.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "generators/ui/UlkGridCont.h"
#include "midi/SysexMessage.h"
#include "midi/ZZZZZ.h"

#include <algorithm>
#include <string>

namespace {

enum class Exchange {
    // Two bank grids: one slot dragged onto the other (both dumps at once, behind the pause).
    ByTheBankGrids,
    // The bank manager's list: a row dragged onto another (the second dump after the write
    // pause).
    ByDraggingInTheBankManager,
};

enum class Click {
    // The synthesizer answered the watch's Poll, and the editor wrote the slot back.
    AfterTheEditorWroteItBack,
    // The watch connected the synthesizer again, whose answers come late: the click is the
    // first thing that asks it for the slot.
    BeforeTheSynthesizerAnswered,
};

struct CutExchange
{
    const char *name;
    Exchange exchange;
    Click click;
};

void PrintTo(const CutExchange &cut, std::ostream *out)
{
    *out << cut.name;
}

class SlotsWrittenAgain : public EditorPanelRun, public ::testing::WithParamInterface<CutExchange>
{
protected:
    static constexpr int SlotA = 3;
    static constexpr int SlotB = 9;

    void SetUp() override
    {
        EditorPanelRun::SetUp();
        startPastSplash();
        synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
        MIDI_Module::Poll();
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
        bank = static_cast<int>(Program_Module::Cur_SBn);
        holdInBoth(synth->synth, bank, {SlotA, SlotB});
        a = Declaration_Module::X_PROG(bank, SlotA).Data;
        b = Declaration_Module::X_PROG(bank, SlotB).Data;
    }
    void TearDown() override
    {
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        synth.reset();
        EditorPanelRun::TearDown();
    }

    Bytes &slotOf(int slot)
    {
        return synth->synth.banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    }

    // The synthesizer switched off: its ports go, and the MIDI system takes what is still sent to
    // them and delivers it nowhere, as ALSA and JACK do.
    void synthesizerGoes()
    {
        midi->setGonePortsTakeMessages(true);
        midi->removeSource(synthName);
        midi->removeDestination(synthName);
    }

    // Slot A's program goes to slot B first; the synthesizer goes before the second dump.
    void exchangeCutBetweenItsDumps(Exchange exchange, P_BANK &window)
    {
        if (exchange == Exchange::ByTheBankGrids) {
            // Both dumps are handed at once: the second waits behind the output's pause, long
            // enough for a busy machine to take the synthesizer away before it leaves.
            MIDI_Port_Module::setSysexPause(2000);
            UlkGridCont from;
            UlkGridCont to;
            for (UlkGridCont *grid : {&from, &to}) {
                grid->Style = 0;
                grid->Index = bank;
                grid->resize(231, 600);
                grid->show();
                grid->Populate_Bank(bank);
            }
            from.ListIndex(SlotA);
            from.Bank_Drag_start(10, 10, bank, SlotA);
            to.Event_DragOver(10, SlotB * static_cast<int>(to.RowHeight) + 5,
                              QString::fromLatin1(UlkGridCont::BankDragText));
            to.Event_DropObject(QString::fromLatin1(UlkGridCont::BankDragText));
            // The button let go over the grid, where the drag ended.
            QTest::mouseRelease(&to, Qt::LeftButton, {}, QPoint(10, 10));
        } else {
            WinPrgSend_supportModule::TimerSpoolPeriod = 1000;
            // The click selects slot A on the synthesizer and asks for its dump, which the
            // editor takes before the drag, as a user's drag takes longer than the answer.
            const int replies = synth->synth.repliesSent;
            dragRowOnto(*window.PrgGrid(), SlotA, *window.PrgGrid(), SlotB, [&] {
                ASSERT_TRUE(
                    waitUntil([&] { return synth->synth.repliesSent > replies; }, Patience));
            });
        }
        ASSERT_TRUE(waitUntil([&] { return slotOf(SlotB) == a; }, Patience));
        synthesizerGoes();
        // Back to the bank manager, which the grids' window covered.
        ASSERT_TRUE(Pointer::comeBackTo(window));
        ASSERT_TRUE(waitUntil([&] { return !told.empty(); }, Patience));
        MIDI_Port_Module::setSysexPause(0);
    }

    // Where in what the synthesizer received the first message of this kind for the slot.
    std::ptrdiff_t firstAt(const Bytes &message) const
    {
        const auto &received = synth->synth.received;
        return std::find(received.begin(), received.end(), message) - received.begin();
    }

    std::unique_ptr<SimulatedSynthInProcess> synth;
    int bank = 0;
    Bytes a;
    Bytes b;
};

TEST_P(SlotsWrittenAgain, TheEditorWritesTheSlotBackAndTheUsersClickKeepsTheProgram)
{
    const CutExchange cut = GetParam();
    P_BANK &window = bankManager();
    told.clear();
    ASSERT_NO_FATAL_FAILURE(exchangeCutBetweenItsDumps(cut.exchange, window));
    QTest::qWait(50);
    ASSERT_EQ(told.size(), 1U) << told.back();
    const std::string slotA = Declaration_Module::FormatPrg(bank, SlotA);
    EXPECT_NE(told[0].find("slot " + slotA + " does not hold what the bank shows"),
              std::string::npos)
        << told[0];
    EXPECT_NE(told[0].find("the editor writes " + slotA + " again"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("there is nothing you need to do"), std::string::npos) << told[0];
    EXPECT_EQ(Declaration_Module::X_PROG(bank, SlotA).Data, b) << "program B is kept";
    EXPECT_EQ(Declaration_Module::X_PROG(bank, SlotB).Data, a);
    EXPECT_EQ(slotOf(SlotA), a) << "the synthesizer holds program A twice";

    // Another slot selected first, as the user has gone on meanwhile.
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 1));
    ASSERT_EQ(Declaration_Module::EVL_EDIT->Data, Declaration_Module::X_PROG(bank, 1).Data);
    synth->synth.received.clear();
    if (cut.click == Click::AfterTheEditorWroteItBack) {
        offerSynthAgain();
        ASSERT_TRUE(waitUntil([&] { return slotOf(SlotA) == b; }, Patience))
            << "the editor wrote the slot back once the synthesizer answered";
        ASSERT_NO_FATAL_FAILURE(clickRow(window, SlotA));
    } else {
        synth->synth.setReplyDelayMs(1000);
        offerSynthAgain();
        ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
        ASSERT_NO_FATAL_FAILURE(clickRow(window, SlotA));
    }
    const Bytes request = *SysexMessage::request(5, bank, SlotA);
    ASSERT_TRUE(waitUntil(
        [&] {
            // The click shows the bank's program at once: its answer, and every answer to a
            // request made before it (the edit buffer asked for as the synthesizer came back),
            // must have come before the panel is judged.
            return firstAt(request) < static_cast<std::ptrdiff_t>(synth->synth.received.size()) &&
                   synth->synth.repliesDelivered == synth->synth.repliesSent &&
                   Declaration_Module::EVL_EDIT->Data == slotOf(SlotA);
        },
        Patience))
        << "the click's answer came; row " << window.PrgGrid()->ListIndex() << " requests "
        << synth->synth.requests.size() << " received " << synth->synth.received.size() << " first "
        << firstAt(request) << " bank " << bank << " cur " << Program_Module::Cur_SBn << " visible "
        << window.isVisible() << " replies " << synth->synth.repliesDelivered << " of "
        << synth->synth.repliesSent << "; the panel shows ["
        << nameOf(Declaration_Module::EVL_EDIT->Data) << "], the slot holds ["
        << nameOf(slotOf(SlotA)) << "]";
    QTest::qWait(100);
    EXPECT_EQ(slotOf(SlotA), b) << "the synthesizer holds the program the exchange kept";
    EXPECT_EQ(Declaration_Module::X_PROG(bank, SlotA).Data, b) << "and so does the bank";
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, b) << "the panel shows it";
    EXPECT_EQ(slotOf(SlotB), a);
    EXPECT_EQ(Declaration_Module::X_PROG(bank, SlotB).Data, a);
    EXPECT_LT(
        firstAt(ZZZZZ::Format_ULK_Program(Declaration_Module::X_PROG(bank, SlotA), bank, SlotA)),
        firstAt(request))
        << "the slot was written before it was asked for";
    EXPECT_FALSE(SlotsToWriteAgain::listed(bank, SlotA));
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, SlotsWrittenAgain,
    ::testing::Values(CutExchange{"GridsClickAfterTheWriteBack", Exchange::ByTheBankGrids,
                                  Click::AfterTheEditorWroteItBack},
                      CutExchange{"GridsClickFirst", Exchange::ByTheBankGrids,
                                  Click::BeforeTheSynthesizerAnswered},
                      CutExchange{"BankManagerDragClickAfterTheWriteBack",
                                  Exchange::ByDraggingInTheBankManager,
                                  Click::AfterTheEditorWroteItBack},
                      CutExchange{"BankManagerDragClickFirst", Exchange::ByDraggingInTheBankManager,
                                  Click::BeforeTheSynthesizerAnswered}),
    [](const ::testing::TestParamInfo<CutExchange> &each) { return std::string(each.param.name); });

} // namespace
