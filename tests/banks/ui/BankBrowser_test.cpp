// The bank browser, its program lists and the snapshot window, offscreen.

#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/AddToWin.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/P_BANK.h"
#include "banks/ui/ProgSearch.h"
#include "banks/ui/SNAP.h"
#include "banks/ui/VIMSearchCombo.h"
#include "banks/ui/renwin.h"
#include "controls/HorScrollClass.h"
#include "controls/List_BoxClass.h"
#include "controls/UlKBut.h"
#include "files/FileHooks.h"
#include "files/KVL_FileL_Module.h"
#include "keyboard/Key_Play_Module.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/ULK_Program.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/Additions_Module_Windows.h"
#include "platform/gui/ModalRun.h"
#include "support/JoinedComputerKeyboard.h"
#include "support/Pointer.h"
#include "support/SynthLink.h"
#include "support/SynthPort.h"
#include "support/WindowLook.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

ULK_Program program(std::int64_t seed, std::uint8_t category, const std::string &name)
{
    platform::ByteBuffer bytes(1024, 0);
    bytes[98] = 120;
    bytes[115] = category;
    std::string padded = name;
    padded.resize(20, ' ');
    std::copy(padded.begin(), padded.end(), bytes.begin() + 116);
    bytes[0] = static_cast<std::uint8_t>(seed & 0x7F);
    ULK_Program result;
    result.SetData(bytes);
    return result;
}

class BankBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 100; ++slot)
                Declaration_Module::X_PROG.put(
                    bank, slot,
                    program(bank * 100 + slot, static_cast<std::uint8_t>((slot % 3 == 0) ? 1 : 2),
                            std::string("P").append(std::to_string(bank * 100 + slot))));
        PRBK_cont::installHooks();
        browser = std::make_unique<PRBK_cont>();
        browser->resize(958, 636);
        browser->show();
    }
    void TearDown() override
    {
        browser.reset();
        P_BANK::destroy();
        NewLibrary_Module::Win_Lib_prg = false;
        platform::popUpMenuHook().reset();
        platform::userNotice() = platform::UserNoticeHooks{};
        Additions_Module::ED_Bank_Mode = 0;
        delete SNAP::existing();
        QSnapShots::SnapPrg.clear();
        libraryHooks() = LibraryHooks{};
        sysexHooks().updateProgramBanks.reset();
        modelHooks() = ModelHooks{};
        TransferLink::services() = TransferLink::Services{};
        NewLibrary_Module::RowsHeight = 48;
        NewLibrary_Module::PLIB.reset();
    }

    std::unique_ptr<PRBK_cont> browser;
};

TEST_F(BankBrowserTest, CategoryAndBankButtonsFillTheListInStoreOrder)
{
    CatBankCont *pane = browser->CatBank();
    EXPECT_EQ(pane->Stat()->text(), "-");
    browser->BUT_CT_Changed();
    EXPECT_TRUE(pane->isVisible());
    // The buttons carry the library's names once the pane shows.
    EXPECT_EQ(pane->ButC(1)->Caption, "Keys");
    EXPECT_FALSE(browser->BankHolder()->isVisible());

    pane->ButC_Changed(1);
    List_Box_Class *list = pane->PrCat();
    ASSERT_EQ(list->rowCount(), 340); // slots 0, 3, ..., 99 of every bank
    EXPECT_EQ(pane->Stat()->text(), "Caregory: Keys   (340)");
    QSignalSpy actions(list, &List_Box_Class::ACTION);
    list->selectRow(34);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toLongLong(), 1); // bank 1, slot 0
    EXPECT_EQ(actions[0][1].toLongLong(), 0);

    pane->ButC_Changed(7);
    EXPECT_EQ(pane->Stat()->text(), "Caregory: Sync   (0)");
    pane->ButB_Changed(3);
    EXPECT_EQ(list->rowCount(), 100);
    EXPECT_EQ(pane->Stat()->text(), "Bank: U-003   (100)");
}

// Programs that change their category in a bank (a dump or a paste into it) leave or join the
// category on show at once, with its count; so does a bank on show, and a pane shown again.
TEST_F(BankBrowserTest, CategoryAndBankListsFollowProgramsChangedInABank)
{
    CatBankCont *pane = browser->CatBank();
    browser->BUT_CT_Changed();
    pane->ButC_Changed(1);
    List_Box_Class *list = pane->PrCat();
    ASSERT_EQ(list->rowCount(), 340);
    // Whether a store program is among the list's rows from `from` on (as a click reports it).
    const auto listed = [&](std::int64_t bank, std::int64_t slot, std::int64_t from) {
        QSignalSpy actions(list, &List_Box_Class::ACTION);
        for (std::int64_t row = from; row < std::min<std::int64_t>(from + 12, list->rowCount());
             ++row)
            list->selectRow(row);
        list->setListindex(-1);
        for (const auto &action : actions)
            if (action[0].toLongLong() == bank && action[1].toLongLong() == slot)
                return true;
        return false;
    };
    // Bank 2 arrives with slot 0 moved out of Keys and slots 1, 2, 4 and 5 moved into it.
    const auto dumpIntoBank2 = [] {
        Declaration_Module::X_PROG.put(2, 0, program(200, 7, "Left Keys"));
        for (const int slot : {1, 2, 4, 5})
            Declaration_Module::X_PROG.put(2, slot, program(200 + slot, 1, "New Keys"));
        sysexHooks().updateProgramBanks(2);
    };
    dumpIntoBank2();
    EXPECT_EQ(list->rowCount(), 343);
    EXPECT_EQ(pane->Stat()->text(), "Caregory: Keys   (343)");
    // Banks 0 and 1 hold 34 Keys each: bank 2's rows begin at row 68.
    EXPECT_FALSE(listed(2, 0, 68));
    EXPECT_TRUE(listed(2, 4, 68));

    // A category pane hidden meanwhile shows a change made while it was away.
    pane->ButC_Changed(7);
    browser->setBanks(3);
    Declaration_Module::X_PROG.put(3, 9, program(309, 7, "Joins Sync"));
    sysexHooks().updateProgramBanks(3);
    browser->BUT_CT_Changed();
    EXPECT_EQ(pane->Stat()->text(), "Caregory: Sync   (2)");
    EXPECT_TRUE(listed(3, 9, 0));
}

TEST_F(BankBrowserTest, TabsAndScrollerShowTheBanksFromOneBankOn)
{
    browser->setBanks(5);
    EXPECT_EQ(browser->BankHolder()->x(), -1200);
    EXPECT_EQ(browser->BankScr()->Value, 5);
    browser->BUT_CT_Changed();
    browser->BankScr()->SetPosition(3, true);
    EXPECT_FALSE(browser->CatBank()->isVisible());
    EXPECT_TRUE(browser->BankHolder()->isVisible());
    EXPECT_EQ(browser->BankHolder()->x(), -720);
    EXPECT_TRUE(browser->BUT_LB()->isEnabled());
    EXPECT_TRUE(browser->BUT_SRCH()->isEnabled());
}

// Where a bank's list stands in the browser, and whether the whole list is in view.
QRect listInBrowser(const PRBK_cont &browser, int bank)
{
    return browser.BankHolder()->PgGrid(bank)->geometry().translated(browser.BankHolder()->pos());
}

bool listInView(const PRBK_cont &browser, int bank)
{
    const QRect list = listInBrowser(browser, bank);
    return list.left() >= 0 && list.right() < browser.width();
}

// Qt's angles: up (away from the user) and left are positive.
void wheel(QWidget *target, QPoint angle)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The bank list that takes the focus, by Tab or Shift+Tab, comes into view; the bank scroller
// takes the wheel both ways, and its far end shows the last bank at the browser's right edge,
// in one row and in two, also after a resize.
TEST_F(BankBrowserTest, FocusWheelAndTheScrollersEndKeepTheBankListsInView)
{
    browser->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser.get()));
    BankLista_cont &pane = *browser->BankHolder();
    pane.PgGrid(0)->setFocus();
    for (int bank = 1; bank < 10; ++bank) {
        SCOPED_TRACE(testing::Message() << "Tab into bank " << bank);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), pane.PgGrid(bank));
        EXPECT_TRUE(listInView(*browser, bank));
    }
    if (const QByteArray folder = qgetenv("ORVANE_SHOTS_DIR"); !folder.isEmpty())
        browser->grab().save(QString::fromLocal8Bit(folder) + "/bank-browser-tab-f9.png");
    for (int bank = 8; bank >= 0; --bank) {
        SCOPED_TRACE(testing::Message() << "Shift+Tab into bank " << bank);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), pane.PgGrid(bank));
        EXPECT_TRUE(listInView(*browser, bank));
    }

    // The wheel on the scroller: rolled away from the user it shows the next bank, towards the
    // user the one before, as on every scroller.
    HorScrollClass &scroller = *browser->BankScr();
    browser->setBanks(2);
    wheel(&scroller, QPoint(0, 120));
    EXPECT_EQ(scroller.Value, 3);
    EXPECT_EQ(listInBrowser(*browser, 3).left(), 0);
    wheel(&scroller, QPoint(0, -120));
    wheel(&scroller, QPoint(0, -120));
    EXPECT_EQ(scroller.Value, 1);
    EXPECT_EQ(listInBrowser(*browser, 1).left(), 0);
    // A sideways roll (a tilt wheel, a touchpad) moves it the way it points.
    wheel(&scroller, QPoint(-120, 0));
    EXPECT_EQ(scroller.Value, 2) << "rightwards";
    EXPECT_EQ(listInBrowser(*browser, 2).left(), 0);
    wheel(&scroller, QPoint(120, 0));
    wheel(&scroller, QPoint(120, 0));
    EXPECT_EQ(scroller.Value, 0) << "leftwards";
    EXPECT_EQ(pane.x(), 0);

    for (const int mode : {0, 1}) {
        for (const int width : {958, 700, 1300}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", width " << width);
            pane.setGridMode(mode);
            browser->resize(width, 636);
            browser->setBanks(0);
            // Pressing the scroller's right end until nothing moves any more.
            const QPoint rightEnd(scroller.width() - 4, scroller.height() / 2);
            for (int press = 0; press < 12; ++press)
                Pointer::clickOn(scroller, rightEnd);
            const int last = mode == 0 ? 9 : 4;
            const auto endsAtTheEdge = [&](int edge) {
                // Banks that all fit show from the left edge; else the last ends at the edge.
                if (pane.PgGrid(last)->geometry().right() + 1 <= edge)
                    return pane.x() == 0;
                return listInBrowser(*browser, last).right() + 1 == edge;
            };
            EXPECT_TRUE(endsAtTheEdge(width));
            const QByteArray folder = qgetenv("ORVANE_SHOTS_DIR");
            if (mode == 0 && width == 958 && !folder.isEmpty())
                browser->grab().save(QString::fromLocal8Bit(folder) +
                                     "/bank-browser-scroller-end.png");
            // Narrower and wider again, the end stays at the end.
            browser->resize(width - 100, 636);
            EXPECT_TRUE(endsAtTheEdge(width - 100));
            browser->resize(width, 636);
            EXPECT_TRUE(endsAtTheEdge(width));
            // And the left end brings bank 0 back to the left edge.
            const QPoint leftEnd(4, scroller.height() / 2);
            for (int press = 0; press < 12; ++press)
                Pointer::clickOn(scroller, leftEnd);
            EXPECT_EQ(pane.x(), 0);
            EXPECT_EQ(scroller.Value, 0);
        }
    }
    browser->resize(958, 636);
}

// Every list of the browser shows the keyboard focus while it holds it: each Tab through the
// ten bank lists frames the list the keys now go to and gives the list it left its plain
// picture back; so does the category list when the category pane is on show.
TEST_F(BankBrowserTest, EveryListShowsTheKeyboardFocusWhileItHasIt)
{
    browser->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser.get()));
    BankLista_cont &pane = *browser->BankHolder();
    const auto tabTo = [](QWidget *target) {
        for (int press = 0; press < 40 && QApplication::focusWidget() != target; ++press)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : QApplication::activeWindow(),
                            Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    };
    // The window opens with the focus in its first list, framed already.
    ASSERT_EQ(QApplication::focusWidget(), pane.PgGrid(0));
    EXPECT_TRUE(WindowLook::showsFocusFrame(*pane.PgGrid(0)));
    pane.PgGrid(0)->clearFocus();
    std::vector<QImage> unfocused;
    for (int bank = 0; bank < 10; ++bank) {
        unfocused.push_back(pane.PgGrid(bank)->grab().toImage());
        EXPECT_FALSE(WindowLook::showsFocusFrame(*pane.PgGrid(bank))) << bank;
    }
    ASSERT_TRUE(tabTo(pane.PgGrid(0)));
    for (int bank = 0; bank < 10; ++bank) {
        SCOPED_TRACE(testing::Message() << "bank list " << bank);
        if (bank > 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), pane.PgGrid(bank));
            EXPECT_EQ(pane.PgGrid(bank - 1)->grab().toImage(), unfocused[bank - 1])
                << "the list left shows no focus";
        }
        EXPECT_NE(pane.PgGrid(bank)->grab().toImage(), unfocused[bank])
            << "Tab changed nothing on screen";
        EXPECT_TRUE(WindowLook::showsFocusFrame(*pane.PgGrid(bank)));
    }

    browser->CatBank()->PrCat()->Populate_Cat(1);
    browser->BUT_CT_Changed();
    ASSERT_TRUE(browser->CatBank()->isVisible());
    List_Box_Class &categoryList = *browser->CatBank()->PrCat();
    const QImage plain = categoryList.grab().toImage();
    EXPECT_FALSE(WindowLook::showsFocusFrame(categoryList));
    ASSERT_TRUE(tabTo(&categoryList));
    EXPECT_NE(categoryList.grab().toImage(), plain) << "Tab changed nothing on screen";
    EXPECT_TRUE(WindowLook::showsFocusFrame(categoryList));
    if (const QByteArray folder = qgetenv("ORVANE_SHOTS_DIR"); !folder.isEmpty())
        browser->grab().save(QString::fromLocal8Bit(folder) + "/bank-browser-category-focus.png");
    QTest::keyClick(&categoryList, Qt::Key_Down);
    EXPECT_TRUE(WindowLook::showsFocusFrame(categoryList)) << "after a key, as before it";
}

// The lists stand in one row of ten or in two rows of five, sized to the pane's height; the
// tabs scroll to a bank's list wherever it stands.
TEST_F(BankBrowserTest, BankListsStandInOneRowOrTwoAndFollowTheHeight)
{
    BankLista_cont &pane = *browser->BankHolder();
    const int H = pane.height(); // the browser's height less the pane's top less 2
    EXPECT_EQ(H, 636 - 25 - 2);
    EXPECT_EQ(pane.PgGrid(9)->geometry(), QRect(2160, 20, 230, H - 24));

    pane.setGridMode(1);
    const int h = static_cast<int>((H - 24) / 2.0) - 20;
    EXPECT_EQ(pane.PgGrid(4)->geometry(), QRect(960, 20, 230, h));
    EXPECT_EQ(pane.PgGrid(5)->geometry(), QRect(0, h + 40, 230, h));
    EXPECT_EQ(pane.PgGrid(9)->geometry(), QRect(960, h + 40, 230, h));
    // Both rows lie inside the pane, the second under its captions.
    EXPECT_LE(pane.PgGrid(9)->geometry().bottom(), H - 1);
    // Bank 7 stands in the third column; the holder stops where the last column meets the
    // browser's right edge.
    browser->setBanks(7);
    EXPECT_EQ(pane.x(), 958 - (960 + 230));
    // A resize keeps the mode; a tiny pane never makes a list shorter than 20.
    browser->resize(958, 60);
    EXPECT_EQ(pane.PgGrid(5)->geometry(), QRect(0, 60, 230, 20));

    pane.setGridMode(-1); // ignored
    EXPECT_EQ(Additions_Module::ED_Bank_Mode, 1);
    pane.setGridMode(2); // kept, nothing moves, not even on a resize
    browser->resize(958, 636);
    EXPECT_EQ(Additions_Module::ED_Bank_Mode, 2);
    EXPECT_EQ(pane.PgGrid(5)->geometry(), QRect(0, 60, 230, 20));
    pane.setGridMode(0);
    EXPECT_EQ(pane.PgGrid(5)->geometry(), QRect(1200, 20, 230, pane.height() - 24));
}

// Each list's caption is its bank's own index in one colour, starting 4 pixels into the list
// with its baseline 2 above it, in one row and in two.
TEST_F(BankBrowserTest, CaptionsNameEachBankByItsIndexAtTheListsLeftEdge)
{
    BankLista_cont &pane = *browser->BankHolder();
    const QStringList expected{"USER 0",    "USER 1",    "USER 2",    "USER 3",    "USER 4",
                               "FACTORY 5", "FACTORY 6", "FACTORY 7", "FACTORY 8", "FACTORY 9"};
    for (int bank = 0; bank < 10; ++bank)
        EXPECT_EQ(BankLista_cont::caption(bank), expected[bank]);
    for (const int mode : {0, 1}) {
        pane.setGridMode(mode);
        const QImage image = pane.grab().toImage();
        for (int bank = 0; bank < 10; ++bank) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", bank " << bank);
            const QRect list = pane.PgGrid(bank)->geometry();
            EXPECT_EQ(pane.captionOrigin(bank), QPoint(list.left() + 4, list.top() - 2));
            // The caption's ink in the strip above the list: where it starts and ends, and
            // its fullest colour.
            int left = list.right(), bottom = -1;
            QColor brightest(Qt::black);
            for (int y = list.top() - 20; y < list.top(); ++y)
                for (int x = list.left(); x <= list.right(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.lightness() < 100)
                        continue;
                    left = std::min(left, x);
                    bottom = std::max(bottom, y);
                    if (pixel.lightness() > brightest.lightness())
                        brightest = pixel;
                }
            EXPECT_GE(left, list.left() + 4);
            EXPECT_LE(left, list.left() + 6);
            // Ink sits on the baseline: its last row is the baseline's or just above.
            EXPECT_GE(bottom, list.top() - 4);
            EXPECT_LE(bottom, list.top() - 2);
            EXPECT_EQ(brightest.rgb(), BankLista_cont::CaptionColour.rgb());
        }
    }
}

TEST_F(BankBrowserTest, ListClicksSelectOnceAndTheCategoryZoneAsksForItsMenu)
{
    List_Box_Class *list = browser->BankHolder()->PgGrid(2);
    QSignalSpy actions(list, &List_Box_Class::ACTION);
    QSignalSpy categories(list, &List_Box_Class::Pop_Cat);
    const int h = list->rowHeight();
    Pointer::clickOn(*list->viewport(), QPoint(10, 2 * h + 5));
    Pointer::clickOn(*list->viewport(), QPoint(10, 2 * h + 5));
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toLongLong(), 2);
    EXPECT_EQ(actions[0][1].toLongLong(), 2);
    const int w = list->viewport()->width();
    Pointer::clickOn(*list->viewport(), QPoint(w - 70, 2 * h + 30));
    EXPECT_EQ(categories.size(), 0);
    Pointer::clickOn(*list->viewport(), QPoint(w - 69, 2 * h + 21));
    EXPECT_EQ(categories.size(), 1);

    // The synthesizer's selection marks its bank's list and clears the others.
    libraryHooks().showBankSelection(7, 12);
    EXPECT_EQ(browser->BankHolder()->PgGrid(7)->selectedRow(), 12);
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_EQ(actions.size(), 1);
}

// A category chosen in a bank row's category menu goes into the slot only once the synthesizer
// got it: with the output closed (no MIDI, or no port chosen) or open to a port that went away
// (the synthesizer switched off after its port was chosen) the slot and the row stay as they
// were and the user is told; with the output open the row shows the new category.
TEST_F(BankBrowserTest, ACategoryChosenWithTheOutputClosedLeavesTheSlotAndTheRow)
{
    ZZZZZ::registerModelHooks();
    bool outputOpen = true;
    std::unique_ptr<SynthPort> port;
    std::vector<platform::ByteBuffer> sent;
    TransferLink::services().sendSysex.set([&](const platform::ByteBuffer &message) {
        if (!outputOpen || (port && !port->send(message)))
            return false;
        sent.push_back(message);
        return true;
    });
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    std::string choice;
    platform::popUpMenuHook().set([&](const platform::MenuItem &root) {
        for (const platform::MenuItem &item : root.children)
            if (!choice.empty() && item.text == choice)
                return &item;
        return static_cast<const platform::MenuItem *>(nullptr);
    });
    List_Box_Class *list = browser->BankHolder()->PgGrid(2);
    const int h = list->rowHeight();
    const auto chooseCategory = [&](const std::string &name) {
        choice = name;
        Pointer::clickOn(*list->viewport(), QPoint(list->viewport()->width() - 69, 2 * h + 21));
        QApplication::processEvents();
    };
    const platform::ByteBuffer slot = Declaration_Module::X_PROG(2, 2).Data;
    for (const SynthLink::Loss loss : SynthLink::Losses) {
        SCOPED_TRACE(SynthLink::lossName(loss));
        Declaration_Module::X_PROG(2, 2).SetData(slot);
        // The menu dismissed: the row as it is drawn with its slot selected.
        chooseCategory("");
        const platform::ByteBuffer before = Declaration_Module::X_PROG(2, 2).Data;
        const QImage rows = list->viewport()->grab().toImage();

        if (loss == SynthLink::Loss::OutputClosed) {
            outputOpen = false;
        } else {
            port = std::make_unique<SynthPort>();
            port->goes();
        }
        told.clear();
        sent.clear();
        chooseCategory("Brass");
        EXPECT_EQ(Declaration_Module::X_PROG(2, 2).Data, before);
        EXPECT_EQ(told, std::vector<std::string>{WinPrgSend_supportModule::Output_Closed_Text(0)});
        EXPECT_EQ(list->viewport()->grab().toImage(), rows) << "the row shows its old category";

        told.clear();
        outputOpen = true;
        if (port)
            port->back();
        chooseCategory("Brass");
        EXPECT_EQ(Declaration_Module::X_PROG(2, 2).Cat(), 12);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][4], 2);
        EXPECT_EQ(sent[0][5], 2);
        EXPECT_TRUE(told.empty());
        EXPECT_NE(list->viewport()->grab().toImage(), rows) << "the row shows its new category";
    }
}

// The bank lists and the category list take the focus for their keys: the arrows, the page
// keys, Home and End move the selection as a click does (one ACTION for each row reached) and
// keep the row in view; the keys they do not use (the computer keyboard's notes) go on.
TEST_F(BankBrowserTest, ArrowAndPageKeysMoveThroughTheBankListsAndTheCategoryList)
{
    browser->CatBank()->PrCat()->Populate_Cat(1);
    browser->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser.get()));
    // Category 1 holds programs 0, 3, ... 99 of every bank: 34 a bank.
    const struct
    {
        const char *name;
        List_Box_Class *list;
        std::function<std::pair<qlonglong, qlonglong>(int row)> programOf;
    } lists[] = {{"bank list 3", browser->BankHolder()->PgGrid(3),
                  [](int row) {
                      return std::pair<qlonglong, qlonglong>{3, row};
                  }},
                 {"category list", browser->CatBank()->PrCat(), [](int row) {
                      return std::pair<qlonglong, qlonglong>{row / 34, row % 34 * 3};
                  }}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.name);
        List_Box_Class &list = *l.list;
        QSignalSpy actions(&list, &List_Box_Class::ACTION);
        const int h = list.rowHeight();
        // The category list shows once its button is pressed, as the user does.
        if (&list == browser->CatBank()->PrCat())
            Pointer::clickOn(*browser->BUT_CT());
        ASSERT_TRUE(list.isVisible());
        Pointer::clickOn(*list.viewport(), QPoint(10, h + 5));
        EXPECT_EQ(QApplication::focusWidget(), &list) << "a click gives the list the focus";
        const int page = list.viewport()->height() / h;
        const int last = static_cast<int>(list.rowCount()) - 1;
        const struct
        {
            Qt::Key key;
            int row;
        } steps[] = {{Qt::Key_Down, 2},   {Qt::Key_Up, 1},      {Qt::Key_PageDown, 1 + page},
                     {Qt::Key_End, last}, {Qt::Key_Down, last}, {Qt::Key_PageUp, last - page},
                     {Qt::Key_Home, 0},   {Qt::Key_Up, 0}};
        for (const auto &step : steps) {
            SCOPED_TRACE(step.key);
            const qsizetype before = actions.size();
            QTest::keyClick(&list, step.key);
            ASSERT_EQ(list.selectedRow(), step.row);
            if (actions.size() > before) {
                EXPECT_EQ(std::pair(actions.last()[0].toLongLong(), actions.last()[1].toLongLong()),
                          l.programOf(step.row));
            }
            const int top = step.row * h - list.verticalScrollBar()->value();
            EXPECT_GE(top, 0) << "the row is in view";
            EXPECT_LE(top + h, list.viewport()->height());
        }
        // Click, then rows 2, 1, 1 + page, last, last - page and 0: one ACTION each.
        EXPECT_EQ(actions.size(), 7);
        QKeyEvent note(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QApplication::sendEvent(&list, &note);
        EXPECT_FALSE(note.isAccepted()) << "a note key goes on to the window";
    }
}

// The category pane's list only selects: neither a right-click nor a click in a row's category
// zone opens a menu there.
TEST_F(BankBrowserTest, CategoryPaneListClicksOnlySelect)
{
    int rowMenus = 0;
    int menus = 0;
    libraryHooks().programRowMenu.set(
        [&](const std::string &, std::int64_t, std::int64_t) { ++rowMenus; });
    platform::popUpMenuHook().set([&](const platform::MenuItem &) {
        ++menus;
        return static_cast<const platform::MenuItem *>(nullptr);
    });
    CatBankCont *pane = browser->CatBank();
    browser->BUT_CT_Changed();
    pane->ButB_Changed(4);
    List_Box_Class *list = pane->PrCat();
    QSignalSpy actions(list, &List_Box_Class::ACTION);
    const int h = list->rowHeight();
    const int w = list->viewport()->width();
    Pointer::clickOn(*list->viewport(), QPoint(10, 3 * h + 5), Qt::RightButton);
    Pointer::clickOn(*list->viewport(), QPoint(w - 60, 1 * h + 30));
    EXPECT_EQ(rowMenus, 0);
    EXPECT_EQ(menus, 0);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0][1].toLongLong(), 3);
    EXPECT_EQ(actions[1][0].toLongLong(), 4);
    EXPECT_EQ(actions[1][1].toLongLong(), 1);
    EXPECT_EQ(list->selectedRow(), 1);
}

TEST_F(BankBrowserTest, ViewModeReachesEveryList)
{
    for (const auto &[mode, height] : {std::pair{1, 20}, {7, 32}, {0, 48}}) {
        NewLibrary_Module::Change_List_View_Mode(mode);
        EXPECT_EQ(NewLibrary_Module::RowsHeight, height);
        for (int bank = 0; bank < 10; ++bank)
            EXPECT_EQ(browser->BankHolder()->PgGrid(bank)->rowHeight(), height);
        EXPECT_EQ(browser->CatBank()->PrCat()->rowHeight(), height);
    }
}

TEST_F(BankBrowserTest, SnapshotWindowListsCopiesAndPastesThem)
{
    QSnapShots::AddSnapShot(program(1, 2, "First"));
    SNAP &window = SNAP::instance();
    ASSERT_EQ(window.SnGrid()->rowCount(), 1);
    EXPECT_EQ(window.SnGrid()->item(0, 0)->text(), "1");
    EXPECT_EQ(window.SnGrid()->item(0, 1)->text().trimmed(), "First");
    EXPECT_EQ(window.SnGrid()->item(0, 2)->text(), "Organs");
    QSnapShots::AddSnapShot(program(2, 1, "Second"));
    ASSERT_EQ(window.SnGrid()->rowCount(), 2);

    window.SnGrid()->selectRow(1);
    window.mnuCopy();
    EXPECT_EQ(NewLibrary_Module::PLIB->Copy_RangeString(true), "Second");
    window.mnuPaste();
    ASSERT_EQ(window.SnGrid()->rowCount(), 3);
    EXPECT_EQ(window.SnGrid()->item(2, 1)->text().trimmed(), "Second");

    window.RenameOne("Caf\xC3\xA9 Pad");
    EXPECT_EQ(QSnapShots::SnapPrg[1].Name(), "Caf? Pad            ");
    EXPECT_EQ(QSnapShots::SnapPrg[2].trimName(), "Second");
}

// In front, the snapshot window plays the computer keyboard's notes, also while its list has
// the focus; the list keeps its arrow keys.
TEST_F(BankBrowserTest, SnapshotWindowPlaysTypedNotesWhileItsListKeepsTheArrows)
{
    const JoinedComputerKeyboard keyboard;
    QSnapShots::AddSnapShot(program(1, 2, "First"));
    QSnapShots::AddSnapShot(program(2, 1, "Second"));
    SNAP &window = SNAP::instance();
    window.SnGrid()->selectRow(0);
    const auto z = static_cast<std::size_t>(Key_Play_Module::codeOfLetter('z'));
    for (QWidget *target :
         {static_cast<QWidget *>(&window), static_cast<QWidget *>(window.SnGrid())}) {
        SCOPED_TRACE(target->objectName().toStdString());
        QTest::keyPress(target, Qt::Key_Z);
        EXPECT_TRUE(Key_Play_Module::NOTE_KEY[z]) << "z plays its note";
        QTest::keyRelease(target, Qt::Key_Z);
        EXPECT_FALSE(Key_Play_Module::NOTE_KEY[z]) << "and stops when let go";
    }
    QTest::keyClick(window.SnGrid(), Qt::Key_Down);
    EXPECT_EQ(window.SnGrid()->currentRow(), 1);
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().save(folder + "/snapshots-keys.png"));
}

// A click on a snapshot row silences the synthesizer; every snapshot added beeps once; a
// right-click leaves the selection where it was, while its menu speaks of the clicked row.
TEST_F(BankBrowserTest, SnapshotClicksSilenceAdditionsBeepAndARightClickKeepsTheSelection)
{
    auto backend = std::make_unique<InProcessMidiBackend>();
    InProcessMidiBackend *midi = backend.get();
    MIDI_Port_Module::setBackend(std::move(backend));
    midi->addDestination("Synth");
    MIDI_Port_Module::GetDeviceNames();
    MIDI_Module::MIDI_OUT_NUMBER = 0;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
    int beeps = 0;
    platform::userNotice().beep.set([&] { ++beeps; });
    std::vector<std::string> menuTexts;
    int chosenTag = 0; // the menu item the user picks; 0 dismisses the menu
    platform::popUpMenuHook().set([&](const platform::MenuItem &root) {
        const platform::MenuItem *chosen = nullptr;
        for (const auto &item : root.children) {
            menuTexts.push_back(item.text);
            if (chosenTag != 0 && item.tag == chosenTag)
                chosen = &item;
        }
        return chosen;
    });

    QSnapShots::AddSnapShot(program(1, 2, "First")); // the window not yet opened
    EXPECT_EQ(beeps, 1);
    SNAP &window = SNAP::instance();
    QSnapShots::AddSnapShot(program(2, 1, "Second"));
    EXPECT_EQ(beeps, 2);
    NewLibrary_Module::PLIB->copy_Add_ProgramsFromSnap({0, 1});
    window.mnuPaste(); // two programs, two beeps
    EXPECT_EQ(beeps, 4);
    ASSERT_EQ(window.SnGrid()->rowCount(), 4);

    std::vector<platform::ByteBuffer> silence;
    for (int channel = 0; channel < 16; ++channel)
        silence.push_back({static_cast<std::uint8_t>(0xB0 + channel), 123, 0});
    QWidget *cells = window.SnGrid()->viewport();
    const auto cellCentre = [&](int row, int column) {
        return window.SnGrid()->visualRect(window.SnGrid()->model()->index(row, column)).center();
    };
    // The name column and the category column with its menu dismissed both silence.
    for (const int column : {1, 2}) {
        SCOPED_TRACE(column);
        midi->clearReceived();
        Pointer::clickOn(*cells, cellCentre(0, column));
        EXPECT_EQ(midi->received("Synth"), silence);
    }
    EXPECT_EQ(window.SnGrid()->firstSelectedRow(), 0);

    // Right-click on row 1: the menu names it and the selection stays on row 0.
    const QPoint at = cellCentre(1, 1);
    const auto rightClickRow1 = [&] {
        menuTexts.clear();
        QTest::mousePress(cells, Qt::RightButton, {}, at);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
        QCoreApplication::sendEvent(cells, &menuEvent);
        QTest::mouseRelease(cells, Qt::RightButton, {}, at);
    };
    midi->clearReceived();
    rightClickRow1();
    EXPECT_EQ(window.SnGrid()->firstSelectedRow(), 0);
    EXPECT_EQ(window.CurSnap, 1);
    ASSERT_EQ(menuTexts.size(), 3u);
    EXPECT_EQ(menuTexts[0], "Copy 001 Second");
    EXPECT_EQ(menuTexts[2], "Rename 001 Second");
    EXPECT_TRUE(midi->received("Synth").empty());

    // Each item acts on the program it names, not on the selected one.
    chosenTag = 1;
    rightClickRow1();
    EXPECT_EQ(window.SnGrid()->firstSelectedRow(), 0);
    EXPECT_EQ(NewLibrary_Module::PLIB->Copy_RangeString(true), "Second");
    ASSERT_EQ(NewLibrary_Module::PLIB->COPY_COUNT, 1);
    EXPECT_EQ(NewLibrary_Module::PLIB->COPY[0].Data, QSnapShots::SnapPrg[1].Data);
    chosenTag = 3;
    platform::ModalRun::setRunner([](QDialog &dialog) {
        auto &rename = static_cast<renwin &>(dialog);
        EXPECT_EQ(rename.EText()->text().trimmed(), "Second");
        rename.EText()->setText(QStringLiteral("Renamed"));
        Pointer::clickOn(*rename.PushButton2());
    });
    rightClickRow1();
    platform::ModalRun::setRunner(nullptr);
    EXPECT_EQ(QSnapShots::SnapPrg[1].trimName(), "Renamed");
    EXPECT_EQ(QSnapShots::SnapPrg[0].trimName(), "First");
    MIDI_Port_Module::setBackend(nullptr);
}

// Escape closes "Add To Librarian" wherever the keys are in it, storing nothing, as it closes
// the other tool windows; the next opening shows the dialog again.
TEST_F(BankBrowserTest, EscapeClosesTheAddToLibraryDialogStoringNothing)
{
    const ULK_Program source = program(5, 3, "Four");
    for (int tabs = 0; tabs < 3; ++tabs) {
        SCOPED_TRACE(std::to_string(tabs) + " Tab presses");
        AddToWin &dialog = AddToWin::instance();
        dialog.AddToLib(source);
        QPointer<AddToWin> open(&dialog);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.EText()->setFocus();
        QTest::keyClicks(dialog.EText(), " Typed");
        for (int tab = 0; tab < tabs; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->window(), &dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(open.isNull() || !open->isVisible()) << "Escape left the dialog open";
        delete open.data();
        EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(3), 0) << "Escape stored the program";
    }
}

TEST_F(BankBrowserTest, AddToLibraryDialogStoresANamedCopyAndLeavesTheSourceAlone)
{
    ULK_Program source = program(5, 30, "Four");
    AddToWin &dialog = AddToWin::instance();
    dialog.AddToLib(source);
    EXPECT_EQ(dialog.EText()->text(), "Four");
    EXPECT_EQ(dialog.categX, 0); // a category above 25 opens as 0
    EXPECT_EQ(dialog.Categ()->text(), "- Not Assigned -");
    dialog.applyCategory(12);
    dialog.applyCategory(40); // not a menu category: nothing changes
    EXPECT_EQ(dialog.Categ()->text(), "Brass");
    dialog.EText()->setText("  Bright \xE2\x99\xAA Horns");
    QPointer<AddToWin> open(&dialog);
    dialog.PushButton2_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
    const Library_Class &library = *NewLibrary_Module::PLIB;
    ASSERT_EQ(library.getCatSize(12), 1);
    EXPECT_EQ(library.get_Name(12, 0), "  Bright ? Horns    ");
    EXPECT_EQ(library.get_Cat(12, 0), 12);
    EXPECT_EQ(library.Current_Cat, 12);
    // The bank manager opens on the receiving category.
    ASSERT_NE(P_BANK::existing(), nullptr);
    EXPECT_TRUE(P_BANK::existing()->isVisible());
    EXPECT_EQ(P_BANK::existing()->LibGrid()->rowCount(), 1);
    EXPECT_EQ(P_BANK::existing()->CurCLab()->text(), "Brass");
    EXPECT_EQ(source.trimName(), "Four");
    EXPECT_EQ(source.GetData()[115], 30);

    AddToWin::instance().AddToLib(source);
    AddToWin::instance().PushButton1_Action();
    EXPECT_EQ(library.getCatSize(0), 0);
}

// A window that opens a dialog and notes every key it gets: the bank manager plays them as
// notes, the genetics view moves through its kids.
class KeyedWindow : public QWidget
{
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.push_back(event->key()); }
};

// Each dialog that takes text opens as a window of the window that opened it (so it stays
// above it) with its field focused and the text selected: typing replaces the text and no key
// reaches the window behind.
TEST_F(BankBrowserTest, DialogsThatTakeTextOpenFocusedAboveTheWindowThatOpenedThem)
{
    KeyedWindow opener;
    opener.resize(400, 300);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    Declaration_Module::X_PROG.put(0, 3, program(3, 2, "Warm Pad"));

    // What the user sees once the dialog is up, and what typing does.
    // (An editable combo box holds the focus for its field.)
    const auto typeInto = [&](QWidget &dialog, QLineEdit &field, const QString &shown,
                              QWidget *focused = nullptr) {
        // A transient window counts as active with its parent: wait for the application's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
        EXPECT_EQ(dialog.parentWidget(), &opener);
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(dialog.windowHandle()->transientParent(), opener.windowHandle());
        EXPECT_EQ(QApplication::focusWidget(), focused ? focused : &field);
        EXPECT_EQ(field.text(), shown);
        EXPECT_EQ(field.selectedText(), shown);
        QTest::keyClicks(nullptr, QStringLiteral("Lead"));
        EXPECT_EQ(field.text(), "Lead");
        EXPECT_TRUE(opener.keys.empty());
    };

    {
        SCOPED_TRACE("Add To Librarian");
        AddToWin &dialog = AddToWin::instance();
        dialog.AddToLib(Declaration_Module::X_PROG(0, 3));
        typeInto(dialog, *dialog.EText(), "Warm Pad");
        dialog.PushButton1_Action();
    }
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    {
        SCOPED_TRACE("Rename");
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            dialog.activateWindow();
            auto &rename = static_cast<renwin &>(dialog);
            typeInto(rename, *rename.EText(), "Warm Pad");
            Pointer::clickOn(*rename.PushButton1());
        });
        renwin::instance().Set_Rename(Declaration_Module::X_PROG(0, 3), 0, 3, "BN");
    }
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    {
        SCOPED_TRACE("Search");
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            dialog.activateWindow();
            auto &search = static_cast<ProgSearch &>(dialog);
            QLineEdit &field = *search.SearchBox_prg()->lineEdit();
            typeInto(search, field, field.text(), search.SearchBox_prg());
            search.close();
        });
        ProgSearch::showSearch();
    }
    platform::ModalRun::setRunner({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An all-banks file dragged from a file manager onto the bank browser, wherever it lands: on
// a list (whose viewport gets the events) or on the pane between them. File managers send the
// paths as text as well, which the lists also take for program drags.
TEST_F(BankBrowserTest, AnAllBanksFileDroppedOnTheBankListsOpensInThePresetLoader)
{
    platform::ByteBuffer loaded;
    std::string caption;
    files::fileHooks().Load_BanksToBanks.set(
        [&](const platform::ByteBuffer &records, const std::string &name, int) {
            loaded = records;
            caption = name;
        });
    platform::ByteBuffer payload;
    for (int i = 0; i < 500; ++i) {
        const platform::ByteBuffer r =
            program(i, 1, std::string("R").append(std::to_string(i))).GetData();
        payload.insert(payload.end(), r.begin(), r.end());
    }
    QTemporaryDir folder;
    const std::string banks = folder.filePath("B\xc3\xa4nke.orvane_6").toStdString();
    ASSERT_EQ(platform::writeFileAtomically(
                  banks, KVL_FileL_Module::Tagged_Section(KVL_FileL_Module::AllDataTags, payload)),
              "");
    const std::string single = folder.filePath("One.q6_p").toStdString();
    ASSERT_EQ(platform::writeFileAtomically(single, program(1, 1, "One").GetData()), "");

    const auto fileDrag = [](const std::vector<std::string> &paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        QString text;
        for (const std::string &path : paths) {
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
            text += QString::fromStdString(path) + "\n";
        }
        data->setUrls(urls);
        data->setText(text);
        return data;
    };
    // Enter, move and drop as the platform sends them; whether each was accepted.
    const auto dragAndDrop = [](QWidget *target, const QMimeData &data) {
        QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(QPoint(30, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(30, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
        return std::array<bool, 3>{enter.isAccepted(), move.isAccepted(), drop.isAccepted()};
    };

    BankLista_cont &pane = *browser->BankHolder();
    const struct
    {
        const char *where;
        QWidget *target;
    } targets[] = {{"user bank 1", pane.PgGrid(0)->viewport()},
                   {"factory bank 3", pane.PgGrid(7)->viewport()},
                   {"the pane under the captions", &pane}};
    for (const auto &target : targets) {
        SCOPED_TRACE(target.where);
        loaded.clear();
        caption.clear();
        // Of several files the first all-banks file is taken.
        EXPECT_EQ(dragAndDrop(target.target, *fileDrag({single, banks})),
                  (std::array<bool, 3>{true, true, true}));
        EXPECT_EQ(loaded, payload);
        EXPECT_EQ(caption, banks);
    }
    // A single-program file is no all-banks file: nothing is loaded, no program changes.
    loaded.clear();
    dragAndDrop(pane.PgGrid(2)->viewport(), *fileDrag({single}));
    EXPECT_TRUE(loaded.empty());
    for (int bank = 0; bank < 10; ++bank)
        EXPECT_EQ(Declaration_Module::X_PROG(bank, 0).trimName(),
                  std::string("P").append(std::to_string(bank * 100)));

    // Programs dragged between the lists still reach the list's own drop.
    bool listDropped = false;
    pane.PgGrid(4)->DropObject = [&](const QMimeData &, QPoint) { listDropped = true; };
    QMimeData programs;
    programs.setText("drag bank prg");
    EXPECT_EQ(dragAndDrop(pane.PgGrid(4)->viewport(), programs),
              (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(listDropped);
    files::fileHooks().Load_BanksToBanks.reset();
    KVL_FileL_Module::FILEMANFileName.clear();
}

} // namespace
