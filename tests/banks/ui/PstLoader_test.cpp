// The preset loader window offscreen: loading the file kinds, choosing source and destination,
// sending, copying, auditioning, keys and resizing.

#include "banks/BankWriterHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/BankWindowHooks.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/PstLoader.h"
#include "controls/List_BoxClass.h"
#include "files/FileHooks.h"
#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "files/KVL_FileL_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "model/Declaration_Module.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/ModalRun.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

namespace {

using Bytes = platform::ByteBuffer;

// Raw program data back to back, bank by bank and slot by slot, with no SysEx framing. The bank
// number is worked into the programs themselves, so banksOf(1, 7) is one bank whose contents can
// still be recognised as bank 7 after the loader has put it somewhere else.
Bytes banksOf(int count, int firstBank = 0)
{
    Bytes data;
    for (int b = 0; b < count; ++b)
        for (int p = 0; p < 100; ++p) {
            const auto program = SimulatedSynth::makeProgram(firstBank + b, p);
            data.insert(data.end(), program.begin(), program.end());
        }
    return data;
}

// Builds a SysEx file in the order of the list. Bank and program are used twice, for the contents
// and for the address in the message, so a program that lands in the wrong slot differs from what
// makeProgram gives for that slot.
Bytes dumps(const std::vector<std::pair<int, int>> &slotList)
{
    Bytes file;
    for (const auto &[bank, program] : slotList) {
        const auto d =
            SysexMessage::programDump(SimulatedSynth::makeProgram(bank, program), bank, program);
        file.insert(file.end(), d.begin(), d.end());
    }
    return file;
}

// Puts the parts one after the other with nothing between them, so a cut message is followed
// directly by the start of the next one.
Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes file;
    for (const auto &part : parts)
        file.insert(file.end(), part.begin(), part.end());
    return file;
}

// The code under test works through global hooks, banks and a copy buffer. SetUp points these at
// the members below, and TearDown puts them back so that no test sees what another left.
class PstLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BankWindowHooks::install();
        // The lambdas hold this fixture's address, so TearDown has to replace the notice hooks
        // before the fixture is destroyed.
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        // The answer is read when the question comes, so a test can change answerYes between two
        // sends without setting the hook again. Both kinds of question share it and land in the
        // same list.
        const auto ask = [this](const std::string &text) {
            asked.push_back(text);
            return answerYes;
        };
        platform::userNotice().askYesNo.set(ask);
        platform::userNotice().askYesNoDefaultNo.set(ask);
        sysexHooks().updateProgramBanks.set([this](std::int64_t bank) { redrawn.insert(bank); });
        // The pause between two writes, in milliseconds. At 1 a send of 300 programs stays short;
        // the test of the pace sets its own value.
        WinPrgSend_supportModule::TimerSpoolPeriod = 1;
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        // Sends run to their end without a user.
        platform::ModalRun::setRunner([](QDialog &dialog) {
            // The dialog may be deleted while events are handled during the wait. The QPointer
            // then turns null, and the condition does not touch a dead object.
            QPointer<QDialog> open(&dialog);
            waitUntil([&] { return !open || !open->isVisible(); }, 60000);
        });
    }

    // The window goes first, while the hooks and loader banks it may use are still in place.
    void TearDown() override
    {
        if (PstLoader *window = PstLoader::openInstance())
            delete window;
        // A runner or hook set by a test can hold references to that test's local variables. Those
        // are gone by now, so the callbacks are dropped before anything can call them again.
        platform::ModalRun::setRunner(nullptr);
        platform::userNotice() = platform::UserNoticeHooks{};
        platform::popUpMenuHook().reset();
        files::fileHooks() = files::FileHooks{};
        bankWriterHooks() = BankWriterHooks{};
        NewLibrary_Module::PLIB.reset();
        // The loader banks outlive the window: a new window shows whatever they hold. Left filled,
        // they would appear as sources in the next test.
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        KVL_FileL_Module::SysexCol.clear();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
    }

    // Needs an open window, because openInstance gives null otherwise. The tests call it after a
    // load that opens one.
    static PstLoader &window() { return *PstLoader::openInstance(); }

    // Asks for isHidden, not isVisible: it tells whether the button itself was hidden, whatever
    // the state of the windows around it.
    std::vector<int> visibleSources() const
    {
        std::vector<int> shown;
        for (int i = 0; i < 10; ++i)
            if (!window().PushL(i)->isHidden())
                shown.push_back(i);
        return shown;
    }

    // QTableWidget gives null for a cell that was not filled. That reads as an empty string here,
    // so a comparison with "" accepts both a missing and a blank cell.
    static QString cell(QTableWidget *list, int row, int column)
    {
        const QTableWidgetItem *item = list->item(row, column);
        return item ? item->text() : QString();
    }

    // Picks the program dumps out of the traffic by their length of 1178 bytes and reads bank and
    // program from bytes 4 and 5. The audition message has 1176 bytes and is therefore not
    // counted. The order is the order of arrival.
    std::vector<std::pair<int, int>> dumpsReceived() const
    {
        std::vector<std::pair<int, int>> result;
        for (const auto &m : link.synth.received)
            if (m.size() == 1178)
                result.emplace_back(m[4], m[5]);
        return result;
    }

    // The simulated synth at the other end. Its received list keeps the messages in order, and its
    // banks show what was stored. As a member it exists before SetUp and until after TearDown.
    SynthLink link;
    std::vector<std::string> told;
    std::vector<std::string> asked;
    bool answerYes = true;
    // A set, so several redraw requests for the same bank count as one.
    std::set<std::int64_t> redrawn;
};

TEST_F(PstLoaderTest, BankButtonsShowTheirRangesAndNothingIsChosenAtFirst)
{
    // instance creates the window when there is none, while openInstance just reports an existing
    // one.
    PstLoader &loader = PstLoader::instance();
    EXPECT_EQ(loader.windowTitle(), "Bank Loader");
    EXPECT_EQ(loader.PushL(0)->text(), "U 000-099");
    EXPECT_EQ(loader.PushA(5)->text(), "F 500-599");
    EXPECT_EQ(loader.PushA(9)->text(), "F 900-999");
    // -1 stands for no bank chosen, for the source as well as the destination.
    EXPECT_EQ(loader.source_Bank, -1);
    EXPECT_EQ(loader.destin_Bank, -1);
    EXPECT_TRUE(loader.PushSend()->isHidden());
    EXPECT_TRUE(loader.LDbank()->isHidden());
    EXPECT_EQ(loader.PushAll()->text(), "Send to Oridinal Locations");
    // The numbering starts again at 1 with the second group of five: bank 4 is U-5 and bank 5 is
    // F-1.
    EXPECT_EQ(PstLoader::BankNameShort(0), "U-1");
    EXPECT_EQ(PstLoader::BankNameShort(4), "U-5");
    EXPECT_EQ(PstLoader::BankNameShort(5), "F-1");
    EXPECT_EQ(PstLoader::BankNameShort(9), "F-5");
}

// Three different numbers are in play: the contents come from bank 7, they sit in loader bank 0,
// and the proposed destination is 2. Mixing up two of them makes a check fail.
TEST_F(PstLoaderTest, OneBankOfDataIsChosenAsSourceWithItsProposedDestination)
{
    files::fileHooks().Load_BanksToBanks(banksOf(1, 7), "bank.syx", 2);
    PstLoader &loader = window();
    EXPECT_EQ(loader.StatC()->text(), "bank.syx");
    EXPECT_EQ(visibleSources(), std::vector<int>{0});
    EXPECT_EQ(loader.source_Bank, 0);
    EXPECT_EQ(loader.destin_Bank, 2);
    EXPECT_TRUE(loader.PushL(0)->isChecked());
    EXPECT_TRUE(loader.PushA(2)->isChecked());
    // SEND stands in the row of the chosen destination. Rows are 24 pixels apart and start at 60,
    // so bank 2 gives 108.
    EXPECT_EQ(loader.PushSend()->y(), 60 + 24 * 2);
    EXPECT_FALSE(loader.PushSend()->isHidden());
    EXPECT_TRUE(loader.PushAll()->isHidden());
    EXPECT_FALSE(loader.LDbank()->isHidden());
    EXPECT_TRUE(loader.ContList()->isHidden());
    ASSERT_EQ(loader.LDbank()->rowCount(), 100);
    // The numbers in the list follow the loader bank, here 0, although the names belong to
    // programs made for bank 7.
    EXPECT_EQ(cell(loader.LDbank(), 0, 0), "000");
    EXPECT_EQ(cell(loader.LDbank(), 99, 0), "099");
    EXPECT_EQ(cell(loader.LDbank(), 7, 1).trimmed(),
              QString::fromStdString(SimulatedSynth::programName(7, 7)));

    // SEND writes the source bank into the destination, slot for slot.
    Pointer::clickOn(*loader.PushSend());
    // The click returns after the send has ended, because the runner set in SetUp waits for the
    // dialog inside it. The synth's list is complete at this point.
    const auto sent = dumpsReceived();
    ASSERT_EQ(sent.size(), 100u);
    EXPECT_EQ(sent.front(), std::make_pair(2, 0));
    // Stored in destination bank 2 with the contents of bank 7: the address changes on the way and
    // the program data does not.
    EXPECT_EQ(link.synth.banks[2][99], SimulatedSynth::makeProgram(7, 99));
    EXPECT_TRUE(redrawn.count(2));
}

// With -1 no destination is proposed, and with five banks no source is chosen either. The summary
// list is shown in place of a single bank.
TEST_F(PstLoaderTest, AllDataListsFiveBanksAndSendsThemToTheirOwnNumbers)
{
    files::fileHooks().Load_BanksToBanks(banksOf(5), "all.orvane_6", -1);
    PstLoader &loader = window();
    EXPECT_EQ(visibleSources(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(loader.source_Bank, -1);
    EXPECT_FALSE(loader.PushAll()->isHidden());
    // Two rows come before the banks, so loader bank b stands in row b + 2: bank 0 in row 2 and
    // bank 4 in row 6.
    ASSERT_EQ(loader.ContList()->rowCount(), 7);
    EXPECT_EQ(cell(loader.ContList(), 2, 1), "Bank: U-1");
    EXPECT_EQ(cell(loader.ContList(), 6, 2), "100  programs.");
    EXPECT_EQ(loader.NoP(4)->text(), "100");

    // Only banks 0, 2 and 4 stay loaded when loader banks 1 and 3 are hidden.
    loader.PushL(1)->setVisible(false);
    loader.PushL(3)->setVisible(false);
    Pointer::clickOn(*loader.PushAll());
    const auto sent = dumpsReceived();
    // Three banks of 100 programs remain. Entry 100 is the first program of the second bank sent,
    // which is bank 2 because bank 1 is left out.
    ASSERT_EQ(sent.size(), 300u);
    EXPECT_EQ(sent[0].first, 0);
    EXPECT_EQ(sent[100].first, 2);
    EXPECT_EQ(sent[299], std::make_pair(4, 99));
}

// Runs four ways of starting a send, with No and then Yes for each. The question has to be the
// same for mouse and keyboard, and No has to leave both the synth and the program's own banks
// untouched.
TEST_F(PstLoaderTest, BothSendsAskNamingTheBanksTheyReplaceAndNoWritesNothing)
{
    struct Case
    {
        const char *what;
        bool all;      // Send to Oridinal Locations, else SEND
        bool keyboard; // the focused button pressed with the space bar
        const char *question;
        std::size_t dumps;
    };
    const Case cases[] = {
        {"SEND clicked", false, false, "This will replace Bank U: 200...299. Are you sure?", 100},
        {"SEND by key", false, true, "This will replace Bank U: 200...299. Are you sure?", 100},
        {"to their own numbers, clicked", true, false,
         "This will replace Banks U: 000...099, U: 200...299 and U: 400...499. Are you sure?", 300},
        {"to their own numbers, by key", true, true,
         "This will replace Banks U: 000...099, U: 200...299 and U: 400...499. Are you sure?", 300},
    };
    for (const Case &c : cases) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (yes ? ", Yes" : ", No"));
            // Starts from a new window, so that a source, a destination or hidden buttons of the
            // run before cannot influence this one.
            if (PstLoader *old = PstLoader::openInstance())
                delete old;
            if (c.all)
                files::fileHooks().Load_BanksToBanks(banksOf(5), "all.orvane_6", -1);
            else
                files::fileHooks().Load_BanksToBanks(banksOf(1, 7), "bank.syx", 2);
            PstLoader &loader = window();
            if (c.all) {
                // Hiding the source buttons takes banks 1 and 3 out of the send, and the question
                // must then name 0, 2 and 4 alone.
                loader.PushL(1)->setVisible(false);
                loader.PushL(3)->setVisible(false);
            }
            // An empty program goes into slot 0 of the five banks. If OK() is true there
            // afterwards, the send has filled the slot; without this step a program from the
            // previous run would look like a success.
            for (int bank = 0; bank < 5; ++bank)
                Declaration_Module::X_PROG.put(bank, 0, ULK_Program());
            link.synth.received.clear();
            asked.clear();
            answerYes = yes;
            QPushButton *button = c.all ? loader.PushAll() : loader.PushSend();
            if (c.keyboard) {
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
            } else {
                Pointer::clickOn(*button);
            }
            EXPECT_EQ(asked, std::vector<std::string>{c.question});
            EXPECT_EQ(dumpsReceived().size(), yes ? c.dumps : 0u);
            for (int bank = 0; bank < 5; ++bank) {
                // Sending to the own numbers replaces the even banks 0, 2 and 4. A single SEND
                // replaces bank 2, the proposed destination.
                const bool replaced = yes && (c.all ? bank % 2 == 0 : bank == 2);
                EXPECT_EQ(Declaration_Module::X_PROG(bank, 0).OK(), replaced) << bank;
            }
        }
    }
}

TEST_F(PstLoaderTest, SysexFilesArePlacedByTheirOwnNumbersAndSkippedMessagesAreCounted)
{
    Bytes foreign = dumps({{1, 1}});
    // The second byte of a SysEx message holds the maker's ID. With another value there, the
    // message is whole but no longer one of this synth's dumps.
    foreign[1] = 0x43;
    Bytes file = dumps({{3, 0}, {3, 1}, {3, 2}});
    file.insert(file.end(), foreign.begin(), foreign.end());
    KVL_FileL_Module::FILEMANFileName = "mixed.syx";
    ASSERT_TRUE(KVL_FileL_Module::LoadSysexFileToBanks(file));
    PstLoader &loader = window();
    EXPECT_EQ(visibleSources(), std::vector<int>{3});
    EXPECT_EQ(loader.NoP(3)->text(), "3");
    // Two leading rows and one for bank 3, the one bank with programs in this file.
    ASSERT_EQ(loader.ContList()->rowCount(), 3);
    EXPECT_EQ(cell(loader.ContList(), 2, 1), "Bank: U-4");
    EXPECT_EQ(cell(loader.ContList(), 2, 2), "3  programs.");
    // The dumps carry their own addresses, so sending to these is offered at once, while no source
    // bank is chosen yet.
    EXPECT_FALSE(loader.PushAll()->isHidden());
    EXPECT_EQ(loader.source_Bank, -1);
    EXPECT_EQ(told, std::vector<std::string>{
                        "1 message of this file is not an Orvane-6 program dump and was skipped."});

    // The program list shows present and empty slotList.
    Pointer::clickOn(*loader.PushL(3));
    // The number is made of bank and slot: 3 * 100 + 2 gives 302. An empty slot shows no number,
    // and its text is compared with its leading spaces.
    EXPECT_EQ(cell(loader.LDbank(), 2, 0), "302");
    EXPECT_EQ(cell(loader.LDbank(), 3, 0), "");
    EXPECT_EQ(cell(loader.LDbank(), 3, 2), "          empty");
}

// A bad message costs just itself: the whole dumps before and after it are still loaded. The two
// kinds of damage are counted apart and reported in one notice.
TEST_F(PstLoaderTest, DamagedDumpsAreSkippedAndCutMessagesAreCounted)
{
    Bytes statusInside = dumps({{3, 2}});
    statusInside[600] = 0x90; // a status byte among the packed data: damaged on its way
    // 700 of the 1178 bytes remain, so the end byte is missing and the next message starts, or the
    // file ends, inside this one.
    Bytes cut = dumps({{3, 4}});
    cut.resize(700);
    struct Case
    {
        const char *what;
        Bytes file;
        std::vector<std::string> told;
    };
    // In the third case the incomplete messages are the one before the dump of slot 3 and the one
    // at the end of the file, which makes 2, beside the 1 damaged dump.
    const Case cases[] = {
        {"status byte inside a dump",
         joined({dumps({{3, 0}, {3, 1}}), statusInside, dumps({{3, 3}})}),
         {"1 message of this file is not an Orvane-6 program dump and was skipped."}},
        {"cut in the middle of a dump, then a whole one",
         joined({dumps({{3, 0}, {3, 1}}), cut, dumps({{3, 3}})}),
         {"1 message of this file is incomplete (cut short) and was skipped."}},
        {"both, and cut at the end",
         joined({dumps({{3, 0}, {3, 1}}), statusInside, cut, dumps({{3, 3}}), cut}),
         {"1 message of this file is not an Orvane-6 program dump and was skipped. 2 messages "
          "of this file are incomplete (cut short) and were skipped."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The window and banks of the previous case stay, but its notice has to go, because the
        // list is compared as a whole.
        told.clear();
        ASSERT_TRUE(KVL_FileL_Module::LoadSysexFileToBanks(c.file));
        PstLoader &loader = window();
        EXPECT_EQ(visibleSources(), std::vector<int>{3});
        // Slots 0, 1 and 3 are good in all three cases, which makes 3 programs.
        EXPECT_EQ(cell(loader.ContList(), 2, 2), "3  programs.");
        EXPECT_EQ(told, c.told);
        // Slot 2 is either damaged or not in the file, so it must stay empty. Slot 3 follows the
        // bad message and shows that reading picked up again at the next start.
        EXPECT_FALSE(Transmit_Support::Bank(3).PRG[2].OK());
        EXPECT_EQ(Transmit_Support::Bank(3).PRG[3].Data, SimulatedSynth::makeProgram(3, 3));
    }
}

TEST_F(PstLoaderTest, FilesWithoutProgramsLeaveNoWindowAndSay)
{
    told.clear();
    files::fileHooks().Load_BanksToBanks(Bytes(102399, 0), "short.dat", -1);
    EXPECT_EQ(told, std::vector<std::string>{"No Orvane-6 Programs Data found in this file!"});
    // Objects given up with deleteLater go when their DeferredDelete event is delivered. No event
    // loop runs here to do that, so the test delivers these events itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PstLoader::openInstance(), nullptr);
}

// SEND of a file that holds a few programs among empty rows: the empty rows cost no wait, the
// bar counts the programs written, and the run ends as soon as the last one went out.
TEST_F(PstLoaderTest, SendOfAFewProgramsWaitsOnlyBetweenWritesAndEndsWithTheLast)
{
    // The gaps differ on purpose: 14 empty slots between 2 and 17, none between 40 and 41, and 36
    // after 63. A wait spent on empty slots would show up in the times noted below.
    const std::vector<int> filled{2, 17, 40, 41, 63};
    std::vector<std::pair<int, int>> slotList;
    for (const int slot : filled)
        slotList.emplace_back(3, slot);
    KVL_FileL_Module::FILEMANFileName = "five.syx";
    ASSERT_TRUE(KVL_FileL_Module::LoadSysexFileToBanks(dumps(slotList)));
    PstLoader &loader = window();
    Pointer::clickOn(*loader.PushL(3));
    Pointer::clickOn(*loader.PushA(1));

    constexpr int Pace = 150;
    ManualClock clock;
    // Set after the load and before the click, in place of the 1 from SetUp. Writes 150 ms apart
    // are easy to tell from each other when the clock moves by single milliseconds.
    WinPrgSend_supportModule::TimerSpoolPeriod = Pace;
    // What the synth and the progress bar showed at the moment a further write was seen.
    struct Step
    {
        std::size_t written;
        int value;
        int maximum;
        int at; // milliseconds since Start
    };
    std::vector<Step> steps;
    int ended = -1;
    // Takes the place of the waiting runner. It runs inside the click on SEND, so steps and ended
    // are filled when the click returns.
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        // The cast relies on the send window being the dialog that is run. The question before it
        // goes through the notice hook and does not come here.
        auto &transmit = static_cast<M_TRN &>(dialog);
        const QPointer<QDialog> open(&dialog);
        int now = 0;
        const auto note = [&] {
            steps.push_back({dumpsReceived().size(), transmit.PBar()->value(),
                             transmit.PBar()->maximum(), now});
        };
        // This first note also makes steps.back() valid in the loop.
        note(); // the first program goes out with Start
        // The limit of 30000 ms ends a run that does not finish; five writes need about 600.
        while (open && open->isVisible() && now < 30000) {
            clock.advance(1);
            ++now;
            // The dialog can close and be deleted during the advance, so open is checked again
            // before the bar is read.
            if (open && dumpsReceived().size() != steps.back().written)
                note();
        }
        ended = now;
    });
    Pointer::clickOn(*loader.PushSend());

    // The slots keep their numbers and the bank changes from 3 to 1.
    std::vector<std::pair<int, int>> expected;
    for (const int slot : filled)
        expected.emplace_back(1, slot);
    EXPECT_EQ(dumpsReceived(), expected);
    ASSERT_EQ(steps.size(), filled.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].written, i + 1);
        EXPECT_EQ(steps[i].value, static_cast<int>(i + 1)) << "the bar counts the writes";
        EXPECT_EQ(steps[i].maximum, static_cast<int>(filled.size()));
        // With five programs the writes fall at 0, 150, 300, 450 and 600 ms.
        EXPECT_EQ(steps[i].at, static_cast<int>(i) * Pace) << "one pace between two writes";
    }
    // At most 2 ms after the last write, here by 602. A run that stepped through the 36 empty
    // slots at the same pace would end far later.
    EXPECT_LE(ended, steps.back().at + 2) << "the run ends with the last write";
    EXPECT_EQ(link.synth.banks[1][63], SimulatedSynth::makeProgram(3, 63));
    EXPECT_TRUE(redrawn.count(1));
}

TEST_F(PstLoaderTest, SendAsksForSourceThenDestination)
{
    files::fileHooks().Load_BanksToBanks(banksOf(2), "two.dat", -1);
    PstLoader &loader = window();
    // SEND is hidden in a new window, so its action is called directly.
    loader.PushSend_Action();
    EXPECT_EQ(told.back(), "Please select source.");
    Pointer::clickOn(*loader.PushA(7));
    // 60 + 24 * 7 is 228. A destination without a source already brings SEND into view.
    EXPECT_EQ(loader.PushSend()->y(), 228);
    Pointer::clickOn(*loader.PushSend());
    EXPECT_EQ(told.back(), "Please select source.");
    // Choosing a source clears the destination; SEND stays where it was.
    Pointer::clickOn(*loader.PushL(1));
    EXPECT_EQ(loader.destin_Bank, -1);
    EXPECT_FALSE(loader.PushA(7)->isChecked());
    EXPECT_FALSE(loader.PushSend()->isHidden());
    Pointer::clickOn(*loader.PushSend());
    EXPECT_EQ(told.back(), "Please select destination.");
    // The refused attempts must not have sent a single byte.
    EXPECT_TRUE(link.synth.received.empty());
}

TEST_F(PstLoaderTest, ContextMenuCopiesSelectedRowsAndAuditionsOne)
{
    files::fileHooks().Load_BanksToBanks(banksOf(1, 5), "one.dat", -1);
    PstLoader &loader = window();
    Pointer::clickOn(*loader.PushL(0));
    std::vector<std::string> offered;
    std::string choose;
    // Stands in for the user at the menu: notes the texts offered and picks the entry equal to
    // choose, or none when nothing matches. The loop takes the children by reference because the
    // pointer returned has to point into the caller's menu, not at a copy.
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            offered.clear();
            const platform::MenuItem *chosen = nullptr;
            for (const auto &child : root.children) {
                offered.push_back(child.text);
                if (child.text == choose)
                    chosen = &child;
            }
            return chosen;
        });
    // Nothing selected: no menu.
    EXPECT_FALSE(loader.LDbank_MouseDown(5, 5, true));

    loader.LDbank()->selectRow(7);
    choose = "Audit - send to edit buffer";
    EXPECT_TRUE(loader.LDbank_MouseDown(5, 5, true));
    // With one filled row the menu has three entries. The copy entry shows the number in the
    // loader bank, 007, with the name of the program made for bank 5.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0], "Copy  007  " + SimulatedSynth::programName(5, 7));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, SimulatedSynth::makeProgram(5, 7));
    ASSERT_FALSE(link.synth.received.empty());
    // The edit buffer message is two bytes shorter than a dump to a slot.
    EXPECT_EQ(link.synth.received.back().size(), 1176u);

    // Several rows: only "Copy  Programs", which replaces the copy buffer in row order.
    NewLibrary_Module::PLIB->COPY.emplace_back();
    // COPY_COUNT is kept beside the vector, so the entry placed by hand needs both. It must be
    // gone after the copy: the count becomes 3, not 4.
    NewLibrary_Module::PLIB->COPY_COUNT = 1;
    loader.LDbank()->clearSelection();
    // Selected as 9, 5, 6 but expected as 5, 6, 9: the place in the list decides the order, not
    // the order of selecting.
    for (int row : {9, 5, 6})
        loader.LDbank()->selectionModel()->select(loader.LDbank()->model()->index(row, 0),
                                                  QItemSelectionModel::Select |
                                                      QItemSelectionModel::Rows);
    choose = "Copy  Programs";
    EXPECT_TRUE(loader.LDbank_MouseDown(5, 5, true));
    EXPECT_EQ(offered, std::vector<std::string>{"Copy  Programs"});
    ASSERT_EQ(NewLibrary_Module::PLIB->COPY_COUNT, 3);
    EXPECT_EQ(NewLibrary_Module::PLIB->COPY[0].Data, SimulatedSynth::makeProgram(5, 5));
    EXPECT_EQ(NewLibrary_Module::PLIB->COPY[2].Data, SimulatedSynth::makeProgram(5, 9));
}

TEST_F(PstLoaderTest, EmptySlotsAreNeverAuditionedOrCopied)
{
    // The two halves of a SysEx load done by hand: SortSysexFile collects the messages, then
    // Load_SysexToBanks puts them into the loader banks. Clearing first keeps out messages
    // collected earlier.
    KVL_FileL_Module::SysexCol.clear();
    KVL_FileL_Module::SortSysexFile(dumps({{0, 0}}));
    files::fileHooks().Load_SysexToBanks("one.syx", -1);
    PstLoader &loader = window();
    Pointer::clickOn(*loader.PushL(0));
    std::vector<std::string> offered;
    // Picks the first entry of whatever menu comes up, so a copy or audition offered by mistake
    // would be carried out and noticed below.
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            offered.clear();
            for (const auto &child : root.children)
                offered.push_back(child.text);
            return root.children.empty() ? nullptr : &root.children.front();
        });
    // What the user copied before stays in the copy buffer.
    Library_Class &library = *NewLibrary_Module::PLIB;
    ULK_Program kept;
    kept.SetData(SimulatedSynth::makeProgram(3, 3));
    library.copy_Add_OneProgram(kept, true);
    link.synth.received.clear();
    for (const std::vector<int> &rows : {std::vector<int>{4}, std::vector<int>{4, 5, 9}}) {
        SCOPED_TRACE(rows.size());
        // Stays in place if no menu opens at all. Its text passes the checks below, so both no
        // menu and a menu without these entries are accepted.
        offered = {"not shown"};
        loader.LDbank()->clearSelection();
        for (const int row : rows)
            loader.LDbank()->selectionModel()->select(loader.LDbank()->model()->index(row, 0),
                                                      QItemSelectionModel::Select |
                                                          QItemSelectionModel::Rows);
        EXPECT_TRUE(loader.LDbank_MouseDown(1, 1, true));
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // the prefix "Copy".
        for (const std::string &item : offered)
            EXPECT_EQ(item.rfind("Copy", 0), std::string::npos) << item;
        EXPECT_EQ(std::count(offered.begin(), offered.end(), "Audit - send to edit buffer"), 0);
        // Calls the copy directly, past the menu. With nothing but empty slots selected, the
        // buffer must keep its one earlier program and not be cleared.
        loader.CopyFrom_Bank(0);
        ASSERT_EQ(library.COPY_COUNT, 1);
        EXPECT_EQ(library.COPY[0].Data, kept.Data);
    }
    EXPECT_TRUE(link.synth.received.empty());
}

TEST_F(PstLoaderTest, ResizingMovesDoneAndSendAllAndGrowsTheList)
{
    files::fileHooks().Load_BanksToBanks(banksOf(1), "one.dat", -1);
    PstLoader &loader = window();
    // Resizes the content area and not the window, so the expected positions do not depend on the
    // height of the menu. At 900 x 500, Done sits 90 from the right edge and 36 above the bottom,
    // and the list is 96 lower than the content.
    loader.content()->resize(900, 500);
    EXPECT_EQ(loader.ButClose()->pos(), QPoint(810, 464));
    EXPECT_EQ(loader.PushAll()->y(), 464);
    EXPECT_EQ(loader.PushAll()->x(), 392);
    EXPECT_EQ(loader.LDbank()->height(), 404);
}

// A window opened anew shows the loader banks as they are: a source button and its count for
// each bank that holds programs, the count being that bank's number of programs; no "0" beside
// a range.
TEST_F(PstLoaderTest, ANewWindowShowsTheBanksTheLoaderHoldsWithTheirCounts)
{
    // Each case fills the loader banks in its own way and states which source buttons and counts a
    // new window has to show.
    const struct
    {
        const char *what;
        std::function<void()> load;
        std::vector<int> banks;
        std::vector<int> counts;
    } cases[] = {
        {"nothing loaded", [] {}, {}, {}},
        {"three banks loaded, the window closed",
         [] { files::fileHooks().Load_BanksToBanks(banksOf(3), "three.dat", -1); },
         {0, 1, 2},
         {100, 100, 100}},
        {"a SysEx file with programs of bank 6 and 7, the window closed",
         [] {
             KVL_FileL_Module::FILEMANFileName = "two.syx";
             ASSERT_TRUE(KVL_FileL_Module::LoadSysexFileToBanks(dumps({{6, 0}, {6, 9}, {7, 1}})));
         },
         {6, 7},
         {2, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Banks survive the window, so those of the previous case are emptied before the next
        // load.
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        c.load();
        // Deleting null does nothing, which covers the first case, where no window was opened.
        // After this, the new window can learn about the programs from the loader banks alone.
        delete PstLoader::openInstance();
        PstLoader &loader = PstLoader::instance();
        // isVisible is asked below, and that needs the window itself to be shown.
        loader.show();
        QApplication::processEvents();
        std::vector<int> banks;
        std::vector<int> counts;
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(loader.PushL(i)->isVisible(), loader.NoP(i)->isVisible()) << i;
            if (!loader.NoP(i)->isVisible())
                continue;
            banks.push_back(i);
            counts.push_back(loader.NoP(i)->text().toInt());
        }
        EXPECT_EQ(banks, c.banks);
        EXPECT_EQ(counts, c.counts);
        // An empty loader gives no rows at all, not even the two leading ones. Three banks give 5
        // rows and two banks give 4.
        EXPECT_EQ(loader.ContList()->rowCount(), c.banks.empty() ? 0 : 2 + int(c.banks.size()));
    }
}

// At every size from the smallest up, both lists fill the room between the source column and
// the destination column, which keeps to the right edge with "SEND"; nothing lies outside.
TEST_F(PstLoaderTest, AtEverySizeTheListsFillTheWindowAndTheRightColumnFollowsItsEdge)
{
    files::fileHooks().Load_BanksToBanks(banksOf(3), "three.dat", -1);
    PstLoader &loader = window();
    // The height the window needs beyond its content. It is added to each size below so that the
    // content gets exactly the size named.
    const int menu = loader.height() - loader.content()->height();
    // Grows, shrinks and ends at the smallest size again, so a position that follows the edge
    // outwards but not back is caught.
    const QSize sizes[] = {{PstLoader::Width, PstLoader::Height},
                           {900, 500},
                           {1920, 1040},
                           {800, 400},
                           {PstLoader::Width, PstLoader::Height}};
    // The summary comes first, because choosing a source replaces it with the list of that bank.
    for (const bool bankShown : {false, true}) {
        if (bankShown) {
            Pointer::clickOn(*loader.PushL(1));
            Pointer::clickOn(*loader.PushA(4));
        }
        for (const QSize &size : sizes) {
            SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                         (bankShown ? ", a bank shown" : ", the summary shown"));
            loader.resize(size.width(), size.height() + menu);
            // Lets the resize reach the child widgets before their positions are read.
            QApplication::processEvents();
            const QWidget &content = *loader.content();
            ASSERT_EQ(content.size(), size);
            QTableWidget &list =
                bankShown ? *static_cast<QTableWidget *>(loader.LDbank()) : *loader.ContList();
            ASSERT_TRUE(list.isVisible());
            // The left edge of the destination column is the measure for the list: its right side
            // must end between 8 and 30 pixels before it, neither overlapping nor leaving a wide
            // gap.
            const int column = loader.PushA(0)->x();
            EXPECT_LE(list.geometry().right(), column - 8);
            EXPECT_GE(list.geometry().right(), column - 30) << "the list grows to the right";
            EXPECT_LE(list.geometry().bottom(), loader.ButClose()->y() - 2);
            EXPECT_GE(list.geometry().bottom(), loader.ButClose()->y() - 16)
                << "the list grows downwards";
            EXPECT_GE(loader.PushA(0)->geometry().right(), size.width() - 130);
            if (bankShown) {
                EXPECT_EQ(loader.PushSend()->y(), loader.PushA(4)->y());
                EXPECT_GT(loader.PushSend()->x(), loader.PushA(4)->geometry().right());
            }
            // Direct children alone, because geometry() is relative to the parent and can be
            // compared with content.rect() just for these.
            for (const QWidget *child :
                 content.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (child->isVisible()) {
                    EXPECT_TRUE(content.rect().contains(child->geometry()))
                        << child->metaObject()->className();
                }
            }
            if (bankShown) {
                int columns = 0;
                for (int c = 0; c < list.columnCount(); ++c)
                    columns += list.columnWidth(c);
                // Equal widths mean neither an unused strip beside the last column nor a need to
                // scroll sideways.
                EXPECT_EQ(columns, list.viewport()->width())
                    << "the names take the room the list gains";
            }
        }
    }
}

TEST_F(PstLoaderTest, EscapeAndQuitCloseOnlyTheLoader)
{
    for (const bool escape : {true, false}) {
        files::fileHooks().Load_BanksToBanks(banksOf(1), "one.dat", -1);
        // Closing may delete the window at once or later. The QPointer lets the check below accept
        // both a deleted and a hidden window.
        QPointer<PstLoader> loader(&window());
        if (escape)
            QTest::keyClick(loader.data(), Qt::Key_Escape);
        else
            EXPECT_TRUE(loader->_FileQuit_Action());
        EXPECT_FALSE(loader && loader->isVisible());
        // Asked before the deferred deletion runs: a closed loader must already count as gone, so
        // that the next load does not reuse it.
        EXPECT_EQ(PstLoader::openInstance(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Keys go to the note audition; Home does nothing.
    files::fileHooks().Load_BanksToBanks(banksOf(1), "one.dat", -1);
    std::vector<std::string> notes;
    bankWriterHooks().playNoteOn.set([&notes](const std::string &key) {
        notes.push_back(key);
        return true;
    });
    // The key reaches the hook as the lower case text "a". Home follows and must add nothing to
    // the list.
    QTest::keyClick(&window(), Qt::Key_A);
    QTest::keyClick(&window(), Qt::Key_Home);
    EXPECT_EQ(notes, std::vector<std::string>{"a"});
}

TEST_F(PstLoaderTest, TheLoadersOwnMenuLoadsABankFileWithBankZeroProposed)
{
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("bank.syx").toStdString();
    {
        const Bytes file = dumps([] {
            std::vector<std::pair<int, int>> all;
            for (int p = 0; p < 100; ++p)
                all.emplace_back(6, p);
            return all;
        }());
        // The stream closes at the end of this block, so the file is completely written before the
        // loader opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    // Answers the file dialog with the path just written, whatever title, folder or filter is
    // asked for.
    files::fileHooks().chooseFileToOpen.set(
        [&path](const std::string &, const std::string &, const std::string &) { return path; });
    // Three banks are loaded first, so the check for source 0 alone also shows that the old
    // sources 1 and 2 disappear.
    files::fileHooks().Load_BanksToBanks(banksOf(3), "three.dat", -1);
    EXPECT_TRUE(window()._FileLoadProgramBank_Action());
    // Fetched again after the load and not kept from before, since loading may put another window
    // in place of the old one.
    PstLoader &loader = window();
    EXPECT_EQ(visibleSources(), std::vector<int>{0});
    // The dumps are addressed to bank 6, yet a bank file goes into loader bank 0 with 0 as the
    // proposed destination. The name checked below still comes from bank 6.
    EXPECT_EQ(loader.source_Bank, 0);
    EXPECT_EQ(loader.destin_Bank, 0);
    EXPECT_EQ(cell(loader.LDbank(), 1, 1).trimmed(),
              QString::fromStdString(SimulatedSynth::programName(6, 1)));
}

TEST_F(PstLoaderTest, FactoryPresetsListTenBanksForTheirOwnNumbers)
{
    Transmit_Support::Load_Factory_Presets(true);
    PstLoader &loader = window();
    EXPECT_EQ(loader.StatC()->text(), "Factory Presets");
    EXPECT_EQ(visibleSources().size(), 10u);
    EXPECT_FALSE(loader.PushAll()->isHidden());
    // With ten banks there is no single destination to propose.
    EXPECT_EQ(loader.destin_Bank, -1);
}

} // namespace

// The loaded bank's list shows every category name whole in the part of its column in sight,
// and a selected row's texts stand out from the selection colour.
TEST_F(PstLoaderTest, CategoryColumnShowsWholeNamesAndSelectedRowsStayReadable)
{
    files::fileHooks().Load_BanksToBanks(banksOf(1, 7), "bank.syx", 2);
    PstLoader &loader = window();
    QTableWidget &list = *loader.LDbank();
    QApplication::processEvents();
    const QFontMetrics metrics(list.font());
    const int left = list.columnViewportPosition(2);
    // Cut off at the edge of the viewport: a column can be wide enough and still reach out of
    // sight, and names have to fit the part that is seen.
    const int right = std::min(left + list.columnWidth(2), list.viewport()->width());
    for (std::int64_t category = 0; category < 26; ++category) {
        const QString name = QString::fromStdString(NewLibrary_Module::Default_Category(category));
        // 6 pixels are added to the text width as room for the cell's margins.
        EXPECT_LE(metrics.horizontalAdvance(name) + 6, right - left) << name.toStdString();
    }
    // Several rows selected: the category of each, not only of the first, leaves the blue it
    // has on the black rows.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int row = 3; row <= 5; ++row)
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Lets the selection be painted before the picture is taken.
    QApplication::processEvents();
    const QImage shown = list.viewport()->grab().toImage();
    const QColor categoryBlue(0x60, 0x98, 0xd7);
    for (int row = 3; row <= 5; ++row) {
        const QRect cellRect = list.visualRect(list.model()->index(row, 2));
        int blue = 0;
        int light = 0;
        // The cell may reach beyond the viewport, and pixels outside the image cannot be read, so
        // the right end is limited to the image.
        for (int x = cellRect.left(); x <= std::min(cellRect.right(), shown.width() - 1); ++x)
            for (int y = cellRect.top(); y <= cellRect.bottom(); ++y) {
                const QColor c(shown.pixel(x, y));
                // The three channel differences are added, so slightly blended shades count as
                // well. The blue is 96, 152, 215; a pixel of 106, 160, 225 is 28 away and counts
                // as blue.
                if (std::abs(c.red() - categoryBlue.red()) +
                        std::abs(c.green() - categoryBlue.green()) +
                        std::abs(c.blue() - categoryBlue.blue()) <
                    40)
                    ++blue;
                // Lightness is the mean of the largest and smallest channel. The category blue
                // comes to about 155 and stays below the limit, while white has 255.
                if (c.lightness() > 200)
                    ++light;
            }
        EXPECT_EQ(blue, 0) << "row " << row;
        // No blue alone would also be true of a cell without text. The light pixels show that the
        // name is really drawn.
        EXPECT_GT(light, 10) << "row " << row;
    }
}
