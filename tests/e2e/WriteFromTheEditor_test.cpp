#include "AppFixture.h"

#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "editor/EditA_Con.h"
#include "editor/OLEDClass.h"
#include "editor/TopFrame.h"
#include "editor/segm7_Class.h"
#include "midi/Q6_Select_Module.h"
#include "midi/ZZZZZ.h"
#include "midi/ui/M_REC.h"
#include "support/SimulatedSynth.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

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
    QTest::keyClick(bank.sper(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
    EXPECT_EQ(Declaration_Module::X_PROG(1, 5).trimName(), "Walk Lead");
    EXPECT_EQ(topFrame(), std::make_pair(QString("105"), QString("Walk Lead")));
    EXPECT_EQ(sevenSegments(), "105");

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
    QTest::mouseClick(again.oks(), Qt::LeftButton);
    EXPECT_EQ(topFrame(), std::make_pair(QString("105"), QString("Walk Lead")));
    EXPECT_EQ(sevenSegments(), "105");
}

// After the bank manager received the bank it shows, the top frame names the current slot with
// what the store now holds there, and the programmer's seven-segment number is the same slot.
TEST_F(WriteFromTheEditor, AfterABankReceiveTheTopFrameShowsTheCurrentSlotAsStored)
{
    startEditor(true);
    Q6_Select_Module::SelectBankProgram(1, 0, false);
    ASSERT_EQ(topFrame(), std::make_pair(QString("100"), QString("Stored 100")));
    midi->clearReceived();

    ASSERT_TRUE(MenuDispatch::choose(window, "FilePyx208BankManagerLibrarian", -1, false));
    P_BANK &manager = *P_BANK::existing();
    QTest::mouseClick(manager.ButB(2), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(Program_Module::Cur_SBn, 2);
    ASSERT_TRUE(MenuDispatch::choose(&manager, "MIDI_ReceiveUserBank", -1, false));
    M_REC *receiver = M_REC::openInstance();
    ASSERT_NE(receiver, nullptr);
    receiver->HScroll1()->setValue(1);
    QTest::mouseClick(receiver->StartCom(), Qt::LeftButton);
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
    EXPECT_EQ(topFrame(), std::make_pair(QString("200"), QString("Synth 200")));
}

} // namespace
