#include "EditorPanelRun.h"

#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/PhantomBankListClass.h"
#include "banks/ui/PhantomProgListClass.h"
#include "banks/ui/Phantom_control.h"
#include "controls/UlKBut.h"
#include "files/MidiSettingsFile.h"
#include "platform/gui/ModalRun.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// The started editor on the real RtMidi backend over a JACK server of its own, with the
// simulated synthesizer as a second JACK client.
class PhantomBanksOverJack : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        platform::ModalRun::setRunner(nullptr);
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        EditorPanelRun::TearDown();
    }

    // A bank of recognisable programs named "Dumped nn".
    static platform::ByteBuffer dumpedBank()
    {
        platform::ByteBuffer bank;
        for (int p = 0; p < 100; ++p) {
            ULK_Program program;
            program.SetData(SimulatedSynth::makeProgram(8, p));
            program.SetNameA("Dumped " + std::to_string(p));
            program.SetCat(p % 26);
            bank.insert(bank.end(), program.Data.begin(), program.Data.end());
        }
        return bank;
    }

    static void saveShot(QWidget &window, const QString &name)
    {
        const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
        QDir().mkpath(folder);
        window.grab().save(folder + "/" + name);
    }
};

TEST_F(PhantomBanksOverJack, APhantomBankIsDumpedIntoASynthesizerBankAtTheWritersPace)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ASSERT_TRUE(startOnJack(peer));
    ASSERT_TRUE(waitUntil([&] { return peer.synth.repliesSent > 0; }, Patience));

    // File > "Phantom Program Banks" opens the window on the collection that start-up made.
    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "FilePhantomBanks", -1, false));
    PhanSnd *window = PhanSnd::existing();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    PhantomClass &collection = *FileH::PhC;
    EXPECT_EQ(collection.BANK_NAME[0], "INITIAL PROGRAMS");
    ASSERT_TRUE(collection.add_Bank(dumpedBank(), "To the synthesizer"));
    Phantom_control &panel = *window->PCON();
    EXPECT_EQ(panel.Combo_Bank()->firstSelectedRow(), 1);
    saveShot(*window, "phantom-banks.png");

    // MIDI > "Dump to User" > "Bank U-3": the transmit window waits for Start, then the bank
    // writer paces one program dump per tick.
    WinPrgSend_supportModule::TimerSpoolPeriod = 10;
    QString caption;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto &transmit = static_cast<M_TRN &>(dialog);
        caption = transmit.SType()->text();
        Pointer::clickOn(*transmit.StartCom());
        QPointer<QDialog> open(&dialog);
        waitUntil([&] { return !open || !open->isVisible(); }, 120000);
    });
    ASSERT_TRUE(MenuDispatch::choose(window, "DumptoUserBank", 3, false));
    EXPECT_EQ(caption, "Transmit Program  U 300-399");
    // The run ends with its last write; JACK delivers it a cycle or two later.
    ASSERT_TRUE(waitUntil([&] { return peer.synth.banks[3][99] == collection.get_prgData(1, 99); },
                          Patience));
    for (int p = 0; p < 100; ++p) {
        ULK_Program expected;
        expected.SetData(collection.get_prgData(1, p));
        ASSERT_EQ(peer.synth.banks[3][p], expected.Data) << p;
        EXPECT_EQ(Declaration_Module::X_PROG(3, p).Data, expected.Data) << p;
    }

    // The factory banks go the same way, as the program list shows them.
    Pointer::clickOn(*panel.But_Factory());
    ASSERT_EQ(panel.Combo_Prog()->rowCount(), 100);
    saveShot(*window, "phantom-factory-banks.png");
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto &transmit = static_cast<M_TRN &>(dialog);
        caption = transmit.SType()->text();
        Pointer::clickOn(*transmit.StartCom());
        QPointer<QDialog> open(&dialog);
        waitUntil([&] { return !open || !open->isVisible(); }, 120000);
    });
    ASSERT_TRUE(MenuDispatch::choose(window, "DumptoUserBank", 9, false));
    EXPECT_EQ(caption, "Transmit Program  F 900-999");
    ASSERT_TRUE(
        waitUntil([&] { return peer.synth.banks[9][99] == collection.PHAN_P[99].Data; }, Patience));
    EXPECT_EQ(peer.synth.banks[9][0], collection.PHAN_P[0].Data);
    EXPECT_EQ(peer.synth.banks[9][99], collection.PHAN_P[99].Data);

    MIDI_Port_Module::KillMIDI();
}

} // namespace
