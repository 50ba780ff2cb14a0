#include "banks/BankWriterFixture.h"

#include "banks/Transmit_Support.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/ULK_Program.h"
#include "platform/core/UserNotice.h"
#include "support/MidiTestPeer.h"

namespace {

TEST_F(BankWriterTest, OneBankWritesItsHundredProgramsInSlotOrderThenCloses)
{
    Transmit_Support::New_Bank(7).Write_Bank(7, false);

    const auto dumps = dumpsReceived();
    ASSERT_EQ(dumps.size(), 100u);
    for (int slot = 0; slot < 100; ++slot) {
        EXPECT_EQ(dumps[static_cast<std::size_t>(slot)], std::make_pair(7, slot));
        EXPECT_EQ(link.synth.banks[7][static_cast<std::size_t>(slot)],
                  SimulatedSynth::makeProgram(7, slot));
    }
    // The first program went out with Start, the other 99 on TimerFire ticks at the shared
    // delay; the last write ends the run at once.
    ASSERT_EQ(ticks.size(), 100u);
    for (std::size_t i = 0; i < 99; ++i) {
        EXPECT_TRUE(ticks[i].fire);
        EXPECT_EQ(ticks[i].period, 100);
    }
    EXPECT_FALSE(ticks.back().fire);
    EXPECT_EQ(ticks.back().period, 0);
    EXPECT_TRUE(windowClosed);
    EXPECT_EQ(captions, std::vector<std::string>{"Transmit Program  F 700-799"});
    // The bar counts the programs written, of the hundred the bank holds.
    ASSERT_EQ(progress.size(), 101u);
    for (std::size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], static_cast<int>(i));
    EXPECT_EQ(progressMaximum, 100);
    EXPECT_EQ(startDisabled, 1);
    EXPECT_EQ(written, (std::set<std::int64_t>{7}));
}

// Empty slots are passed over without a tick: the bank takes only the pauses between its
// writes, the bar counts the writes, and the run ends with the last one.
TEST_F(BankWriterTest, EmptySlotsAreNeverWrittenAndCostNoTick)
{
    BankClass &bank = Transmit_Support::New_Bank(0);
    bank.CopyFromBank(0);
    for (const std::size_t empty : {0u, 3u, 50u, 98u, 99u})
        bank.PRG[empty] = ULK_Program();
    bank.PRG[1].SetNameA("  Pad");
    // A name holding control bytes is named with blanks in their place, trimmed of the 00s.
    const std::string withControlBytes = std::string("Pad\x01Lead\x7F", 9) + std::string(11, '\0');
    bank.PRG[2].SetNameA(withControlBytes);
    const ULK_Program before3 = Declaration_Module::X_PROG(2, 3);

    bank.Send_Bank(2, true);

    const auto dumps = dumpsReceived();
    ASSERT_EQ(dumps.size(), 95u);
    EXPECT_EQ(dumps.front(), std::make_pair(2, 1));
    EXPECT_EQ(dumps.back(), std::make_pair(2, 97));
    EXPECT_EQ(statuses[0], "Writing  to: 201   Pad");
    EXPECT_EQ(statuses[1], "Writing  to: 202   Pad Lead");
    EXPECT_EQ(bank.PRG[2].Name(), withControlBytes);
    EXPECT_EQ(statuses[2].substr(0, 19), "Writing  to: 204   ");
    // One pause between two writes, none for an empty slot, and none after the last write.
    ASSERT_EQ(ticks.size(), 95u);
    for (std::size_t i = 0; i < 94; ++i)
        EXPECT_TRUE(ticks[i].fire);
    EXPECT_FALSE(ticks.back().fire);
    EXPECT_EQ(ticks.back().period, 0);
    ASSERT_EQ(progress.size(), 96u);
    EXPECT_EQ(progress[3], 3);
    EXPECT_EQ(progress.back(), 95);
    EXPECT_EQ(progressMaximum, 95);
    EXPECT_TRUE(windowClosed);
    // The store holds what was written; the skipped slot keeps its program.
    EXPECT_EQ(Declaration_Module::X_PROG(2, 4).Data, SimulatedSynth::makeProgram(0, 4));
    EXPECT_EQ(Declaration_Module::X_PROG(2, 3).Data, before3.Data);
}

TEST_F(BankWriterTest, UserBanksAreStagedFirstAndWrittenInOrder)
{
    // The preset loader had filled loader bank 3 and 6; the user-bank write replaces 0..4 only.
    Transmit_Support::New_Bank(3).PRG[0].SetData(Bytes(1024, 0x11));
    Transmit_Support::New_Bank(6).PRG[0].SetData(Bytes(1024, 0x22));

    Transmit_Support::New_Bank(0).Write_Banks_USER(false);

    const auto dumps = dumpsReceived();
    ASSERT_EQ(dumps.size(), 500u);
    for (std::size_t i = 0; i < dumps.size(); ++i)
        EXPECT_EQ(dumps[i], std::make_pair(static_cast<int>(i / 100), static_cast<int>(i % 100)));
    EXPECT_EQ(Transmit_Support::Bank(3).PRG[0].Data, SimulatedSynth::makeProgram(3, 0));
    EXPECT_EQ(Transmit_Support::Bank(6).PRG[0].Data, Bytes(1024, 0x22));
    EXPECT_EQ(captions, std::vector<std::string>{"Transmit All User Program  Banks"});
    // Five pauses: one after each bank, the window closing at the end of the last.
    int pauses = 0;
    for (const Tick &tick : ticks)
        pauses += tick.fire ? 0 : 1;
    EXPECT_EQ(pauses, 5);
    EXPECT_EQ(written, (std::set<std::int64_t>{0, 1, 2, 3, 4}));
}

TEST_F(BankWriterTest, ClosePressedMidRunStopsAfterTheDumpBeingWritten)
{
    struct Case
    {
        const char *what;
        std::size_t closeAfterDumps;
        bool inPause; // press Close in the pause after the bank instead
        std::size_t expectedDumps;
    };
    const Case cases[] = {
        {"during the third bank", 250, false, 250},
        {"in the pause after the first bank", 100, true, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        link.synth.received.clear();
        Declaration_Module::X_PROG.put(3, 0, programOf(9, 9));
        bool pressed = false;
        beforeTick = [&](BankTransmit &run) {
            const bool pause = run.TimerClose().mode() != platform::Timer::Mode::Off;
            if (!pressed && dumpsReceived().size() == c.closeAfterDumps && pause == c.inPause) {
                pressed = true;
                run.PushClose_Action();
            }
        };
        Transmit_Support::New_Bank(0).Write_Banks_USER(false);
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(windowClosed);
        EXPECT_EQ(dumpsReceived().size(), c.expectedDumps);
        // Bank 3 was never reached: the store keeps what it had.
        EXPECT_EQ(Declaration_Module::X_PROG(3, 0).Data, programOf(9, 9).Data);
        beforeTick = nullptr;
    }
}

// A quit begins during the run (as the window system's end comes while the window is open):
// from then on no dump goes out, neither the bank's next one nor the next bank's first, and
// the run looks again at a short interval. The user stays after a failed save: the run goes on
// from where it stood and writes every program.
TEST_F(BankWriterTest, AQuitHoldsTheNextDumpAndARunWhoseQuitIsCalledOffGoesOn)
{
    struct Case
    {
        const char *what;
        std::size_t quitAfterDumps;
        bool inPause; // the quit begins in the pause after the bank instead
    };
    const Case cases[] = {
        {"in the second bank", 150, false},
        {"in the pause after the first bank", 100, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        link.synth.received.clear();
        ticks.clear();
        bool quitting = false;
        TransferLink::services().quitBegun.set([&quitting] { return quitting; });
        int heldTicks = 0;
        std::size_t dumpsAtTheQuit = 0;
        beforeTick = [&](BankTransmit &run) {
            const bool pause = run.TimerClose().mode() != platform::Timer::Mode::Off;
            if (!quitting && heldTicks == 0 && dumpsReceived().size() == c.quitAfterDumps &&
                pause == c.inPause) {
                quitting = true;
                dumpsAtTheQuit = dumpsReceived().size();
                return;
            }
            if (!quitting)
                return;
            // Each tick while the quit runs hands nothing and looks again.
            EXPECT_EQ(dumpsReceived().size(), dumpsAtTheQuit);
            const platform::Timer &armed = pause ? run.TimerClose() : run.TimerFire();
            EXPECT_EQ(armed.period(), TransferLink::HeldLookAgainMilliseconds);
            if (++heldTicks == 5)
                quitting = false;
        };
        Transmit_Support::New_Bank(0).Write_Banks_USER(false);
        EXPECT_EQ(heldTicks, 5);
        EXPECT_TRUE(windowClosed);
        const auto dumps = dumpsReceived();
        ASSERT_EQ(dumps.size(), 500U);
        for (std::size_t i = 0; i < dumps.size(); ++i)
            EXPECT_EQ(dumps[i],
                      std::make_pair(static_cast<int>(i / 100), static_cast<int>(i % 100)));
        EXPECT_EQ(written, (std::set<std::int64_t>{0, 1, 2, 3, 4}));
        beforeTick = nullptr;
        TransferLink::services().quitBegun.reset();
    }
}

// Closed, or open to a port that went away (the synthesizer switched off after it was chosen):
// either way the run stops there and says so, and only what went out is stored.
TEST_F(BankWriterTest, ARunWhoseOutputIsClosedStopsSaysSoAndStoresOnlyWhatWentOut)
{
    struct Case
    {
        const char *what;
        std::size_t sentBeforeClosing;
        const char *told;
    };
    const Case cases[] = {
        {"no MIDI output from the start", 0,
         "Nothing was written: the MIDI output is closed. Choose the synthesizer's port in "
         "MIDI Setup."},
        {"unplugged in the second bank", 150,
         "Writing stopped after 150 programs: the MIDI output is closed. The slots not written "
         "keep their programs. Choose the synthesizer's port in MIDI Setup."},
    };
    std::vector<std::string> told;
    platform::userNotice().tell.set([&told](const std::string &text) { told.push_back(text); });
    for (const SynthLink::Loss loss : SynthLink::Losses)
        for (const Case &c : cases) {
            SCOPED_TRACE(SynthLink::lossName(loss));
            SCOPED_TRACE(c.what);
            told.clear();
            link.synth.received.clear();
            for (int bank = 0; bank < 2; ++bank) {
                BankClass &loaded = Transmit_Support::New_Bank(bank);
                for (int slot = 0; slot < 100; ++slot) {
                    Declaration_Module::X_PROG.put(bank, slot, programOf(bank, slot));
                    loaded.PRG[static_cast<std::size_t>(slot)] = programOf(9, slot);
                }
            }
            if (c.sentBeforeClosing > 0)
                link.restoreOutput();
            else
                link.loseOutput(loss);
            beforeTick = [&](BankTransmit &) {
                if (dumpsReceived().size() == c.sentBeforeClosing)
                    link.loseOutput(loss);
            };
            Transmit_Support::Bank(0).Send_Selected({0, 1}, {0, 1}, true);
            link.restoreOutput();
            beforeTick = nullptr;
            EXPECT_EQ(dumpsReceived().size(), c.sentBeforeClosing);
            EXPECT_TRUE(windowClosed);
            // A port chosen that has gone is named as the one the editor waits for.
            EXPECT_EQ(told, std::vector<std::string>{SynthLink::toldAfter(loss, c.told)});
            for (int bank = 0; bank < 2; ++bank)
                for (int slot = 0; slot < 100; ++slot) {
                    const bool sent =
                        static_cast<std::size_t>(bank * 100 + slot) < c.sentBeforeClosing;
                    EXPECT_EQ(Declaration_Module::X_PROG(bank, slot).Data,
                              (sent ? programOf(9, slot) : programOf(bank, slot)).Data)
                        << bank << "/" << slot;
                }
        }
    platform::userNotice() = platform::UserNoticeHooks{};
}

TEST_F(BankWriterTest, CloseBeforeStartSendsNothing)
{
    pressStart = false;
    beforeTick = [](BankTransmit &run) { run.PushClose_Action(); };
    Transmit_Support::New_Bank(4).Write_Bank(4, false);
    EXPECT_TRUE(windowClosed);
    EXPECT_TRUE(dumpsReceived().empty());
}

TEST_F(BankWriterTest, TheDelayIsReadAtEveryArming)
{
    // The first interval was armed at 100 with Start; the slider moves before its tick.
    beforeTick = [](BankTransmit &) { WinPrgSend_supportModule::TimerSpoolPeriod = 1000; };
    Transmit_Support::New_Bank(0).Write_Bank(0, true);
    ASSERT_GT(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].period, 100);
    EXPECT_EQ(ticks[1].period, 1000);
}

TEST_F(BankWriterTest, SelectedBanksGoToTheirOwnNumbersWithTheListCaption)
{
    Transmit_Support::New_Bank(1).CopyFromBank(1);
    Transmit_Support::New_Bank(3).CopyFromBank(3);
    Transmit_Support::Bank(1).Send_Selected({1, 3}, {1, 3}, true);
    EXPECT_EQ(captions,
              std::vector<std::string>{"Transmit Programs to Banks U 100-199 , U 300-399 , "});
    const auto dumps = dumpsReceived();
    ASSERT_EQ(dumps.size(), 200u);
    EXPECT_EQ(dumps.front(), std::make_pair(1, 0));
    EXPECT_EQ(dumps.back(), std::make_pair(3, 99));
}

TEST_F(BankWriterTest, CaptionsOfEveryKind)
{
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "Transmit Program  U 200-299"},
        {1, "Transmit All User Program  Banks"},
        {2, "Transmit Factory Program  Banks"},
        {3, "Transmit All User and Factory Program  Banks"},
        {4, "Transmit Programs to Banks U 200-299 , "}};
    for (const auto &[kind, caption] : cases)
        EXPECT_EQ(BankTransmit(kind, {2}, {2}).caption(), caption) << kind;
}

TEST_F(BankWriterTest, PhantomBankGoesSlotForSlotIntoTheDestination)
{
    const ULK_Program phantom = programOf(8, 1);
    bankWriterHooks().selectedPhantomProgram.set(
        [&phantom](std::int64_t program) { return program == 5 ? &phantom : nullptr; });
    Transmit_Support::New_Bank(6).Write_Bank_Phantom(6, false);
    EXPECT_EQ(dumpsReceived(), (std::vector<std::pair<int, int>>{{6, 5}}));
    EXPECT_EQ(link.synth.banks[6][5], phantom.Data);
}

// A phantom bank dumped to a user bank (the phantom window's "Dump to User") with the output
// closed, or open to a port that went away: nothing is stored and the user is told.
TEST_F(BankWriterTest, APhantomDumpThatCannotGoOutStoresNothingAndSaysSo)
{
    const ULK_Program phantom = programOf(8, 1);
    bankWriterHooks().selectedPhantomProgram.set(
        [&phantom](std::int64_t program) { return program == 5 ? &phantom : nullptr; });
    std::vector<std::string> told;
    platform::userNotice().tell.set([&told](const std::string &text) { told.push_back(text); });
    const ULK_Program before = programOf(6, 5);
    for (const SynthLink::Loss loss : SynthLink::Losses) {
        SCOPED_TRACE(SynthLink::lossName(loss));
        Declaration_Module::X_PROG.put(6, 5, before);
        link.synth.received.clear();
        told.clear();
        link.loseOutput(loss);
        Transmit_Support::New_Bank(6).Write_Bank_Phantom(6, false);
        EXPECT_TRUE(dumpsReceived().empty());
        EXPECT_EQ(Declaration_Module::X_PROG(6, 5).Data, before.Data);
        EXPECT_EQ(told, std::vector<std::string>{WinPrgSend_supportModule::Output_Closed_Text(0)});
        link.restoreOutput();
    }
    platform::userNotice() = platform::UserNoticeHooks{};
}

// The writer on its own timers and the system clock, as the transmit window runs it: every dump
// reaches the synthesizer at least the delay after the one before it, and the next bank's first
// dump at least the pause after the last bank's, however early or late the timers wake.
TEST(BankWriterPacing, DumpsNeverArriveCloserThanTheDelayNorBanksCloserThanThePause)
{
    constexpr int DelayMs = 10;
    SynthLink link;
    for (auto &bank : Transmit_Support::G5_Bank)
        bank.reset();
    WinPrgSend_supportModule::TimerSpoolPeriod = DelayMs;
    for (int bank : {1, 2})
        for (int program = 0; program < 100; ++program) {
            ULK_Program record;
            record.SetData(SimulatedSynth::makeProgram(bank, program));
            Declaration_Module::X_PROG.put(bank, program, record);
        }
    bankWriterHooks().showAndSend.set([](std::int64_t kind,
                                         const std::vector<std::int64_t> &sources,
                                         const std::vector<std::int64_t> &destinations, bool) {
        BankTransmit run(kind, sources, destinations);
        bool closed = false;
        run.finished.set([&closed] { closed = true; });
        run.StartSending();
        EXPECT_TRUE(waitUntil([&closed] { return closed; }, 60000));
    });
    Transmit_Support::New_Bank(1).CopyFromBank(1);
    Transmit_Support::New_Bank(2).CopyFromBank(2);
    Transmit_Support::Bank(1).Send_Selected({1, 2}, {1, 2}, true);
    bankWriterHooks() = BankWriterHooks{};
    WinPrgSend_supportModule::TimerSpoolPeriod = 0;
    for (auto &bank : Transmit_Support::G5_Bank)
        bank.reset();

    const std::vector<std::int64_t> at = link.programDumpArrivals();
    ASSERT_EQ(at.size(), 200u);
    std::string tooClose;
    for (std::size_t i = 1; i < at.size(); ++i) {
        const std::int64_t least = i == 100 ? BankTransmit::PauseAfterBankMs : DelayMs;
        if (at[i] - at[i - 1] < least)
            tooClose += " dump " + std::to_string(i) + " after " +
                        std::to_string(at[i] - at[i - 1]) + " ms;";
    }
    EXPECT_EQ(tooClose, "");
}

TEST(SharedDelay, TheFirstWindowSetsItAndLaterWindowsTakeIt)
{
    struct Case
    {
        std::int64_t shared;
        int slider;
        int shown;
        std::int64_t after;
    };
    const Case cases[] = {{0, 100, 100, 100}, {0, 150, 150, 150},      {150, 100, 150, 150},
                          {1, 150, 1, 1},     {1000, 100, 1000, 1000}, {1001, 150, 150, 150}};
    for (const Case &c : cases) {
        WinPrgSend_supportModule::TimerSpoolPeriod = c.shared;
        EXPECT_EQ(WinPrgSend_supportModule::Adopt_Period(c.slider), c.shown) << c.shared;
        EXPECT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, c.after) << c.shared;
    }
    WinPrgSend_supportModule::TimerSpoolPeriod = 0;
}

} // namespace
