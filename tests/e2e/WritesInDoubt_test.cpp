// A program dump the MIDI system may have dropped (it stood still while the dump was on its way,
// as a JACK server held up does) is settled by asking the synthesizer for its slot: what arrived
// is neither written again nor told; what did not is written again, the program the user wrote,
// and named once for the stand-still. Meanwhile nothing the synthesizer says of the slot (its
// answer, whoever asked it, a program it sends of itself, its edit buffer once the slot was
// selected) replaces the store's program or the panel; once the check is over, its edit buffer
// holds what the panel shows. Driven as the user drives it: a drop of library programs onto a
// bank in the bank manager, the spool window, a click on a row, the main window brought to the
// front, the rename window, Ctrl+W and the write dialog, a quit; the stand-in answers at a MIDI
// wire's pace, and the in-process MIDI system drops what it is handed in a span and reports the
// span afterwards.

#include "EditorPanelRun.h"

#include "banks/BankWriterHooks.h"
#include "banks/DumpChecks.h"
#include "banks/Library_Class.h"
#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/WinPrgSend.h"
#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/renwin.h"
#include "controls/List_BoxClass.h"
#include "midi/SysexMessage.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A namespace of its own: the test files of a folder share compile units.
namespace writesInDoubt {

using Clock = std::chrono::steady_clock;

constexpr int Bank = 2;
// Programs of the library, dropped onto as many slots of the bank.
constexpr int LibraryPrograms = 12;

class WritesInDoubt : public EditorPanelRun
{
protected:
    void SetUp() override
    {
        EditorPanelRun::SetUp();
        // The stand-in is on line as the editor starts and answers its first request for the
        // edit buffer, as the synthesizer does: a request that reached nobody counts as out again
        // after a stand-still, and would take the answer to a later one.
        offerSynth(synthName);
        synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
        writeFullPreferences();
        start();
        ASSERT_NO_FATAL_FAILURE(endSplash());
        ASSERT_TRUE(waitUntil(
            [&] {
                return editBufferRequests() > 0 &&
                       synth->synth.repliesDelivered == synth->synth.repliesSent &&
                       TransferLink::isOnLine();
            },
            Patience));
        handleWhatArrived();
        // The store's bank is what the synthesizer holds, as after a receive.
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
            Bytes data = SimulatedSynth::makeProgram(7, slot);
            data[115] = 5; // a category the lists need not mend
            ULK_Program program;
            program.SetData(data);
            Declaration_Module::X_PROG.put(Bank, slot, program);
            held(slot) = Declaration_Module::X_PROG(Bank, slot).Data;
        }
        NewLibrary_Module::UpdateProgramBanks(Bank);
    }
    void TearDown() override
    {
        platform::ModalRun::setRunner({});
        midiHooks().traffic.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        synth.reset();
        EditorPanelRun::TearDown();
    }

    Bytes &held(int slot)
    {
        return synth->synth.banks[static_cast<std::size_t>(Bank)][static_cast<std::size_t>(slot)];
    }
    static const Bytes &stored(int slot) { return Declaration_Module::X_PROG(Bank, slot).Data; }
    static const Bytes &panel() { return Declaration_Module::EVL_EDIT->Data; }
    static std::string shownNumber() { return TopFrame::current()->OLED()->CurSndN.toStdString(); }
    static bool isDumpInto(const Bytes &message, int slot)
    {
        return message.size() == 1178 && message[3] == SysexMessage::ProgramDump &&
               message[4] == Bank && (slot < 0 || message[5] == slot);
    }
    int dumpsArrivedInto(int slot) const
    {
        const auto &received = synth->synth.received;
        return static_cast<int>(
            std::count_if(received.begin(), received.end(),
                          [slot](const Bytes &m) { return isDumpInto(m, slot); }));
    }
    int editBufferRequests() const
    {
        const auto &requests = synth->synth.requests;
        return static_cast<int>(std::count(requests.begin(), requests.end(), EditBufferRequest));
    }
    static void handleWhatArrived()
    {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    int requestsFor(int slot) const
    {
        const Bytes request = *SysexMessage::request(5, Bank, slot);
        const auto &requests = synth->synth.requests;
        return static_cast<int>(std::count(requests.begin(), requests.end(), request));
    }
    // Nothing in doubt any more, nothing waiting to leave or to be answered, no transfer, and each
    // of the slots was asked for at least once since the stand-still.
    bool settledAfterAsking(const std::vector<int> &slotList,
                            const std::function<bool()> &more = {})
    {
        return waitUntil(
            [&] {
                return std::all_of(slotList.begin(), slotList.end(),
                                   [this](int slot) { return requestsFor(slot) > 0; }) &&
                       DumpChecks::slotsInDoubt().empty() && !SlotWrites::transferUnderWay() &&
                       MIDI_Port_Module::waitingMessages() == 0 &&
                       synth->synth.repliesDelivered == synth->synth.repliesSent &&
                       (!more || more());
            },
            Patience);
    }

    // Dumps into the bank from the first-th handed (counting from 1) to the one before the
    // last-th are dropped on their way by a MIDI system that stands still meanwhile (lost), or
    // reach the synthesizer though the system reports the same stand-still: either way it is
    // reported once it ends.
    void standStillOver(int first, int last, bool lost)
    {
        midiHooks().traffic.set([this, first, last, lost, handed = 0, from = Clock::time_point{}](
                                    bool outgoing, const Bytes &bytes) mutable {
            // The first piece of a dump into the bank (the system takes SysEx in pieces).
            if (!outgoing || bytes.size() < 6 || bytes[0] != 0xF0 ||
                bytes[3] != SysexMessage::ProgramDump || bytes[4] != Bank)
                return;
            ++handed;
            if (handed == first) {
                from = Clock::now();
                if (lost)
                    midi->setDropping(true);
            } else if (handed == last) {
                if (lost)
                    midi->setDropping(false);
                else
                    midi->reportMayHaveDropped(from, Clock::now());
            }
        });
    }

    // The slots of the bank, the numbers the notices give them.
    static std::string numbersOf(const std::vector<int> &slotList)
    {
        std::vector<std::string> names;
        for (const int slot : slotList)
            names.push_back(Declaration_Module::FormatPrg(Bank, slot));
        return WinPrgSend_supportModule::Listed_Names(names);
    }

    std::unique_ptr<SimulatedSynthInProcess> synth;
};

enum class Way { DropOntoTheBankManager, SpoolWindow };

struct StandStill
{
    const char *name;
    Way way;
    // The dumps handed in the stand-still were dropped; else they arrived.
    bool lost;
};

void PrintTo(const StandStill &each, std::ostream *out)
{
    *out << each.name;
}

class AStandStillDuringASpool : public WritesInDoubt,
                                public ::testing::WithParamInterface<StandStill>
{
};

// Twelve slots written by a spool, the fourth to sixth dumps handed while the MIDI system stood
// still. Dropped: those three slots are written again once each with what the spool wrote, one
// notice names them; the others are not written again. Arrived: nothing is written again and
// nothing told. Either way the stand-in ends holding what the store shows, and nothing is left to
// write again.
TEST_P(AStandStillDuringASpool, OnlyWhatDidNotArriveIsWrittenAgainAndNamedOnce)
{
    const StandStill param = GetParam();
    synth->synth.setReplyDelayMs(600);
    const std::vector<int> inTheStandStill{3, 4, 5};
    standStillOver(4, 7, param.lost);
    told.clear();
    if (param.way == Way::DropOntoTheBankManager) {
        P_BANK &window = bankManagerWithALibrary(Bank, LibraryPrograms);
        asked.clear();
        ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(window, 0, LibraryPrograms - 1, 0));
        ASSERT_EQ(asked.size(), 1U) << "the question before the slots are replaced";
    } else {
        platform::ModalRun::setRunner([this](QDialog &dialog) {
            auto *spool = dynamic_cast<WinPrgSend *>(&dialog);
            ASSERT_NE(spool, nullptr) << dialog.windowTitle().toStdString();
            ASSERT_NE(Pointer::clickOn(*spool->PushOK()), nullptr);
            ASSERT_TRUE(waitForItToClose(dialog, [] {}));
        });
        std::vector<std::int64_t> slotList;
        for (int slot = 0; slot < LibraryPrograms; ++slot)
            slotList.push_back(slot);
        bankWriterHooks().EXE_Initialize_Programs_In_Bank(
            Bank, "Initialize Programs: ", "in the Bank?", slotList);
    }
    ASSERT_TRUE(settledAfterAsking(inTheStandStill,
                                   [&] {
                                       return dumpsArrivedInto(-1) >= LibraryPrograms &&
                                              SlotsToWriteAgain::all().empty();
                                   }))
        << "in doubt: " << DumpChecks::slotsInDoubt().size()
        << ", asked for 203-205: " << requestsFor(3) << requestsFor(4) << requestsFor(5)
        << ", dumps arrived " << dumpsArrivedInto(-1)
        << ", listed: " << SlotsToWriteAgain::listedText() << ", transfer under way "
        << SlotWrites::transferUnderWay() << ", waiting " << MIDI_Port_Module::waitingMessages()
        << ", replies " << synth->synth.repliesDelivered << " of " << synth->synth.repliesSent
        << ", told " << told.size();
    QApplication::processEvents();
    for (int slot = 0; slot < LibraryPrograms; ++slot) {
        SCOPED_TRACE("slot " + Declaration_Module::FormatPrg(Bank, slot));
        EXPECT_EQ(held(slot), stored(slot)) << "the stand-in holds what the store shows";
        EXPECT_EQ(dumpsArrivedInto(slot), 1) << "written once, or once again after the loss";
        if (param.way == Way::DropOntoTheBankManager) {
            EXPECT_EQ(stored(slot), libraryProgram(slot));
        }
    }
    const std::vector<std::string> expected =
        param.lost ? std::vector<std::string>{"Programs " + numbersOf(inTheStandStill) +
                                              " did not reach the synthesizer: the MIDI system "
                                              "stood still as their dumps left. The editor wrote "
                                              "them again, and the synthesizer holds them now."}
                   : std::vector<std::string>{};
    EXPECT_EQ(told, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AStandStillDuringASpool,
    ::testing::Values(
        StandStill{"DropOntoTheBankManagerDumpsLost", Way::DropOntoTheBankManager, true},
        StandStill{"DropOntoTheBankManagerDumpsArrived", Way::DropOntoTheBankManager, false},
        StandStill{"SpoolWindowDumpsLost", Way::SpoolWindow, true},
        StandStill{"SpoolWindowDumpsArrived", Way::SpoolWindow, false}),
    [](const ::testing::TestParamInfo<StandStill> &each) { return std::string(each.param.name); });

// When the click's answer comes, against the watch's next look at what the MIDI system reported.
enum class Answer { BeforeTheLook, AfterTheLook };

struct Click
{
    const char *name;
    Answer answer;
    int answerMs; // how late the stand-in answers, at the pace of a MIDI wire
};

void PrintTo(const Click &click, std::ostream *out)
{
    *out << click.name;
}

class AClickOnASlotWhoseWriteWasDropped : public WritesInDoubt,
                                          public ::testing::WithParamInterface<Click>
{
};

// A library program dropped onto 205 in the bank manager while the MIDI system stood still: its
// dump is dropped. A click on 205 then, its answer (the slot's old program) coming before the
// watch's next look or after it: the store keeps the program written, and so does the panel,
// which names 205; the program is written again and the stand-in ends holding it, in the slot and
// in its edit buffer; one notice names 205 as not arrived.
TEST_P(AClickOnASlotWhoseWriteWasDropped, KeepsTheWrittenProgramAndWritesItAgain)
{
    const Click click = GetParam();
    constexpr int Slot = 5;
    P_BANK &window = bankManagerWithALibrary(Bank, LibraryPrograms);
    const Bytes written = libraryProgram(0);
    const Bytes before = held(Slot);
    ASSERT_NE(written, before);
    synth->synth.setReplyDelayMs(click.answerMs);
    // The slot is selected at once after its write, so that the click's answer at 800 ms still
    // comes within the watch's second.
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    told.clear();
    // The watch looks once a second, on the test's clock from here: its next look is a second
    // away.
    ManualClock clock;
    midi->setDropping(true);
    ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(window, 0, 0, Slot));
    ASSERT_EQ(stored(Slot), written) << "the write left";
    midi->setDropping(false);
    ASSERT_EQ(held(Slot), before) << "its dump was dropped";
    const int replies = synth->synth.repliesDelivered;
    if (click.answer == Answer::AfterTheLook)
        clock.advance(1100);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, Slot));
    const auto clicked = platform::Timer::nowMilliseconds();
    ASSERT_TRUE(clock.runUntil(
        [&] { return requestsFor(Slot) > 0 && synth->synth.repliesDelivered > replies; }, 5000))
        << "the click's answer came";
    if (click.answer == Answer::BeforeTheLook) {
        ASSERT_LT(platform::Timer::nowMilliseconds() - clicked, 1000) << "before the watch looked";
    }
    EXPECT_EQ(stored(Slot), written) << "the store keeps the program written";
    EXPECT_EQ(panel(), written) << "the panel keeps it";
    ASSERT_TRUE(clock.runUntil(
        [&] {
            return DumpChecks::slotsInDoubt().empty() && held(Slot) == written && !told.empty() &&
                   synth->synth.repliesDelivered == synth->synth.repliesSent &&
                   synth->synth.editBuffer == written;
        },
        20000))
        << "the stand-in holds " << (held(Slot) == written ? "the program written" : "another")
        << ", its edit buffer " << (synth->synth.editBuffer == written ? "too" : "another");
    EXPECT_EQ(stored(Slot), written);
    EXPECT_EQ(panel(), written);
    EXPECT_EQ(shownNumber(), Declaration_Module::FormatPrg(Bank, Slot));
    EXPECT_EQ(dumpsArrivedInto(Slot), 1) << "written again once";
    EXPECT_EQ(told, std::vector<std::string>{
                        "Program 205 did not reach the synthesizer: the MIDI system stood still as "
                        "its dump left. The editor wrote it again, and the synthesizer holds it "
                        "now."});
    EXPECT_FALSE(SlotsToWriteAgain::listed(Bank, Slot));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AClickOnASlotWhoseWriteWasDropped,
    ::testing::Values(Click{"BeforeTheLookAt450ms", Answer::BeforeTheLook, 450},
                      Click{"BeforeTheLookAt800ms", Answer::BeforeTheLook, 800},
                      Click{"AfterTheLookAt450ms", Answer::AfterTheLook, 450},
                      Click{"AfterTheLookAt800ms", Answer::AfterTheLook, 800}),
    [](const ::testing::TestParamInfo<Click> &each) { return std::string(each.param.name); });

// The library's programs dropped onto 201 to 212 in the bank manager, the sixth dump (206's) lost
// on its way, the synthesizer answering at a MIDI wire's pace: while 206 is checked, nothing the
// synthesizer says of it takes the place of the program written, in the store or on the panel.
class ASlotInDoubt : public WritesInDoubt
{
protected:
    static constexpr int First = 1;
    static constexpr int InDoubt = 6;

    static bool isInDoubt(int slot)
    {
        const auto slotList = DumpChecks::slotsInDoubt();
        return std::find(slotList.begin(), slotList.end(),
                         std::pair<std::int64_t, std::int64_t>(Bank, slot)) != slotList.end();
    }
    static std::string trimmedName(const Bytes &data)
    {
        ULK_Program program;
        program.SetData(data);
        return program.trimName();
    }
    static std::string shownName() { return TopFrame::current()->OLED()->CurSndT.toStdString(); }

    // The drop, until the dump after 206's has arrived and the watch has found 206's in doubt:
    // the spool still runs, and the check waits for its end.
    void spoolLosingTheDumpInDoubt()
    {
        P_BANK &window = bankManagerWithALibrary(Bank, LibraryPrograms);
        written = libraryProgram(InDoubt - First);
        old = held(InDoubt);
        ASSERT_NE(trimmedName(written), trimmedName(old));
        synth->synth.setReplyDelayMs(600);
        standStillOver(InDoubt - First + 1, InDoubt - First + 2, true);
        told.clear();
        asked.clear();
        ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(window, 0, LibraryPrograms - 1, First));
        ASSERT_EQ(asked.size(), 1U) << "the question before the slots are replaced";
        ASSERT_TRUE(waitUntil([&] { return dumpsArrivedInto(InDoubt + 1) == 1; }, Patience));
        // The watch's look, made now rather than within its second.
        MIDI_Port_Module::lookForDropsNow();
        ASSERT_TRUE(isInDoubt(InDoubt));
        ASSERT_EQ(held(InDoubt), old) << "its dump was lost";
    }

    // The check of 206 over: the synthesizer holds the program written there again, the notice
    // names 206, and every answer asked for has come.
    bool checkOver()
    {
        const bool over = waitUntil(
            [&] {
                return DumpChecks::slotsInDoubt().empty() && held(InDoubt) == written &&
                       !told.empty() && MIDI_Port_Module::waitingMessages() == 0 &&
                       synth->synth.repliesDelivered == synth->synth.repliesSent;
            },
            Patience);
        handleWhatArrived();
        return over;
    }

    // Ctrl+W in the main window brought to the front, OK in the write dialog: the slot it offers,
    // once the store and the synthesizer hold what the panel showed.
    int writeFromTheMainWindow()
    {
        writesnd *dialog = writeDialogByTheKeys();
        if (!dialog)
            return -1;
        EXPECT_EQ(dialog->WriteProg()->Combo_BNK()->firstSelectedRow(), Bank);
        const int offered = dialog->WriteProg()->Combo_PRG()->firstSelectedRow();
        const Bytes shown = panel();
        EXPECT_NE(Pointer::clickOn(*dialog->oks()), nullptr);
        EXPECT_TRUE(waitUntil(
            [&] {
                return SlotWrites::settled(Bank, offered) && stored(offered) == shown &&
                       held(offered) == shown &&
                       synth->synth.repliesDelivered == synth->synth.repliesSent;
            },
            Patience))
            << "the write reached the slot offered";
        return offered;
    }

    // The program the spool wrote into 206, and the one 206 held before.
    Bytes written;
    Bytes old;
};

// What the user does once the main window, brought to the front, has asked for the edit buffer.
enum class ThenTheUser {
    WritesWithCtrlW,  // nothing more before Ctrl+W
    RenamesAsItLands, // the rename window is open as the answer lands: a new name, OK
};

struct BackToTheMainWindow
{
    const char *name;
    ThenTheUser then;
};

void PrintTo(const BackToTheMainWindow &way, std::ostream *out)
{
    *out << way.name;
}

class AClickOnASlotInDoubt : public ASlotInDoubt,
                             public ::testing::WithParamInterface<BackToTheMainWindow>
{
};

// While 206 is checked the user clicks its row in the bank manager (its program change loads the
// old program into the synthesizer's edit buffer) and brings the main window to the front, which
// asks for the edit buffer: the answer, the old program, does not take the panel's place. The panel
// shows 206 and the program written (renamed, where the rename window stood open as the answer
// came, without a word of another program); once the check is over the synthesizer's edit buffer
// holds what the panel shows, and Ctrl+W offers 206, whose OK writes it there.
TEST_P(AClickOnASlotInDoubt, KeepsTheProgramWrittenOnThePanelAndTheWriteDialogWritesIt)
{
    const BackToTheMainWindow way = GetParam();
    const std::string typed = "Kept While In Doubt";
    ASSERT_NO_FATAL_FAILURE(spoolLosingTheDumpInDoubt());
    // The answers wait until the main window has asked for the edit buffer: they come while 206
    // is checked, however busy the machine is.
    synth->synth.holdReplies();
    ASSERT_TRUE(waitUntil([&] { return requestsFor(InDoubt) > 0; }, Patience))
        << "the check asks once the spool is over";
    const int checksAsked = requestsFor(InDoubt);
    ASSERT_NO_FATAL_FAILURE(clickRow(*P_BANK::existing(), InDoubt));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto &changes = synth->synth.programChanges;
            return !changes.empty() && changes.back() == InDoubt &&
                   requestsFor(InDoubt) > checksAsked;
        },
        Patience))
        << "the click selects 206 and asks for it";
    ASSERT_EQ(synth->synth.editBuffer, old) << "the selection loaded the old program";
    const int editBufferAsked = editBufferRequests();
    ASSERT_TRUE(Pointer::comeBackTo(*EditX::existing()));
    // The main window's request on its timer, and its answer, while 206 is still checked.
    const auto theEditBufferAnswerLands = [&] {
        ASSERT_TRUE(waitUntil([&] { return editBufferRequests() > editBufferAsked; }, Patience))
            << "the main window asks for the edit buffer";
        const int answers = synth->synth.repliesSent;
        synth->synth.letGoOfHeldReplies();
        ASSERT_TRUE(waitUntil([&] { return synth->synth.repliesDelivered >= answers; }, Patience));
        handleWhatArrived();
        ASSERT_TRUE(isInDoubt(InDoubt)) << "the answer came after the check";
        EXPECT_EQ(panel(), written) << "the edit buffer's answer took the panel";
        EXPECT_EQ(shownNumber(), Declaration_Module::FormatPrg(Bank, InDoubt));
        EXPECT_EQ(shownName(), trimmedName(written));
    };
    Bytes expected = written;
    if (way.then == ThenTheUser::WritesWithCtrlW) {
        ASSERT_NO_FATAL_FAILURE(theEditBufferAnswerLands());
    } else {
        bool renamed = false;
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            auto *rename = dynamic_cast<renwin *>(&dialog);
            ASSERT_NE(rename, nullptr) << dialog.windowTitle().toStdString();
            EXPECT_EQ(rename->EText()->text().trimmed().toStdString(), trimmedName(written));
            ASSERT_NO_FATAL_FAILURE(theEditBufferAnswerLands());
            rename->EText()->selectAll();
            QTest::keyClicks(rename->EText(), QString::fromStdString(typed));
            ASSERT_NE(Pointer::clickOn(*rename->PushButton2()), nullptr);
            renamed = !rename->isVisible();
        });
        ASSERT_NE(Pointer::clickOn(*TopFrame::current()->OLED()), nullptr);
        ASSERT_TRUE(renamed) << "the rename window took the name";
        ULK_Program program;
        program.SetData(written);
        program.SetNameA(typed);
        expected = program.Data;
    }
    ASSERT_TRUE(checkOver()) << "in doubt " << DumpChecks::slotsInDoubt().size() << ", 206 "
                             << (held(InDoubt) == written ? "written" : "not written");
    EXPECT_EQ(told, std::vector<std::string>{
                        "Program 206 did not reach the synthesizer: the MIDI system stood still as "
                        "its dump left. The editor wrote it again, and the synthesizer holds it "
                        "now."});
    EXPECT_EQ(stored(InDoubt), written) << "the store keeps the program written";
    EXPECT_EQ(panel(), expected);
    EXPECT_EQ(shownNumber(), Declaration_Module::FormatPrg(Bank, InDoubt));
    EXPECT_EQ(shownName(), trimmedName(expected));
    EXPECT_TRUE(waitUntil([&] { return synth->synth.editBuffer == expected; }, Patience))
        << "the synthesizer's edit buffer holds "
        << (synth->synth.editBuffer == old ? "the old program" : "another program");

    EXPECT_EQ(writeFromTheMainWindow(), InDoubt) << "the write dialog's offer";
    EXPECT_EQ(stored(InDoubt), expected) << "the write dialog wrote another program into 206";
    EXPECT_EQ(held(InDoubt), expected);
    for (int slot = First; slot < First + LibraryPrograms; ++slot)
        if (slot != InDoubt) {
            EXPECT_EQ(held(slot), libraryProgram(slot - First)) << numbersOf({slot});
        }
}

INSTANTIATE_TEST_SUITE_P(Ways, AClickOnASlotInDoubt,
                         ::testing::Values(BackToTheMainWindow{"ThenCtrlW",
                                                               ThenTheUser::WritesWithCtrlW},
                                           BackToTheMainWindow{"RenameWindowOpenAsTheAnswerLands",
                                                               ThenTheUser::RenamesAsItLands}),
                         [](const ::testing::TestParamInfo<BackToTheMainWindow> &each) {
                             return std::string(each.param.name);
                         });

// While the spool still runs and 206 waits for its check, the synthesizer sends of itself the old
// program of 206 (the user selected it on the synthesizer): the store keeps the program written,
// and the panel names 206 and shows the program written. Once the check is over the synthesizer
// holds it in 206 and in its edit buffer.
TEST_F(ASlotInDoubt, ItsProgramSentOfItselfLeavesTheProgramWrittenOnThePanel)
{
    ASSERT_NO_FATAL_FAILURE(spoolLosingTheDumpInDoubt());
    ASSERT_TRUE(SlotWrites::transferUnderWay()) << "the spool still runs";
    ASSERT_EQ(requestsFor(InDoubt), 0) << "the check has not asked";
    midi->play(synthName, SysexMessage::programDump(old, Bank, InDoubt));
    handleWhatArrived();
    EXPECT_EQ(stored(InDoubt), written) << "the store keeps the program written";
    EXPECT_EQ(panel(), written) << "the old program took the panel";
    EXPECT_EQ(shownNumber(), Declaration_Module::FormatPrg(Bank, InDoubt));
    EXPECT_EQ(shownName(), trimmedName(written));
    ASSERT_TRUE(checkOver());
    EXPECT_EQ(stored(InDoubt), written);
    EXPECT_EQ(panel(), written);
    EXPECT_EQ(shownNumber(), Declaration_Module::FormatPrg(Bank, InDoubt));
    EXPECT_TRUE(waitUntil([&] { return synth->synth.editBuffer == written; }, Patience))
        << "the synthesizer's edit buffer holds "
        << (synth->synth.editBuffer == old ? "the old program" : "another program");
}

// The user quits while the checks of dumps dropped at a stand-still wait for the synthesizer's
// answers: their slotList are saved on the list of slotList to write again, which the next start
// writes.
TEST_F(WritesInDoubt, AQuitWhileChecksAreOpenListsTheirSlots)
{
    const std::vector<int> inTheStandStill{3, 4, 5};
    standStillOver(4, 7, true);
    P_BANK &window = bankManagerWithALibrary(Bank, LibraryPrograms);
    // The answers are on their way when the user quits.
    synth->synth.holdReplies();
    ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(window, 0, LibraryPrograms - 1, 0));
    ASSERT_TRUE(waitUntil(
        [&] {
            return !SlotWrites::transferUnderWay() && dumpsArrivedInto(-1) >= LibraryPrograms - 3 &&
                   requestsFor(3) > 0;
        },
        Patience))
        << "the spool ended and the first check asked";
    EditX::existing()->menuItem("FileQuit")->trigger();
    ASSERT_TRUE(waitUntil([&] { return quits > 0; }, Patience));
    SlotsToWriteAgain::forget();
    SlotsToWriteAgain::load();
    EXPECT_EQ(SlotsToWriteAgain::listedText(), numbersOf(inTheStandStill)) << "saved";
    EXPECT_TRUE(told.empty()) << told.front();
}

} // namespace writesInDoubt
