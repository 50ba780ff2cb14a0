// Dragging programs between the bank browser's lists, the bank manager's bank list, library
// list and category tabs, the phantom banks' program list and the genetics view's lists. QDrag does
// not run offscreen: a drag is started the way a mouse drag starts it (the list's DragRow, which
// fills the drag item) and the item is then dropped by sending the drag-enter and drop events to
// the receiving list.

#include "ProgramListsFixture.h"

#include "banks/Bank_Module.h"
#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "banks/ProgramSpool.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PhantomBankListClass.h"
#include "banks/ui/PhantomProgListClass.h"
#include "banks/ui/PhantomTableList.h"
#include "banks/ui/Phantom_control.h"
#include "banks/ui/WinPrgSend.h"
#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/drag_Class_Prg.h"
#include "banks/ui/writesnd.h"
#include "controls/UlKBut.h"
#include "generators/ui/GeneticsListBox.h"
#include "generators/ui/SndMutCont.h"
#include "generators/ui/UlkGridCont.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "model/ModelHooks.h"
#include "model/ProgramDisplayHooks.h"
#include "model/Q_6_Control_Module.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QuestionBox.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>

namespace {

// A bank grid as the bank browser shows it, with the bank's programs.
struct ShownGrid : UlkGridCont
{
    explicit ShownGrid(int bank)
    {
        Style = 0;
        Index = bank;
        resize(231, 300);
        show();
        Populate_Bank(bank);
    }
};

class ProgramDragTest : public ProgramListsFixture
{
protected:
    static constexpr int BrowserBank = 2;
    static constexpr int ManagerBank = 3;
    static constexpr int LibraryCategory = 4;

    void SetUp() override
    {
        ProgramListsFixture::SetUp();
        Declaration_Module::DRAG_P.reset();
        NewLibrary_Module::RowsHeight = 20;
        Program_Module::Cur_SBn = ManagerBank;
        for (int i = 0; i < 5; ++i) {
            Bytes r =
                record(LibraryCategory, "Lib" + std::to_string(i), static_cast<std::uint8_t>(i));
            lib().AddItem(r, LibraryCategory);
        }
        for (int bank : {BrowserBank, 6}) {
            auto list = std::make_unique<List_Box_Class>();
            list->Change_View(1);
            list->Populate_Bank(bank);
            list->get_BankNo = [bank](std::int64_t) { return bank; };
            list->get_ProgNo = [](std::int64_t row) { return row; };
            list->resize(230, 400);
            list->show();
            drag_Class_Prg::wireBrowserList(*list, bank);
            browser[bank] = std::move(list);
        }
        manager = std::make_unique<ListBox_Prog_Class>();
        manager->resize(300, 400);
        manager->show();
        drag_Class_Prg::wireBankList(*manager);
        library = std::make_unique<ListBox_ProgLib_Class>();
        library->getParentHeight = [] { return 800; };
        library->ChangeCategory = [this] { library->fun_DisplayCat(lib().Current_Cat); };
        library->resize(300, 400);
        library->show();
        library->fun_DisplayCat(LibraryCategory);
        drag_Class_Prg::wireLibraryList(*library);
        libraryHooks().displayCats.set([this] { library->fun_DisplayCat(lib().Current_Cat); });
        libraryHooks().refreshLibrarySelection.set([this] { library->RefreshMe(); });
        tab = std::make_unique<CatBox_Class>(7);
        tab->show();
        drag_Class_Prg::wireCategoryTab(*tab, *library);
        platform::userNotice().askYesNo.set([this](const std::string &text) {
            questions.push_back(text);
            return yes;
        });
        takeSent();
    }
    void TearDown() override
    {
        delete writesnd::existing();
        writesnd::WRITE_TYPE = false;
        sysexHooks().showWriteDialog.reset();
        modelHooks() = ModelHooks{};
        platform::userNotice().askYesNo.reset();
        platform::userNotice().askYesNoDefaultNo.reset();
        platform::ModalRun::setRunner(nullptr);
        tab.reset();
        library.reset();
        manager.reset();
        browser.clear();
        Declaration_Module::DRAG_P.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        ProgramListsFixture::TearDown();
    }

    static QPoint rowPoint(int row) { return QPoint(20, row * 20 + 5); }

    void dropOn(QWidget *target, const QMimeData &item, QPoint at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }

    std::unique_ptr<QMimeData> dragFromBrowser(int bank, int row)
    {
        browser[bank]->setListindex(row);
        return browser[bank]->dragItemForRow(row);
    }
    std::unique_ptr<QMimeData> dragFromManager(std::initializer_list<int> rows, int row)
    {
        Declarations::GONOT = true;
        manager->setListIndex(-1);
        for (int r : rows)
            manager->setSelected(r, true);
        Declarations::GONOT = false;
        return manager->dragItemForRow(row);
    }
    std::unique_ptr<QMimeData> dragFromLibrary(std::initializer_list<int> rows, int row)
    {
        Declarations::GONOT = true;
        library->setListIndex(-1);
        for (int r : rows)
            library->setSelected(r, true);
        Declarations::GONOT = false;
        return library->dragItemForRow(row);
    }
    std::string stored(int bank, int slot)
    {
        return Declaration_Module::X_PROG(bank, slot).trimName();
    }
    std::vector<std::string> names(std::int64_t category)
    {
        std::vector<std::string> result;
        for (std::int64_t i = 0; i < lib().getCatSize(category); ++i) {
            std::string name = lib().get_Name(category, i);
            result.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
        }
        return result;
    }
    // The slots of the program dumps sent since the last call, as bank * 100 + slot.
    std::vector<int> writtenSlots()
    {
        std::vector<int> written;
        for (const Bytes &message : takeSent())
            if (message.size() == 1178 && message[3] == 0x02)
                written.push_back(message[4] * 100 + message[5]);
        return written;
    }

    std::map<int, std::unique_ptr<List_Box_Class>> browser;
    std::unique_ptr<ListBox_Prog_Class> manager;
    std::unique_ptr<ListBox_ProgLib_Class> library;
    std::unique_ptr<CatBox_Class> tab;
    bool yes = true;
};

TEST_F(ProgramDragTest, DragStartCarriesCopiesOfTheSelectedRowsUnderTheListsTag)
{
    auto item = dragFromManager({3, 7, 12}, 7);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().toStdString(), "drag bank prg");
    const drag_Class_Prg &engine = drag_Class_Prg::engine();
    EXPECT_EQ(engine.DRAG_COUNT, 3);
    EXPECT_EQ(engine.exBn_A, ManagerBank);
    EXPECT_EQ(engine.exPr_A, 7);
    EXPECT_EQ(engine.DRAG[2].trimName(), slotName(ManagerBank, 12));
    EXPECT_FALSE(item->imageData().value<QImage>().isNull());

    EXPECT_FALSE(manager->dragItemForRow(-1));
    manager->setListIndex(-1);
    EXPECT_FALSE(manager->dragItemForRow(4)) << "no selected row, no drag";
    EXPECT_EQ(drag_Class_Prg::engine().DRAG_COUNT, 0);

    item = dragFromLibrary({1, 3}, 3);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().toStdString(), "drag lib  prg");
    EXPECT_EQ(drag_Class_Prg::engine().exBn_A, LibraryCategory);
    EXPECT_EQ(drag_Class_Prg::engine().DRAG[1].trimName(), "Lib3");
}

TEST_F(ProgramDragTest, SameKindDropsExchangeOneProgramAndRefuseSeveral)
{
    // Bank browser to bank browser, across banks: the two slots change places.
    const std::string from = stored(BrowserBank, 4), to = stored(6, 20);
    auto item = dragFromBrowser(BrowserBank, 4);
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 100;
    dropOn(browser[6]->viewport(), *item, rowPoint(20));
    EXPECT_EQ(writtenSlots(), (std::vector<int>{620})) << "the second dump waits for the pause";
    clock.advance(100);
    EXPECT_EQ(writtenSlots(), (std::vector<int>{204}));
    EXPECT_EQ(stored(6, 20), from);
    EXPECT_EQ(stored(BrowserBank, 4), to);

    // The same drop on the row it came from changes nothing.
    item = dragFromBrowser(6, 20);
    dropOn(browser[6]->viewport(), *item, rowPoint(20));
    clock.advance(500);
    EXPECT_TRUE(writtenSlots().empty());

    // Bank manager list onto itself: exchange; two rows: refused.
    const std::string a = stored(ManagerBank, 1), b = stored(ManagerBank, 9);
    item = dragFromManager({1}, 1);
    dropOn(manager->viewport(), *item, rowPoint(9));
    clock.advance(100);
    EXPECT_EQ(stored(ManagerBank, 9), a);
    EXPECT_EQ(stored(ManagerBank, 1), b);
    takeSent();
    item = dragFromManager({1, 2}, 1);
    dropOn(manager->viewport(), *item, rowPoint(9));
    clock.advance(500);
    EXPECT_TRUE(writtenSlots().empty());
    EXPECT_EQ(stored(ManagerBank, 9), a);

    // Library onto itself: records change places, nothing is sent; two rows: refused.
    item = dragFromLibrary({1}, 1);
    dropOn(library->viewport(), *item, rowPoint(3));
    EXPECT_EQ(names(LibraryCategory),
              (std::vector<std::string>{"Lib0", "Lib3", "Lib2", "Lib1", "Lib4"}));
    item = dragFromLibrary({0, 1}, 0);
    dropOn(library->viewport(), *item, rowPoint(4));
    EXPECT_EQ(names(LibraryCategory),
              (std::vector<std::string>{"Lib0", "Lib3", "Lib2", "Lib1", "Lib4"}));
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(ProgramDragTest, CopiesIntoBanksFromEveryOtherKindOfList)
{
    // Library to bank browser: one program, no question, one dump at once.
    auto item = dragFromLibrary({2}, 2);
    dropOn(browser[BrowserBank]->viewport(), *item, rowPoint(12));
    EXPECT_EQ(stored(BrowserBank, 12), "Lib2");
    EXPECT_EQ(writtenSlots(), (std::vector<int>{212}));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(lib().getCatSize(LibraryCategory), 5) << "the source is unchanged";

    // Library to the bank manager's list, bank browser to the bank manager's list.
    item = dragFromLibrary({0}, 0);
    dropOn(manager->viewport(), *item, rowPoint(5));
    EXPECT_EQ(stored(ManagerBank, 5), "Lib0");
    const std::string browsed = stored(BrowserBank, 30);
    item = dragFromBrowser(BrowserBank, 30);
    dropOn(manager->viewport(), *item, rowPoint(6));
    EXPECT_EQ(stored(ManagerBank, 6), browsed);
    EXPECT_EQ(stored(BrowserBank, 30), browsed);

    // Bank manager to bank browser (also the same bank number: a copy).
    const std::string managed = stored(ManagerBank, 40);
    item = dragFromManager({40}, 40);
    dropOn(browser[6]->viewport(), *item, rowPoint(41));
    EXPECT_EQ(stored(6, 41), managed);
    EXPECT_EQ(stored(ManagerBank, 40), managed);
}

// The question before several programs replace slots of a bank in the synthesizer has No for
// its default, as every question that overwrites banks there: Return on it writes nothing.
TEST_F(ProgramDragTest, ReturnOnTheQuestionBeforeSeveralProgramsReplaceSlotsWritesNothing)
{
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 100;
    // The answers come from the platform's question box, as in the editor.
    platform::userNotice().askYesNo.set(
        [](const std::string &text) { return platform::askQuestion(text, true); });
    platform::userNotice().askYesNoDefaultNo.set(
        [](const std::string &text) { return platform::askQuestion(text, false); });
    QString defaultAnswer;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr);
        if (box->defaultButton())
            defaultAnswer = box->defaultButton()->text().remove(QLatin1Char('&'));
        QTest::keyClick(box, Qt::Key_Return);
    });
    lib().ClearCat(LibraryCategory);
    for (int i = 0; i < 3; ++i) {
        Bytes r = record(LibraryCategory, "Many" + std::to_string(i));
        lib().AddItem(r, LibraryCategory);
    }
    library->fun_DisplayCat(LibraryCategory);
    const std::string before = stored(BrowserBank, 10);
    const auto item = dragFromLibrary({0, 1, 2}, 0);
    dropOn(browser[BrowserBank]->viewport(), *item, rowPoint(10));
    clock.advance(500);
    EXPECT_EQ(defaultAnswer.toStdString(), "No");
    EXPECT_TRUE(writtenSlots().empty());
    EXPECT_EQ(stored(BrowserBank, 10), before);
}

// One program dropped on a bank slot while the output is closed, or open to a port that went
// away (the synthesizer switched off after its port was chosen), is not written: the slot keeps
// its program and the user is told, in the words of a paced write that could not start.
TEST_F(ProgramDragTest, OneProgramDroppedWithTheOutputClosedSaysSoAndKeepsTheSlot)
{
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    const std::string before = stored(BrowserBank, 12);
    const platform::ByteBuffer slot = Declaration_Module::X_PROG(BrowserBank, 12).Data;
    for (const SynthLink::Loss loss : SynthLink::Losses) {
        SCOPED_TRACE(SynthLink::lossName(loss));
        Declaration_Module::X_PROG(BrowserBank, 12).SetData(slot);
        takeSent();
        told.clear();
        link->loseOutput(loss);
        auto item = dragFromLibrary({2}, 2);
        dropOn(browser[BrowserBank]->viewport(), *item, rowPoint(12));
        EXPECT_EQ(stored(BrowserBank, 12), before);
        EXPECT_TRUE(writtenSlots().empty());
        EXPECT_EQ(told, std::vector<std::string>{WinPrgSend_supportModule::Output_Closed_Text(0)});

        link->restoreOutput();
        told.clear();
        item = dragFromLibrary({2}, 2);
        dropOn(browser[BrowserBank]->viewport(), *item, rowPoint(12));
        EXPECT_EQ(stored(BrowserBank, 12), "Lib2");
        EXPECT_EQ(writtenSlots(), (std::vector<int>{BrowserBank * 100 + 12}));
        EXPECT_TRUE(told.empty());
    }
    platform::userNotice() = platform::UserNoticeHooks{};
}

// The synthesizer goes between the two dumps of an exchange by dragging, as soon as the first
// has left or later in the pause: the second finds no output. Neither program is lost: both
// slots of the store hold what the exchange meant for them, and the notice names the slot of
// the synthesizer that does not hold what the bank shows, which the editor writes again.
TEST_F(ProgramDragTest, AnExchangeCutBetweenItsDumpsKeepsBothProgramsAndNamesTheSlotToWrite)
{
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    WinPrgSend_supportModule::TimerSpoolPeriod = 100;
    const Bytes slot204 = Declaration_Module::X_PROG(BrowserBank, 4).Data;
    const Bytes slot620 = Declaration_Module::X_PROG(6, 20).Data;
    for (const SynthLink::Loss loss : SynthLink::Losses)
        for (const int lostAfter : {0, 50}) {
            SCOPED_TRACE(SynthLink::lossName(loss));
            SCOPED_TRACE(lostAfter);
            ManualClock clock;
            Declaration_Module::X_PROG(BrowserBank, 4).SetData(slot204);
            Declaration_Module::X_PROG(6, 20).SetData(slot620);
            const std::string from = stored(BrowserBank, 4), to = stored(6, 20);
            takeSent();
            told.clear();
            auto item = dragFromBrowser(BrowserBank, 4);
            dropOn(browser[6]->viewport(), *item, rowPoint(20));
            ASSERT_EQ(writtenSlots(), (std::vector<int>{620}));
            clock.advance(lostAfter);
            link->loseOutput(loss);
            clock.advance(100 - lostAfter);
            QCoreApplication::processEvents();
            EXPECT_TRUE(writtenSlots().empty());
            EXPECT_EQ(stored(6, 20), from);
            EXPECT_EQ(stored(BrowserBank, 4), to) << "the program of 620 is in no slot";
            ASSERT_EQ(told.size(), 1U);
            EXPECT_NE(told[0].find("synthesizer's slot 204 does not hold what the bank shows"),
                      std::string::npos)
                << told[0];
            EXPECT_NE(told[0].find("the editor writes 204 again to complete the exchange"),
                      std::string::npos)
                << told[0];
            EXPECT_EQ(told[0].find("620"), std::string::npos) << told[0];
            link->restoreOutput();
        }
    platform::userNotice() = platform::UserNoticeHooks{};
}

// While an exchange by dragging is under way (its second dump waits behind the pause), its
// two slots are busy: one program dropped on either is refused with the notice a running drop
// gives, several dropped over them wait for the exchange and are written after it. Either way
// the bank and the synthesizer hold the same programs in every slot once it is over.
TEST_F(ProgramDragTest, DropsOntoTheSlotsOfAnExchangeUnderWayNeverGoBeforeItsSecondDump)
{
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    WinPrgSend_supportModule::TimerSpoolPeriod = 100;
    const struct
    {
        const char *what;
        std::vector<int> libraryRows;
        int targetBank, targetRow;
        bool refused;
    } cases[] = {
        {"one program onto the slot of the second dump", {2}, BrowserBank, 4, true},
        {"one program onto the slot of the first dump", {2}, 6, 20, true},
        {"several over the slot of the second dump", {1, 2}, BrowserBank, 4, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock;
        told.clear();
        takeSent();
        auto exchanged = dragFromBrowser(BrowserBank, 4);
        dropOn(browser[6]->viewport(), *exchanged, rowPoint(20));
        ASSERT_EQ(writtenSlots(), (std::vector<int>{620})) << "the second dump waits";
        Declarations::GONOT = true;
        library->setListIndex(-1);
        for (const int row : c.libraryRows)
            library->setSelected(row, true);
        Declarations::GONOT = false;
        auto item = library->dragItemForRow(c.libraryRows.front());
        dropOn(browser[c.targetBank]->viewport(), *item, rowPoint(c.targetRow));
        const std::vector<int> duringThePause = writtenSlots();
        EXPECT_TRUE(duringThePause.empty()) << "a dump of the drop went out before the exchange's";
        clock.advance(100);
        for (int step = 0; step < 5; ++step)
            clock.advance(WinPrgSend_supportModule::Write_Pause());
        QCoreApplication::processEvents();
        if (c.refused) {
            EXPECT_EQ(told.size(), 1U);
            for (const std::string &text : told)
                EXPECT_NE(text.find("The exchange of 204 and 620 is still being written"),
                          std::string::npos)
                    << text;
        } else {
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(stored(BrowserBank, 4), "Lib1");
            EXPECT_EQ(stored(BrowserBank, 5), "Lib2");
        }
        // The slots the exchange and the drop wrote.
        std::vector<int> compared = {204, 620};
        if (!c.refused)
            compared.push_back(205);
        for (const int number : compared)
            EXPECT_EQ(Declaration_Module::X_PROG(number / 100, number % 100).Data,
                      link->synth.banks[static_cast<std::size_t>(number / 100)]
                                       [static_cast<std::size_t>(number % 100)])
                << "slot " << number << " of the synthesizer differs from the bank";
    }
    platform::userNotice() = platform::UserNoticeHooks{};
}

// With the write pause at 150 ms and nothing cut, a spool of four programs is under way and the
// user exchanges its last slot with another: a paste of four copies into 310-313 answered with
// OK in the program spool window, then a drag of 313 onto 330 in the bank manager (played while
// the window runs); or four library programs dropped onto 320-323 in the bank manager, then a
// drag of 323 onto 604 between the bank grids. The exchange is refused, naming what is being
// written there: it would swap at once and the spool's later step would overwrite the program
// it brought in, which would then be in no slot. At the end the store and the synthesizer
// agree, and every program the user had is in a slot.
TEST_F(ProgramDragTest, AnExchangeOfASlotASpoolHasYetToWriteIsRefusedAndNoProgramIsLost)
{
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    platform::userNotice().askYesNoDefaultNo.set([](const std::string &) { return true; });
    // The bank manager's Paste opens the program spool window, as in the editor.
    bankWriterHooks().EXE_PasteToProgramBank.set([](std::int64_t bank, std::int64_t from,
                                                    std::int64_t to, const std::string &caption,
                                                    const std::string &text) {
        WinPrgSend::instance().EXE_PasteToProgramBank(bank, from, to, caption, text);
    });
    ManualClock clock;
    std::vector<ULK_Program> copies;
    for (int slot = 10; slot < 14; ++slot)
        copies.push_back(
            programOf(1, "Spooled " + std::to_string(slot), static_cast<std::uint8_t>(slot)));
    // The bank grids of the bank manager's bank and of bank 6, as the bank browser shows them.
    ShownGrid managerGrid(ManagerBank);
    ShownGrid otherGrid(6);

    enum class Way { SpoolWindowAndBankManager, DropAndBankGrids };
    const struct
    {
        const char *how;
        Way way;
        int first; // the spool writes first..first + 3 of the bank manager's bank
        int otherBank;
        int otherSlot;
        std::vector<std::string> spooled;
    } cases[] = {
        {"the program spool window, the bank manager",
         Way::SpoolWindowAndBankManager,
         10,
         ManagerBank,
         30,
         {"Spooled 10", "Spooled 11", "Spooled 12", "Spooled 13"}},
        {"a drop of four programs, the bank grids",
         Way::DropAndBankGrids,
         20,
         6,
         4,
         {"Lib0", "Lib1", "Lib2", "Lib3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        told.clear();
        const int last = c.first + 3;
        const platform::ByteBuffer keptAtOther =
            Declaration_Module::X_PROG(c.otherBank, c.otherSlot).Data;
        std::vector<int> firstStep;
        std::vector<int> afterTheDrag;
        // The user's exchange of the spool's last slot while the spool writes, and the spool
        // run to its end.
        const auto exchangeWhileTheSpoolWrites = [&](const std::function<bool()> &running) {
            firstStep = writtenSlots();
            clock.advance(20);
            if (c.way == Way::SpoolWindowAndBankManager) {
                auto item = dragFromManager({last}, last);
                dropOn(manager->viewport(), *item, rowPoint(c.otherSlot));
            } else {
                managerGrid.ListIndex(last);
                managerGrid.Bank_Drag_start(10, 10, ManagerBank, last);
                otherGrid.Event_DragOver(10, c.otherSlot * 46 + 10,
                                         QString::fromLatin1(UlkGridCont::BankDragText));
                otherGrid.Event_DropObject(QString::fromLatin1(UlkGridCont::BankDragText));
            }
            afterTheDrag = writtenSlots();
            for (int step = 0; step < 8 && running(); ++step)
                clock.advance(WinPrgSend_supportModule::Write_Pause());
        };
        if (c.way == Way::SpoolWindowAndBankManager) {
            ASSERT_TRUE(lib().copy_Add_Programs(copies, true));
            Declarations::GONOT = true;
            manager->setListIndex(c.first);
            Declarations::GONOT = false;
            std::string question;
            bool closed = false;
            platform::ModalRun::setRunner([&](QDialog &dialog) {
                auto &window = static_cast<WinPrgSend &>(dialog);
                question = window.Label_B()->text().toStdString();
                Pointer::clickOn(*window.PushOK());
                QPointer<QDialog> open(&dialog);
                exchangeWhileTheSpoolWrites([&] { return open && open->isVisible(); });
                closed = !open || !open->isVisible();
            });
            manager->EXE_PasteToBank();
            platform::ModalRun::setRunner(nullptr);
            EXPECT_EQ(question, "U-310  . . . U-313 in the Bank?");
            EXPECT_TRUE(closed) << "the spool window closes once the spool has written every slot";
        } else {
            auto item = dragFromLibrary({0, 1, 2, 3}, 0);
            dropOn(manager->viewport(), *item, rowPoint(c.first));
            exchangeWhileTheSpoolWrites([] { return true; });
        }
        EXPECT_EQ(firstStep, (std::vector<int>{ManagerBank * 100 + c.first}));
        EXPECT_TRUE(afterTheDrag.empty()) << "nothing of the exchange went out";
        EXPECT_EQ(told, std::vector<std::string>{"The program spool's program for " +
                                                 std::to_string(ManagerBank * 100 + last) +
                                                 " is still being written into the "
                                                 "synthesizer; nothing was written."});
        QCoreApplication::processEvents();
        for (int slot = c.first; slot <= last; ++slot)
            EXPECT_EQ(stored(ManagerBank, slot),
                      c.spooled[static_cast<std::size_t>(slot - c.first)]);
        EXPECT_EQ(Declaration_Module::X_PROG(c.otherBank, c.otherSlot).Data, keptAtOther)
            << "the program the user had at " << c.otherBank * 100 + c.otherSlot
            << " is in no slot";
        for (int slot = c.first; slot <= last; ++slot)
            EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, slot).Data,
                      link->synth.banks[ManagerBank][static_cast<std::size_t>(slot)])
                << "slot " << ManagerBank * 100 + slot
                << " of the synthesizer differs from the bank";
        Bank_Module::EXCH_ENA = false;
        Bank_Module::TimerEX().setMode(platform::Timer::Mode::Off);
        takeSent();
    }
    platform::userNotice() = platform::UserNoticeHooks{};
}

// With the write pause at 150 ms and nothing cut: the user drops four library programs onto
// 310-313 in the bank manager (Yes to the question) and, while they are written, writes the
// panel's program into 313 through the write dialog. The write is refused, naming what is being
// written there, and the dialog stays open with the name typed: it would leave first and the
// spool's step would overwrite it without a word. Written again once the spool is done, the
// user's write is what 313 holds at the end, in the store and in the synthesizer.
TEST_F(ProgramDragTest, AWriteIntoASlotASpoolHasYetToWriteIsRefusedAndTheDialogStaysOpen)
{
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    platform::userNotice().askYesNoDefaultNo.set([](const std::string &) { return true; });
    ManualClock clock;
    writesnd::connectHooks();
    ASSERT_NE(Declaration_Module::EVL_EDIT, nullptr);
    Declaration_Module::EVL_EDIT->CopyFrom(programOf(2, "Panel", 99));
    auto item = dragFromLibrary({0, 1, 2, 3}, 0);
    dropOn(manager->viewport(), *item, rowPoint(10));
    EXPECT_EQ(writtenSlots(), (std::vector<int>{310}));

    sysexHooks().showWriteDialog();
    writesnd *dialog = writesnd::existing();
    ASSERT_NE(dialog, nullptr);
    WriteProgContainer &page = *dialog->WriteProg();
    page.sper()->setText("Not Over It");
    page.Combo_BNK()->selectRow(ManagerBank);
    page.Combo_PRG()->selectRow(13);
    told.clear();
    Pointer::clickOn(*dialog->oks());
    EXPECT_TRUE(writtenSlots().empty()) << "nothing went out before the spool's step";
    EXPECT_EQ(told, std::vector<std::string>{"The program spool's program for 313 is still being "
                                             "written into the synthesizer; nothing was written."});
    ASSERT_EQ(writesnd::existing(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(page.sper()->text(), "Not Over It");
    dialog = nullptr;
    for (int step = 0; step < 8; ++step)
        clock.advance(WinPrgSend_supportModule::Write_Pause());
    QCoreApplication::processEvents();
    EXPECT_EQ(writtenSlots(), (std::vector<int>{311, 312, 313}));
    EXPECT_EQ(stored(ManagerBank, 13), "Lib3");

    // The spool done, the user's write into 313 goes out and stands.
    told.clear();
    sysexHooks().showWriteDialog();
    dialog = writesnd::existing();
    ASSERT_NE(dialog, nullptr);
    WriteProgContainer &again = *dialog->WriteProg();
    again.sper()->setText("Not Over It");
    again.Combo_BNK()->selectRow(ManagerBank);
    again.Combo_PRG()->selectRow(13);
    Pointer::clickOn(*dialog->oks());
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(writtenSlots(), (std::vector<int>{313}));
    for (int step = 0; step < 4; ++step)
        clock.advance(WinPrgSend_supportModule::Write_Pause());
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(ManagerBank, 13), "Not Over It");
    for (const int slot : {10, 11, 12, 13})
        EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, slot).Data,
                  link->synth.banks[ManagerBank][static_cast<std::size_t>(slot)])
            << "slot " << ManagerBank * 100 + slot << " of the synthesizer differs from the bank";
}

// The user exchanges two slots in the bank manager (a write pause of 150 ms, nothing cut) and
// clicks the exchange's second slot's row during its pause: the panel shows the program the
// exchange brought there at once, and the synthesizer is asked for that slot only once the
// exchange's second dump has had its pause, so its answer is that program too. The user then
// writes through the write dialog with the destination it proposes, the slot clicked: pressed
// during the pause, Write is refused as the exchange is under way and the dialog stays; once
// the answer came, the exchanged program is written there again, never the one it replaced,
// and both programs of the exchange stay in a slot, in the store and in the synthesizer.
TEST_F(ProgramDragTest, AClickOnAnExchangesSlotDuringItsPauseSelectsItOnceItHasBeenWritten)
{
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    writesnd::connectHooks();
    // The dialog opened as the main window's Write opens it, proposing the slot clicked.
    const auto openTheWriteDialog = [](int slot) -> writesnd * {
        sysexHooks().showWriteDialog();
        writesnd *dialog = writesnd::existing();
        if (dialog) {
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog->WriteProg()->Combo_BNK()->firstSelectedRow(), ManagerBank);
            EXPECT_EQ(dialog->WriteProg()->Combo_PRG()->firstSelectedRow(), slot)
                << "the slot clicked is proposed";
        }
        return dialog;
    };
    const struct
    {
        const char *when;
        bool alsoDuringThePause; // Write pressed during the exchange's pause, then again
        int clicked;             // the exchange's second slot, dragged onto `other`
        int other;
    } cases[] = {
        {"Write pressed once the slot's answer came", false, 1, 9},
        {"Write pressed during the exchange's pause", true, 2, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        told.clear();
        const platform::ByteBuffer fromClicked =
            Declaration_Module::X_PROG(ManagerBank, c.clicked).Data;
        const platform::ByteBuffer fromOther =
            Declaration_Module::X_PROG(ManagerBank, c.other).Data;
        const std::size_t requests = link->synth.requests.size();
        const int replies = link->synth.repliesSent;
        auto item = dragFromManager({c.clicked}, c.clicked);
        dropOn(manager->viewport(), *item, rowPoint(c.other));
        EXPECT_EQ(writtenSlots(), (std::vector<int>{ManagerBank * 100 + c.other}))
            << "the second dump waits for the pause";
        clock.advance(20);
        Declarations::GONOT = true;
        manager->setListIndex(-1);
        Declarations::GONOT = false;
        Pointer::clickOn(*manager->viewport(), rowPoint(c.clicked));
        EXPECT_EQ(manager->ListIndex(), c.clicked);
        ASSERT_NE(Declaration_Module::EVL_EDIT, nullptr);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, fromOther)
            << "the panel shows what the clicked slot now holds";
        EXPECT_TRUE(takeSent().empty()) << "nothing asks for the slot before it has been written";
        if (c.alsoDuringThePause) {
            writesnd *dialog = openTheWriteDialog(c.clicked);
            ASSERT_NE(dialog, nullptr);
            Pointer::clickOn(*dialog->oks());
            EXPECT_TRUE(writtenSlots().empty()) << "nothing went out before the exchange's dump";
            EXPECT_EQ(told, std::vector<std::string>{
                                "The exchange of 30" + std::to_string(c.clicked) + " and 30" +
                                std::to_string(c.other) +
                                " is still being written into the synthesizer; nothing was "
                                "written."});
            EXPECT_EQ(writesnd::existing(), dialog);
        }
        clock.advance(130);
        EXPECT_EQ(writtenSlots(), (std::vector<int>{ManagerBank * 100 + c.clicked}));
        for (int step = 0; step < 4; ++step)
            clock.advance(WinPrgSend_supportModule::Write_Pause());
        ASSERT_TRUE(link->waitForReplies(replies + 1, 5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(link->synth.requests.size(), requests + 1)
            << "the slot was asked for once it had been written";
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, fromOther)
            << "the answer holds what was written";

        writesnd *dialog = openTheWriteDialog(c.clicked);
        ASSERT_NE(dialog, nullptr);
        Pointer::clickOn(*dialog->oks());
        EXPECT_EQ(writtenSlots(), (std::vector<int>{ManagerBank * 100 + c.clicked}));
        for (int step = 0; step < 4; ++step)
            clock.advance(WinPrgSend_supportModule::Write_Pause());
        QCoreApplication::processEvents();
        EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, c.clicked).Data, fromOther)
            << "the program the exchange brought into the clicked slot is lost";
        EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, c.other).Data, fromClicked);
        for (const int slot : {c.clicked, c.other})
            EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, slot).Data,
                      link->synth.banks[ManagerBank][static_cast<std::size_t>(slot)])
                << "slot " << ManagerBank * 100 + slot
                << " of the synthesizer differs from the bank";
        delete writesnd::existing();
        takeSent();
    }
    platform::userNotice() = platform::UserNoticeHooks{};
}

// What the user is told and the program display shows, for as long as the test runs: the hooks
// go with it, also where an assertion ends the test early.
struct WhatTheUserSees
{
    WhatTheUserSees()
    {
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        programDisplayHooks().showProgramDisplay.set(
            [this](const std::string &name, const std::string &, const std::string &number) {
                shownName = name.substr(0, name.find_last_not_of(' ') + 1);
                shownNumber = number;
            });
    }
    ~WhatTheUserSees()
    {
        programDisplayHooks().showProgramDisplay.reset();
        platform::userNotice() = platform::UserNoticeHooks{};
    }
    WhatTheUserSees(const WhatTheUserSees &) = delete;
    WhatTheUserSees &operator=(const WhatTheUserSees &) = delete;

    std::vector<std::string> told;
    std::string shownName;
    std::string shownNumber;
};

// The panel names the slot of the program it shows. A press in the bank manager selects the
// pressed slot (its program comes to the panel), and the drag from it drops on another slot: once
// the exchange is accepted, the panel's program is at the other slot, and the panel follows it
// there, as it does where the user drags between the bank grids from or onto the slot the panel
// shows. The write dialog then proposes that slot, and the musician's next step, Write with the
// destination proposed, leaves both programs in a slot, in the store and in the synthesizer. The
// synthesizer's edit buffer is not touched: it holds the panel's program already.
TEST_F(ProgramDragTest, ThePanelFollowsItsProgramToTheSlotAnExchangeMovedItTo)
{
    WhatTheUserSees seen;
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    writesnd::connectHooks();
    ShownGrid managerGrid(ManagerBank);
    ShownGrid otherGrid(6);
    const auto gridPoint = [](int row) { return QPoint(50, row * 46 + 10); };
    // The synthesizer holds what the bank shows: its answers bring the store's programs.
    for (const int bank : {ManagerBank, 6})
        for (std::size_t slot = 0; slot < 100; ++slot)
            link->synth.banks[bank][slot] =
                Declaration_Module::X_PROG(bank, static_cast<std::int64_t>(slot)).Data;
    // The user's click on a row of the bank manager: the panel shows that slot's program once
    // the synthesizer has answered.
    const auto clickInTheManager = [&](int row) {
        // The bank manager shows the current bank, which a panel that followed its program
        // into another bank took along: the user's bank button brings the bank back.
        Program_Module::Cur_SBn = ManagerBank;
        const int replies = link->synth.repliesSent;
        Declarations::GONOT = true;
        manager->setListIndex(-1);
        Declarations::GONOT = false;
        Pointer::clickOn(*manager->viewport(), rowPoint(row));
        ASSERT_TRUE(link->waitForReplies(replies + 1, 5000));
        QCoreApplication::processEvents();
    };
    enum class Way { BankManager, GridsFromThePanelsSlot, GridsOntoThePanelsSlot };
    const struct
    {
        const char *how;
        Way way;
        int pressedBank, pressed; // where the drag starts
        int droppedBank, dropped; // where it ends
        int shownBank, shown;     // the slot the panel shows before the drag
        bool answerAfterTheDrop;  // the synthesizer answers the press only once it has ended
    } cases[] = {
        {"a drag in the bank manager", Way::BankManager, ManagerBank, 5, ManagerBank, 1,
         ManagerBank, 5, false},
        {"a drag in the bank manager quicker than the synthesizer's answer", Way::BankManager,
         ManagerBank, 7, ManagerBank, 8, ManagerBank, 7, true},
        {"a drag between the bank grids from the panel's slot", Way::GridsFromThePanelsSlot,
         ManagerBank, 2, 6, 4, ManagerBank, 2, false},
        {"a drag between the bank grids onto the panel's slot", Way::GridsOntoThePanelsSlot, 6, 3,
         ManagerBank, 6, ManagerBank, 6, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        seen.told.clear();
        const bool fromThePanelsSlot = c.pressedBank == c.shownBank && c.pressed == c.shown;
        const int otherBank = fromThePanelsSlot ? c.droppedBank : c.pressedBank;
        const int otherSlot = fromThePanelsSlot ? c.dropped : c.pressed;
        takeSent();
        const int replies = link->synth.repliesSent;
        if (c.way == Way::BankManager) {
            // The press selects the slot as a click does, and the panel shows the bank's
            // program at once; the synthesizer's answer holds it too.
            Program_Module::Cur_SBn = ManagerBank;
            Declarations::GONOT = true;
            manager->setListIndex(-1);
            Declarations::GONOT = false;
            QTest::mousePress(manager->viewport(), Qt::LeftButton, {}, rowPoint(c.pressed));
            if (!c.answerAfterTheDrop) {
                ASSERT_TRUE(link->waitForReplies(replies + 1, 5000));
                QCoreApplication::processEvents();
            }
        } else {
            ASSERT_NO_FATAL_FAILURE(clickInTheManager(c.shown));
        }
        // What the synthesizer answered for the slot, in the store and on the panel.
        const platform::ByteBuffer panels = Declaration_Module::X_PROG(c.shownBank, c.shown).Data;
        const platform::ByteBuffer others = Declaration_Module::X_PROG(otherBank, otherSlot).Data;
        const std::string panelsName = stored(c.shownBank, c.shown);
        ASSERT_NE(panels, others);
        ASSERT_EQ(Declaration_Module::EVL_EDIT->Data, panels);
        ASSERT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(c.shownBank, c.shown));
        ASSERT_EQ(seen.shownName, panelsName);
        takeSent();
        const platform::ByteBuffer editBuffer = link->synth.editBuffer;
        if (c.way == Way::BankManager) {
            auto item = manager->dragItemForRow(c.pressed);
            dropOn(manager->viewport(), *item, rowPoint(c.dropped));
            QTest::mouseRelease(manager->viewport(), Qt::LeftButton, {}, rowPoint(c.dropped));
        } else {
            UlkGridCont &from = c.pressedBank == ManagerBank ? managerGrid : otherGrid;
            UlkGridCont &to = c.droppedBank == ManagerBank ? managerGrid : otherGrid;
            QTest::mousePress(&from, Qt::LeftButton, Qt::ShiftModifier, gridPoint(c.pressed));
            QTest::mouseMove(&from, gridPoint(c.pressed) + QPoint(10, 10));
            ASSERT_TRUE(UlkGridCont::bankDragRecorded());
            to.Event_DragOver(gridPoint(c.dropped).x(), gridPoint(c.dropped).y(),
                              QString::fromLatin1(UlkGridCont::BankDragText));
            to.Event_DropObject(QString::fromLatin1(UlkGridCont::BankDragText));
            QTest::mouseRelease(&from, Qt::LeftButton, Qt::ShiftModifier,
                                gridPoint(c.pressed) + QPoint(10, 10));
        }
        if (c.answerAfterTheDrop) {
            ASSERT_TRUE(link->waitForReplies(replies + 1, 5000));
        }
        for (int step = 0; step < 4; ++step)
            clock.advance(WinPrgSend_supportModule::Write_Pause());
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen.told.empty()) << seen.told.front();
        EXPECT_EQ(Declaration_Module::X_PROG(otherBank, otherSlot).Data, panels)
            << "the exchange moved the panel's program";
        EXPECT_EQ(Declaration_Module::X_PROG(c.shownBank, c.shown).Data, others);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, panels) << "the panel keeps its program";
        EXPECT_EQ(link->synth.editBuffer, editBuffer) << "the edit buffer is left as it was";
        EXPECT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(otherBank, otherSlot))
            << "the panel names the slot its program left";
        EXPECT_EQ(seen.shownName, panelsName);
        EXPECT_EQ(Program_Module::Cur_SBn, otherBank);
        EXPECT_EQ(Program_Module::Cur_SPr, otherSlot);

        // Write with the destination proposed.
        sysexHooks().showWriteDialog();
        writesnd *dialog = writesnd::existing();
        ASSERT_NE(dialog, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->WriteProg()->Combo_BNK()->firstSelectedRow(), otherBank);
        EXPECT_EQ(dialog->WriteProg()->Combo_PRG()->firstSelectedRow(), otherSlot)
            << "the write dialog proposes the slot the panel's program is in";
        Pointer::clickOn(*dialog->oks());
        for (int step = 0; step < 4; ++step)
            clock.advance(WinPrgSend_supportModule::Write_Pause());
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen.told.empty()) << seen.told.front();
        for (const auto &[program, what] :
             {std::pair{&panels, "the panel's program"}, std::pair{&others, "the other program"}}) {
            bool inTheStore = false;
            bool inTheSynthesizer = false;
            for (const auto &[bank, slot] :
                 {std::pair{c.shownBank, c.shown}, std::pair{otherBank, otherSlot}}) {
                const ULK_Program &stored = Declaration_Module::X_PROG(bank, slot);
                inTheStore = inTheStore || stored.Data == *program;
                inTheSynthesizer = inTheSynthesizer ||
                                   link->synth.banks[static_cast<std::size_t>(bank)]
                                                    [static_cast<std::size_t>(slot)] == *program;
            }
            EXPECT_TRUE(inTheStore) << what << " is in no slot of the store";
            EXPECT_TRUE(inTheSynthesizer) << what << " is in no slot of the synthesizer";
        }
        delete writesnd::existing();
        Bank_Module::EXCH_ENA = false;
        Bank_Module::TimerEX().setMode(platform::Timer::Mode::Off);
        takeSent();
    }
}

// A press on a slot written a moment ago selects it only once the synthesizer can have stored
// the write; dragged meanwhile onto another slot, its program moves there, and so does the
// selection still waiting: the synthesizer is asked for the slot the program went to, once the
// exchange has written it, and the panel shows the program under that slot's number.
TEST_F(ProgramDragTest, ASelectionWaitingForItsSlotFollowsTheProgramAnExchangeMoved)
{
    WhatTheUserSees seen;
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    // A library program dropped onto 307 is written there.
    auto written = dragFromLibrary({0}, 0);
    dropOn(manager->viewport(), *written, rowPoint(7));
    ASSERT_EQ(writtenSlots(), (std::vector<int>{ManagerBank * 100 + 7}));
    const platform::ByteBuffer dropped = Declaration_Module::X_PROG(ManagerBank, 7).Data;
    const platform::ByteBuffer other = Declaration_Module::X_PROG(ManagerBank, 2).Data;
    clock.advance(20);
    const int replies = link->synth.repliesSent;
    const std::size_t requests = link->synth.requests.size();
    Declarations::GONOT = true;
    manager->setListIndex(-1);
    Declarations::GONOT = false;
    QTest::mousePress(manager->viewport(), Qt::LeftButton, {}, rowPoint(7));
    EXPECT_TRUE(takeSent().empty()) << "the slot is asked for only once it has been stored";
    EXPECT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(ManagerBank, 7));
    auto item = manager->dragItemForRow(7);
    dropOn(manager->viewport(), *item, rowPoint(2));
    QTest::mouseRelease(manager->viewport(), Qt::LeftButton, {}, rowPoint(2));
    EXPECT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(ManagerBank, 2));
    for (int step = 0; step < 6; ++step)
        clock.advance(WinPrgSend_supportModule::Write_Pause());
    ASSERT_TRUE(link->waitForReplies(replies + 1, 5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.told.empty()) << seen.told.front();
    ASSERT_EQ(link->synth.requests.size(), requests + 1);
    const platform::ByteBuffer &request = link->synth.requests.back();
    ASSERT_GE(request.size(), 6U);
    EXPECT_EQ(request[4] * 100 + request[5], ManagerBank * 100 + 2)
        << "the slot asked for is the one the pressed program went to";
    EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, 2).Data, dropped);
    EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, 7).Data, other);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, dropped);
    EXPECT_EQ(link->synth.editBuffer, dropped);
    EXPECT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(ManagerBank, 2));
    EXPECT_EQ(Program_Module::Cur_SBn, ManagerBank);
    EXPECT_EQ(Program_Module::Cur_SPr, 2);
}

// The same press and drag, but the exchange's dump waits in the output's queue and is dropped
// there, the output lost: nothing was written, so the panel names the pressed slot again, and
// the selection still waiting is made of that slot: the synthesizer is asked for it once its
// write has been stored, and the panel shows its program.
TEST_F(ProgramDragTest, ASelectionWaitingForItsSlotStaysThereWhereTheExchangeWroteNothing)
{
    WhatTheUserSees seen;
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    auto written = dragFromLibrary({0}, 0);
    dropOn(manager->viewport(), *written, rowPoint(7));
    ASSERT_EQ(writtenSlots(), (std::vector<int>{ManagerBank * 100 + 7}));
    const platform::ByteBuffer dropped = Declaration_Module::X_PROG(ManagerBank, 7).Data;
    const platform::ByteBuffer other = Declaration_Module::X_PROG(ManagerBank, 2).Data;
    // From now on the output holds the program dumps handed to it, until it is lost.
    auto &services = TransferLink::services();
    const auto plainSend = services.sendSysex;
    std::vector<std::function<void(bool)>> waiting;
    services.sendSysex.set([&](const platform::ByteBuffer &message) {
        return (message.size() == 1178 && message[3] == 0x02) || plainSend(message);
    });
    services.whenSent.set([&](const SendTicketPtr &, std::function<void(bool)> left) {
        waiting.push_back(std::move(left));
    });
    clock.advance(20);
    const int replies = link->synth.repliesSent;
    const std::size_t requests = link->synth.requests.size();
    Declarations::GONOT = true;
    manager->setListIndex(-1);
    Declarations::GONOT = false;
    QTest::mousePress(manager->viewport(), Qt::LeftButton, {}, rowPoint(7));
    auto item = manager->dragItemForRow(7);
    dropOn(manager->viewport(), *item, rowPoint(2));
    QTest::mouseRelease(manager->viewport(), Qt::LeftButton, {}, rowPoint(2));
    ASSERT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(ManagerBank, 2));
    ASSERT_EQ(waiting.size(), 1U) << "the exchange's first dump waits in the output";
    // The output is lost: what waited there is dropped.
    services.sendSysex = plainSend;
    services.whenSent.reset();
    for (auto &left : std::exchange(waiting, {}))
        left(false);
    ASSERT_EQ(seen.told.size(), 1U);
    EXPECT_EQ(seen.told[0].rfind("Nothing was written", 0), 0U) << seen.told[0];
    EXPECT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(ManagerBank, 7))
        << "the panel names a slot that does not hold its program";
    EXPECT_EQ(Program_Module::Cur_SPr, 7);
    for (int step = 0; step < 6; ++step)
        clock.advance(WinPrgSend_supportModule::Write_Pause());
    ASSERT_TRUE(link->waitForReplies(replies + 1, 5000));
    QCoreApplication::processEvents();
    ASSERT_EQ(link->synth.requests.size(), requests + 1);
    const platform::ByteBuffer &request = link->synth.requests.back();
    ASSERT_GE(request.size(), 6U);
    EXPECT_EQ(request[4] * 100 + request[5], ManagerBank * 100 + 7)
        << "the slot asked for is the one the pressed program is still in";
    EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, 7).Data, dropped);
    EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, 2).Data, other);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, dropped);
    EXPECT_EQ(link->synth.editBuffer, dropped);
    EXPECT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(ManagerBank, 7));
}

// An exchange refused because its slot is still being written leaves the panel where it was:
// the slot it shows still holds its program, and the write dialog proposes that slot.
TEST_F(ProgramDragTest, AnExchangeRefusedAsBusyLeavesThePanelOnItsSlot)
{
    WhatTheUserSees seen;
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    writesnd::connectHooks();
    // An exchange of 308 and 301 under way, in its pause.
    auto first = dragFromManager({8}, 8);
    dropOn(manager->viewport(), *first, rowPoint(1));
    ASSERT_EQ(writtenSlots(), (std::vector<int>{ManagerBank * 100 + 1}));
    clock.advance(20);
    const int replies = link->synth.repliesSent;
    Declarations::GONOT = true;
    manager->setListIndex(-1);
    Declarations::GONOT = false;
    QTest::mousePress(manager->viewport(), Qt::LeftButton, {}, rowPoint(5));
    ASSERT_TRUE(link->waitForReplies(replies + 1, 5000));
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(ManagerBank, 5));
    const platform::ByteBuffer panels = Declaration_Module::X_PROG(ManagerBank, 5).Data;
    ASSERT_EQ(Declaration_Module::EVL_EDIT->Data, panels);
    seen.told.clear();
    auto item = manager->dragItemForRow(5);
    dropOn(manager->viewport(), *item, rowPoint(1));
    QTest::mouseRelease(manager->viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(seen.told,
              std::vector<std::string>{"The exchange of 308 and 301 is still being written "
                                       "into the synthesizer; nothing was written."});
    for (int step = 0; step < 4; ++step)
        clock.advance(WinPrgSend_supportModule::Write_Pause());
    QCoreApplication::processEvents();
    EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, 5).Data, panels);
    EXPECT_EQ(seen.shownNumber, Declaration_Module::FormatPrg(ManagerBank, 5));
    EXPECT_EQ(Program_Module::Cur_SBn, ManagerBank);
    EXPECT_EQ(Program_Module::Cur_SPr, 5);
    sysexHooks().showWriteDialog();
    writesnd *dialog = writesnd::existing();
    ASSERT_NE(dialog, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->WriteProg()->Combo_BNK()->firstSelectedRow(), ManagerBank);
    EXPECT_EQ(dialog->WriteProg()->Combo_PRG()->firstSelectedRow(), 5);
    delete writesnd::existing();
}

// A slot the editor is to write again (its program may differ from the synthesizer's), and a
// synthesizer that stores a written program only 100 ms after it arrived, answering meanwhile
// with what it held before. Clicked in the bank manager, or asked for by a bank receive, the
// slot is written first and asked for only once the write pause has run after that write: the
// answer brings back the store's program, which the store and the panel keep.
TEST_F(ProgramDragTest, ASlotWrittenAgainIsAskedForOnlyOnceTheSynthesizerCanHaveStoredIt)
{
    const struct
    {
        const char *how;
        int slot;
        std::function<void()> ask;
        bool panel;
    } ways[] = {
        {"a click in the bank manager", 10,
         [this] {
             Declarations::GONOT = true;
             manager->setListIndex(-1);
             Declarations::GONOT = false;
             manager->setListIndex(10);
         },
         true},
        {"a bank receive's request", 11, [] { KVL_MIDI_Module::Dump_Request(5, ManagerBank, 11); },
         false},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        ManualClock clock;
        WinPrgSend_supportModule::TimerSpoolPeriod = 150;
        link->synth.setStoreDelayMs(100);
        const platform::ByteBuffer kept = Declaration_Module::X_PROG(ManagerBank, way.slot).Data;
        ASSERT_NE(link->synth.banks[ManagerBank][static_cast<std::size_t>(way.slot)], kept);
        SlotsToWriteAgain::add(ManagerBank, way.slot);
        takeSent();
        way.ask();
        EXPECT_EQ(writtenSlots(), (std::vector<int>{ManagerBank * 100 + way.slot}))
            << "written first, nothing else yet";
        clock.advance(WinPrgSend_supportModule::Write_Pause() - 1);
        EXPECT_TRUE(takeSent().empty()) << "nothing asks for the slot during the write pause";
        clock.advance(1);
        for (int step = 0; step < 4; ++step)
            clock.advance(WinPrgSend_supportModule::Write_Pause());
        ASSERT_EQ(link->synth.requests.size(), 1U);
        EXPECT_EQ(Declaration_Module::X_PROG(ManagerBank, way.slot).Data, kept)
            << "the program the store kept is lost again";
        EXPECT_EQ(link->synth.banks[ManagerBank][static_cast<std::size_t>(way.slot)], kept);
        if (way.panel) {
            EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, kept);
        }
        link->synth.requests.clear();
        link->synth.setStoreDelayMs(0);
    }
}

// The question names the slots to be replaced as names are shown: a name holding 0x00, 0x01
// and 0x7F with blanks in their place; its bytes stay when the answer is No.
TEST_F(ProgramDragTest, TheQuestionNamesASlotHoldingControlBytesWithBlanks)
{
    const std::string stored = std::string("Pad\x01Lead\x7F", 9) + std::string(11, '\0');
    Declaration_Module::X_PROG(BrowserBank, 97).SetNameA(stored);
    lib().ClearCat(LibraryCategory);
    for (int i = 0; i < 3; ++i) {
        Bytes r = record(LibraryCategory, "Many" + std::to_string(i));
        lib().AddItem(r, LibraryCategory);
    }
    library->fun_DisplayCat(LibraryCategory);
    yes = false;
    auto item = dragFromLibrary({0, 1, 2}, 0);
    dropOn(browser[BrowserBank]->viewport(), *item, rowPoint(97));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "Replace Presets: U-297 Pad Lead... to  U-299 " + slotName(BrowserBank, 99) + "?");
    EXPECT_EQ(Declaration_Module::X_PROG(BrowserBank, 97).Name(), stored);
}

TEST_F(ProgramDragTest, SeveralProgramsIntoABankAskFirstAndAreWrittenPaced)
{
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 100;
    takeSent();
    // Five library records dropped on row 97: the question names 97 and 99; three are written.
    lib().ClearCat(LibraryCategory);
    for (int i = 0; i < 5; ++i) {
        Bytes r = record(LibraryCategory, "Many" + std::to_string(i));
        lib().AddItem(r, LibraryCategory);
    }
    library->fun_DisplayCat(LibraryCategory);
    yes = false;
    auto item = dragFromLibrary({0, 1, 2, 3, 4}, 0);
    dropOn(browser[BrowserBank]->viewport(), *item, rowPoint(97));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Replace Presets: U-297 " + slotName(BrowserBank, 97) +
                                "... to  U-299 " + slotName(BrowserBank, 99) + "?");
    EXPECT_TRUE(writtenSlots().empty()) << "No writes nothing";

    yes = true;
    item = dragFromLibrary({0, 1, 2, 3, 4}, 0);
    dropOn(browser[BrowserBank]->viewport(), *item, rowPoint(97));
    EXPECT_EQ(writtenSlots(), (std::vector<int>{297})) << "never back to back";
    clock.advance(99);
    EXPECT_TRUE(writtenSlots().empty());
    clock.advance(1);
    EXPECT_EQ(writtenSlots(), (std::vector<int>{298}));
    clock.advance(100);
    EXPECT_EQ(writtenSlots(), (std::vector<int>{299}));
    clock.advance(500);
    EXPECT_TRUE(writtenSlots().empty());
    EXPECT_EQ(stored(BrowserBank, 99), "Many2");

    // No row of the receiving list was ever under the pointer: the copy starts at slot 0.
    auto carried = dragFromManager({1, 2, 3}, 1);
    drag_Class_Prg::engine().drop_toBanks(*carried, 6, drag_Class_Prg::TagBrowser, -1);
    EXPECT_EQ(writtenSlots(), (std::vector<int>{600}));
    clock.advance(200);
    EXPECT_EQ(writtenSlots(), (std::vector<int>{601, 602}));
    EXPECT_EQ(stored(6, 2), slotName(ManagerBank, 3));
}

TEST_F(ProgramDragTest, DropsIntoTheLibraryAndOntoCategoryTabs)
{
    // Bank manager rows appended to the current category.
    auto item = dragFromManager({10, 11}, 10);
    dropOn(library->viewport(), *item, rowPoint(0));
    EXPECT_EQ(names(LibraryCategory).size(), 7u);
    EXPECT_EQ(names(LibraryCategory)[6], slotName(ManagerBank, 11));
    EXPECT_EQ(lib().getItem(6, LibraryCategory)[115], LibraryCategory);
    EXPECT_TRUE(takeSent().empty()) << "library drops send nothing";

    // Bank browser row onto the library list and onto tab 7.
    item = dragFromBrowser(BrowserBank, 8);
    dropOn(library->viewport(), *item, rowPoint(0));
    EXPECT_EQ(names(LibraryCategory).back(), slotName(BrowserBank, 8));
    item = dragFromBrowser(BrowserBank, 9);
    dropOn(tab.get(), *item, QPoint(10, 10));
    EXPECT_EQ(names(7), (std::vector<std::string>{slotName(BrowserBank, 9)}));
    EXPECT_EQ(lib().getItem(0, 7)[115], 7);

    // Two bank manager programs onto tab 7.
    item = dragFromManager({20, 21}, 20);
    dropOn(tab.get(), *item, QPoint(10, 10));
    EXPECT_EQ(lib().getCatSize(7), 3);

    // Library rows onto a tab move out of the current category.
    item = dragFromLibrary({0, 1}, 0);
    dropOn(tab.get(), *item, QPoint(10, 10));
    EXPECT_EQ(lib().getCatSize(7), 5);
    EXPECT_EQ(names(7)[3], "Lib0");
    EXPECT_EQ(lib().getCatSize(LibraryCategory), 6) << "eight before, two moved out";
}

TEST_F(ProgramDragTest, NothingOfAnEarlierDragIsDropped)
{
    auto item = dragFromManager({1, 2}, 1);
    // The drag ends nowhere: it is forgotten.
    manager->DragDone();
    EXPECT_EQ(drag_Class_Prg::engine().DRAG_COUNT, 0);

    // Text from another program carries no programs: a bank list asks nothing and writes
    // nothing; the library list only redraws.
    QMimeData foreign;
    foreign.setText("drag bank prg");
    dropOn(browser[BrowserBank]->viewport(), foreign, rowPoint(3));
    QMimeData plain;
    plain.setText("hello");
    dropOn(browser[BrowserBank]->viewport(), plain, rowPoint(3));
    dropOn(library->viewport(), plain, rowPoint(0));
    dropOn(tab.get(), plain, QPoint(5, 5));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(lib().getCatSize(LibraryCategory), 5);
    EXPECT_EQ(lib().getCatSize(7), 0);

    // A later drag drops its own program, even when an earlier drag item is dropped again.
    auto later = dragFromBrowser(BrowserBank, 50);
    dropOn(manager->viewport(), *later, rowPoint(60));
    EXPECT_EQ(stored(ManagerBank, 60), slotName(BrowserBank, 50));
    dropOn(library->viewport(), *item, rowPoint(0));
    EXPECT_EQ(names(LibraryCategory).back(), slotName(ManagerBank, 2))
        << "an old item drops the programs it carries, never the engine's leftovers";
}

TEST_F(ProgramDragTest, OffspringDraggedFromTheGeneticsViewAreCopiedIntoBanksAndTheLibrary)
{
    for (std::size_t i = 0; i < 3; ++i) {
        Declaration_Module::MW_Kid[i] = std::make_unique<ULK_Program>(
            programOf(9, "Kid" + std::to_string(i), static_cast<std::uint8_t>(i)));
    }
    QMimeData kids;
    kids.setText(QString::fromLatin1(drag_Class_Prg::TagKid));
    kids.setData(QStringLiteral("application/x-orvane6-genetics-rows"), "0,2");
    dropOn(library->viewport(), kids, rowPoint(0));
    EXPECT_EQ(names(LibraryCategory).back(), "Kid2");
    EXPECT_EQ(lib().getCatSize(LibraryCategory), 7);
    QMimeData one;
    one.setText(QString::fromLatin1(drag_Class_Prg::TagKid));
    one.setData(QStringLiteral("application/x-orvane6-genetics-rows"), "1");
    dropOn(manager->viewport(), one, rowPoint(8));
    EXPECT_EQ(stored(ManagerBank, 8), "Kid1");
    for (auto &kid : Declaration_Module::MW_Kid)
        kid.reset();
}

} // namespace

namespace {

// The same lists with the phantom banks' panel (three banks, "Pads", "Leads" and "Bass", the
// second one shown) and the genetics view's top-offspring list beside them.
class PhantomDragTest : public ProgramDragTest
{
protected:
    static constexpr int ShownBank = 1;

    static void SetUpTestSuite()
    {
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
    }
    void SetUp() override
    {
        ProgramDragTest::SetUp();
        ASSERT_TRUE(prefs.isValid());
        platform::setPreferencesFolder(prefs.path().toStdString());
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        if (!Declaration_Module::EVL_EDIT)
            Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        Declaration_Module::EVL_EDIT->SetData(record(0, "Edit"));
        Declaration_Module::TopKidsCount = 0;
        FileH::PhC = std::make_unique<PhantomClass>();
        PhantomClass &collection = *FileH::PhC;
        collection.uCount = -1;
        for (const char *name : {"Pads", "Leads", "Bass"}) {
            Bytes bank;
            for (int p = 0; p < 100; ++p) {
                Bytes r = record(static_cast<std::uint8_t>(p % 26),
                                 std::string(name) + " " + std::to_string(p),
                                 static_cast<std::uint8_t>(p));
                bank.insert(bank.end(), r.begin(), r.end());
            }
            ASSERT_TRUE(collection.add_Bank(bank, name));
        }
        panel = std::make_unique<Phantom_control>();
        panel->show();
        panel->Event_Open();
        panel->Combo_Bank()->selectRow(ShownBank);
        genetics = std::make_unique<SndMutCont>();
        genetics->show();
        for (std::size_t i = 0; i < 3; ++i)
            Declaration_Module::MW_Kid[i] = std::make_unique<ULK_Program>(
                programOf(9, "Kid" + std::to_string(i), static_cast<std::uint8_t>(i)));
        Declaration_Module::TopKidsCount = 0;
        for (int i = 0; i < 2; ++i)
            Declaration_Module::addTopKid(programOf(8, "Top" + std::to_string(i)));
        takeSent();
    }
    void TearDown() override
    {
        genetics.reset();
        panel.reset();
        FileH::PhC.reset();
        for (auto &kid : Declaration_Module::MW_Kid)
            kid.reset();
        Declaration_Module::TopKidsCount = 0;
        platform::userNotice().tell.reset();
        platform::setPreferencesFolder({});
        ProgramDragTest::TearDown();
    }

    PhantomProgListClass &phantom() { return *panel->Combo_Prog(); }
    // Selects the rows of the phantom program list, the first one the current row.
    void selectPhantom(const std::vector<int> &rows)
    {
        phantom().list().SetListIndex(-1);
        for (int r : rows)
            phantom().list().SetSelected(r, true);
    }
    std::unique_ptr<QMimeData> dragFromPhantom(const std::vector<int> &rows, int row)
    {
        selectPhantom(rows);
        return phantom().dragItemForRow(row);
    }
    QPoint phantomPoint(int row)
    {
        phantom().scrollTo(phantom().model()->index(row, 1));
        return phantom().visualRect(phantom().model()->index(row, 1)).center();
    }
    void dropOnPhantom(const QMimeData &item, int row)
    {
        dropOn(phantom().viewport(), item, phantomPoint(row));
    }
    // The name stored in the collection, what the list shows, and the program on display.
    std::string phantomStored(int bank, int row)
    {
        ULK_Program p;
        p.SetData(FileH::PhC->get_prgData(bank, row));
        return p.trimName();
    }
    std::string phantomShown(int row)
    {
        const QTableWidgetItem *item = phantom().item(row, 1);
        return item ? item->text().trimmed().toStdString() : std::string();
    }
    void expectPhantom(int row, const std::string &name)
    {
        SCOPED_TRACE("phantom row " + std::to_string(row));
        EXPECT_EQ(phantomStored(ShownBank, row), name);
        EXPECT_EQ(phantomShown(row), name);
        EXPECT_EQ(FileH::PhC->PHAN_P[static_cast<std::size_t>(row)].trimName(), name);
    }
    static std::string leads(int p) { return "Leads " + std::to_string(p); }
    static std::unique_ptr<QMimeData> geneticsRows(const char *tag, const char *rows)
    {
        auto item = std::make_unique<QMimeData>();
        item->setText(QString::fromLatin1(tag));
        item->setData(QString::fromLatin1(GeneticsListBox::RowsFormat), rows);
        return item;
    }
    void dropOnTop(const QMimeData &item)
    {
        dropOn(genetics->Top_List()->viewport(), item, QPoint(20, 20));
    }
    std::string topName(std::int64_t i)
    {
        return Declaration_Module::TopKids[static_cast<std::size_t>(i)]->trimName();
    }

    QTemporaryDir prefs;
    std::unique_ptr<Phantom_control> panel;
    std::unique_ptr<SndMutCont> genetics;
    std::vector<std::string> told;
};

TEST_F(PhantomDragTest, ProgramsFromEveryOtherListAreCopiedIntoThePhantomBankFromTheSelectedRow)
{
    struct Case
    {
        const char *source;
        std::function<std::unique_ptr<QMimeData>()> drag;
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {"bank browser",
         [this] { return dragFromBrowser(BrowserBank, 4); },
         {slotName(BrowserBank, 4)}},
        {"bank manager",
         [this] {
             return dragFromManager({3, 7, 12}, 7);
         },
         {slotName(ManagerBank, 3), slotName(ManagerBank, 7), slotName(ManagerBank, 12)}},
        {"library",
         [this] {
             return dragFromLibrary({1, 3}, 3);
         },
         {"Lib1", "Lib3"}},
        {"offspring",
         [] { return geneticsRows(GeneticsListBox::KidsTag, "0,2"); },
         {"Kid0", "Kid2"}},
        {"top offspring", [] { return geneticsRows(GeneticsListBox::TopTag, "1"); }, {"Top1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        questions.clear();
        const Bytes otherBank = FileH::PhC->export_Str(0);
        auto item = c.drag();
        ASSERT_TRUE(item);
        selectPhantom({10});
        // The row under the pointer plays no part: the copy starts at the selected row.
        dropOnPhantom(*item, 40);
        const std::size_t n = c.written.size();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], n == 1 ? "Replace: 11 " + leads(10) + "?"
                                       : "Replace: 11 " + leads(10) + "...  ..." +
                                             std::to_string(10 + n) + " " +
                                             leads(9 + static_cast<int>(n)) + "?");
        for (std::size_t i = 0; i < n; ++i)
            expectPhantom(10 + static_cast<int>(i), c.written[i]);
        expectPhantom(10 + static_cast<int>(n), leads(10 + static_cast<int>(n)));
        expectPhantom(40, leads(40));
        EXPECT_EQ(FileH::PhC->export_Str(0), otherBank) << "only the bank shown is written";
        EXPECT_TRUE(takeSent().empty()) << "phantom drops send nothing";
        EXPECT_EQ(drag_Class_Prg::engine().DRAG_COUNT, 0);
        // Put the rows back for the next source.
        for (std::size_t i = 0; i < n; ++i) {
            const int row = 10 + static_cast<int>(i);
            FileH::PhC->PHAN_P[static_cast<std::size_t>(row)].SetNameA(leads(row));
            FileH::PhC->Update_Row(row);
        }
    }
    EXPECT_EQ(lib().getCatSize(LibraryCategory), 5) << "the sources keep their programs";
    EXPECT_EQ(stored(BrowserBank, 4), slotName(BrowserBank, 4));
}

TEST_F(PhantomDragTest, ProgramsDraggedOutOfThePhantomListReachEveryOtherList)
{
    ManualClock clock;
    WinPrgSend_supportModule::TimerSpoolPeriod = 100;
    struct Case
    {
        const char *target;
        // A vector: a braced list's array would end with the table's initialisation.
        std::vector<int> rows;
        std::function<void(const QMimeData &)> drop;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"bank browser",
         {5},
         [this](const QMimeData &item) { dropOn(browser[6]->viewport(), item, rowPoint(41)); },
         [this] {
             EXPECT_EQ(stored(6, 41), leads(5));
             EXPECT_EQ(writtenSlots(), (std::vector<int>{641}));
         }},
        {"bank manager, three programs paced",
         {5, 6, 7},
         [this](const QMimeData &item) { dropOn(manager->viewport(), item, rowPoint(9)); },
         [this, &clock] {
             EXPECT_EQ(writtenSlots(), (std::vector<int>{309}));
             clock.advance(200);
             EXPECT_EQ(writtenSlots(), (std::vector<int>{310, 311}));
             EXPECT_EQ(stored(ManagerBank, 11), leads(7));
             ASSERT_EQ(questions.size(), 1u);
             EXPECT_EQ(questions[0], "Replace Presets: U-309 " + slotName(ManagerBank, 9) +
                                         "... to  U-311 " + slotName(ManagerBank, 11) + "?");
         }},
        {"library",
         {5, 6},
         [this](const QMimeData &item) { dropOn(library->viewport(), item, rowPoint(0)); },
         [this] {
             const std::vector<std::string> now = names(LibraryCategory);
             ASSERT_EQ(now.size(), 7u);
             EXPECT_EQ(now[5], leads(5));
             EXPECT_EQ(now[6], leads(6));
             EXPECT_EQ(lib().getItem(6, LibraryCategory)[115], LibraryCategory);
         }},
        {"category tab",
         {8},
         [this](const QMimeData &item) { dropOn(tab.get(), item, QPoint(10, 10)); },
         [this] { EXPECT_EQ(names(7), (std::vector<std::string>{leads(8)})); }},
        {"top offspring",
         {5, 6},
         [this](const QMimeData &item) { dropOnTop(item); },
         [this] {
             ASSERT_EQ(Declaration_Module::TopKidsCount, 4);
             EXPECT_EQ(topName(2), leads(5));
             EXPECT_EQ(topName(3), leads(6));
             EXPECT_EQ(genetics->Top_List()->rowCount(), 4);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        questions.clear();
        const Bytes shown = FileH::PhC->export_Str(ShownBank);
        auto item = dragFromPhantom(c.rows, c.rows.front());
        ASSERT_TRUE(item);
        c.drop(*item);
        c.check();
        EXPECT_EQ(FileH::PhC->export_Str(ShownBank), shown) << "a copy leaves the source";
        EXPECT_EQ(drag_Class_Prg::engine().DRAG_COUNT, 0);
        clock.advance(500);
        takeSent();
    }
    EXPECT_TRUE(told.empty());
}

TEST_F(PhantomDragTest, DragStartCarriesTheSelectedRowsOfTheBankShown)
{
    auto item = dragFromPhantom({3, 7, 12}, 7);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().toStdString(), "drag phan prg");
    const drag_Class_Prg &engine = drag_Class_Prg::engine();
    EXPECT_EQ(engine.DRAG_COUNT, 3);
    EXPECT_EQ(engine.exBn_A, 0) << "bank 0 whichever phantom bank is shown";
    EXPECT_EQ(engine.exPr_A, 7);
    EXPECT_EQ(engine.DRAG[2].trimName(), leads(12));
    EXPECT_FALSE(item->imageData().value<QImage>().isNull());

    // A mouse drag begins on the pressed row and keeps a selection of several rows.
    std::vector<int> began;
    std::vector<std::int64_t> carried;
    const auto engineStart = phantom().DragRow;
    phantom().DragRow = [&](QMimeData &data, int row) {
        began.push_back(row);
        const bool started = engineStart(data, row);
        carried = {drag_Class_Prg::engine().DRAG_COUNT};
        return started;
    };
    selectPhantom({3, 4});
    const QPoint from = phantomPoint(4);
    QTest::mousePress(phantom().viewport(), Qt::LeftButton, {}, from);
    for (int dy : {15, 30}) {
        const QPointF to(from + QPoint(0, dy));
        QMouseEvent move(QEvent::MouseMove, to, phantom().viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(phantom().viewport(), &move);
    }
    QTest::mouseRelease(phantom().viewport(), Qt::LeftButton, {}, from + QPoint(0, 30));
    EXPECT_EQ(began, std::vector<int>{4});
    EXPECT_EQ(carried, std::vector<std::int64_t>{2});
    EXPECT_EQ(drag_Class_Prg::engine().DRAG_COUNT, 0) << "the ended drag is forgotten";
    phantom().DragRow = engineStart;

    selectPhantom({});
    EXPECT_FALSE(phantom().dragItemForRow(4)) << "no selected row, no drag";
    EXPECT_EQ(drag_Class_Prg::engine().DRAG_COUNT, 0);

    // In factory-bank mode the factory programs shown are dragged out.
    Pointer::clickOn(*panel->But_Factory());
    ASSERT_FALSE(FileH::PhC->ACTIVE);
    const std::string factory = FileH::PhC->PHAN_P[2].trimName();
    item = dragFromPhantom({2}, 2);
    ASSERT_TRUE(item);
    dropOn(library->viewport(), *item, rowPoint(0));
    EXPECT_EQ(names(LibraryCategory).back(), factory);
}

TEST_F(PhantomDragTest, OneRowDroppedWithinTheListExchangesAndNothingElseDoes)
{
    auto item = dragFromPhantom({5}, 5);
    dropOnPhantom(*item, 20);
    expectPhantom(5, leads(20));
    expectPhantom(20, leads(5));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(takeSent().empty());

    // On the row it came from, or with two rows: nothing changes.
    const Bytes before = FileH::PhC->export_Str(ShownBank);
    item = dragFromPhantom({7}, 7);
    dropOnPhantom(*item, 7);
    item = dragFromPhantom({7, 8}, 7);
    dropOnPhantom(*item, 30);
    EXPECT_EQ(FileH::PhC->export_Str(ShownBank), before);
    EXPECT_EQ(drag_Class_Prg::engine().DRAG_COUNT, 0);

    // While the factory banks show, neither an exchange nor a copy writes anything.
    Pointer::clickOn(*panel->But_Factory());
    const std::string factory2 = FileH::PhC->PHAN_P[2].trimName();
    const std::string factory9 = FileH::PhC->PHAN_P[9].trimName();
    item = dragFromPhantom({2}, 2);
    dropOnPhantom(*item, 9);
    EXPECT_EQ(FileH::PhC->PHAN_P[2].trimName(), factory2);
    EXPECT_EQ(FileH::PhC->PHAN_P[9].trimName(), factory9);
    item = dragFromManager({1}, 1);
    selectPhantom({3});
    dropOnPhantom(*item, 3);
    EXPECT_NE(FileH::PhC->PHAN_P[3].trimName(), slotName(ManagerBank, 1));
    EXPECT_EQ(FileH::PhC->export_Str(ShownBank), before);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(told.empty());
}

// The question names the phantom program to be replaced as names are shown: a name holding
// 0x00, 0x01 and 0x7F with blanks in their place; its bytes stay when the answer is No.
TEST_F(PhantomDragTest, TheQuestionNamesAProgramHoldingControlBytesWithBlanks)
{
    const std::string stored = std::string("Pad\x01Lead\x7F", 9) + std::string(11, '\0');
    FileH::PhC->PHAN_P[10].SetNameA(stored);
    yes = false;
    auto item = dragFromManager({3, 7}, 3);
    selectPhantom({10});
    dropOnPhantom(*item, 10);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Replace: 11 Pad Lead...  ...12 " + leads(11) + "?");
    EXPECT_EQ(FileH::PhC->PHAN_P[10].Name(), stored);
}

TEST_F(PhantomDragTest, CopiesStopAtTheLastRowAskFirstAndNeedADestination)
{
    // Three programs with row 98 selected: the question names rows 99 and 100; two are written.
    auto item = dragFromManager({20, 21, 22}, 20);
    selectPhantom({98});
    dropOnPhantom(*item, 98);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Replace: 99 " + leads(98) + "...  ...100 " + leads(99) + "?");
    expectPhantom(98, slotName(ManagerBank, 20));
    expectPhantom(99, slotName(ManagerBank, 21));

    // The answer No writes nothing.
    yes = false;
    const Bytes before = FileH::PhC->export_Str(ShownBank);
    item = dragFromLibrary({0}, 0);
    selectPhantom({4});
    dropOnPhantom(*item, 4);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(FileH::PhC->export_Str(ShownBank), before);
    EXPECT_EQ(drag_Class_Prg::engine().DRAG_COUNT, 0);

    // No selected row: the user is asked to pick one, nothing is written.
    yes = true;
    item = dragFromLibrary({0}, 0);
    selectPhantom({});
    dropOnPhantom(*item, 4);
    EXPECT_EQ(told, (std::vector<std::string>{"Select destination."}));
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(FileH::PhC->export_Str(ShownBank), before);
}

TEST_F(PhantomDragTest, NothingOfAnEarlierDragIsDroppedOnThePhantomList)
{
    auto earlier = dragFromPhantom({1, 2}, 1);
    // The drag ends nowhere: it is forgotten.
    phantom().DragDone();
    EXPECT_EQ(drag_Class_Prg::engine().DRAG_COUNT, 0);

    // Text from elsewhere, even with a program list's tag, carries nothing: no question, no
    // message, no write.
    const Bytes before = FileH::PhC->export_Str(ShownBank);
    selectPhantom({6});
    for (const char *text : {"drag bank prg", "drag phan prg", "hello"}) {
        QMimeData foreign;
        foreign.setText(QString::fromLatin1(text));
        dropOnPhantom(foreign, 6);
    }
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(FileH::PhC->export_Str(ShownBank), before);

    // A later drag drops its own programs; the earlier item, dropped again, only its own.
    auto later = dragFromBrowser(BrowserBank, 50);
    selectPhantom({6});
    dropOnPhantom(*later, 6);
    expectPhantom(6, slotName(BrowserBank, 50));
    dropOn(library->viewport(), *earlier, rowPoint(0));
    EXPECT_EQ(names(LibraryCategory).back(), leads(2));
    EXPECT_NE(names(LibraryCategory).back(), slotName(BrowserBank, 50));
}

TEST_F(PhantomDragTest, ADropReachesTheBankThisWindowShowsAfterAnotherWindowBoundTheCollection)
{
    // The write dialog bound its own lists and showed another bank, then closed.
    QTableWidget otherBanks(0, 2), otherPrograms(0, 4);
    PhantomTableList banks(&otherBanks), programs(&otherPrograms);
    FileH::PhC->populate(&banks, &programs);
    banks.SetListIndex(2);
    FileH::PhC->Select_Bank();
    FileH::PhC->unbind(&banks);
    ASSERT_EQ(FileH::PhC->LIST_PROG, nullptr);
    ASSERT_EQ(FileH::PhC->PHAN_P[0].trimName(), "Bass 0");

    // Rows 30 and 31 stay selected in the phantom window.
    selectPhantom({30, 31});
    auto item = dragFromManager({1}, 1);
    dropOnPhantom(*item, 30);
    EXPECT_EQ(phantom().list().ListIndex(), 30);
    expectPhantom(30, slotName(ManagerBank, 1));
    EXPECT_EQ(phantomStored(2, 30), "Bass 30");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Replace: 31 " + leads(30) + "?");
    EXPECT_TRUE(told.empty());
}

} // namespace
