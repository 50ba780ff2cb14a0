/*
 * Fills a bank and the library with programs from the simulated synthesizer, opens the bank
 * manager and the phantom banks window through the main window's menu, and saves pictures of them
 * as PNG files. Both tests begin with the fixture's start method, which must run before a window
 * is opened because it sets the bank and category on show. The pictures are for people to look at;
 * the pass or fail comes from the window look check, the saves and one comparison of a dropped
 * program.
 */
#include "EditorPanelRun.h"

#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/P_BANK.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/PhantomProgListClass.h"
#include "banks/ui/Phantom_control.h"
#include "platform/core/UserNotice.h"
#include "support/WindowLook.h"

#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>

namespace {

class BankManagerScreenshots : public EditorPanelRun
{
protected:
    // Starts the editor with bank 1 full of the simulated synthesizer's programs (categories
    // in turn) and `libraryPrograms` of its bank 2 in the library, category 4 on show; the
    // library programs from `otherCategoryFrom` on go into category 12.
    EditX &startWithBankAndLibrary(int libraryPrograms, int otherCategoryFrom)
    {
        offerSynth("Test Synth");
        start();
        EditX &main = *EditX::existing();
        main.TimerIntr().setMode(platform::Timer::Mode::Off);
        for (int program = 0; program < 100; ++program) {
            // The slot is a reference, so the two calls below change the stored bank itself. The
            // category is set after the data, which brings its own; the remainder keeps it within
            // 0 to 25, so program 27 gets category 1.
            ULK_Program &slot = Declaration_Module::X_PROG(1, program);
            slot.SetData(SimulatedSynth::makeProgram(1, program));
            slot.SetCat(static_cast<std::int64_t>(program % 26));
        }
        Library_Class &library = *NewLibrary_Module::PLIB;
        for (int program = 0; program < libraryPrograms; ++program) {
            ULK_Program record;
            record.SetData(SimulatedSynth::makeProgram(2, program));
            // With 12 programs and a limit of 8, programs 0 to 7 go into category 4 and 8 to 11
            // into category 12. With 4 and 4, category 12 gets none.
            library.AddItem(record.Data, program < otherCategoryFrom ? 4 : 12);
        }
        library.Current_Cat = 4;
        Program_Module::Cur_SBn = 1;
        return main;
    }
};

// The bank manager in its three view modes, with a filled bank and library, saved for a look
// into <build>/screenshots. On a real display (xcb) the whole screen is saved as well.
TEST_F(BankManagerScreenshots, BankManagerInEachViewMode)
{
    EditX &main = startWithBankAndLibrary(12, 8);
    Program_Module::Cur_SPr = 3;

    ASSERT_TRUE(MenuDispatch::choose(&main, "FilePyx208BankManagerLibrarian", -1, false));
    P_BANK &window = *P_BANK::existing();
    window.move(20, 20);
    // Its full size: the offscreen screen (800 pixels wide) narrows it at opening.
    window.resize(P_BANK::Width, window.height());
    QApplication::processEvents();

    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    // Saving a pixmap does not create directories, so the folder has to exist first; mkpath also
    // succeeds when it is already there.
    ASSERT_TRUE(QDir().mkpath(folder));
    const bool realScreen = QGuiApplication::platformName() != QStringLiteral("offscreen");
    const struct
    {
        const char *item;
        const char *name;
    } modes[] = {{"ViewExpanded", "expanded"},
                 {"ViewNameOnly", "names-only"},
                 {"ViewNamesandCategory", "names-and-category"}};
    for (const auto &mode : modes) {
        SCOPED_TRACE(mode.name);
        ASSERT_TRUE(MenuDispatch::choose(&window, mode.item, -1, false));
        window.raise();
        window.activateWindow();
        // The condition never holds, so this is a plain wait of 300 ms for the raised window to
        // settle before its picture is taken.
        waitUntil([] { return false; }, 300);
        WindowLook::expectWhole(window, mode.name);
        // This renders the widget itself, without the window frame, and so works offscreen too;
        // the screen grab below takes in everything on the display.
        const QPixmap picture = window.grab();
        EXPECT_TRUE(picture.save(folder + "/bank-manager-" + mode.name + ".png"));
        if (realScreen) {
            EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
                folder + "/bank-manager-screen-" + mode.name + ".png"));
        }
    }
}

// Programs dragged from the bank manager's bank and library lists into the phantom banks
// window, which is saved for a look with the copies in its program list.
TEST_F(BankManagerScreenshots, PhantomWindowWithDroppedPrograms)
{
    EditX &main = startWithBankAndLibrary(4, 4);
    // Questions asked during the drops are answered yes without a user; the answer stays in place
    // until both drops are done.
    platform::userNotice().askYesNo.set([](const std::string &) { return true; });

    ASSERT_TRUE(MenuDispatch::choose(&main, "FilePyx208BankManagerLibrarian", -1, false));
    P_BANK &manager = *P_BANK::existing();
    manager.move(20, 20);
    ASSERT_TRUE(MenuDispatch::choose(&main, "FilePhantomBanks", -1, false));
    PhanSnd &window = *PhanSnd::existing();
    window.move(720, 20);
    QApplication::processEvents();
    PhantomProgListClass &phantom = *window.PCON()->Combo_Prog();

    // Plays a drag without a mouse: the enter and drop events go straight to the viewport, in its
    // own coordinates, at the middle of column 1 of the target row. sendEvent returns only after
    // delivery, so the events can live on the stack and the caller keeps the item.
    const auto drop = [&](const QMimeData &item, int selectedRow) {
        phantom.list().SetListIndex(selectedRow);
        const QPoint at = phantom.visualRect(phantom.model()->index(selectedRow, 1)).center();
        QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(phantom.viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(phantom.viewport(), &dropped);
    };
    ListBox_Prog_Class &bank = *manager.PrgGrid();
    bank.setListIndex(-1);
    for (int row : {10, 11, 12})
        bank.setSelected(row, true);
    // The item is asked for row 10 only, but is expected to carry all three selected rows.
    auto fromBank = bank.dragItemForRow(10);
    ASSERT_TRUE(fromBank);
    drop(*fromBank, 2);
    ListBox_ProgLib_Class &lib = *manager.LibGrid();
    lib.setListIndex(-1);
    for (int row : {0, 1})
        lib.setSelected(row, true);
    auto fromLibrary = lib.dragItemForRow(0);
    ASSERT_TRUE(fromLibrary);
    drop(*fromLibrary, 6);
    platform::userNotice().askYesNo.reset();
    ULK_Program copied;
    // Rows 10 to 12 were dropped on row 2, so the second of them, program 11, must be in slot 3.
    copied.SetData(FileH::PhC->get_prgData(0, 3));
    EXPECT_EQ(copied.Data, Declaration_Module::X_PROG(1, 11).Data);

    // Rows 2 to 7 are marked for the picture: they span the bank copies from row 2 on and the
    // library copies from row 6 on.
    phantom.list().SetListIndex(2);
    for (int row = 3; row < 8; ++row)
        phantom.list().SetSelected(row, true);
    window.raise();
    window.activateWindow();
    waitUntil([] { return false; }, 300);
    WindowLook::expectWhole(window, "phantom banks");
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().save(folder + "/phantom-dropped-programs.png"));
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
            folder + "/phantom-dropped-programs-screen.png"));
    }
}

} // namespace
