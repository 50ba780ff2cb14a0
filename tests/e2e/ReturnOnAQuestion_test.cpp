// Return on a question that would delete what cannot be had back answers No: the questions of
// the started editor, each reached as a user reaches it and answered by the question box itself.

#include "AppFixture.h"

#include "app/MesQ.h"
#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/PhantomBankListClass.h"
#include "banks/ui/PhantomProgListClass.h"
#include "banks/ui/Phantom_control.h"
#include "controls/ControlMenu.h"
#include "controls/UlKBut.h"
#include "platform/gui/MenuBuilder.h"
#include "sequencer/ui/SeqGridCont.h"
#include "sequencer/ui/TemplateLibWin.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Return is pressed for real here. SetUp puts the editor's own question hooks back, and the modal
// runner types Return into each message box it is handed, noting the box's text and its default
// button. Pop-up menus go through a chooser that picks the entry named in menuChoice, so a test
// sets up a situation with clicks and then reads what was asked and what survived.
class ReturnOnAQuestion : public AppRun
{
protected:
    // A click at a point of the window, delivered to whatever the window shows there.
    static void clickInWindow(QWidget &window, QPoint at)
    {
        // A failed ASSERT leaves just this helper; the caller carries on without the click.
        ASSERT_NE(window.childAt(at), nullptr) << "nothing at " << at.x() << "," << at.y();
        Pointer::clickAt(window, at);
    }

    // The point of the window where a list draws the row.
    static QPoint rowInWindow(QTableView &list, int row, int column)
    {
        const QModelIndex index = list.model()->index(row, column);
        // Scrolling comes first because visualRect depends on the scroll position; a row out of
        // view would give a point outside the viewport.
        list.scrollTo(index);
        return list.viewport()->mapTo(list.window(), list.visualRect(index).center());
    }

    void SetUp() override
    {
        AppRun::SetUp();
        startPastSplash();
        // A collection of the user's own three banks.
        PhantomClass &collection = *FileH::PhC;
        // uCount is the index of the last bank, as the loop in collectionNow shows, so -1 stands
        // for an empty collection and uCount + 1 is the number of the bank being built.
        collection.uCount = -1;
        for (const char *name : {"Pads", "Leads", "Bass"}) {
            Bytes bank;
            // One bank is the data of 100 programs end to end. Names such as "Pads 0" to "Pads 99"
            // keep the programs apart, so a removed or overwritten one shows up when the bytes are
            // compared.
            for (int p = 0; p < 100; ++p) {
                ULK_Program program;
                program.SetData(SimulatedSynth::makeProgram(collection.uCount + 1, p));
                program.SetNameA(std::string(name) + " " + std::to_string(p));
                bank.insert(bank.end(), program.Data.begin(), program.Data.end());
            }
            ASSERT_TRUE(collection.add_Bank(bank, name));
        }
        // The questions come from the editor's own question boxes again, and Return answers them.
        MesQ::installUserNoticeHooks();
        platform::ModalRun::setRunner([this](QDialog &dialog) {
            auto *box = qobject_cast<QMessageBox *>(&dialog);
            if (!box)
                return;
            asked.push_back(box->text().toStdString());
            // A box without a default button adds nothing to defaults, which the test then notices
            // by the list's size. The ampersand that marks the shortcut is removed, so "&No" is
            // compared as "No".
            if (box->defaultButton())
                defaults.push_back(
                    box->defaultButton()->text().remove(QLatin1Char('&')).toStdString());
            QTest::keyClick(box, Qt::Key_Return);
        });
        // setChooser hands back the chooser it replaces, kept so that TearDown can restore it.
        previousChooser =
            ControlMenu::setChooser([this](const QList<ControlMenu::Entry> &entries, QPoint) {
                for (int i = 0; i < entries.size(); ++i)
                    if (entries[i].text == menuChoice)
                        return i;
                return -1;
            });
    }

    void TearDown() override
    {
        // The chooser set in SetUp captures this fixture, so it has to be replaced before the
        // fixture is gone. The phantom window is deleted ahead of the collection it works on.
        ControlMenu::setChooser(previousChooser);
        delete PhanSnd::existing();
        FileH::PhC.reset();
        AppRun::TearDown();
    }

    PhanSnd &phantomWindow()
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(MenuDispatch::choose(EditX::existing(), "FilePhantomBanks", -1, false));
        PhanSnd &window = *PhanSnd::existing();
        QApplication::processEvents();
        return window;
    }
    static void chooseFromBar(QMainWindow &window, const char *item)
    {
        QAction *action = MenuBuilder::findItem(window.menuBar(), item);
        ASSERT_NE(action, nullptr) << item;
        // Triggering a disabled action does nothing in Qt, so without this check the failure would
        // surface later as a question that never came.
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    static void clickRow(QTableView &list, int row)
    {
        clickInWindow(*list.window(), rowInWindow(list, row, 1));
    }
    // The collection's banks, bytes and all.
    static std::vector<Bytes> collectionNow()
    {
        std::vector<Bytes> banks;
        // The bound is inclusive because uCount is an index: 2 means banks 0, 1 and 2.
        for (std::int64_t bank = 0; bank <= FileH::PhC->uCount; ++bank)
            banks.push_back(FileH::PhC->export_Str(bank));
        return banks;
    }

    Seq_Lib_Win &templatesWithTwo()
    {
        EXPECT_TRUE(MenuDispatch::choose(EditX::existing(), "FileSequencerTemplates", -1, false));
        Seq_Lib_Win &window = *Seq_Lib_Win::existing();
        QApplication::processEvents();
        // One click adds one template. The count of exactly two relies on the library being empty
        // at the start, which the reset at the end of each case provides.
        for (int i = 0; i < 2; ++i)
            clickInWindow(window, window.ButAdd()->geometry().center());
        EXPECT_EQ(Templates_Module::count(Templates_Module::Kind::Sequencer), 2);
        return window;
    }
    void chooseFromEdit(Seq_Lib_Win &window, const char *entry)
    {
        // Set before the click, since the chooser reads it while the click is being handled.
        menuChoice = QString::fromUtf8(entry);
        clickInWindow(window, window.ButEdit()->geometry().center());
    }
    static std::vector<Bytes> templatesNow()
    {
        std::vector<Bytes> kept;
        const auto &all = Templates_Module::collection(Templates_Module::Kind::Sequencer);
        for (std::int64_t i = 0; i < Templates_Module::count(Templates_Module::Kind::Sequencer);
             ++i)
            kept.push_back(all[static_cast<std::size_t>(i)].Data);
        return kept;
    }

    std::vector<std::string> asked;
    std::vector<std::string> defaults;
    QString menuChoice;
    ControlMenu::Chooser previousChooser;
};

TEST_F(ReturnOnAQuestion, AnswersNoToEveryQuestionThatDeletesWhatCannotBeHadBack)
{
    struct Case
    {
        const char *what;
        // Brings the question up as a user does; Return then answers it.
        std::function<void()> askIt;
        // What the user would lose, read before and after the answer.
        std::function<std::vector<Bytes>()> work;
        const char *questionStart;
    };
    const std::vector<Case> cases = {
        {"initialize a phantom program",
         [this] {
             PhanSnd &window = phantomWindow();
             clickRow(*window.PCON()->Combo_Prog(), 5);
             chooseFromBar(window, "EditInitialize");
         },
         collectionNow, "Initialize \""},
        {"remove a phantom bank",
         [this] {
             PhanSnd &window = phantomWindow();
             clickRow(*window.PCON()->Combo_Bank(), 1);
             chooseFromBar(window, "EditClearBank");
         },
         collectionNow, "Remove bank "},
        {"drop programs over phantom programs",
         [this] {
             ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "FilePyx208BankManagerLibrarian",
                                              -1, false));
             ListBox_Prog_Class &bank = *P_BANK::existing()->PrgGrid();
             const int pitch = bank.defaultRowHeight();
             // The middle of row 3 in viewport coordinates. With a row height of 20 and no
             // scrolling, y is 3 * 20 + 10 = 70, inside the row's span of 60 to 79.
             const QPoint row3(20, (3 - bank.scrollPosition()) * pitch + pitch / 2);
             ASSERT_EQ(bank.rowAt(row3), 3);
             clickInWindow(*bank.window(), bank.viewport()->mapTo(bank.window(), row3));
             ASSERT_EQ(bank.ListIndex(), 3);
             // The drag events below carry a bare pointer to this data, so it must stay alive
             // until the drop has been handled.
             const std::unique_ptr<QMimeData> item = bank.dragItemForRow(3);
             ASSERT_NE(item, nullptr);
             PhanSnd &window = phantomWindow();
             PhantomProgListClass &list = *window.PCON()->Combo_Prog();
             clickRow(list, 7);
             // The drop arrives at the list under the pointer, through the window.
             const QPoint at = rowInWindow(list, 7, 1);
             QWidget *target = window.childAt(at);
             ASSERT_EQ(target, list.viewport());
             // sendEvent delivers straight to the target and translates nothing, so the point has
             // to be in the viewport's own coordinates.
             const QPoint local = target->mapFrom(&window, at);
             QDragEnterEvent enter(local, Qt::CopyAction, item.get(), Qt::LeftButton, {});
             QCoreApplication::sendEvent(target, &enter);
             QDragMoveEvent move(local, Qt::CopyAction, item.get(), Qt::LeftButton, {});
             QCoreApplication::sendEvent(target, &move);
             QDropEvent drop(QPointF(local), Qt::CopyAction, item.get(), Qt::LeftButton, {});
             QCoreApplication::sendEvent(target, &drop);
         },
         collectionNow, "Replace: "},
        {"delete a sequencer template",
         [this] {
             Seq_Lib_Win &window = templatesWithTwo();
             clickInWindow(window, window.SeqGrid()->mapTo(&window, QPoint(50, 10)));
             chooseFromEdit(window, "Delete");
         },
         templatesNow, TemplateLibWin::DeleteQuestion},
        {"clear the sequencer templates",
         [this] {
             Seq_Lib_Win &window = templatesWithTwo();
             chooseFromEdit(window, "Clear All");
         },
         templatesNow, TemplateLibWin::ClearAllQuestion},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        defaults.clear();
        std::vector<Bytes> before;
        const auto noteBefore = [&] { before = c.work(); };
        // The work is read just before the question is asked: the steps that lead to it (a
        // first opening of the collection, templates added) are the user's too.
        platform::userNotice().askYesNoDefaultNo.set(
            [&, inner = platform::userNotice().askYesNoDefaultNo](const std::string &text) {
                noteBefore();
                return inner(text);
            });
        platform::userNotice().askYesNo.set(
            [&, inner = platform::userNotice().askYesNo](const std::string &text) {
                noteBefore();
                return inner(text);
            });
        c.askIt();
        // Drops the wrappers, which refer to locals of this round; the next round would otherwise
        // wrap them again.
        MesQ::installUserNoticeHooks();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].rfind(c.questionStart, 0), 0U) << asked[0];
        ASSERT_EQ(defaults.size(), 1U);
        EXPECT_EQ(defaults[0], "No");
        // Two empty lists would also compare equal, so this proves that there was something to
        // lose.
        EXPECT_FALSE(before.empty());
        EXPECT_TRUE(c.work() == before) << "Return deleted the user's work";
        delete PhanSnd::existing();
        P_BANK::destroy();
        delete Seq_Lib_Win::existing();
        // Later cases start with no windows and no templates. The phantom collection carries over,
        // unchanged as long as the answers were No.
        Templates_Module::resetForTests();
    }
}

} // namespace
