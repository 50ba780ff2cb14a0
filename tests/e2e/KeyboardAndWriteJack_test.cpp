#include "EditorPanelRun.h"

#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "files/MidiSettingsFile.h"
#include "keyboard/Key_Play_Module.h"
#include "keyboard/ui/GrandPiano_Class.h"
#include "platform/core/Timer.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

// The started editor on the real RtMidi backend over a JACK server of its own, with the
// simulated synthesizer as a second JACK client.
class KeyboardAndWriteOverJack : public EditorPanelRun
{
protected:
    // Channel messages the synthesizer received, in order.
    static std::vector<Bytes> channelMessages(const SimulatedSynthPeer &peer)
    {
        std::vector<Bytes> found;
        for (const Bytes &message : peer.synth.received)
            if (!message.empty() && message[0] >= 0x80 && message[0] < 0xF0)
                found.push_back(message);
        return found;
    }
};

TEST_F(KeyboardAndWriteOverJack, TheWriteDialogWritesTheEditBufferIntoABankSlot)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ULK_Program sound;
    sound.SetData(SimulatedSynth::makeProgram(6, 66));
    sound.SetNameA("Glass Choir");
    sound.SetCat(4);
    peer.synth.editBuffer = sound.Data;
    ASSERT_TRUE(startOnJack(peer));
    ASSERT_TRUE(
        waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == sound.Data; }, Patience));

    // "Write Program" asks for the edit buffer; its arrival opens the dialog on it.
    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "EditWriteProgram", -1, false));
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
    writesnd &dialog = *writesnd::existing();
    WriteProgContainer &bank = *dialog.WriteProg();
    EXPECT_EQ(bank.sper()->text(), "Glass Choir");
    EXPECT_EQ(bank.categX, 4);

    bank.sper()->setText("Glass Choir II");
    bank.Combo_BNK()->selectRow(3);
    bank.Combo_PRG()->selectRow(12);
    Pointer::clickOn(*dialog.oks());

    ULK_Program expected;
    expected.SetData(sound.Data);
    expected.SetNameA("Glass Choir II");
    ASSERT_TRUE(waitUntil([&] { return peer.synth.banks[3][12] == expected.Data; }, Patience));
    EXPECT_EQ(Declaration_Module::X_PROG(3, 12).Data, expected.Data);
    EXPECT_EQ(Program_Module::Cur_SBn, 3);
    EXPECT_EQ(Program_Module::Cur_SPr, 12);
    EXPECT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
    // The synthesizer selects the slot written too, so its edit buffer holds the sound under
    // its new name when the main window asks for it again.
    ASSERT_TRUE(waitUntil([&] { return peer.synth.editBuffer == expected.Data; }, Patience));
    EXPECT_EQ(peer.synth.bankSelects, std::vector<int>{3});
    EXPECT_EQ(peer.synth.programChanges, std::vector<int>{12});

    MIDI_Port_Module::KillMIDI();
}

// A selection made on the synthesizer about 140 to 149 ms after a write, with the written
// slot's selection due at 150 ms, stands whenever its bank select reached the editor before
// the pause ended, though the editor applies a received selection only 10 ms after reading it:
// the editor never sends the slot written after that, and shows the synthesizer's choice. A
// server with a short period (5 ms) carries it there in time in most rounds; on a busy machine
// the synthesizer selects earlier by how late the last rounds' selections were read after the
// moment they were aimed at (a timer fired late, a JACK cycle late), so that its selection
// still reaches the editor in the pause's last 10 ms. A round whose selection arrives after
// the pause has ended proves nothing (the written slot has left by then) and is only counted.
// Rounds go on until five selections were read in the last 10 ms of the pause; while none was,
// beyond the first 40 rounds, as long as a busy machine takes to let one through (three
// minutes at most).
TEST_F(KeyboardAndWriteOverJack, ASelectionMadeOnTheSynthesizerLateInThePauseAfterAWriteStands)
{
    JackServer quick(192000, 1024);
    ASSERT_TRUE(quick.start()) << quick.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    struct Sent
    {
        Clock::time_point at;
        bool outgoing;
        Bytes bytes;
    };
    std::vector<Sent> traffic;
    // Closes the editor's clients before the peer's and then the server go.
    struct Closing
    {
        ~Closing()
        {
            midiHooks().traffic.reset();
            MIDI_Port_Module::KillMIDI();
            MIDI_Port_Module::setBackend(nullptr);
        }
    } closing;
    ASSERT_TRUE(startOnJack(peer));
    ASSERT_TRUE(waitUntil([&] { return peer.synth.repliesSent > 0; }, Patience));
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        traffic.push_back({Clock::now(), outgoing, bytes});
    });

    constexpr int WrittenBank = 4;
    constexpr int ChosenBank = 6;
    const int pause = WinPrgSend_supportModule::Write_Pause();
    int inThePause = 0;
    int inTheLastTen = 0;
    int afterTheEnd = 0;
    // How late the last rounds' selections reached the editor's parser after the moment they
    // were aimed at, in ms: the load of the machine changes, so only the last few count.
    std::vector<double> delays{0};
    const Clock::time_point started = Clock::now();
    const auto goOn = [&](int round) {
        if (inTheLastTen >= 5)
            return false;
        return round < 40 ||
               (inTheLastTen == 0 && Clock::now() - started < std::chrono::minutes(3));
    };
    for (int round = 0; goOn(round); ++round) {
        const int written = 20 + round % 40;
        const int chosen = 60 + round % 40;
        std::vector<double> recent(delays.end() - std::min<std::ptrdiff_t>(delays.size(), 9),
                                   delays.end());
        std::nth_element(recent.begin(), recent.begin() + recent.size() / 2, recent.end());
        const double delay = recent[recent.size() / 2];
        const int selectAt = std::max(pause - 100, pause - 9 + round % 9 - static_cast<int>(delay));
        SCOPED_TRACE("round " + std::to_string(round) + ", selected " + std::to_string(selectAt) +
                     " ms after the write");
        ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "EditWriteProgram", -1, false));
        ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
        writesnd &dialog = *writesnd::existing();
        WriteProgContainer &bank = *dialog.WriteProg();
        bank.sper()->setText("Late Choice");
        bank.Combo_BNK()->selectRow(WrittenBank);
        bank.Combo_PRG()->selectRow(written);
        traffic.clear();
        const Bytes chosenBankSelect{0xB0, 32, ChosenBank};
        const Bytes chosenProgramChange{0xC0, static_cast<std::uint8_t>(chosen)};
        QObject context;
        const Clock::time_point writeAt = Clock::now();
        Pointer::clickOn(*dialog.oks());
        // The user turns the synthesizer's dial: it selects the program and says so.
        const auto wait =
            selectAt -
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - writeAt).count();
        QTimer::singleShot(static_cast<int>(std::max<std::int64_t>(wait, 0)), Qt::PreciseTimer,
                           &context, [&] {
                               peer.synth.selectedBank = ChosenBank;
                               peer.synth.editBuffer = peer.synth.banks[ChosenBank][chosen];
                               peer.send(chosenBankSelect);
                               peer.send(chosenProgramChange);
                           });
        const auto readAt = [&]() -> std::optional<Clock::time_point> {
            for (const Sent &message : traffic)
                if (!message.outgoing && message.bytes == chosenBankSelect)
                    return message.at;
            return std::nullopt;
        };
        ASSERT_TRUE(waitUntil(
            [&] {
                return readAt() && Program_Module::Cur_SBn == ChosenBank &&
                       Program_Module::Cur_SPr == chosen && MIDI_Module::PRMC.Count() == 0 &&
                       Q6_Select_Module::TimerSel().mode() == platform::Timer::Mode::Off &&
                       writesnd::existing() == nullptr;
            },
            Patience));
        // A selection that went out all the same has gone by now.
        QCoreApplication::sendPostedEvents();

        const auto read = std::chrono::duration<double, std::milli>(*readAt() - writeAt).count();
        delays.push_back(read - selectAt);
        if (read >= pause) {
            ++afterTheEnd;
            continue;
        }
        ++inThePause;
        if (read >= pause - 10)
            ++inTheLastTen;
        SCOPED_TRACE("read " + std::to_string(read) + " ms after the write");
        const auto sentSinceRead = [&](const Bytes &bytes) {
            return std::count_if(traffic.begin(), traffic.end(), [&](const Sent &message) {
                return message.outgoing && message.at >= *readAt() && message.bytes == bytes;
            });
        };
        EXPECT_EQ(sentSinceRead({0xB0, 32, WrittenBank}), 0) << "the slot written selected";
        EXPECT_EQ(sentSinceRead({0xC0, static_cast<std::uint8_t>(written)}), 0);
        EXPECT_EQ(Program_Module::Cur_SBn, ChosenBank);
        EXPECT_EQ(Program_Module::Cur_SPr, chosen);
    }
    RecordProperty("selections_read_in_the_pause", inThePause);
    RecordProperty("of_them_in_its_last_10_ms", inTheLastTen);
    RecordProperty("read_after_it_ended", afterTheEnd);
    EXPECT_GE(inTheLastTen, 1) << "no selection reached the editor in the last 10 ms of the pause ("
                               << inThePause << " in the pause, " << afterTheEnd << " after it)";
}

TEST_F(KeyboardAndWriteOverJack, PianoAndComputerKeyboardPlayTheSynthesizer)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ASSERT_TRUE(startOnJack(peer));
    ASSERT_TRUE(waitUntil([&] { return peer.synth.repliesSent > 0; }, Patience));
    // The velocity comes from the main ini file the returning user left (77).
    Key_Piano_Module::MIDI_CH = 5;

    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "OptionsVPiano", -1, false));
    VPiano &piano = VPiano::instance();
    GrandPiano_Class &keys = *piano.GrandP();
    QTest::mousePress(&keys, Qt::LeftButton, {}, QPoint(126 * 2 + 3, 80));
    QTest::mouseRelease(&keys, Qt::LeftButton, {}, QPoint(126 * 2 + 3, 80));
    // Typed into the main window, let go in the piano window.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, "m");
    QApplication::sendEvent(EditX::existing(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_M, Qt::NoModifier, "m");
    QApplication::sendEvent(&piano, &release);

    const std::vector<Bytes> expected{
        {0x95, 60, 77}, {0x85, 60, 0}, {0x95, 47, 77}, {0x85, 47, 77}};
    ASSERT_TRUE(
        waitUntil([&] { return channelMessages(peer).size() >= expected.size(); }, Patience));
    EXPECT_EQ(channelMessages(peer), expected);

    // The synthesizer's notes on the editor's channel light keys.
    peer.send({0x95, 40, 90});
    ASSERT_TRUE(waitUntil([&] { return keys.KON[4]; }, Patience));
    peer.send({0x85, 40, 0});
    EXPECT_TRUE(waitUntil([&] { return !keys.KON[4]; }, Patience));

    MIDI_Port_Module::KillMIDI();
}

} // namespace
