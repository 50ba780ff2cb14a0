#include "AppFixture.h"
#include "EditorWindows.h"

#include "support/JackServer.h"
#include "support/SimulatedSynthPorts.h"
#include "support/WindowLook.h"

#include "controls/ControlMenu.h"
#include "model/newUpdateModule.h"
#include "platform/gui/PopUpMenu.h"
#include "platform/gui/ScreenPlacement.h"

#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <iostream>

namespace {

constexpr char OnScreenChildVariable[] = "ORVANE_WINDOWS_ON_SCREEN_CHILD";

// The window's frame, title bar included: from its position, which is its frame's (Qt's rule
// for a window), as large as the inside and the frame around it.
QRect frameOf(const QWidget &window)
{
    return {window.pos(), window.size().grownBy(ScreenPlacement::frameMargins(window))};
}

} // namespace

class WindowsOnScreen : public AppRun
{
protected:
    // In the child: the editor started on the screen it was given, every window opened.
    void checkEveryWindow()
    {
        offerSynth("Test Synth");
        start();
        const QScreen &screen = *QGuiApplication::primaryScreen();
        const QRect area = screen.availableGeometry();
        std::cout << "screen " << area.width() << "x" << area.height() << " at scale "
                  << screen.devicePixelRatio() << '\n';
        for (const WindowCase &c : editorWindows()) {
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
    if (!qEnvironmentVariableIsEmpty(OnScreenChildVariable)) {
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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(OnScreenChildVariable, "1");
        environment.insert("QT_QPA_PLATFORM", WindowLook::offscreenWithScreen(
                                                  folder.path(), s.width, s.height, s.scale));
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
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ASSERT_TRUE(startOnJack(peer));
    endSplash();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const WindowCase &c : editorWindows()) {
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
