#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/ProgramExchange.h"
#include "banks/ProgramSpool.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/WritePhantomContainer.h"
#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/writesnd.h"
#include "controls/List_BoxClass.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/Key_Play_Module.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/ULK_Program.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/Timer.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/Additions_Module_Windows.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"
#include "support/SynthOutput.h"
#include "support/WindowLook.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The write dialog over a simulated synthesizer in the process, with a library for the
// category names; the edit program is "Warm Pad" in category 3.
class WriteDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        link = std::make_unique<SynthLink>();
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        writesnd::connectHooks();
        sysexHooks().displaySound.set([this](ULK_Program &) { ++displayed; });
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        sysexHooks().showSelection.set([this](std::int64_t bank, std::int64_t program) {
            selections.push_back({static_cast<int>(bank), static_cast<int>(program)});
        });
        ULK_Program &edit = *Declaration_Module::EVL_EDIT;
        edit.SetData(SimulatedSynth::makeProgram(7, 7));
        edit.SetNameA("  Warm Pad");
        edit.SetCat(3);
        for (int slot = 0; slot < 100; ++slot)
            Declaration_Module::X_PROG(9, slot).SetNameA("Bank Nine " + std::to_string(slot));
        Program_Module::Cur_SBn = 2;
        Program_Module::Cur_SPr = 41;
    }
    void TearDown() override
    {
        delete writesnd::existing();
        writesnd::WRITE_TYPE = false;
        platform::popUpMenuHook().reset();
        platform::userNotice() = platform::UserNoticeHooks{};
        modelHooks() = ModelHooks{};
        Key_Piano_Module::Reset_State();
        NewLibrary_Module::PLIB.reset();
        link.reset();
        SynthLink::resetTransferState();
    }

    writesnd &open()
    {
        sysexHooks().showWriteDialog();
        writesnd *dialog = writesnd::existing();
        EXPECT_NE(dialog, nullptr);
        QApplication::processEvents();
        return *dialog;
    }
    // Lets the dialog's 100 ms resize run.
    static void settle(writesnd &dialog)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog.TimerResize().mode() == platform::Timer::Mode::Off; }, 2000));
    }
    static QString cell(List_BoxClass *list, int row, int column)
    {
        const QTableWidgetItem *item = list->item(row, column);
        return item ? item->text() : QString();
    }
    std::vector<platform::ByteBuffer> dumpsSent() const
    {
        std::vector<platform::ByteBuffer> dumps;
        for (const auto &message : link->sent)
            if (message.size() > 4 && message[0] == 0xF0)
                dumps.push_back(message);
        return dumps;
    }

    void writeThatCannotGoOut(SynthLink::Loss loss);

    // The dialog opened, the name typed over and the slot chosen, then Return in the name field:
    // the program dump alone goes out.
    void writeByReturn(const QString &name, int bank, int program)
    {
        WriteProgContainer &page = *open().WriteProg();
        page.sper()->setText(name);
        page.Combo_BNK()->selectRow(bank);
        page.Combo_PRG()->selectRow(program);
        link->sent.clear();
        link->arrivals.clear();
        QTest::keyClick(page.sper(), Qt::Key_Return);
        ASSERT_EQ(dumpsSent().size(), 1u);
    }

    // "Written Pad" written into 2/10 by Return in the name field; the main window, back 40 ms
    // later, asks for the edit buffer and the request waits. The clock then stands this many
    // milliseconds before the write's pause ends, with nothing but the dump sent.
    void writeTo2_10AskingMeanwhile(ManualClock &clock, int beforeTheEnd)
    {
        ASSERT_NO_FATAL_FAILURE(writeByReturn("Written Pad", 2, 10));
        clock.advance(40);
        KVL_MIDI_Module::Dump_Request(6, 0, 0);
        EXPECT_EQ(link->sent.size(), 1u) << "the request waits";
        clock.advance(WinPrgSend_supportModule::Write_Pause() - 40 - beforeTheEnd);
        ASSERT_EQ(link->sent.size(), 1u) << "the pause has not ended yet";
    }

    std::unique_ptr<SynthLink> link;
    int displayed = 0;
    std::vector<std::pair<int, int>> selections;
    std::vector<std::string> told;
};

TEST_F(WriteDialog, OpensInBankModeFilledFromTheEditProgramAndTheCurrentSlot)
{
    writesnd &dialog = open();
    EXPECT_EQ(dialog.windowTitle(), "Write Program to \"Orvane-6\"");
    EXPECT_TRUE(dialog.isModal());
    WriteProgContainer &bank = *dialog.WriteProg();
    EXPECT_EQ(bank.pos(), QPoint(0, 30));
    EXPECT_TRUE(bank.isVisible());
    EXPECT_EQ(dialog.WritePhan()->x(), -2000);
    EXPECT_FALSE(dialog.WritePhan()->isVisible());
    EXPECT_TRUE(dialog.But_PHANTOM()->isEnabled());

    EXPECT_EQ(bank.sper()->text(), "Warm Pad");
    EXPECT_EQ(bank.categX, 3);
    EXPECT_EQ(bank.Categ()->text(), QString::fromStdString(NewLibrary_Module::PLIB->Cat_Label[3]));
    EXPECT_EQ(dialog.WritePhan()->sper()->text(), "Warm Pad");

    ASSERT_EQ(bank.Combo_BNK()->rowCount(), 10);
    EXPECT_EQ(cell(bank.Combo_BNK(), 0, 0), "1");
    EXPECT_EQ(cell(bank.Combo_BNK(), 0, 1), "BANK USER 1");
    EXPECT_EQ(cell(bank.Combo_BNK(), 9, 0), "10");
    EXPECT_EQ(cell(bank.Combo_BNK(), 9, 1), "BANK FACTORY 5");
    EXPECT_EQ(bank.Combo_BNK()->firstSelectedRow(), 2);
    ASSERT_EQ(bank.Combo_PRG()->rowCount(), 100);
    EXPECT_EQ(cell(bank.Combo_PRG(), 0, 0), "200");
    EXPECT_EQ(bank.Combo_PRG()->firstSelectedRow(), 41);

    // Another bank lists its slots and keeps the current program number selected.
    bank.Combo_BNK()->selectRow(9);
    EXPECT_EQ(cell(bank.Combo_PRG(), 0, 0), "900");
    EXPECT_EQ(cell(bank.Combo_PRG(), 99, 0), "999");
    EXPECT_EQ(cell(bank.Combo_PRG(), 5, 1), QString("Bank Nine 5").leftJustified(20));
    EXPECT_EQ(bank.Combo_PRG()->firstSelectedRow(), 41);
    // Deselecting the bank keeps the slots.
    bank.Combo_BNK()->clearSelection();
    EXPECT_EQ(cell(bank.Combo_PRG(), 0, 0), "900");
}

// Opened over the window the user works in (where keys play notes), the dialog stays above it
// and takes the typed name at once, replacing the program's name.
TEST_F(WriteDialog, OpensAboveItsOpenerWithTheNameFocusedAndSelected)
{
    QWidget opener;
    opener.resize(300, 200);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    writesnd &dialog = open();
    // A transient window counts as active with its parent: wait for the application's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
    EXPECT_EQ(dialog.parentWidget(), &opener);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), opener.windowHandle());
    QLineEdit &name = *dialog.WriteProg()->sper();
    EXPECT_EQ(QApplication::focusWidget(), &name);
    EXPECT_EQ(name.selectedText(), "Warm Pad");
    QTest::keyClicks(nullptr, QStringLiteral("Bells"));
    EXPECT_EQ(name.text(), "Bells");
    delete &dialog;
}

// Every activation fills both pages again: after another window was in front and the editor
// moved on, the dialog shows the edit program and the slot of now, not what was shown before.
TEST_F(WriteDialog, ComingBackFillsThePagesAgainFromTheEditProgramAndTheCurrentSlot)
{
    writesnd &dialog = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    WriteProgContainer &bank = *dialog.WriteProg();
    bank.sper()->setText("Typed Before");
    {
        QDialog other;
        other.setModal(true);
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ULK_Program &edit = *Declaration_Module::EVL_EDIT;
        edit.SetNameA("Cold Lead");
        edit.SetCat(5);
        Program_Module::Cur_SBn = 4;
        Program_Module::Cur_SPr = 17;
    }
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(bank.sper()->text(), "Cold Lead");
    EXPECT_EQ(bank.categX, 5);
    EXPECT_EQ(bank.Combo_BNK()->firstSelectedRow(), 4);
    EXPECT_EQ(bank.Combo_PRG()->firstSelectedRow(), 17);
    EXPECT_EQ(dialog.WritePhan()->sper()->text(), "Cold Lead");
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(dialog.grab().save(folder + "/write-dialog-come-back.png"));
}

// The category reads orange in light mode; in dark mode it takes the other labels' colour.
TEST_F(WriteDialog, TheCategoryTakesTheLabelColourInDarkMode)
{
    for (const int dark : {0, 1}) {
        SCOPED_TRACE(dark);
        Additions_Module::setDarkModeOverride(dark);
        writesnd &dialog = open();
        for (WritePanel *panel : {static_cast<WritePanel *>(dialog.WriteProg()),
                                  static_cast<WritePanel *>(dialog.WritePhan())}) {
            EXPECT_EQ(panel->Categ()->palette().color(QPalette::WindowText),
                      dark ? panel->Categ11()->palette().color(QPalette::WindowText)
                           : QColor(0xFF, 0x92, 0x00));
        }
        delete &dialog;
    }
    Additions_Module::setDarkModeOverride(-1);
}

TEST_F(WriteDialog, PagesFitTheHeightAfterOpeningAndOnEveryResize)
{
    writesnd &dialog = open();
    EXPECT_EQ(dialog.width(), 500);
    EXPECT_EQ(dialog.minimumWidth(), 500);
    EXPECT_EQ(dialog.maximumWidth(), 500);
    EXPECT_EQ(dialog.minimumHeight(), 290);
    settle(dialog);
    const struct
    {
        int window, panel, rows;
    } cases[] = {{554, 524, 16}, {290, 260, 4}, {700, 670, 23}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        dialog.resize(500, c.window);
        QApplication::processEvents();
        for (WritePanel *panel : {static_cast<WritePanel *>(dialog.WriteProg()),
                                  static_cast<WritePanel *>(dialog.WritePhan())}) {
            EXPECT_EQ(panel->height(), c.panel);
        }
        EXPECT_EQ(dialog.WriteProg()->Combo_BNK()->height(), 90);
        EXPECT_EQ(dialog.WriteProg()->Combo_PRG()->y(), 150);
        EXPECT_EQ(dialog.WriteProg()->Combo_PRG()->height(), c.rows * 22 + 2);
        EXPECT_EQ(dialog.WritePhan()->Combo_Prog()->height(), c.rows * 22 + 2);
    }
}

TEST_F(WriteDialog, OkWritesTheNamedProgramIntoTheChosenSlotAndMakesItCurrent)
{
    writesnd &dialog = open();
    WriteProgContainer &bank = *dialog.WriteProg();
    // The category pop-up sets both pages; a dismissed pop-up changes nothing.
    platform::popUpMenuHook().set([](const platform::MenuItem &) {
        return static_cast<const platform::MenuItem *>(nullptr);
    });
    Pointer::clickOn(*bank.Categ());
    EXPECT_EQ(bank.categX, 3);
    platform::popUpMenuHook().set(
        [](const platform::MenuItem &root) { return &root.children.at(11); });
    Pointer::clickOn(*bank.Categ());
    EXPECT_EQ(bank.categX, 11);
    EXPECT_EQ(dialog.WritePhan()->categX, 11);
    EXPECT_EQ(dialog.WritePhan()->Categ()->text(), bank.Categ()->text());

    bank.sper()->setText("A Name Longer Than Twenty");
    bank.Combo_BNK()->selectRow(5);
    bank.Combo_PRG()->selectRow(7);
    link->sent.clear();
    selections.clear();
    ManualClock clock;
    Pointer::clickOn(*dialog.oks());
    clock.advance(WinPrgSend_supportModule::Write_Pause());

    // The dump, then the slot written selected on the synthesizer, so that its edit buffer
    // holds what was written.
    const auto dumps = dumpsSent();
    ASSERT_EQ(link->sent.size(), 3u) << "one dump, a bank select and a program change";
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].size(), 1178u);
    EXPECT_EQ(dumps[0][4], 5);
    EXPECT_EQ(dumps[0][5], 7);
    EXPECT_EQ(link->sent[0], dumps[0]);
    EXPECT_EQ(link->sent[1], (platform::ByteBuffer{0xB0, 32, 5}));
    EXPECT_EQ(link->sent[2], (platform::ByteBuffer{0xC0, 7}));
    ULK_Program written;
    written.SetData(link->synth.banks[5][7]);
    EXPECT_EQ(written.Name(), "A Name Longer Than T");
    EXPECT_EQ(written.Cat(), 11);
    EXPECT_EQ(Declaration_Module::X_PROG(5, 7).Data, link->synth.banks[5][7]);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, link->synth.banks[5][7]);
    EXPECT_EQ(Program_Module::Cur_SBn, 5);
    EXPECT_EQ(Program_Module::Cur_SPr, 7);
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{5, 7}}));
    EXPECT_GE(displayed, 1);
    ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000))
        << "the dialog closes and is discarded";
}

// OK while an exchange by dragging waits between its two dumps, the slot chosen being one of
// the exchange's: the dump would go out before the exchange's second and be overwritten by it in
// the synthesizer. Nothing is written, the user is told why, and once the exchange is over the
// bank and the synthesizer hold the same programs in both slots.
TEST_F(WriteDialog, AWriteIntoASlotOfAnExchangeUnderWayIsRefused)
{
    for (const auto &[bank, slot] : {std::pair{2, 10}, std::pair{5, 7}}) {
        SCOPED_TRACE(bank * 100 + slot);
        ManualClock clock;
        told.clear();
        ASSERT_TRUE(ProgramExchange::Write_Exchange({2, 10}, {5, 7}, 150));
        const platform::ByteBuffer before = Declaration_Module::X_PROG(bank, slot).Data;
        writesnd &dialog = open();
        WriteProgContainer &page = *dialog.WriteProg();
        page.Combo_BNK()->selectRow(bank);
        page.Combo_PRG()->selectRow(slot);
        link->sent.clear();
        Pointer::clickOn(*dialog.oks());
        EXPECT_TRUE(dumpsSent().empty()) << "nothing went out before the exchange's second dump";
        ASSERT_EQ(told.size(), 1U);
        EXPECT_EQ(told[0], "The exchange of 210 and 507 is still being written into the "
                           "synthesizer; nothing was written.");
        EXPECT_EQ(Declaration_Module::X_PROG(bank, slot).Data, before);
        clock.advance(150 + WinPrgSend_supportModule::Write_Pause());
        QApplication::processEvents();
        EXPECT_FALSE(ProgramExchange::Slot_Busy(bank, slot));
        for (const auto &[b, p] : {std::pair{2, 10}, std::pair{5, 7}})
            EXPECT_EQ(Declaration_Module::X_PROG(b, p).Data,
                      link->synth.banks[static_cast<std::size_t>(b)][static_cast<std::size_t>(p)])
                << b * 100 + p;
        delete writesnd::existing();
    }
}

// With the write pause at 150 ms and nothing cut: a spool of four programs (as the spool window's
// OK starts it) is under way, and the user writes the panel's program into a slot it has yet to
// write. The write is refused, naming what is being written there, and the dialog stays open
// with the name typed: it would leave first and the spool's step would overwrite it without a
// word. At the end the slot holds the spool's program, in the store and in the synthesizer.
TEST_F(WriteDialog, AWriteIntoASlotASpoolHasYetToWriteIsRefusedAndTheDialogStaysOpen)
{
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    ProgramSpool spool;
    ULK_Program spooled;
    spooled.SetData(SimulatedSynth::makeProgram(4, 4));
    for (int slot = 10; slot < 14; ++slot)
        spool.queue(spooled, 2, slot);
    spool.Transmit_Start_PRG();
    ASSERT_EQ(dumpsSent().size(), 1u);

    writesnd &dialog = open();
    WriteProgContainer &page = *dialog.WriteProg();
    page.sper()->setText("Not Over It");
    page.Combo_BNK()->selectRow(2);
    page.Combo_PRG()->selectRow(13);
    link->sent.clear();
    told.clear();
    Pointer::clickOn(*dialog.oks());
    EXPECT_TRUE(dumpsSent().empty()) << "nothing went out before the spool's step";
    EXPECT_EQ(told, std::vector<std::string>{"The program spool's program for 213 is still being "
                                             "written into the synthesizer; nothing was written."});
    ASSERT_EQ(writesnd::existing(), &dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(page.sper()->text(), "Not Over It");
    for (int step = 0; step < 8; ++step)
        clock.advance(WinPrgSend_supportModule::Write_Pause());
    QApplication::processEvents();
    EXPECT_EQ(spool.state(), ProgramSpool::State::Closed);
    EXPECT_EQ(Declaration_Module::X_PROG(2, 13).Data, spooled.Data);
    EXPECT_EQ(link->synth.banks[2][13], spooled.Data);
    delete writesnd::existing();
    WinPrgSend_supportModule::TimerSpoolPeriod = 0;
}

// The synthesizer needs a pause to store a written program, the one a bank write leaves between
// its dumps (150 ms until a delay window sets another): the slot written is selected on it only
// once that pause has passed. The main window's request for the edit buffer, made when it comes
// back before then, follows the selection, so the answer holds what was written. A write that
// does not go out selects nothing.
TEST_F(WriteDialog, TheSlotWrittenIsSelectedOnlyAfterThePauseTheSynthesizerNeedsToStoreIt)
{
    const platform::ByteBuffer bankSelect{0xB0, 32, 5};
    const platform::ByteBuffer programChange{0xC0, 7};
    const platform::ByteBuffer editRequest{0xF0, 0x01, 0x39, 0x06, 0xF7};
    const auto position = [&](const platform::ByteBuffer &message) {
        const auto found = std::find(link->sent.begin(), link->sent.end(), message);
        return found == link->sent.end() ? -1 : static_cast<int>(found - link->sent.begin());
    };
    const std::int64_t pauseBefore = WinPrgSend_supportModule::TimerSpoolPeriod;
    for (const std::int64_t shared : {std::int64_t{0}, std::int64_t{400}}) {
        SCOPED_TRACE(shared);
        WinPrgSend_supportModule::TimerSpoolPeriod = shared;
        const int pause = shared == 0 ? 150 : 400;
        ASSERT_EQ(WinPrgSend_supportModule::Write_Pause(), pause);
        ManualClock clock;
        ASSERT_NO_FATAL_FAILURE(writeByReturn("Stored First", 5, 7));
        clock.advance(100);
        // The main window is back and asks for the edit buffer.
        KVL_MIDI_Module::Dump_Request(6, 0, 0);
        clock.advance(pause - 101);
        EXPECT_EQ(link->sent.size(), 1u) << "nothing but the dump before the pause has passed";
        clock.advance(1);
        ASSERT_EQ(link->sent.size(), 4u);
        EXPECT_EQ(position(bankSelect), 1);
        EXPECT_EQ(position(programChange), 2);
        EXPECT_EQ(position(editRequest), 3) << "the request follows the selection";
        EXPECT_EQ(link->arrivals[1] - link->arrivals[0], pause);
        clock.advance(2000);
        EXPECT_EQ(link->sent.size(), 4u);
        ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));

        // A write that cannot go out: no selection follows, however long one waits.
        writesnd &again = open();
        again.WriteProg()->sper()->setText("Never Stored");
        again.WriteProg()->Combo_BNK()->selectRow(3);
        again.WriteProg()->Combo_PRG()->selectRow(9);
        link->outputOpen = false;
        link->sent.clear();
        Pointer::clickOn(*again.oks());
        clock.advance(2000);
        EXPECT_TRUE(link->sent.empty());
        EXPECT_EQ(told.size(), 1u);
        link->outputOpen = true;
        told.clear();
        delete writesnd::existing();
    }
    WinPrgSend_supportModule::TimerSpoolPeriod = pauseBefore;

    // A slot the user selects meanwhile replaces the write's selection: it goes out at once,
    // and nothing follows when the pause ends.
    ManualClock clock;
    writesnd &dialog = open();
    dialog.WriteProg()->sper()->setText("Stored Again");
    dialog.WriteProg()->Combo_BNK()->selectRow(5);
    dialog.WriteProg()->Combo_PRG()->selectRow(7);
    QTest::keyClick(dialog.WriteProg()->sper(), Qt::Key_Return);
    clock.advance(50);
    link->sent.clear();
    Q6_Select_Module::SelectBankProgram(3, 3, true);
    ASSERT_GE(link->sent.size(), 2u);
    EXPECT_EQ(link->sent[0], (platform::ByteBuffer{0xB0, 32, 3}));
    EXPECT_EQ(link->sent[1], (platform::ByteBuffer{0xC0, 3}));
    clock.advance(1000);
    EXPECT_EQ(position(bankSelect), -1);
    EXPECT_EQ(position(programChange), -1);
}

// What the synthesizer or the user selects while the slot written waits to be selected stands:
// the synthesizer's own dial turned to 3/5, a program arriving in its edit buffer (a program
// dump or an edit-buffer dump), or a slot chosen in the editor ends the waiting selection of
// 2/10, which then never leaves, however long one waits. That holds from the moment it has
// arrived, in the last milliseconds of the pause too: read at once but not applied yet (the
// received selection waits for its 10 ms timer), or not even read yet when the pause ends
// (the editor busy), or a bank select before the end whose program change comes after it.
// A bank select alone, on any channel, selects nothing: the slot written is selected (a little
// later, while its program change might still come) and is the current slot. The messages come
// through the editor's own input, as the synthesizer sends them. The main window's request for
// the edit buffer, held for the waiting selection, goes out once, after it where it leaves.
TEST_F(WriteDialog, ASelectionOrAProgramArrivingDuringThePauseEndsTheWaitingSelection)
{
    using Bytes = platform::ByteBuffer;
    const Bytes writtenBank{0xB0, 32, 2};
    const Bytes writtenProgram{0xC0, 10};
    const Bytes editRequest{0xF0, 0x01, 0x39, 0x06, 0xF7};
    const Bytes arriving = SimulatedSynth::makeProgram(3, 5);
    const Bytes dialBank{0xB0, 32, 3};
    const Bytes dialProgram{0xC0, 5};
    const Bytes bankAlone{0xB0, 32, 5};
    const Bytes bankAloneChannel16{0xBF, 32, 5};
    const Bytes programDump = SysexMessage::programDump(arriving, 3, 5);
    const Bytes editBufferDump = SysexMessage::editBufferDump(arriving);

    // The synthesizer's output reaches the editor's input port.
    InProcessMidiBackend &midi = readFromSynth();
    ASSERT_EQ(midi.connectionsTo("Synth"), 1);

    const struct
    {
        const char *way;
        std::vector<Bytes> beforeTheEnd;
        // False: the editor reads them only after the pause has ended.
        bool readAtOnce;
        std::vector<Bytes> afterTheEnd;
        // How long after the pause's end those arrive.
        int afterTheEndMilliseconds;
        bool editorSelects;
        // Whether the slot written is selected on the synthesizer after all.
        bool writtenSelected;
        // The current slot then.
        std::pair<std::int64_t, std::int64_t> slot;
    } ways[] = {
        {"the synthesizer's dial turned to 3/5",
         {dialBank, dialProgram},
         true,
         {},
         0,
         false,
         false,
         {3, 5}},
        {"the dial turned, read only after the end",
         {dialBank, dialProgram},
         false,
         {},
         0,
         false,
         false,
         {3, 5}},
        {"the dial's bank select before the end, its program change after it",
         {dialBank},
         true,
         {dialProgram},
         0,
         false,
         false,
         {3, 5}},
        {"the dial's bank select before the end, its program change 40 ms after it",
         {dialBank},
         true,
         {dialProgram},
         40,
         false,
         false,
         {3, 5}},
        {"a program dump of 3/5 arrives", {programDump}, true, {}, 0, false, false, {3, 5}},
        {"a program dump of 3/5, read only after the end",
         {programDump},
         false,
         {},
         0,
         false,
         false,
         {3, 5}},
        {"the synthesizer's edit buffer arrives",
         {editBufferDump},
         true,
         {},
         0,
         false,
         false,
         {2, 10}},
        {"the edit buffer, read only after the end",
         {editBufferDump},
         false,
         {},
         0,
         false,
         false,
         {2, 10}},
        {"3/5 selected in the editor", {}, true, {}, 0, true, false, {3, 5}},
        {"a bank select alone", {bankAlone}, true, {}, 0, false, true, {2, 10}},
        {"a bank select alone on channel 16",
         {bankAloneChannel16},
         true,
         {},
         0,
         false,
         true,
         {2, 10}},
        {"a bank select alone, read only after the end",
         {bankAlone},
         false,
         {},
         0,
         false,
         true,
         {2, 10}},
    };
    const auto position = [&](const Bytes &message) {
        return std::find(link->sent.begin(), link->sent.end(), message) - link->sent.begin();
    };
    for (const int beforeTheEnd : {1, 5, 10}) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::to_string(beforeTheEnd) + " ms before the pause ends: " + way.way);
            ManualClock clock;
            ASSERT_NO_FATAL_FAILURE(writeTo2_10AskingMeanwhile(clock, beforeTheEnd));

            for (const Bytes &message : way.beforeTheEnd)
                midi.play("Synth", message);
            if (way.readAtOnce)
                ManualClock::handleEvents();
            if (way.editorSelects)
                Q6_Select_Module::SelectBankProgram(3, 5, true);
            clock.advance(beforeTheEnd);
            if (way.afterTheEndMilliseconds > 0)
                clock.runFor(way.afterTheEndMilliseconds);
            for (const Bytes &message : way.afterTheEnd)
                midi.play("Synth", message);
            ManualClock::handleEvents();
            clock.advance(2000);
            const auto count = [&](const Bytes &message) {
                return std::count(link->sent.begin(), link->sent.end(), message);
            };
            const int written = way.writtenSelected ? 1 : 0;
            EXPECT_EQ(count(writtenBank), written);
            EXPECT_EQ(count(writtenProgram), written);
            EXPECT_EQ(count(editRequest), 1) << "the held request goes out once";
            if (way.writtenSelected) {
                EXPECT_LT(position(writtenBank), position(writtenProgram));
                EXPECT_LT(position(writtenProgram), position(editRequest));
            }
            EXPECT_EQ(std::make_pair(Program_Module::Cur_SBn, Program_Module::Cur_SPr), way.slot);
            ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
        }
    }
    MIDI_Port_Module::setBackend(nullptr);
    MIDI_Module::Reset_State();
}

// Bank selects alone, every 80 ms (or 50, or 120) for 3 s from just before the pause ends, hold
// the written slot's selection, and the edit-buffer request held behind it, back no longer than
// 100 ms after the first of them: then both leave, in order, and the written slot is current.
TEST_F(WriteDialog, LoneBankSelectsInARowHoldTheWrittenSlotsSelectionBackOnlyOnce)
{
    using Bytes = platform::ByteBuffer;
    const Bytes writtenBank{0xB0, 32, 2};
    const Bytes writtenProgram{0xC0, 10};
    const Bytes editRequest{0xF0, 0x01, 0x39, 0x06, 0xF7};

    InProcessMidiBackend &midi = readFromSynth();
    ASSERT_EQ(midi.connectionsTo("Synth"), 1);

    for (const auto &[every, beforeTheEnd] :
         std::vector<std::pair<int, int>>{{80, 1}, {80, 10}, {80, 60}, {50, 110}, {120, 60}}) {
        SCOPED_TRACE("every " + std::to_string(every) + " ms, the first " +
                     std::to_string(beforeTheEnd) + " ms before the pause ends");
        ManualClock clock;
        ASSERT_NO_FATAL_FAILURE(writeTo2_10AskingMeanwhile(clock, beforeTheEnd));

        // Milliseconds since the first bank select at which the written selection left.
        int left = -1;
        for (int since = 0; since < 3000; ++since) {
            if (since % every == 0) {
                midi.play("Synth", {0xB0, 32, 5});
                ManualClock::handleEvents();
            }
            clock.advance(1);
            if (left < 0 &&
                std::find(link->sent.begin(), link->sent.end(), writtenBank) != link->sent.end()) {
                left = since + 1;
                EXPECT_EQ(Program_Module::Cur_SBn, 2) << "the written bank is current again";
            }
        }
        // Or when the pause ends, where the first came earlier than 100 ms before that.
        EXPECT_EQ(left, std::max(100, beforeTheEnd))
            << "the written slot's selection leaves 100 ms after the first";
        const std::vector<Bytes> expected{writtenBank, writtenProgram, editRequest};
        EXPECT_EQ(std::vector<Bytes>(link->sent.begin() + 1, link->sent.end()), expected);
        ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
    }
    MIDI_Port_Module::setBackend(nullptr);
    MIDI_Module::Reset_State();
}

TEST_F(WriteDialog, AWriteWithoutBothSelectionsIsRefusedAndTheDialogStaysOpen)
{
    writesnd &dialog = open();
    WriteProgContainer &bank = *dialog.WriteProg();
    bank.sper()->setText("Never Written");
    link->sent.clear();
    bank.Combo_PRG()->clearSelection();
    Pointer::clickOn(*dialog.oks());
    bank.Combo_PRG()->selectRow(3);
    bank.Combo_BNK()->clearSelection();
    Pointer::clickOn(*dialog.oks());
    QApplication::processEvents();
    EXPECT_TRUE(link->sent.empty());
    EXPECT_EQ(Declaration_Module::EVL_EDIT->trimName(), "Warm Pad");
    ASSERT_EQ(writesnd::existing(), &dialog);
    EXPECT_TRUE(dialog.isVisible());

    // Phantom mode stores nothing while there is no collection, and stays open too.
    dialog.set_Type(true);
    EXPECT_EQ(dialog.windowTitle(), "Write Program to Phantom Banks");
    EXPECT_EQ(dialog.WriteProg()->x(), -2000);
    EXPECT_TRUE(dialog.WritePhan()->isVisible());
    EXPECT_EQ(dialog.WriteProg()->sper()->text(), "Never Written") << "typed text stays";
    Pointer::clickOn(*dialog.oks());
    EXPECT_TRUE(link->sent.empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(WriteDialog, CancelWritesNothingAndTheModeIsKeptForTheNextDialog)
{
    writesnd &first = open();
    first.set_Type(true);
    Pointer::clickOn(*first.scl());
    ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
    EXPECT_TRUE(link->sent.empty());
    writesnd &second = open();
    EXPECT_EQ(second.windowTitle(), "Write Program to Phantom Banks");
    Pointer::clickOn(*second.But_BANKS());
    EXPECT_FALSE(writesnd::WRITE_TYPE);
    EXPECT_TRUE(second.WriteProg()->isVisible());
}

TEST_F(WriteDialog, ReturnPressesOkAndNoteKeysPlay)
{
    writesnd &dialog = open();
    dialog.WriteProg()->Combo_BNK()->selectRow(1);
    dialog.WriteProg()->Combo_PRG()->selectRow(2);
    QTest::keyClick(&dialog, Qt::Key_Z, Qt::NoModifier);
    EXPECT_TRUE(
        Key_Play_Module::NOTE_KEY[static_cast<std::size_t>(Key_Play_Module::codeOfLetter('z'))]);
    QTest::keyClick(&dialog, Qt::Key_Return);
    ASSERT_EQ(dumpsSent().size(), 1u);
    EXPECT_EQ(dumpsSent()[0][4], 1);
    EXPECT_EQ(dumpsSent()[0][5], 2);
}

// With no MIDI, or the synthesizer switched off or unplugged after its port was chosen, OK
// writes nothing: the edited sound, the slot and the current slot stay as they were, the user
// is told why, and the dialog keeps the typed name and the chosen slot, so the same OK writes
// them once the output is back.
TEST_F(WriteDialog, AWriteThatCannotGoOutKeepsTheSoundTheSlotAndTheDialog)
{
    for (const SynthLink::Loss loss : SynthLink::Losses) {
        SCOPED_TRACE(SynthLink::lossName(loss));
        writeThatCannotGoOut(loss);
    }
}

void WriteDialog::writeThatCannotGoOut(SynthLink::Loss loss)
{
    const struct
    {
        const char *way;
        std::function<void(writesnd &)> pressOk;
    } ways[] = {
        {"mouse on OK", [](writesnd &d) { Pointer::clickOn(*d.oks()); }},
        {"Return in the name",
         [](writesnd &d) { QTest::keyClick(d.WriteProg()->sper(), Qt::Key_Return); }},
        {"Return in the slot list",
         [](writesnd &d) { QTest::keyClick(d.WriteProg()->Combo_PRG(), Qt::Key_Return); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        writesnd &dialog = open();
        WriteProgContainer &bank = *dialog.WriteProg();
        const platform::ByteBuffer sound = Declaration_Module::EVL_EDIT->Data;
        const platform::ByteBuffer slot = Declaration_Module::X_PROG(1, 5).Data;
        bank.sper()->setText("Walk Lead");
        bank.categX = 9;
        bank.Combo_BNK()->selectRow(1);
        bank.Combo_PRG()->selectRow(5);
        link->loseOutput(loss);
        told.clear();
        selections.clear();
        way.pressOk(dialog);
        QApplication::processEvents();

        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, sound) << "the edited sound stays";
        EXPECT_EQ(Declaration_Module::X_PROG(1, 5).Data, slot);
        EXPECT_EQ(Program_Module::Cur_SBn, 2);
        EXPECT_EQ(Program_Module::Cur_SPr, 41);
        EXPECT_TRUE(selections.empty());
        EXPECT_EQ(told, std::vector<std::string>{WinPrgSend_supportModule::Output_Closed_Text(0)});
        ASSERT_EQ(writesnd::existing(), &dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(bank.sper()->text(), "Walk Lead");
        EXPECT_EQ(bank.categX, 9);
        EXPECT_EQ(bank.Combo_BNK()->firstSelectedRow(), 1);
        EXPECT_EQ(bank.Combo_PRG()->firstSelectedRow(), 5);

        // The output is back: the same choices write.
        link->restoreOutput();
        way.pressOk(dialog);
        ULK_Program written;
        written.SetData(link->synth.banks[1][5]);
        EXPECT_EQ(written.trimName(), "Walk Lead");
        EXPECT_EQ(written.Cat(), 9);
        EXPECT_EQ(Declaration_Module::X_PROG(1, 5).Data, written.Data);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, written.Data);
        EXPECT_EQ(Program_Module::Cur_SBn, 1);
        EXPECT_EQ(Program_Module::Cur_SPr, 5);
        EXPECT_EQ(told.size(), 1u);
        ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
        // Back to where each way starts.
        Declaration_Module::EVL_EDIT->SetData(sound);
        Program_Module::Cur_SBn = 2;
        Program_Module::Cur_SPr = 41;
    }
}

// The notice of a write that could not go out is a window of its own: coming back from it, the
// dialog still holds what the user typed and picked.
TEST_F(WriteDialog, ComingBackFromTheNoticeKeepsTheTypedNameAndTheChosenSlot)
{
    writesnd &dialog = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    WriteProgContainer &bank = *dialog.WriteProg();
    bank.sper()->setText("Walk Lead");
    bank.Combo_BNK()->selectRow(1);
    bank.Combo_PRG()->selectRow(5);
    link->outputOpen = false;
    platform::userNotice().tell.set([this](const std::string &text) {
        told.push_back(text);
        QDialog notice;
        notice.setModal(true);
        notice.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&notice));
    });
    QTest::keyClick(bank.sper(), Qt::Key_Return);
    // The notice closed; the window manager gives the activation back.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(bank.sper()->text(), "Walk Lead");
    EXPECT_EQ(bank.Combo_BNK()->firstSelectedRow(), 1);
    EXPECT_EQ(bank.Combo_PRG()->firstSelectedRow(), 5);
    EXPECT_EQ(QApplication::focusWidget(), bank.sper()) << "typing goes on in the name";
}

// The synthesizer selects its slot 903 while the dialog stands open, behind another window or
// behind the notice of a write that could not go out. Coming back from another window fills the
// pages from the program now on the panel, and OK writes that program under its own name;
// coming back from the notice keeps what was typed and picked, and OK writes the program the
// dialog was filled from under the name typed. Neither writes one program under the other's
// name.
TEST_F(WriteDialog, AfterAnotherProgramTookThePanelsPlaceOkWritesTheProgramItsNameBelongsTo)
{
    const platform::ByteBuffer warmPad = Declaration_Module::EVL_EDIT->Data;
    for (const bool behindTheNotice : {false, true}) {
        SCOPED_TRACE(behindTheNotice ? "behind the notice" : "behind another window");
        Declaration_Module::EVL_EDIT->SetData(warmPad);
        Program_Module::Cur_SBn = 2;
        Program_Module::Cur_SPr = 41;
        const platform::ByteBuffer selected = Declaration_Module::X_PROG(9, 3).Data;
        writesnd &dialog = open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        WriteProgContainer &bank = *dialog.WriteProg();
        bank.sper()->setText("Walk Lead");
        bank.Combo_BNK()->selectRow(1);
        bank.Combo_PRG()->selectRow(5);
        const auto synthesizerSelects = [] {
            QDialog other;
            other.setModal(true);
            other.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
            Q6_Select_Module::SelectBankProgram(9, 3, false);
        };
        if (behindTheNotice) {
            link->outputOpen = false;
            platform::userNotice().tell.set([&](const std::string &text) {
                told.push_back(text);
                synthesizerSelects();
            });
            QTest::keyClick(bank.sper(), Qt::Key_Return);
            ASSERT_EQ(told.size(), 1u);
            link->outputOpen = true;
        } else {
            synthesizerSelects();
        }
        ASSERT_EQ(Declaration_Module::EVL_EDIT->Data, selected);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QApplication::processEvents();
        ULK_Program expected;
        if (behindTheNotice) {
            EXPECT_EQ(bank.sper()->text(), "Walk Lead");
            expected.SetData(warmPad);
            expected.SetNameA("Walk Lead");
        } else {
            EXPECT_EQ(bank.sper()->text(), "Bank Nine 3");
            expected.SetData(selected);
        }
        bank.Combo_BNK()->selectRow(1);
        bank.Combo_PRG()->selectRow(5);
        told.clear();
        ManualClock clock;
        QTest::keyClick(bank.sper(), Qt::Key_Return);
        clock.advance(WinPrgSend_supportModule::Write_Pause());
        EXPECT_TRUE(told.empty());
        // Which program's sound, under which name, as a failure names it.
        const auto described = [&](const platform::ByteBuffer &data) {
            ULK_Program program;
            program.SetData(data);
            const auto soundOf = [&](const platform::ByteBuffer &other) {
                ULK_Program renamed;
                renamed.SetData(other);
                renamed.SetNameA(program.Name());
                renamed.SetCat(program.Cat());
                return renamed.Data == data;
            };
            // Appended piece by piece: GCC 12 at -O2 and above takes a literal plus a temporary
            // string for an overflow (-Wstringop-overflow, a false warning).
            std::string text(1, '"');
            text += program.trimName();
            text += "\", the sound of ";
            text += soundOf(warmPad) ? "Warm Pad" : soundOf(selected) ? "slot 903" : "another";
            return text;
        };
        EXPECT_EQ(described(link->synth.banks[1][5]), described(expected.Data));
        EXPECT_EQ(link->synth.banks[1][5], expected.Data);
        EXPECT_EQ(Declaration_Module::X_PROG(1, 5).Data, expected.Data);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, expected.Data);
        ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
    }
}

// A keyboard-only user reaches every control of the dialog with Tab and Shift+Tab, chooses the
// bank and the slot with the arrow keys, writes with Return and cancels with Escape.
TEST_F(WriteDialog, TabReachesEveryControlAndEscapeCancels)
{
    writesnd &dialog = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    WriteProgContainer &bank = *dialog.WriteProg();
    const std::vector<QWidget *> order{bank.sper(),          bank.Combo_PRG(), bank.Combo_BNK(),
                                       dialog.oks(),         dialog.scl(),     dialog.But_BANKS(),
                                       dialog.But_PHANTOM(), bank.sper()};
    ASSERT_EQ(QApplication::focusWidget(), bank.sper());
    for (std::size_t step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[step])
            << "Tab " << step << " reached "
            << QApplication::focusWidget()->metaObject()->className();
    }
    for (std::size_t step = order.size() - 1; step-- > 0;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order[step]) << "Shift+Tab to " << step;
    }

    // Name, then the bank by its list (Tab twice), the slot by its list (Shift+Tab), Return.
    QTest::keyClicks(bank.sper(), "Keyed In");
    QTest::keyClick(bank.sper(), Qt::Key_Tab);
    QTest::keyClick(bank.Combo_PRG(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), bank.Combo_BNK());
    QTest::keyClick(bank.Combo_BNK(), Qt::Key_Down);
    EXPECT_EQ(bank.Combo_BNK()->firstSelectedRow(), 3);
    QTest::keyClick(bank.Combo_BNK(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), bank.Combo_PRG());
    QTest::keyClick(bank.Combo_PRG(), Qt::Key_Down);
    EXPECT_EQ(bank.Combo_PRG()->firstSelectedRow(), 42);
    link->sent.clear();
    QTest::keyClick(bank.Combo_PRG(), Qt::Key_Return);
    ASSERT_EQ(dumpsSent().size(), 1u);
    EXPECT_EQ(dumpsSent()[0][4], 3);
    EXPECT_EQ(dumpsSent()[0][5], 42);
    EXPECT_EQ(Declaration_Module::X_PROG(3, 42).trimName(), "Keyed In");
    ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
    // The slot written is selected once the synthesizer has had its pause to store it: that
    // selection goes out before the cancelled dialogs below are watched for sends.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(link->sent.begin(), link->sent.end(), [](const auto &message) {
                return !message.empty() && (message[0] & 0xF0) == 0xC0;
            });
        },
        10000));

    // Escape cancels from every control, in both modes, with nothing written or changed.
    const platform::ByteBuffer sound = Declaration_Module::EVL_EDIT->Data;
    for (const bool phantom : {false, true}) {
        for (int control = 0; control < 5; ++control) {
            SCOPED_TRACE(testing::Message() << "phantom " << phantom << ", control " << control);
            writesnd::WRITE_TYPE = phantom;
            writesnd &again = open();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
            WritePanel &page = phantom ? static_cast<WritePanel &>(*again.WritePhan())
                                       : static_cast<WritePanel &>(*again.WriteProg());
            page.sper()->setText("Not Written");
            for (int tab = 0; tab < control; ++tab)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            link->sent.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
            EXPECT_TRUE(link->sent.empty());
            EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, sound);
            EXPECT_EQ(writesnd::WRITE_TYPE, phantom) << "the mode stays";
            delete writesnd::existing();
        }
    }
}

// Each list of the dialog shows the keyboard focus while it holds it, on both pages: Tab into
// the slot list, then into the bank list, frames the list the keys go to, and Tab on to OK
// gives each list back the picture it had before.
TEST_F(WriteDialog, AListShowsTheKeyboardFocusWhileItHasIt)
{
    for (const bool phantom : {false, true}) {
        SCOPED_TRACE(phantom ? "phantom page" : "bank page");
        writesnd::WRITE_TYPE = phantom;
        writesnd &dialog = open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        WritePanel &page = phantom ? static_cast<WritePanel &>(*dialog.WritePhan())
                                   : static_cast<WritePanel &>(*dialog.WriteProg());
        const std::vector<List_BoxClass *> lists{
            phantom ? dialog.WritePhan()->Combo_Prog() : dialog.WriteProg()->Combo_PRG(),
            phantom ? dialog.WritePhan()->Combo_Bank() : dialog.WriteProg()->Combo_BNK()};
        std::vector<QImage> unfocused;
        for (List_BoxClass *list : lists) {
            unfocused.push_back(list->grab().toImage());
            EXPECT_FALSE(WindowLook::showsFocusFrame(*list));
        }
        ASSERT_EQ(QApplication::focusWidget(), page.sper());
        for (std::size_t i = 0; i < lists.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "slot list" : "bank list");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), lists[i]);
            EXPECT_NE(lists[i]->grab().toImage(), unfocused[i]) << "Tab changed nothing on screen";
            EXPECT_TRUE(WindowLook::showsFocusFrame(*lists[i]));
            for (std::size_t other = 0; other < lists.size(); ++other)
                if (other != i) {
                    EXPECT_FALSE(WindowLook::showsFocusFrame(*lists[other]));
                }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dialog.oks());
        for (std::size_t i = 0; i < lists.size(); ++i)
            EXPECT_EQ(lists[i]->grab().toImage(), unfocused[i]) << "list " << i;
        delete writesnd::existing();
    }
}

TEST_F(WriteDialog, TheRequestOpensTheDialogOnTheSynthesizersEditBuffer)
{
    ULK_Program buffer;
    buffer.SetData(SimulatedSynth::makeProgram(4, 4));
    buffer.SetNameA("From The Synth");
    link->synth.editBuffer = buffer.Data;
    KVL_MIDI_Module::req_DUMP_toWRITE();
    EXPECT_EQ(writesnd::existing(), nullptr);
    ASSERT_TRUE(link->waitForReplies(1));
    ASSERT_NE(writesnd::existing(), nullptr);
    EXPECT_FALSE(KVL_MIDI_Module::WRITE_ADD_toWRITE);
    EXPECT_EQ(writesnd::existing()->WriteProg()->sper()->text(), "From The Synth");
}

} // namespace

namespace {

// Through the port layer, a write by Return in the name field waits behind the pause after an
// earlier dump. Where it leaves, the slot takes the program and is selected only then; where the
// synthesizer goes while it waits, it is dropped: the slot keeps its program, the panel keeps
// the edit, nothing is selected, and the user is told which slot was not written.
TEST_F(WriteDialog, AWriteThatWaitsIsStoredAndSelectedOnlyOnceItHasLeft)
{
    MIDI_Module::Reset_State();
    for (const bool goes : {false, true}) {
        SCOPED_TRACE(goes ? "the synthesizer goes" : "it leaves");
        InProcessMidiBackend *midi = &sendToSynth(2000);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
        const platform::ByteBuffer before = Declaration_Module::X_PROG(2, 10).Data;
        const platform::ByteBuffer edit = Declaration_Module::EVL_EDIT->Data;
        told.clear();
        selections.clear();

        WriteProgContainer &page = *open().WriteProg();
        page.sper()->setText("Written Pad");
        page.Combo_BNK()->selectRow(2);
        page.Combo_PRG()->selectRow(10);
        // The earlier dump just before the key: the pause after it is far longer than a busy
        // machine takes between the two.
        ASSERT_TRUE(MIDI_Module::Send_sysex({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
        QTest::keyClick(page.sper(), Qt::Key_Return);
        ASSERT_EQ(MIDI_Port_Module::waitingMessages(), 1) << "the dump waits behind the pause";
        EXPECT_EQ(Declaration_Module::X_PROG(2, 10).Data, before);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, edit);
        EXPECT_TRUE(selections.empty());

        if (goes) {
            midi->removeDestination("Synth");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 20000));
            EXPECT_EQ(told,
                      std::vector<std::string>{WinPrgSend_supportModule::Not_Written_Text(2, 10)});
            EXPECT_EQ(Declaration_Module::X_PROG(2, 10).Data, before);
            EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, edit) << "the panel keeps the edit";
            EXPECT_TRUE(selections.empty());
        } else {
            ASSERT_TRUE(
                QTest::qWaitFor([] { return MIDI_Port_Module::waitingMessages() == 0; }, 20000));
            QApplication::processEvents();
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(Declaration_Module::X_PROG(2, 10).trimName(), "Written Pad");
            EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, Declaration_Module::X_PROG(2, 10).Data);
            EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{2, 10}}));
        }
        Q6_Select_Module::Forget_Selection_After_Write();
        MIDI_Port_Module::setBackend(nullptr);
        delete writesnd::existing();
        Declaration_Module::X_PROG(2, 10).SetData(before);
        Declaration_Module::EVL_EDIT->SetData(edit);
    }
    MIDI_Module::Reset_State();
}

} // namespace
