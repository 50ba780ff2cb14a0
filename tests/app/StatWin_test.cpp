/*
 * Checks the small pop-up that shows a short notice, such as the current octave, and goes away by
 * itself. A notice opens the window or, while it is open, replaces its text and starts its one
 * second again; the timer then closes it, and a later notice opens a new one in the centre of the
 * screen. Keys typed into it are passed to a replaceable routine, whose answer decides whether the
 * key counts as used. Window and routine are shared by the process, so the fixture clears both
 * after each test.
 */
#include "app/StatWin.h"

#include "platform/core/Timer.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace {

class StatusPopUp : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The routine may refer to a test's local variables, and a failed ASSERT leaves the test
        // before its own reset.
        StatWin::keyRoutine().reset();
        if (StatWin::exists())
            StatWin::instance().close();
        // Qt carries out a deferred deletion only when its event is delivered, so it is delivered
        // here before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QPoint screenCentre() { return QGuiApplication::primaryScreen()->geometry().center(); }
};

TEST_F(StatusPopUp, ANoticeOpensTheCentredPopUpWithItsText)
{
    StatWin::showNotice("Octave 1");
    ASSERT_TRUE(StatWin::exists());
    StatWin &popUp = StatWin::instance();
    EXPECT_TRUE(popUp.isVisible());
    EXPECT_EQ(popUp.size(), QSize(275, 20));
    EXPECT_EQ(popUp.windowType(), Qt::Tool);
    EXPECT_TRUE(popUp.windowTitle().isEmpty());
    EXPECT_EQ(popUp.Stat()->text(), "Octave 1");
    EXPECT_EQ(popUp.Stat()->geometry(), QRect(15, 1, 240, 20));
    EXPECT_TRUE(popUp.Stat()->font().bold());
    EXPECT_EQ(popUp.Stat()->palette().color(QPalette::WindowText), QColor(0x80, 0xFF, 0x00));
    // QRect::center() rounds to whole pixels, and a height of 20 has no middle row, so one pixel
    // of difference in total is allowed.
    EXPECT_LE((popUp.geometry().center() - screenCentre()).manhattanLength(), 1);
    EXPECT_EQ(popUp.Timer1().mode(), platform::Timer::Mode::Single);
    EXPECT_EQ(popUp.Timer1().period(), 1000);
}

TEST_F(StatusPopUp, TheWholeWindowIsFilledDarkGrey)
{
    StatWin::showNotice("Note Velocity: 105");
    const QImage image = StatWin::instance().grab().toImage();
    // The first and last pixels of the 275 x 20 window, and one left of the label, which starts at
    // x = 15. The mask drops the alpha byte: 0xFF333333 becomes 0x333333.
    for (const QPoint corner : {QPoint(0, 0), QPoint(274, 19), QPoint(5, 10)})
        EXPECT_EQ(image.pixel(corner) & 0xFFFFFF, 0x333333u);
}

TEST_F(StatusPopUp, ItClosesOneSecondAfterTheLastNotice)
{
    ManualClock clock;
    StatWin::showNotice("Octave 2");
    const QPointer<StatWin> first = &StatWin::instance();
    clock.advance(600);
    // Comes at 600 ms, so the closing moves from 1000 to 1600 ms: the window is still there at
    // 1599 and closes one millisecond later.
    StatWin::showNotice("Octave 3");
    // The same window shows the second text.
    EXPECT_EQ(&StatWin::instance(), first.data());
    EXPECT_EQ(StatWin::instance().Stat()->text(), "Octave 3");
    clock.advance(999); // well past the first notice's second
    EXPECT_TRUE(StatWin::exists());
    clock.advance(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(StatWin::exists());
}

TEST_F(StatusPopUp, ANoticeAfterClosingOpensANewCentredPopUp)
{
    StatWin::showNotice("Octave 0");
    // Moved off the centre, so that a new window taking over the old position would be noticed.
    StatWin::instance().move(10, 10);
    // Runs the timer's action without waiting. The window must count as gone at once, before any
    // deferred deletion is delivered, or the next notice would go to the closing one.
    StatWin::instance().Timer1_Action();
    EXPECT_FALSE(StatWin::exists());
    StatWin::showNotice("Octave -1");
    EXPECT_EQ(StatWin::instance().Stat()->text(), "Octave -1");
    EXPECT_LE((StatWin::instance().geometry().center() - screenCentre()).manhattanLength(), 1);
}

TEST_F(StatusPopUp, TypedKeysGoToTheKeyboardRoutineWithoutCommandShortcuts)
{
    std::vector<std::pair<std::string, bool>> calls;
    StatWin::keyRoutine().set([&](const std::string &key, bool commandShortcuts) {
        calls.emplace_back(key, commandShortcuts);
        return key == "p" || key == " ";
    });
    StatWin::showNotice("Octave 1");
    StatWin &popUp = StatWin::instance();
    const auto press = [&](Qt::Key key, const QString &text) {
        // A QKeyEvent starts out accepted, so the false expected for x shows that the unused key
        // was turned down.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&popUp, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(press(Qt::Key_P, "p"));
    EXPECT_TRUE(press(Qt::Key_Space, " "));
    EXPECT_FALSE(press(Qt::Key_X, "x"));
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{
                         {"p", false}, {" ", false}, {"x", false}}));

    // Once activated, the pop-up holds the focus itself and typed keys reach the routine.
    popUp.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popUp));
    EXPECT_EQ(QApplication::focusWidget(), &popUp);
    QTest::keyClick(&popUp, Qt::Key_O);
    EXPECT_EQ(calls.back(), (std::pair<std::string, bool>{"o", false}));

    // Without a keyboard routine no key is used.
    StatWin::keyRoutine().reset();
    EXPECT_FALSE(popUp.Event_KeyDown("p"));
}

} // namespace
