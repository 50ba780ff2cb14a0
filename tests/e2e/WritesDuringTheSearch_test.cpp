// Two units carry the synthesizer's name: the one listed first answers each message 1.5 s late,
// the other is switched off behind its interface. A first start polls them in turn and pairs the
// editor with the one that answers once it has answered a Poll of its own, about five seconds
// later. What the user writes into the synthesizer's slots meanwhile, by any way the editor
// offers, while either unit is the one polled, leaves for neither: it is refused as while the
// output is closed, the user is told why, and nothing is stored. Once the pairing stands, the
// silent unit (another synthesizer) holds none of it, and the unit that answers holds what the
// bank shows: the slots the editor had still to write again too, which it writes into that unit
// then.

#include "EditorPanelRun.h"

#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/renwin.h"
#include "controls/List_BoxClass.h"
#include "model/PreSave_Module.h"
#include "support/ManualClock.h"
#include "support/SynthesizerUnits.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <functional>

namespace {

enum class Writer {
    WriteDialog,    // Ctrl+W in the main window, a name, a slot, Return
    OneDropped,     // a library program dropped onto a slot of the bank manager
    SeveralDropped, // two library programs dropped: a program spool
    Rename,         // the bank manager's Bank > Rename
    Initialize,     // the bank manager's Bank > Initialize
    Exchange,       // a slot dragged onto another in the bank manager
    Transmit,       // the bank manager's Transmit Bank, then Start
    WriteBack,      // a click on a slot the editor has still to write again
};

struct Way
{
    const char *name;
    Writer writer;
};

void PrintTo(const Way &way, std::ostream *out)
{
    *out << way.name;
}

// The two units, and a first start whose search polls them on the test's clock.
class UnitsOfTheSynthesizersName : public EditorPanelRun
{
protected:
    static constexpr int Bank = 2;
    // The slots the user writes into, the first while the silent unit is polled, the second
    // while the unit that answers is.
    static constexpr std::array<int, 2> Slots{3, 6};

    using Unit = SynthesizerUnits::Unit;
    using BankPrograms = std::array<Bytes, SimulatedSynth::Programs>;

    void SetUp() override
    {
        EditorPanelRun::SetUp();
        units = std::make_unique<SynthesizerUnits>(*midi);
        for (const char *client : {"Orvane-6", "Orvane-6-01"}) {
            midi->addSource(std::string(client) + ":out");
            midi->addDestination(std::string(client) + ":in");
        }
        answering = &units->add("Orvane-6:out", "Orvane-6:in", true);
        answering->late = 1500;
        silent = &units->add("Orvane-6-01:out", "Orvane-6-01:in", false);
    }

    void TearDown() override
    {
        // The units' answers on their way die with them, before the MIDI system goes.
        units.reset();
        clock.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        EditorPanelRun::TearDown();
    }

    // An earlier run left the slots on the list of those to write again: kept without a port,
    // they belong to the first output the synthesizer answers on.
    void slotsLeftToWriteAgain()
    {
        PreSave_Module::PreLoad_User();
        ASSERT_TRUE(PreSave_Module::PreSave_User());
        for (const int slot : Slots)
            SlotsToWriteAgain::add(Bank, slot);
        ASSERT_EQ(SlotsToWriteAgain::save(), "");
        resetModules();
        PreSave_Module::forgetLoadState();
    }

    // A first start on the test's clock; the search's own second runs on the system's, and its
    // first Poll goes to the unit listed first.
    void startAndSearch()
    {
        clock = std::make_unique<ManualClock>();
        start();
        clock->advance(250);
        endSplash();
        ASSERT_TRUE(waitUntil([&] { return units->polls(*answering) > 0; }, Patience));
        units->look();
        // The unit that answers holds what the bank shows, but for the slots the editor has
        // still to write again; the silent one, another synthesizer, programs of its own.
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
            heldBy(*answering)[static_cast<std::size_t>(slot)] =
                SlotsToWriteAgain::listed(Bank, slot) ? SimulatedSynth::makeProgram(9, slot)
                                                      : Declaration_Module::X_PROG(Bank, slot).Data;
        silentBefore = heldBy(*silent);
        storeBefore = storedBank();
    }

    static BankPrograms storedBank()
    {
        BankPrograms programs;
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
            programs[static_cast<std::size_t>(slot)] = Declaration_Module::X_PROG(Bank, slot).Data;
        return programs;
    }

    static BankPrograms &heldBy(Unit &unit) { return unit.synth.banks[Bank]; }

    // The slots in which two banks differ ("3 6"), empty where none does.
    static std::string differing(const BankPrograms &one, const BankPrograms &other)
    {
        std::string found;
        for (std::size_t slot = 0; slot < one.size(); ++slot)
            if (one[slot] != other[slot])
                found.append(found.empty() ? "" : " ").append(std::to_string(slot));
        return found;
    }

    // The clock moves on, the units answering, until the search polls the unit (its input the
    // output open) and the editor is not paired yet.
    void untilPolled(const Unit &unit)
    {
        ASSERT_TRUE(units->runUntil(
            *clock, 6000,
            [&] { return midi->openOutputs(unit.in) == 1 && !TransferLink::isOnLine(); }))
            << "the search polls " << unit.in;
    }

    // The slots of the program dumps that reached the unit (bank * 100 + slot).
    static std::vector<int> dumpsInto(const Unit &unit)
    {
        std::vector<int> written;
        for (const Bytes &message : unit.synth.received)
            if (message.size() > 5 && message[3] == SysexMessage::ProgramDump)
                written.push_back(message[4] * 100 + message[5]);
        return written;
    }

    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<SynthesizerUnits> units;
    Unit *answering = nullptr;
    Unit *silent = nullptr;
    BankPrograms silentBefore;
    BankPrograms storeBefore;
};

class WritesWhileTheSearchChoosesAUnit : public UnitsOfTheSynthesizersName,
                                         public ::testing::WithParamInterface<Way>
{
protected:
    // What the editor says of a write it did not make while it cannot tell the units apart.
    static inline const std::string Why = "several units carry the synthesizer's name";

    // The bank manager on the bank, wide enough for the library beside it, which holds two
    // programs of its own in the category shown.
    P_BANK &bankManagerWithALibrary()
    {
        P_BANK &window = bankManagerOn(Bank);
        for (int n = 0; n < 2; ++n) {
            ULK_Program record;
            record.SetData(SimulatedSynth::makeProgram(8, 80 + n));
            record.SetNameA("Library " + std::to_string(n));
            NewLibrary_Module::PLIB->AddItem(record.Data, 0);
        }
        NewLibrary_Module::PLIB->Current_Cat = 0;
        window.DISPLAY_CATS();
        window.resize(1400, window.height());
        QApplication::processEvents();
        return window;
    }

    // The user's way to a write into the slot; at the moment, the step that makes it follows.
    // attempt: 0 for the first, while the silent unit is polled.
    void write(Writer writer, int attempt, P_BANK &window, const std::function<void()> &atTheMoment)
    {
        const int slot = Slots[static_cast<std::size_t>(attempt)];
        if (writer != Writer::WriteDialog) {
            // Back in the bank manager, after a window of the first attempt.
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        switch (writer) {
        case Writer::WriteDialog: {
            if (attempt == 0) {
                EditX *main = EditX::existing();
                main->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(main));
                QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
                // No edit buffer comes while the search chooses: the watchdog opens the dialog.
                ASSERT_TRUE(units->runUntil(*clock, 3000, [] {
                    return writesnd::existing() && writesnd::existing()->isVisible();
                }));
                writesnd &dialog = *writesnd::existing();
                dialog.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                WriteProgContainer &where = *dialog.WriteProg();
                where.sper()->clear();
                QTest::keyClicks(where.sper(), "Written Meanwhile");
                where.Combo_BNK()->selectRow(Bank);
                where.Combo_PRG()->selectRow(slot);
            }
            // The dialog stays open with what was typed after a write it could not make.
            ASSERT_NE(writesnd::existing(), nullptr);
            ASSERT_TRUE(writesnd::existing()->isVisible());
            atTheMoment();
            QTest::keyClick(writesnd::existing()->WriteProg()->sper(), Qt::Key_Return);
            QApplication::processEvents();
            return;
        }
        case Writer::OneDropped:
        case Writer::SeveralDropped: {
            ProgramListBox &library = *window.LibGrid();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, Patience));
            Pointer::clickAt(window, library.viewport()->mapTo(&window, rowPoint(library, 0)));
            if (writer == Writer::SeveralDropped)
                Pointer::clickAt(window, library.viewport()->mapTo(&window, rowPoint(library, 1)),
                                 Qt::LeftButton, Qt::ShiftModifier);
            atTheMoment();
            ASSERT_NO_FATAL_FAILURE(dragRowOnto(library, 0, *window.PrgGrid(), slot));
            // A spool's first step may wait for its turn.
            units->runUntil(*clock, 500, [&] { return !refusals(attempt).empty(); });
            return;
        }
        case Writer::Rename:
        case Writer::Initialize: {
            ASSERT_NO_FATAL_FAILURE(clickRow(window, slot));
            if (writer == Writer::Initialize) {
                atTheMoment();
                window.menuItem("Bank_Initialize")->trigger();
                return;
            }
            platform::ModalRun::setRunner([&](QDialog &dialog) {
                auto *rename = dynamic_cast<renwin *>(&dialog);
                ASSERT_NE(rename, nullptr) << dialog.windowTitle().toStdString();
                rename->EText()->selectAll();
                QTest::keyClicks(rename->EText(), "Renamed Meanwhile");
                atTheMoment();
                Pointer::clickOn(*rename->PushButton2());
            });
            window.menuItem("Bank_Rename")->trigger();
            return;
        }
        case Writer::Exchange:
            atTheMoment();
            ASSERT_NO_FATAL_FAILURE(
                dragRowOnto(*window.PrgGrid(), slot, *window.PrgGrid(), slot + 1));
            return;
        case Writer::Transmit:
            platform::ModalRun::setRunner([&](QDialog &dialog) {
                auto *transmit = dynamic_cast<M_TRN *>(&dialog);
                ASSERT_NE(transmit, nullptr) << dialog.windowTitle().toStdString();
                atTheMoment();
                Pointer::clickOn(*transmit->StartCom());
                units->runUntil(*clock, 1000, [&] { return !dialog.isVisible(); });
            });
            window.menuItem("MIDI_TransmitUserBank")->trigger();
            return;
        case Writer::WriteBack:
            atTheMoment();
            ASSERT_NO_FATAL_FAILURE(clickRow(window, slot));
            return;
        }
    }

    // The notices told since the attempt began that say why nothing was written.
    std::vector<std::string> refusals(int attempt) const
    {
        std::vector<std::string> found;
        for (std::size_t n = toldBefore[static_cast<std::size_t>(attempt)]; n < told.size(); ++n)
            if (told[n].find(Why) != std::string::npos)
                found.push_back(told[n]);
        return found;
    }

    std::array<std::size_t, 2> toldBefore{};
};

TEST_P(WritesWhileTheSearchChoosesAUnit, NoneLeavesAndThePairedUnitHoldsWhatTheBankShows)
{
    const Writer writer = GetParam().writer;
    if (writer == Writer::WriteBack) {
        ASSERT_NO_FATAL_FAILURE(slotsLeftToWriteAgain());
    }
    ASSERT_NO_FATAL_FAILURE(startAndSearch());
    P_BANK &window = bankManagerWithALibrary();
    answerYes = true;

    // First while the silent unit is polled, then while the one that answers is asked again
    // alone: neither is the synthesizer's yet.
    const std::array<Unit *, 2> polled{silent, answering};
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "the silent unit polled" : "the answering unit polled");
        bool atTheMomentReached = false;
        // The windows the attempt runs answer as the fixture has them again once it is over,
        // however it ended.
        const struct RunnerBack
        {
            std::function<void()> back;
            ~RunnerBack() { back(); }
        } runnerBack{[this] {
            platform::ModalRun::setRunner(
                [this](QDialog &dialog) { dialogs.push_back(dialog.windowTitle().toStdString()); });
        }};
        ASSERT_NO_FATAL_FAILURE(write(writer, attempt, window, [&] {
            untilPolled(*polled[static_cast<std::size_t>(attempt)]);
            toldBefore[static_cast<std::size_t>(attempt)] = told.size();
            atTheMomentReached = true;
        }));
        ASSERT_TRUE(atTheMomentReached);
        EXPECT_FALSE(TransferLink::isOnLine()) << "the write was made before the pairing stood";
        if (writer == Writer::WriteBack) {
            // The editor's own writing: nothing to tell, and nothing goes yet.
            EXPECT_EQ(refusals(attempt), std::vector<std::string>{});
        } else {
            const std::vector<std::string> said = refusals(attempt);
            EXPECT_EQ(said.size(), 1U) << "the user is told the write was not made";
            for (const std::string &text : said)
                EXPECT_NE(text.find("Nothing was written"), std::string::npos) << text;
        }
        EXPECT_EQ(differing(storedBank(), storeBefore), "") << "slots stored";
    }
    EXPECT_EQ(dumpsInto(*silent), std::vector<int>{}) << "program dumps reached the silent unit";
    EXPECT_EQ(dumpsInto(*answering), std::vector<int>{})
        << "program dumps reached the unit that answers before the pairing stood";

    // The pairing: ON-LINE with the unit that answers, the other closed.
    ASSERT_TRUE(units->runUntil(*clock, 15000, [] { return TransferLink::isOnLine(); }));
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Orvane-6:in");
    EXPECT_EQ(midi->openOutputs(silent->in), 0);
    // What the editor had still to write again it writes into that unit now.
    EXPECT_TRUE(units->runUntil(*clock, 5000, [&] { return heldBy(*answering) == storedBank(); }))
        << "the unit that answers holds what the bank shows";
    units->runFor(*clock, 1000);
    EXPECT_EQ(differing(heldBy(*answering), storedBank()), "")
        << "slots of the unit that answers that differ from the bank";
    EXPECT_EQ(differing(storedBank(), storeBefore), "") << "slots stored";
    EXPECT_EQ(differing(heldBy(*silent), silentBefore), "") << "slots of the silent unit written";
    EXPECT_EQ(dumpsInto(*silent), std::vector<int>{});
    for (const int slot : Slots)
        EXPECT_FALSE(SlotsToWriteAgain::listed(Bank, slot)) << slot;

    if (writer == Writer::WriteDialog) {
        // The same Return, once the pairing stands, writes into the unit that answers.
        ASSERT_NE(writesnd::existing(), nullptr);
        writesnd::existing()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(writesnd::existing()));
        QTest::keyClick(writesnd::existing()->WriteProg()->sper(), Qt::Key_Return);
        EXPECT_TRUE(units->runUntil(*clock, 3000, [] {
            return Declaration_Module::X_PROG(Bank, Slots[0]).trimName() == "Written Meanwhile";
        }));
        EXPECT_TRUE(
            units->runUntil(*clock, 3000, [&] { return heldBy(*answering) == storedBank(); }));
        EXPECT_EQ(differing(heldBy(*silent), silentBefore), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, WritesWhileTheSearchChoosesAUnit,
    ::testing::Values(Way{"TheWriteDialog", Writer::WriteDialog},
                      Way{"OneProgramDropped", Writer::OneDropped},
                      Way{"SeveralProgramsDroppedSpooled", Writer::SeveralDropped},
                      Way{"Rename", Writer::Rename}, Way{"Initialize", Writer::Initialize},
                      Way{"Exchange", Writer::Exchange}, Way{"BankTransmit", Writer::Transmit},
                      Way{"SlotsWrittenAgain", Writer::WriteBack}),
    [](const ::testing::TestParamInfo<Way> &each) { return std::string(each.param.name); });

// The cutoff knob turned by the wheel on the panel, three notches while the silent unit is polled
// and three while the one that answers is: no change goes to either unit meanwhile, nor the
// panel's program, and the panel keeps them. Once the pairing stands the panel's program goes to
// the edit buffer of the unit that answers before that unit is asked for it, so that its answer
// brings back what the panel shows; the silent unit has received nothing of it.
TEST_F(UnitsOfTheSynthesizersName, AnEditMadeMeanwhileStaysOnThePanelAndReachesTheUnitThatAnswers)
{
    constexpr std::int64_t Cutoff = 29;
    ASSERT_NO_FATAL_FAILURE(startAndSearch());
    ASSERT_NO_FATAL_FAILURE(showPanel());
    EditX &main = *EditX::existing();
    // The filter section in sight, as the user makes the window large enough for it.
    main.resize(1600, 1000);
    QApplication::processEvents();
    Section_Class *filter = view->EdPA()->SECTOR_08_filter();
    if (!filter->isVisible)
        view->EdPA()->ArrangeEdit(8);
    ASSERT_TRUE(filter->isVisible);
    const UlKVirCont &knob = par(Cutoff);
    const QPoint centre(static_cast<int>(knob.Left + knob.Width / 2),
                        static_cast<int>(knob.Top + knob.Height / 2));
    ASSERT_EQ(main.childAt(filter->mapTo(&main, centre)), filter)
        << "the knob is covered by another widget";
    const std::int64_t before = knob.xValue;
    // A parameter's change, as it leaves: the controllers 99, 98, 6 and 38 on the channel.
    const auto changesSentTo = [&](const Unit &unit) {
        const auto sent = midi->received(unit.in);
        return std::count_if(sent.begin(), sent.end(), [](const Bytes &message) {
            return message.size() == 3 && (message[0] & 0xF0) == 0xB0 && message[1] == 99;
        });
    };
    const auto editBufferDumpsTo = [&](const Unit &unit) {
        const auto sent = midi->received(unit.in);
        return std::count_if(sent.begin(), sent.end(), [](const Bytes &message) {
            return message.size() > 3 && message[3] == SysexMessage::EditBufferDump;
        });
    };
    for (const Unit *unit : {silent, answering}) {
        ASSERT_NO_FATAL_FAILURE(untilPolled(*unit));
        for (int notch = 0; notch < 3; ++notch)
            wheel(*filter, centre, false);
    }
    const std::int64_t edited = par(Cutoff).xValue;
    EXPECT_NE(edited, before) << "the knob turned";
    EXPECT_FALSE(TransferLink::isOnLine());
    for (const Unit *unit : {silent, answering}) {
        EXPECT_EQ(changesSentTo(*unit), 0) << unit->in;
        EXPECT_EQ(editBufferDumpsTo(*unit), 0) << unit->in;
    }

    ASSERT_TRUE(units->runUntil(*clock, 15000, [] { return TransferLink::isOnLine(); }));
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Orvane-6:in");
    EXPECT_TRUE(units->runUntil(*clock, 3000, [&] {
        return answering->synth.editBuffer == Declaration_Module::EVL_EDIT->Data;
    })) << "the panel's program reached the edit buffer of the unit that answers";
    // Its answer to the main window's request for that buffer, late as it is, has come.
    units->runFor(*clock, 3000);
    EXPECT_EQ(par(Cutoff).xValue, edited) << "the panel keeps the edit";
    EXPECT_TRUE(answering->synth.editBuffer == Declaration_Module::EVL_EDIT->Data)
        << "the edit buffer of the unit that answers holds what the panel shows";
    EXPECT_FALSE(TransferLink::panelHoldsUnsentEdits());
    EXPECT_EQ(changesSentTo(*silent), 0);
    EXPECT_EQ(editBufferDumpsTo(*silent), 0);
}

} // namespace
