// A program written into a slot through the write dialog while the MIDI system takes nothing
// for a moment has not left yet, and the store takes it only once it has: a rename or a new
// category of that slot, or a transmit of its bank, made from the store's copy, would write the
// program before it again and leave the written one in no slot. Such a change is refused as busy
// (the rename window stays with what was typed) until the write has left; made then, it starts
// from the written program, in the store and in the synthesizer alike.

#include "EditorPanelRun.h"

#include "app/MesQ.h"
#include "banks/SlotWrites.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/renwin.h"
#include "controls/UlKBut.h"
#include "editor/ParBar.h"
#include "editor/TopFrame.h"
#include "platform/core/PopUpMenu.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the test files of a folder share compile units.
namespace rewriteAfterAWrite {

constexpr int Bank = 2;
constexpr int Slot = 3;
constexpr std::int64_t Brass = 12;

// How the user writes the slot written a moment ago again.
enum class Change { RenameInTheBankManager, CategoryInTheBankBrowser, TransmitTheBank };

class RewriteAfterAWrite : public EditorPanelRun, public ::testing::WithParamInterface<Change>
{
protected:
    void TearDown() override
    {
        platform::ModalRun::setRunner({});
        platform::popUpMenuHook().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        midi->setStandingStill(false);
        synth.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        EditorPanelRun::TearDown();
    }

    Bytes stored() const { return Declaration_Module::X_PROG(Bank, Slot).Data; }
    Bytes held() const { return synth->synth.banks[Bank][static_cast<std::size_t>(Slot)]; }

    static ULK_Program programOf(const Bytes &data)
    {
        ULK_Program program;
        program.SetData(data);
        return program;
    }

    // The user clicks the category zone of the slot's row in the bank browser's list of the
    // bank, whose menu then offers the categories.
    static void clickTheCategoryZone()
    {
        List_Box_Class &list = *PRBK_cont::current()->BankHolder()->PgGrid(Bank);
        const int w = list.viewport()->width();
        ASSERT_NE(Pointer::clickOn(*list.viewport(),
                                   QPoint(w - 40, Slot * list.rowHeight() + 21 -
                                                      list.verticalScrollBar()->value())),
                  nullptr);
    }

    std::unique_ptr<SimulatedSynthInProcess> synth;
    std::vector<std::string> notices;
};

TEST_P(RewriteAfterAWrite, AChangeOfTheSlotWrittenAMomentAgoWaitsForTheWriteAndKeepsIt)
{
    const Change change = GetParam();
    ASSERT_NO_FATAL_FAILURE(startPastSplash());
    synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
    MIDI_Module::Poll();
    ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
    holdInBoth(synth->synth, Bank, {Slot});
    const Bytes before = stored();
    // The sound on the synthesizer's panel, which the write dialog names and writes.
    ULK_Program sound = programOf(SimulatedSynth::makeProgram(9, 1));
    sound.SetNameA("Sound Written");
    sound.SetCat(3);
    synth->synth.editBuffer = sound.Data;

    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    MesQ::installUserNoticeHooks();
    bool keptTheName = false;
    Bytes written;
    // Once refused, the user waits until the MIDI system takes the write, which the store then
    // holds, and the synthesizer has had its pause to store it and answered what the editor
    // asked of the slot meanwhile (the selection of the bank list and the write dialog's); then
    // he tries again.
    const auto afterTheWriteLeft = [&] {
        midi->setStandingStill(false);
        EXPECT_TRUE(waitUntil(
            [&] {
                return SlotWrites::settled(Bank, Slot) &&
                       synth->synth.repliesDelivered ==
                           static_cast<int>(synth->synth.requests.size());
            },
            Patience));
        QApplication::processEvents();
        written = stored();
    };
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        if (auto *notice = dynamic_cast<MesQ *>(&dialog)) {
            notices.push_back(notice->Label()->text().toStdString());
            Pointer::clickOn(*notice->cmdOK(platform::UserAnswer::OK));
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            Pointer::clickOn(*box->button(QMessageBox::Yes));
            return;
        }
        if (auto *transmit = dynamic_cast<M_TRN *>(&dialog)) {
            ASSERT_NE(Pointer::clickOn(*transmit->StartCom()), nullptr);
            // The MIDI system takes what it is handed again, also where the transmit was not
            // refused.
            midi->setStandingStill(false);
            EXPECT_TRUE(waitForItToClose(dialog, [] {}));
            return;
        }
        auto *rename = dynamic_cast<renwin *>(&dialog);
        if (!rename)
            return;
        rename->EText()->selectAll();
        QTest::keyClicks(rename->EText(), "Renamed");
        ASSERT_NE(Pointer::clickOn(*rename->PushButton2()), nullptr);
        if (!rename->isVisible())
            return;
        keptTheName = rename->EText()->text() == "Renamed";
        afterTheWriteLeft();
        Pointer::clickOn(*rename->PushButton2());
    });

    // The write dialog, from Ctrl+W in the main window, onto the slot; the MIDI system then
    // takes nothing for a moment, as OK is pressed.
    EditX &main = *EditX::existing();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(main.windowHandle(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
    writesnd &dialog = *writesnd::existing();
    WriteProgContainer &bank = *dialog.WriteProg();
    ASSERT_TRUE(waitUntil([&] { return bank.sper()->text() == "Sound Written"; }, Patience));
    bank.Combo_BNK()->selectRow(Bank);
    bank.Combo_PRG()->selectRow(Slot);
    midi->setStandingStill(true, 0);
    ASSERT_NE(Pointer::clickOn(*dialog.oks()), nullptr);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
    ASSERT_TRUE(SlotWrites::busy(Bank, Slot)) << "the write waits to leave";
    ASSERT_EQ(stored(), before);

    const std::string busy = "The program written into " +
                             Declaration_Module::FormatPrg(Bank, Slot) +
                             " is still being written into the synthesizer; nothing was written.";
    if (change == Change::RenameInTheBankManager) {
        P_BANK &window = bankManagerOn(Bank);
        ProgramListBox &list = *window.PrgGrid();
        ASSERT_NO_FATAL_FAILURE(clickRow(window, Slot));
        ASSERT_NE(Pointer::doubleClickOn(*list.viewport(), rowPoint(list, Slot)), nullptr);
        EXPECT_TRUE(keptTheName) << "the rename window stays with the name typed";
    } else if (change == Change::TransmitTheBank) {
        P_BANK &window = bankManagerOn(Bank);
        ASSERT_NE(Pointer::clickOn(*window.but_Bank_TRAN()), nullptr);
        if (!notices.empty()) {
            afterTheWriteLeft();
            ASSERT_NE(Pointer::clickOn(*window.but_Bank_TRAN()), nullptr);
        }
    } else {
        ASSERT_NE(Pointer::clickOn(*main.DSPL()->ParamBar()->BUTB(), QPoint(10, 7)), nullptr);
        ASSERT_NE(PRBK_cont::current(), nullptr);
        PRBK_cont::current()->setBanks(Bank);
        QApplication::processEvents();
        int menus = 0;
        platform::popUpMenuHook().set(
            [&](const platform::MenuItem &root) -> const platform::MenuItem * {
                ++menus;
                return &root.children[static_cast<std::size_t>(Brass)];
            });
        ASSERT_NO_FATAL_FAILURE(clickTheCategoryZone());
        ASSERT_EQ(menus, 1);
        if (!notices.empty()) {
            afterTheWriteLeft();
            ASSERT_NO_FATAL_FAILURE(clickTheCategoryZone());
        }
    }
    if (written.empty())
        afterTheWriteLeft();
    ASSERT_EQ(programOf(written).trimName(), "Sound Written") << "the write reached the store";

    // The slot holds the written program with the change, in the store and the synthesizer.
    ULK_Program expected = programOf(written);
    if (change == Change::RenameInTheBankManager)
        expected.SetNameA("Renamed");
    else if (change == Change::CategoryInTheBankBrowser)
        expected.SetCat(Brass);
    EXPECT_TRUE(
        waitUntil([&] { return stored() == expected.Data && held() == expected.Data; }, Patience))
        << "the store holds [" << programOf(stored()).trimName() << "] category "
        << programOf(stored()).Cat() << ", the synthesizer [" << programOf(held()).trimName()
        << "] category " << programOf(held()).Cat();
    EXPECT_EQ(notices, std::vector<std::string>{busy}) << "refused while the write waited";
}

INSTANTIATE_TEST_SUITE_P(Ways, RewriteAfterAWrite,
                         ::testing::Values(Change::RenameInTheBankManager,
                                           Change::CategoryInTheBankBrowser,
                                           Change::TransmitTheBank),
                         [](const ::testing::TestParamInfo<Change> &way) {
                             switch (way.param) {
                             case Change::RenameInTheBankManager:
                                 return std::string("RenameInTheBankManager");
                             case Change::CategoryInTheBankBrowser:
                                 return std::string("CategoryInTheBankBrowser");
                             case Change::TransmitTheBank:
                                 return std::string("TransmitTheBank");
                             }
                             return std::string("Other");
                         });

} // namespace rewriteAfterAWrite
