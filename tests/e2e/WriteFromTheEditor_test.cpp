#include "AppFixture.h"

#include "banks/EditBufferRequests.h"
#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/WritePhantomContainer.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "controls/UlKBut.h"
#include "editor/EditA_Con.h"
#include "editor/OLEDClass.h"
#include "editor/OnLineClass.h"
#include "editor/ParBar.h"
#include "editor/TopFrame.h"
#include "editor/segm7_Class.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/SndMutCont.h"
#include "midi/KVL_Zip.h"
#include "midi/Q6_Select_Module.h"
#include "midi/ZZZZZ.h"
#include "midi/ui/M_REC.h"
#include "model/Q_6_Control_Module.h"
#include "platform/gui/MenuBuilder.h"
#include "setup/ui/MIDI_IO.h"
#include "setup/ui/MidiListClass.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The write dialog as the editor's windows open it, and what the top frame shows after a
// write or a bank receive.
class WriteFromTheEditor : public AppRun
{
protected:
    void SetUp() override
    {
        AppRun::SetUp();
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 100; ++slot) {
                ULK_Program record;
                record.SetData(SimulatedSynth::makeProgram(bank, slot));
                record.SetNameA("Stored " + std::to_string(bank * 100 + slot));
                // A category the synthesizer knows: reading one above 25 resets it to 0.
                record.SetCat((bank + slot) % 26);
                stored[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] =
                    record.Data;
            }
    }

    // The editor past its splash with the store above; with a synthesizer, on its ports.
    void startEditor(bool withSynth)
    {
        if (withSynth)
            offerSynth("Test Synth");
        writeFullPreferences();
        start();
        endSplash();
        // With a synthesizer, its ports are open once the editor asked for its edit buffer.
        if (withSynth) {
            ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
        }
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 100; ++slot) {
                ULK_Program record;
                record.SetData(
                    stored[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]);
                Declaration_Module::X_PROG.put(bank, slot, record);
            }
        window = EditX::existing();
    }

    // What the top frame's program display shows: number, then name.
    static std::pair<QString, QString> topFrame()
    {
        const OLEDClass &display = *TopFrame::current()->OLED();
        return {display.CurSndN, display.CurSndT};
    }
    // The number the programmer's seven-segment display paints.
    static QString sevenSegments()
    {
        const auto digits = segm7_Class::digits(Program_Module::Cur_SBn, Program_Module::Cur_SPr);
        return QString::number(digits[0]) + QString::number(digits[1]) + QString::number(digits[2]);
    }

    // The synthesizer switched off after its port was chosen: its ports go, and the MIDI system
    // takes what is still sent to them and delivers it nowhere, as ALSA and JACK do.
    void synthesizerGoes()
    {
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen()) << "the port was chosen and open";
        midi->setGonePortsTakeMessages(true);
        midi->removeSource(synthName);
        midi->removeDestination(synthName);
    }
    // MIDI Setup opened by the view bar's MIDI button, then Poll pressed.
    static MIDI_IO &pollInMidiSetup()
    {
        UlKBut *button = EditX::existing()->DSPL()->ParamBar()->BUT(7);
        Pointer::clickOn(*button, QPoint(10, 7));
        MIDI_IO &setup = *MIDI_IO::existing();
        Pointer::clickOn(*setup.Gtt());
        return setup;
    }
    // The synthesizer is back and its output chosen again in MIDI Setup.
    void synthesizerBackAndChosen()
    {
        offerSynthAgain();
        MIDI_IO &setup = pollInMidiSetup();
        MidiListClass &outputs = *setup.CB_OUT();
        int row = -1;
        for (int r = 0; r < outputs.rowCount(); ++r)
            if (outputs.PortName[static_cast<std::size_t>(r)] == synthName)
                row = r;
        ASSERT_GE(row, 0);
        Pointer::clickOn(*outputs.viewport(),
                         outputs.visualRect(outputs.model()->index(row, 0)).center());
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
        setup.hide();
    }

    std::array<std::array<Bytes, 100>, 10> stored;
    EditX *window = nullptr;
};

// After OK the top frame shows the slot written with the name written, and the seven-segment
// number is the same slot; the main window coming back, which asks the synthesizer for its edit
// buffer, does not take the name back.
TEST_F(WriteFromTheEditor, TheTopFrameShowsTheSlotWrittenWithTheNameWritten)
{
    startEditor(true);
    ULK_Program sound;
    sound.SetData(SimulatedSynth::makeProgram(6, 66));
    sound.SetNameA("Old Name");
    sound.SetCat(4);
    Declaration_Module::EVL_EDIT->CopyFrom(sound);
    // The synthesizer's edit buffer answered a write request: the dialog opens.
    sysexHooks().showWriteDialog();
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
    writesnd &dialog = *writesnd::existing();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    WriteProgContainer &bank = *dialog.WriteProg();
    QTest::keyClicks(bank.sper(), "Walk Lead");
    bank.Combo_BNK()->selectRow(1);
    bank.Combo_PRG()->selectRow(5);
    midi->clearReceived();
    QTest::keyClick(bank.sper(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
    EXPECT_EQ(Declaration_Module::X_PROG(1, 5).trimName(), "Walk Lead");
    EXPECT_EQ(topFrame(), std::make_pair(QString("105"), QString("Walk Lead")));
    EXPECT_EQ(sevenSegments(), "105");

    // The main window comes back and asks the synthesizer for its edit buffer. The synthesizer
    // answers as one does: a write into a slot leaves its edit buffer alone, a program change
    // loads the slot selected (here, what was just written there), and the answer holds what
    // it received before the request.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
    std::vector<Bytes> beforeRequest = sentToSynth();
    beforeRequest.erase(std::find(beforeRequest.begin(), beforeRequest.end(), EditBufferRequest),
                        beforeRequest.end());
    ULK_Program editBuffer;
    editBuffer.CopyFrom(sound);
    int bankSelected = -1;
    for (const Bytes &message : beforeRequest) {
        if (message.size() == 3 && (message[0] & 0xF0) == 0xB0 && message[1] == 32)
            bankSelected = message[2];
        if (message.size() == 2 && (message[0] & 0xF0) == 0xC0 && bankSelected == 1 &&
            message[1] == 5)
            editBuffer.CopyFrom(Declaration_Module::X_PROG(1, 5));
    }
    midi->play(synthName, ZZZZZ::Format_ULK_Program_Edit(editBuffer));
    ASSERT_TRUE(waitUntil(
        [&] { return Declaration_Module::EVL_EDIT->Data == editBuffer.Data; }, Patience))
        << Declaration_Module::EVL_EDIT->trimName() << " / " << editBuffer.trimName();
    EXPECT_EQ(topFrame(), std::make_pair(QString("105"), QString("Walk Lead")));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->trimName(), "Walk Lead");

    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(TopFrame::current()->grab().save(folder + "/top-frame-after-write.png"));

    // A write that cannot go out leaves the top frame on what it showed.
    MIDI_Port_Module::KillMIDI();
    ASSERT_TRUE(MenuDispatch::choose(window, "EditWriteProgram", -1, false));
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
    writesnd &again = *writesnd::existing();
    again.WriteProg()->sper()->setText("Never There");
    again.WriteProg()->Combo_BNK()->selectRow(3);
    again.WriteProg()->Combo_PRG()->selectRow(9);
    Pointer::clickOn(*again.oks());
    EXPECT_EQ(topFrame(), std::make_pair(QString("105"), QString("Walk Lead")));
    EXPECT_EQ(sevenSegments(), "105");
}

// A library program auditioned into the edit buffer, then the bank received in the bank
// manager: the top frame keeps the current slot's number with the name and category of the
// program on the panel, not those the store now holds at that slot, and the programmer's
// seven-segment number is the same slot.
TEST_F(WriteFromTheEditor, AfterAnAuditionAndABankReceiveTheTopFrameNamesTheProgramOnThePanel)
{
    startEditor(true);
    ASSERT_TRUE(Declaration_Module::LIVEEDIT) << "auditions reach the panel";
    Q6_Select_Module::SelectBankProgram(1, 0, false);
    ASSERT_EQ(topFrame(), std::make_pair(QString("100"), QString("Stored 100")));
    midi->clearReceived();

    ASSERT_TRUE(MenuDispatch::choose(window, "FilePyx208BankManagerLibrarian", -1, false));
    P_BANK &manager = *P_BANK::existing();
    Pointer::clickOn(*manager.ButB(2), QPoint(5, 5));
    ASSERT_EQ(Program_Module::Cur_SBn, 2);

    // The user plays a library program by its row's send icon (or by selecting the row, with
    // auto audition on; a click in the icon's place does either).
    ULK_Program auditioned;
    auditioned.SetData(SimulatedSynth::makeProgram(8, 88));
    auditioned.SetNameA("Auditioned Pad");
    auditioned.SetCat(7);
    NewLibrary_Module::PLIB->AddItem(auditioned.Data, 0);
    NewLibrary_Module::PLIB->Current_Cat = 0;
    manager.DISPLAY_CATS();
    // Wide enough for the library beside the banks, as the user makes it.
    manager.resize(1400, manager.height());
    QApplication::processEvents();
    ListBox_ProgLib_Class &library = *manager.LibGrid();
    ASSERT_GE(library.rowCount(), 1);
    int rowTop = -1;
    int rowBottom = -1;
    for (int y = 0; y < library.viewport()->height(); ++y)
        if (library.rowAt(QPoint(1, y)) == 0) {
            rowTop = rowTop < 0 ? y : rowTop;
            rowBottom = y;
        }
    ASSERT_GE(rowTop, 0);
    QPoint icon(-1, -1);
    for (int y = 0; y <= rowBottom - rowTop && icon.x() < 0; ++y)
        for (int x = 0; x < library.viewport()->width() && icon.x() < 0; ++x)
            if (library.inSendArea(x, y))
                icon = QPoint(x + 2, rowTop + y + 2);
    ASSERT_GE(icon.x(), 0);
    const QPoint inManager = library.viewport()->mapTo(&manager, icon);
    QWidget *under = manager.childAt(inManager);
    ASSERT_EQ(under, library.viewport())
        << manager.isVisible() << " " << library.isVisible() << " " << inManager.x() << ","
        << inManager.y() << " " << manager.width() << "x" << manager.height() << " "
        << library.viewport()->width() << "x" << library.viewport()->height();
    Pointer::clickOn(*under, under->mapFrom(&manager, inManager));
    ASSERT_EQ(Declaration_Module::EVL_EDIT->trimName(), "Auditioned Pad");
    ASSERT_EQ(topFrame().second, QString("Auditioned Pad"));
    ASSERT_TRUE(MenuDispatch::choose(&manager, "MIDI_ReceiveUserBank", -1, false));
    M_REC *receiver = M_REC::openInstance();
    ASSERT_NE(receiver, nullptr);
    receiver->HScroll1()->setValue(1);
    Pointer::clickOn(*receiver->StartCom());
    // The synthesizer answers each program request with its program, named after its slot.
    std::size_t answered = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto sent = sentToSynth();
            for (; answered < sent.size(); ++answered) {
                const Bytes &request = sent[answered];
                if (request.size() == 7 && request[3] == 0x05) {
                    ULK_Program program;
                    program.SetData(SimulatedSynth::makeProgram(request[4], request[5]));
                    program.SetNameA("Synth " + std::to_string(request[4] * 100 + request[5]));
                    midi->play(synthName,
                               ZZZZZ::Format_ULK_Program(program, request[4], request[5]));
                }
            }
            return M_REC::openInstance() == nullptr;
        },
        Patience * 3));
    ASSERT_EQ(Declaration_Module::X_PROG(2, 0).trimName(), "Synth 200");
    QApplication::processEvents();

    EXPECT_EQ(sevenSegments(), "200");
    EXPECT_EQ(Declaration_Module::EVL_EDIT->trimName(), "Auditioned Pad");
    EXPECT_EQ(topFrame(), std::make_pair(QString("200"), QString("Auditioned Pad")));
    EXPECT_EQ(TopFrame::current()->OLED()->CurSndC.toStdString(), auditioned.Category());
}

// A keyboard user reaches the slot list before the bank list (Tab goes name, slots, banks):
// Ctrl+W, a name, Tab, Down four times, Tab, Down, Return writes the slot chosen in the bank
// chosen after it, not the current slot's number in that bank.
TEST_F(WriteFromTheEditor, TheSlotChosenBeforeTheBankIsTheSlotWritten)
{
    startEditor(true);
    Q6_Select_Module::SelectBankProgram(1, 8, false);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const Bytes currentSlot = Declaration_Module::X_PROG(1, 8).Data;
    const Bytes sameNumber = Declaration_Module::X_PROG(2, 8).Data;
    midi->clearReceived();

    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    // The synthesizer answers the request for its edit buffer: the dialog opens on it.
    ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
    ULK_Program buffer;
    buffer.SetData(SimulatedSynth::makeProgram(6, 66));
    buffer.SetNameA("Edited Sound");
    midi->play(synthName, ZZZZZ::Format_ULK_Program_Edit(buffer));
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
    writesnd &dialog = *writesnd::existing();
    ASSERT_TRUE(waitUntil([&] { return dialog.isActiveWindow(); }, Patience));
    QApplication::processEvents();
    WriteProgContainer &bank = *dialog.WriteProg();
    ASSERT_EQ(QApplication::focusWidget(), bank.sper());

    QTest::keyClicks(QApplication::focusWidget(), "Keyed Slot");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), bank.Combo_PRG());
    for (int step = 0; step < 4; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), bank.Combo_BNK());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(bank.Combo_PRG()->firstSelectedRow(), 12) << "the slot chosen stays chosen";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));

    EXPECT_EQ(Declaration_Module::X_PROG(2, 12).trimName(), "Keyed Slot");
    EXPECT_EQ(Declaration_Module::X_PROG(2, 8).Data, sameNumber);
    EXPECT_EQ(Declaration_Module::X_PROG(1, 8).Data, currentSlot);
    std::vector<std::pair<int, int>> dumped;
    for (const Bytes &message : sentToSynth())
        if (message.size() > 5 && message[0] == 0xF0 && message[3] == 0x02)
            dumped.emplace_back(message[4], message[5]);
    EXPECT_EQ(dumped, (std::vector<std::pair<int, int>>{{2, 12}}));
    EXPECT_EQ(topFrame(), std::make_pair(QString("212"), QString("Keyed Slot")));
}

// The synthesizer switched off after its port was chosen, as the user meets it: with MIDI Setup
// polled (its lists empty, the main window off line) or not, Ctrl+W, a name, a slot, Return
// stores nothing, leaves the top frame and the dialog as they were and tells the user, as with
// the output closed. Once the synthesizer is back and its port chosen again, the same Return
// writes.
TEST_F(WriteFromTheEditor, AWriteAfterTheSynthesizersPortWentAwayStoresNothingAndSaysSo)
{
    const struct
    {
        const char *way;
        bool poll;
    } ways[] = {{"Poll pressed in MIDI Setup", true}, {"nothing polled", false}};
    startEditor(true);
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        Q6_Select_Module::SelectBankProgram(2, 41, false);
        const Bytes sound = Declaration_Module::EVL_EDIT->Data;
        const Bytes slot = Declaration_Module::X_PROG(2, 10).Data;
        const auto frame = topFrame();
        synthesizerGoes();
        if (way.poll) {
            MIDI_IO &setup = pollInMidiSetup();
            EXPECT_EQ(setup.StatC()->text().toStdString(), "Not Connected");
            EXPECT_EQ(TopFrame::current()->STAT_OnLine()->text().toStdString(), "OFF-LINE");
            setup.hide();
        }
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        told.clear();

        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        // No edit buffer comes back: the watchdog says so and opens the dialog.
        ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
        writesnd &dialog = *writesnd::existing();
        ASSERT_TRUE(waitUntil([&] { return dialog.isActiveWindow(); }, Patience));
        QApplication::processEvents();
        WriteProgContainer &bank = *dialog.WriteProg();
        QTest::keyClicks(bank.sper(), "Offline One");
        bank.Combo_PRG()->selectRow(10);
        told.clear();
        const std::size_t sentBefore = midi->deliveries(synthName).size();
        QTest::keyClick(bank.sper(), Qt::Key_Return);
        QApplication::processEvents();

        EXPECT_EQ(told, std::vector<std::string>{WinPrgSend_supportModule::Output_Closed_Text(0)});
        EXPECT_EQ(Declaration_Module::X_PROG(2, 10).Data, slot) << "nothing stored";
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, sound);
        EXPECT_EQ(Program_Module::Cur_SPr, 41);
        EXPECT_EQ(topFrame(), frame);
        ASSERT_EQ(writesnd::existing(), &dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(bank.sper()->text(), "Offline One");
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());

        // Back, and chosen again: the same Return writes.
        synthesizerBackAndChosen();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QApplication::processEvents();
        bank.sper()->setText("Offline One");
        bank.Combo_BNK()->selectRow(2);
        bank.Combo_PRG()->selectRow(10);
        QTest::keyClick(bank.sper(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
        EXPECT_EQ(Declaration_Module::X_PROG(2, 10).trimName(), "Offline One");
        EXPECT_GT(midi->deliveries(synthName).size(), sentBefore);
        EXPECT_EQ(topFrame().first, QString("210"));
    }
}

// The genetics pane's Write and the patch maker's WRITE with the output closed, or open to the
// port of a synthesizer switched off after it was chosen: the editor says it cannot reach the
// synthesizer and opens the write dialog on the edit program; OK then writes nothing, and the
// bred or assembled sound, the slot and the current slot stay as they were, the user is told,
// and the dialog keeps what was typed and chosen.
TEST_F(WriteFromTheEditor, WriteFromAGeneratorWithTheOutputClosedKeepsTheSoundAndTheSlot)
{
    const struct
    {
        const char *button;
        std::function<UlKBut *(EditX &)> open;
    } buttons[] = {
        {"genetics Write",
         [](EditX &editor) {
             EXPECT_TRUE(MenuDispatch::choose(&editor, "OptionsProgramGenetics", -1, false));
             // The view's controls sit at fixed places: the user widens the window until its
             // exclusion pane, where Write is, is in sight.
             editor.resize(1280, 800);
             QApplication::processEvents();
             return SndMutCont::current() ? SndMutCont::current()->GFT()->BUT_WRITE() : nullptr;
         }},
        {"patch maker WRITE",
         [](EditX &editor) {
             EXPECT_TRUE(MenuDispatch::choose(&editor, "SoundGeneratorsPatchMaker", -1, false));
             return PatchMaker::existing() ? PatchMaker::existing()->ButF(1) : nullptr;
         }},
    };
    startEditor(true);
    Q6_Select_Module::SelectBankProgram(2, 41, false);
    // The synthesizer switched off after its port was chosen, or the output closed.
    for (const bool portGone : {true, false})
        for (const auto &way : buttons) {
            SCOPED_TRACE(portGone ? "port gone" : "output closed");
            SCOPED_TRACE(way.button);
            ULK_Program bred;
            bred.SetData(SimulatedSynth::makeProgram(6, 66));
            bred.SetNameA("Bred Sound");
            bred.SetCat(4);
            Declaration_Module::EVL_EDIT->CopyFrom(bred);
            const Bytes slotBefore = Declaration_Module::X_PROG(1, 5).Data;
            if (portGone) {
                synthesizerBackAndChosen();
                synthesizerGoes();
            } else {
                MIDI_Port_Module::KillMIDI();
                ASSERT_FALSE(MIDI_Port_Module::isOutputOpen());
            }
            told.clear();

            UlKBut *write = way.open(*window);
            ASSERT_NE(write, nullptr);
            ASSERT_TRUE(write->isVisible());
            Pointer::clickOn(*write, QPoint(5, 5));
            // No edit buffer comes back: the watchdog says so and opens the dialog.
            ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
            EXPECT_EQ(told, std::vector<std::string>{"Check connection."});
            writesnd &dialog = *writesnd::existing();
            // The user types once the dialog is in front: its activation fills it from the edit
            // program and the current slot.
            ASSERT_TRUE(waitUntil([&] { return dialog.isActiveWindow(); }, Patience));
            QApplication::processEvents();
            WriteProgContainer &bank = *dialog.WriteProg();
            EXPECT_EQ(bank.sper()->text(), "Bred Sound");
            bank.sper()->setText("Walk Lead");
            bank.Combo_BNK()->selectRow(1);
            bank.Combo_PRG()->selectRow(5);
            told.clear();
            Pointer::clickOn(*dialog.oks());
            QApplication::processEvents();

            EXPECT_EQ(told,
                      std::vector<std::string>{WinPrgSend_supportModule::Output_Closed_Text(0)});
            EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, bred.Data) << "the sound stays";
            EXPECT_EQ(Declaration_Module::X_PROG(1, 5).Data, slotBefore) << "the slot stays";
            EXPECT_EQ(Program_Module::Cur_SBn, 2);
            EXPECT_EQ(Program_Module::Cur_SPr, 41);
            EXPECT_EQ(topFrame().first, QString("241"));
            EXPECT_EQ(sevenSegments(), "241");
            ASSERT_EQ(writesnd::existing(), &dialog);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(bank.sper()->text(), "Walk Lead");
            EXPECT_EQ(bank.Combo_BNK()->firstSelectedRow(), 1);
            EXPECT_EQ(bank.Combo_PRG()->firstSelectedRow(), 5);
            EXPECT_EQ(window->TimerED().mode(), platform::Timer::Mode::Off)
                << "no reply is awaited any more";

            Pointer::clickOn(*dialog.scl());
            ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
            EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, bred.Data);
            EXPECT_EQ(Declaration_Module::X_PROG(1, 5).Data, slotBefore);
        }
}

// The write dialog open on the synthesizer's edit buffer, "Basic Program", and another program
// replaces the panel before OK: the synthesizer selects slot 009 ("Bells 009") by a bank select
// and a program change, or it comes back, after a write that found its port gone, with another
// sound in its edit buffer. OK stores and sends the program the dialog was opened for, under the
// name and category it shows (the name typed, where one was), never the program that replaced
// the panel; the panel, the top frame and the synthesizer's selection then show the slot
// written with what was written in it. A knob turned on the synthesizer meanwhile edits the same
// program: OK writes it with the edit. Opened by Ctrl+W or by the Edit menu's item; OK clicked
// or Return; the bank page, then the phantom page.
TEST_F(WriteFromTheEditor, OkWritesTheProgramTheDialogWasOpenedForWhenAnotherReplacedThePanel)
{
    enum class Opener { CtrlW, MenuItem };
    enum class Replaced {
        ByAProgramChange,
        ByTheEditBufferOfTheSynthesizerBack,
        // Not replaced: the same program edited by a knob turned on the synthesizer.
        NotButEditedOnTheSynthesizer
    };
    enum class Ok { Clicked, Return };
    const struct
    {
        const char *way;
        Opener opener;
        Replaced replaced;
        Ok ok;
        const char *typed;
    } ways[] = {
        {"Ctrl+W, a program change, OK clicked", Opener::CtrlW, Replaced::ByAProgramChange,
         Ok::Clicked, nullptr},
        {"menu item, a program change, a name typed, Return", Opener::MenuItem,
         Replaced::ByAProgramChange, Ok::Return, "Hörner Lead"},
        {"Ctrl+W, the synthesizer back, Return", Opener::CtrlW,
         Replaced::ByTheEditBufferOfTheSynthesizerBack, Ok::Return, nullptr},
        {"menu item, the synthesizer back, a name typed, OK clicked", Opener::MenuItem,
         Replaced::ByTheEditBufferOfTheSynthesizerBack, Ok::Clicked, "Kept Name"},
        {"Ctrl+W, a knob turned on the synthesizer, Return", Opener::CtrlW,
         Replaced::NotButEditedOnTheSynthesizer, Ok::Return, nullptr},
    };
    startEditor(true);
    ULK_Program bells;
    bells.SetData(SimulatedSynth::makeProgram(0, 9));
    bells.SetNameA("Bells 009");
    bells.SetCat(5);
    Declaration_Module::X_PROG.put(0, 9, bells);
    ULK_Program basic;
    basic.SetData(SimulatedSynth::makeProgram(6, 66));
    basic.SetNameA("Basic Program");
    basic.SetCat(0);
    ULK_Program synthesizers;
    synthesizers.SetData(SimulatedSynth::makeProgram(7, 77));
    synthesizers.SetNameA("Held In The Synth");
    synthesizers.SetCat(9);
    ASSERT_NE(basic.Data, bells.Data);
    ASSERT_NE(basic.Data, synthesizers.Data);
    // A knob of the synthesizer and the NRPN it sends, with a value Basic Program does not hold.
    std::int64_t knobNrpn = 1;
    while (knobNrpn < 16384 && !Q_6_Control_Module::parameterForNrpn(knobNrpn))
        ++knobNrpn;
    ASSERT_LT(knobNrpn, 16384);
    const std::int64_t knob = *Q_6_Control_Module::parameterForNrpn(knobNrpn);
    ULK_Program edited;
    edited.CopyFrom(basic);
    edited.set_PARM(knob, basic.get_PARM(knob) == 1 ? 2 : 1);
    ASSERT_NE(edited.Data, basic.Data);
    // A program as a failure names it: its name, its category and whose sound it carries.
    const auto described = [&](const Bytes &data) {
        ULK_Program program;
        program.SetData(data);
        const int category = static_cast<int>(data.at(ULK_Program::CategoryOffset));
        const auto soundOf = [&](const ULK_Program &other) {
            ULK_Program renamed;
            renamed.CopyFrom(other);
            renamed.SetNameA(program.Name());
            renamed.SetCat(category);
            return renamed.Data == data;
        };
        // Begun with a string, not a literal: GCC 12 takes a literal put before a temporary
        // string for a copy of unbounded size (-Wstringop-overflow) at -O2 and above.
        std::string quoted(1, '"');
        return quoted + program.trimName() + "\", category " + std::to_string(category) +
               ", the sound of " +
               (soundOf(basic)          ? "Basic Program"
                : soundOf(bells)        ? "Bells 009"
                : soundOf(synthesizers) ? "Held In The Synth"
                : soundOf(edited)       ? "Basic Program, edited"
                                        : "another program");
    };

    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        Q6_Select_Module::SelectBankProgram(2, 41, false);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
        midi->clearReceived();
        told.clear();
        // This stand-in answers none of the editor's requests for its edit buffer; the test plays
        // the one answer of each way. Answers belong to their requests in the order asked: those
        // of the ways before, never answered, take no answer of this one.
        EditBufferRequests::forget();
        const std::size_t requestsBefore = sendTimes(EditBufferRequest).size();

        if (way.opener == Opener::CtrlW) {
            QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        } else {
            QAction *item = MenuBuilder::findItem(window->menuBar(), "EditWriteProgram");
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
        }
        // The synthesizer answers the request for its edit buffer: the dialog opens on it.
        ASSERT_TRUE(waitUntil([&] { return sendTimes(EditBufferRequest).size() > requestsBefore; },
                              Patience));
        midi->play(synthName, ZZZZZ::Format_ULK_Program_Edit(basic));
        ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
        writesnd &dialog = *writesnd::existing();
        ASSERT_TRUE(waitUntil([&] { return dialog.isActiveWindow(); }, Patience));
        QApplication::processEvents();
        WriteProgContainer &bank = *dialog.WriteProg();
        ASSERT_EQ(bank.sper()->text(), "Basic Program");
        if (way.typed) {
            // Typed into the name field, which has the keys; the field's text is selected, so
            // typing replaces it.
            ASSERT_EQ(QApplication::focusWidget(), bank.sper());
            for (const QChar key : QString::fromUtf8(way.typed)) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
                QApplication::sendEvent(bank.sper(), &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                                  QString(key));
                QApplication::sendEvent(bank.sper(), &release);
            }
        }
        bank.Combo_BNK()->selectRow(1);
        bank.Combo_PRG()->selectRow(5);
        const auto pressOk = [&] {
            if (way.ok == Ok::Clicked)
                Pointer::clickOn(*dialog.oks());
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };

        if (way.replaced == Replaced::ByAProgramChange) {
            midi->play(synthName, {0xB0, 0x20, 0x00});
            midi->play(synthName, {0xC0, 0x09});
            ASSERT_TRUE(waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == bells.Data; },
                                  Patience));
            EXPECT_EQ(topFrame(), std::make_pair(QString("009"), QString("Bells 009")));
        } else if (way.replaced == Replaced::NotButEditedOnTheSynthesizer) {
            const int value = static_cast<int>(edited.get_PARM(knob));
            for (const Bytes &controller :
                 {Bytes{0xB0, 99, static_cast<std::uint8_t>(knobNrpn / 128)},
                  Bytes{0xB0, 98, static_cast<std::uint8_t>(knobNrpn % 128)},
                  Bytes{0xB0, 6, static_cast<std::uint8_t>(value / 128)},
                  Bytes{0xB0, 38, static_cast<std::uint8_t>(value % 128)}})
                midi->play(synthName, controller);
            ASSERT_TRUE(waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == edited.Data; },
                                  Patience));
        } else {
            // The synthesizer goes; OK finds its port gone, writes nothing and says so.
            synthesizerGoes();
            const Bytes slotBefore = Declaration_Module::X_PROG(1, 5).Data;
            pressOk();
            QApplication::processEvents();
            ASSERT_FALSE(told.empty());
            EXPECT_NE(told.front().find("Nothing was written"), std::string::npos) << told.front();
            EXPECT_EQ(Declaration_Module::X_PROG(1, 5).Data, slotBefore);
            ASSERT_EQ(writesnd::existing(), &dialog);
            // It comes back under the same name while the dialog stands open; the editor
            // connects it by itself and asks for its edit buffer, which holds another sound.
            const std::size_t requestsAway = sendTimes(EditBufferRequest).size();
            offerSynthAgain();
            ASSERT_TRUE(waitUntil(
                [&] { return sendTimes(EditBufferRequest).size() > requestsAway; }, Patience));
            midi->play(synthName, ZZZZZ::Format_ULK_Program_Edit(synthesizers));
            ASSERT_TRUE(waitUntil(
                [&] { return Declaration_Module::EVL_EDIT->Data == synthesizers.Data; }, Patience));
            ASSERT_TRUE(waitUntil(
                [] { return TopFrame::current()->STAT_OnLine()->text() == "ON-LINE"; }, Patience));
            ASSERT_EQ(writesnd::existing(), &dialog);
        }
        EXPECT_EQ(bank.sper()->text(), QString::fromUtf8(way.typed ? way.typed : "Basic Program"))
            << "the dialog keeps what it shows";
        EXPECT_EQ(bank.categX, 0);
        ASSERT_EQ(bank.Combo_BNK()->firstSelectedRow(), 1);
        ASSERT_EQ(bank.Combo_PRG()->firstSelectedRow(), 5);
        ULK_Program expected;
        expected.CopyFrom(way.replaced == Replaced::NotButEditedOnTheSynthesizer ? edited : basic);
        expected.SetNameA(bank.nameToStore());
        expected.SetCat(0);
        midi->clearReceived();
        told.clear();
        pressOk();
        ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));

        // The slot holds the program the dialog was opened for, under the dialog's name and
        // category, and so does the dump that went to the synthesizer.
        const ULK_Program &written = Declaration_Module::X_PROG(1, 5);
        EXPECT_EQ(described(written.Data), described(expected.Data));
        EXPECT_TRUE(written.Data == expected.Data);
        // The program dumps sent, put together from the pieces the port took them in.
        Bytes stream;
        for (const Bytes &message : sentToSynth())
            stream.insert(stream.end(), message.begin(), message.end());
        std::vector<Bytes> dumps;
        const Bytes dumpStart{0xF0, 0x01, 0x39, 0x02};
        for (auto at = stream.begin(); (at = std::search(at, stream.end(), dumpStart.begin(),
                                                         dumpStart.end())) != stream.end();) {
            const auto end = std::find(at, stream.end(), 0xF7);
            dumps.emplace_back(at, end == stream.end() ? end : end + 1);
            at = end;
        }
        ASSERT_EQ(dumps.size(), 1U);
        EXPECT_EQ(dumps.front().size(), 1178U);
        EXPECT_EQ(dumps.front()[4], 1);
        EXPECT_EQ(dumps.front()[5], 5);
        EXPECT_EQ(described(KVL_Zip::UnPackData(dumps.front())), described(expected.Data))
            << "the dump sent to slot 105";
        EXPECT_EQ(described(Declaration_Module::X_PROG(0, 9).Data), described(bells.Data))
            << "Bells stays in 009";
        // The panel and the top frame show the slot written with what it holds, and the
        // synthesizer is given that slot.
        EXPECT_EQ(described(Declaration_Module::EVL_EDIT->Data), described(expected.Data));
        EXPECT_TRUE(Declaration_Module::EVL_EDIT->Data == expected.Data);
        EXPECT_EQ(topFrame().first, QString("105"));
        EXPECT_EQ(topFrame().second.toStdString(),
                  NewLibrary_Module::Display_Name_Trimmed(expected.Name()));
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto sent = sentToSynth();
                return std::find(sent.begin(), sent.end(), Bytes{0xC0, 0x05}) != sent.end();
            },
            Patience));
        const auto sent = sentToSynth();
        const auto change = std::find(sent.begin(), sent.end(), Bytes{0xC0, 0x05});
        EXPECT_EQ(*std::prev(change), (Bytes{0xB0, 0x20, 0x01}));
        EXPECT_TRUE(told.empty()) << told.front();
    }

    // The phantom page the same way: its slot takes the program the dialog was opened for,
    // under the dialog's name, and the panel's program keeps its own name.
    SCOPED_TRACE("Ctrl+W, the phantom page, a program change, OK clicked");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
    // As in each way above: the main window's return asked for the edit buffer, which nobody
    // answers here; the one answer played is Ctrl+W's.
    EditBufferRequests::forget();
    const std::size_t requestsBefore = sendTimes(EditBufferRequest).size();
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(
        waitUntil([&] { return sendTimes(EditBufferRequest).size() > requestsBefore; }, Patience));
    midi->play(synthName, ZZZZZ::Format_ULK_Program_Edit(basic));
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
    writesnd &dialog = *writesnd::existing();
    ASSERT_TRUE(waitUntil([&] { return dialog.isActiveWindow(); }, Patience));
    QApplication::processEvents();
    Pointer::clickOn(*dialog.But_PHANTOM());
    WritePhantomContainer &phantom = *dialog.WritePhan();
    ASSERT_TRUE(phantom.isVisible());
    EXPECT_EQ(phantom.sper()->text(), "Basic Program");
    ASSERT_GE(phantom.Combo_Bank()->rowCount(), 1);
    phantom.Combo_Bank()->selectRow(0);
    phantom.Combo_Prog()->selectRow(3);
    midi->play(synthName, {0xB0, 0x20, 0x00});
    midi->play(synthName, {0xC0, 0x09});
    ASSERT_TRUE(
        waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == bells.Data; }, Patience));
    Pointer::clickOn(*dialog.oks());
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
    writesnd::WRITE_TYPE = false;
    FileH::PhC->WRITE_TYPE = false;
    ULK_Program expected;
    expected.CopyFrom(basic);
    expected.SetNameA("Basic Program");
    expected.SetCat(0);
    ASSERT_EQ(FileH::PhC->phan_BANK, 0);
    ASSERT_GT(FileH::PhC->PHAN_P.size(), 3U);
    const ULK_Program &stored = FileH::PhC->PHAN_P[3];
    EXPECT_EQ(described(stored.Data), described(expected.Data));
    EXPECT_TRUE(stored.Data == expected.Data);
    EXPECT_EQ(described(Declaration_Module::EVL_EDIT->Data), described(bells.Data))
        << "the panel's program keeps its own name";
}

} // namespace
