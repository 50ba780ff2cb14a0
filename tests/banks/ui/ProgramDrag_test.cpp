// Dragging programs between the bank browser's lists and the bank manager's bank list,
// library list and category tabs. QDrag does not run offscreen: a drag is started the way a
// mouse drag starts it (the list's DragRow, which fills the drag item) and the item is then
// dropped by sending the drag-enter and drop events to the receiving list.

#include "ProgramListsFixture.h"

#include "banks/ProgramSpool.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/drag_Class_Prg.h"
#include "platform/core/UserNotice.h"
#include "support/ManualClock.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <map>

namespace {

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
        platform::userNotice().askYesNo.reset();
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
