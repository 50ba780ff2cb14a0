#include "AppFixture.h"

#include "support/JackServer.h"
#include "support/SimulatedSynthPorts.h"
#include "support/WindowLook.h"

#include "app/DebugSeq.h"
#include "app/PrefWin.h"
#include "banks/BankClass.h"
#include "banks/ui/AddToWin.h"
#include "banks/ui/BankPreview.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/ProgSearch.h"
#include "banks/ui/PstLoader.h"
#include "banks/ui/SNAP.h"
#include "banks/ui/WinPrgSend.h"
#include "banks/ui/renwin.h"
#include "controls/ControlMenu.h"
#include "midi/ui/DebugWin.h"
#include "midi/ui/M_REC.h"
#include "model/newUpdateModule.h"
#include "platform/gui/PopUpMenu.h"
#include "platform/gui/ScreenPlacement.h"
#include "sequencer/ui/DebSeq.h"
#include "sequencer/ui/Flt_Lib_Win.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/SeqPFun.h"
#include "sequencer/ui/Seq_Lib_Win.h"
#include "setup/ui/Global_Setup.h"
#include "setup/ui/MIDI_IO.h"
#include "update/ui/ADOSUP.h"
#include "update/ui/M_UP.h"

#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <fstream>
#include <functional>
#include <iostream>

namespace {

constexpr char ChildVariable[] = "ORVANE_WINDOWS_ON_SCREEN_CHILD";

// The window's frame, title bar included: from its position, which is its frame's (Qt's rule
// for a window), as large as the inside and the frame around it.
QRect frameOf(const QWidget &window)
{
    return {window.pos(), window.size().grownBy(ScreenPlacement::frameMargins(window))};
}

struct WindowCase
{
    const char *name;
    std::function<QWidget *()> open;
};

} // namespace

class WindowsOnScreen : public AppRun
{
protected:
    // Every window the editor opens, opened the way its menu item or button does.
    static std::vector<WindowCase> windows()
    {
        return {
            {"main window", [] { return static_cast<QWidget *>(EditX::existing()); }},
            {"bank loader",
             [] {
                 PstLoader::instance().show();
                 return PstLoader::openInstance();
             }},
            {"bank manager", [] { return static_cast<QWidget *>(&P_BANK::showBankManager()); }},
            {"bank names",
             [] {
                 BankPreview::showPreview();
                 return BankPreview::existing();
             }},
            {"preferences",
             [] {
                 PrefWin::instance().show();
                 return PrefWin::openInstance();
             }},
            {"MIDI setup",
             [] {
                 midiHooks().showMidiSetup();
                 return MIDI_IO::existing();
             }},
            {"global help",
             [] {
                 Global_Setup::instance().show();
                 return Global_Setup::existing();
             }},
            {"phantom banks",
             [] {
                 PhanSnd::showWindow();
                 return PhanSnd::existing();
             }},
            {"snapshots",
             [] {
                 SNAP::instance().show();
                 return SNAP::existing();
             }},
            {"sequencer templates",
             [] {
                 Seq_Lib_Win::instance().show();
                 return Seq_Lib_Win::existing();
             }},
            {"filter templates",
             [] {
                 Flt_Lib_Win::instance().show();
                 return Flt_Lib_Win::existing();
             }},
            {"patch maker",
             [] {
                 PatchMaker::instance().ShowMe();
                 return PatchMaker::existing();
             }},
            {"poly sequencer",
             [] {
                 SeqGP::instance()->ShowMe(0);
                 return SeqGP::existing();
             }},
            {"sequencer functions",
             [] {
                 SeqPFun::instance()->ShowMe(0);
                 return SeqPFun::existing();
             }},
            {"step inspector",
             [] {
                 DebSeq::showInspector();
                 return DebSeq::existing();
             }},
            {"piano",
             [] {
                 VPiano::showPiano();
                 return VPiano::existing();
             }},
            {"XY pad", [] { return static_cast<QWidget *>(&MousePad::showPad()); }},
            {"receive",
             [] {
                 M_REC::instance().show();
                 return M_REC::openInstance();
             }},
            {"MIDI traffic",
             [] {
                 DebugWin::showTraffic();
                 DebugWin::instance()->show();
                 return DebugWin::instance();
             }},
            {"write",
             [] {
                 writesnd::instance().show();
                 return writesnd::existing();
             }},
            {"add to library",
             [] {
                 AddToWin::instance().show();
                 return AddToWin::existing();
             }},
            {"search",
             [] {
                 // Modal in use; shown here as the modal run would.
                 ProgSearch::instance().show();
                 return ProgSearch::existing();
             }},
            {"multi-bank transmit",
             [] {
                 M_TRN &window = M_TRN::instance();
                 window.prepare(BankClass::SelectedBanks, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false);
                 window.show();
                 return M_TRN::openInstance();
             }},
            {"program transmit",
             [] {
                 WinPrgSend::instance().show();
                 return WinPrgSend::openInstance();
             }},
            {"rename",
             [] {
                 renwin::instance().show();
                 return renwin::existing();
             }},
            {"OS update chooser",
             [] {
                 ADOSUP::instance().show();
                 return ADOSUP::openInstance();
             }},
            {"OS update",
             [] {
                 M_UP::instance().show();
                 return M_UP::openInstance();
             }},
            {"sequencer debug",
             [] {
                 DebugSeq::instance().show();
                 return DebugSeq::openInstance();
             }},
        };
    }

    // In the child: the editor started on the screen it was given, every window opened.
    void checkEveryWindow()
    {
        offerSynth("Test Synth");
        start();
        const QScreen &screen = *QGuiApplication::primaryScreen();
        const QRect area = screen.availableGeometry();
        std::cout << "screen " << area.width() << "x" << area.height() << " at scale "
                  << screen.devicePixelRatio() << '\n';
        for (const WindowCase &c : windows()) {
            SCOPED_TRACE(c.name);
            QWidget *window = c.open();
            ASSERT_NE(window, nullptr);
            QApplication::processEvents();
            if (!window->isVisible()) {
                ADD_FAILURE() << "not shown";
                continue;
            }
            const QRect frame = frameOf(*window);
            EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " "
                                              << frame.width() << "x" << frame.height();
            for (const std::string &fault : WindowLook::textsThatDoNotFit(*window))
                ADD_FAILURE() << fault;
            // For a look: ORVANE_WINDOW_SHOTS names a folder that takes a picture of each.
            if (const QString folder = qEnvironmentVariable("ORVANE_WINDOW_SHOTS");
                !folder.isEmpty())
                window->grab().save(folder + "/" + QString(c.name).replace(' ', '-') + ".png");
        }
        // A remembered place is kept while it lies on the screen, and pulled onto the screen
        // when it lies partly or wholly off it (a screen since unplugged or made smaller).
        const struct
        {
            QPoint remembered;
            bool kept;
        } places[] = {{{60, 50}, true},
                      {{area.right() - 300, area.bottom() - 200}, false},
                      {{5000, 4000}, false},
                      {{-3000, 20}, false}};
        for (const auto &p : places) {
            SCOPED_TRACE(std::to_string(p.remembered.x()) + "," + std::to_string(p.remembered.y()));
            SeqGP::existing()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            newUpdateModule::SeqGP_Left = p.remembered.x();
            newUpdateModule::SeqGP_Top = p.remembered.y();
            newUpdateModule::SeqGP_Width = 700;
            newUpdateModule::SeqGP_Height = 500;
            SeqGP::instance()->ShowMe(0);
            QApplication::processEvents();
            const SeqGP &window = *SeqGP::existing();
            EXPECT_TRUE(area.contains(frameOf(window)));
            EXPECT_EQ(window.geometry().topLeft() == p.remembered, p.kept);
            EXPECT_EQ(window.size(), QSize(700, 500));
        }
    }
};

TEST_F(WindowsOnScreen, EveryWindowOpensInsideTheScreenWithItsTextsWhole)
{
    if (!qEnvironmentVariableIsEmpty(ChildVariable)) {
        checkEveryWindow();
        return;
    }
    const struct
    {
        int width;
        int height;
        int scale;
    } screens[] = {{1920, 1080, 1}, {1280, 720, 1}, {1920, 1080, 2}, {1280, 720, 2}};
    for (const auto &s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " scale " +
                     std::to_string(s.scale));
        // The offscreen platform with a screen of that size in points.
        QTemporaryDir folder;
        const QString file = folder.filePath("screen.json");
        std::ofstream(file.toStdString())
            << R"({"screens":[{"name":"Virtual","x":0,"y":0,"width":)" << s.width << R"(,"height":)"
            << s.height << R"(,"logicalDpi":96,)"
            << R"("logicalBaseDpi":96,"dpr":)" << s.scale << "}]}";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(ChildVariable, "1");
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + file);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=WindowsOnScreen.EveryWindowOpensInsideTheScreenWithItsTextsWhole"});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0);
    }
}

// A look as a new user takes it, run by hand under a real display (it is skipped otherwise):
// ORVANE_WINDOW_LOOK names a folder. The editor starts over a JACK server of its own with the
// simulated synthesizer; every window is opened, used by keys only (Tab, arrows, Page keys,
// Return left out so that nothing is committed) and by the wheel both ways over its middle, then
// pictured as it opened, after the keys, after the wheel, at its smallest and at its largest
// size.
TEST_F(WindowsOnScreen, NewUserLook)
{
    const QString folder = qEnvironmentVariable("ORVANE_WINDOW_LOOK");
    if (folder.isEmpty())
        GTEST_SKIP() << "set ORVANE_WINDOW_LOOK to a folder to take the look";
    // A menu a key or the wheel opens is closed unchosen (a real one would wait for a user).
    ControlMenu::setChooser([](const QList<ControlMenu::Entry> &, QPoint) { return -1; });
    platform::setPopUpMenuChooser([](QMenu &) -> QAction * { return nullptr; });
    JackServer server;
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ASSERT_TRUE(startOnJack(peer));
    endSplash();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const WindowCase &c : windows()) {
        QPointer<QWidget> window = c.open();
        if (!window || !window->isVisible())
            continue;
        window->raise();
        window->activateWindow();
        QApplication::processEvents();
        const QString name = folder + "/" + QString(c.name).replace(' ', '-');
        // A window the keys closed is noted as such.
        const auto picture = [&](const char *step) {
            QApplication::processEvents();
            if (window)
                window->grab().save(name + "-" + step + ".png");
            else
                std::cout << c.name << ": gone after " << step << '\n';
        };
        picture("opened");
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right,
                                  Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Left, Qt::Key_Tab}) {
            if (!window)
                break;
            QWidget *target =
                QApplication::focusWidget() ? QApplication::focusWidget() : window.data();
            if (target->window() != window)
                target = window;
            QTest::keyClick(target, key);
        }
        picture("keys");
        for (const int delta : {-120, -120, 120}) {
            if (!window)
                break;
            const QPoint middle = window->rect().center();
            QWidget *under = window->childAt(middle) ? window->childAt(middle) : window.data();
            const QPoint at = under->mapFrom(window, middle);
            QWheelEvent wheel(QPointF(at), QPointF(under->mapToGlobal(at)), {}, {0, delta},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(under, &wheel);
        }
        picture("wheel");
        if (!window)
            continue;
        window->resize(window->minimumSize().expandedTo(QSize(1, 1)));
        picture("smallest");
        window->resize(window->maximumSize().boundedTo(area.size()));
        picture("largest");
    }
}
