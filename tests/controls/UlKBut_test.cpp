/*
 * Drives a UlKBut with simulated mouse events and checks its signals, its public state and its
 * rendered pixels. The fixture's button is 80 by 18 with its own command code, so a click raises
 * Changed; with another code the click goes to the SendCommandMessage hook, whose calls the
 * fixture collects. A button with menu entries asks ControlMenu for a choice instead, which the
 * tests answer through a chooser function. Hook and chooser are global, so TearDown resets both.
 * The last test runs ControlMenu's real popup.
 */
#include "ControlTestSupport.h"

#include "controls/ControlHooks.h"
#include "controls/ControlMenu.h"
#include "controls/UlKBut.h"
#include "controls/rev_Module.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

struct Command
{
    std::int64_t index, code, third, fourth;
};

class UlKButTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button.resize(80, 18);
        button.SetMe("Load", UlKBut::OwnCommand, 202);
        button.show();
        // Captures the fixture, so it has to be removed before the fixture goes.
        ControlHooks::SendCommandMessage().set(
            [this](std::int64_t index, std::int64_t code, std::int64_t third, std::int64_t fourth) {
                commands.push_back({index, code, third, fourth});
            });
    }
    void TearDown() override
    {
        ControlHooks::SendCommandMessage().reset();
        // An empty chooser brings back the real popup, which the separator test needs.
        ControlMenu::setChooser({});
    }

    // The release point comes first because it decides the click. The press defaults to a point
    // inside the button.
    void click(QPoint release, QPoint press = QPoint(10, 5))
    {
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, release);
    }

    UlKBut button;
    std::vector<Command> commands;
};

} // namespace

TEST_F(UlKButTest, OpeningResetsStateAndRaisesOpenMeOnce)
{
    UlKBut fresh;
    QSignalSpy opened(&fresh, &UlKBut::OpenMe);
    fresh.Value = true;
    fresh.Down = true;
    fresh.show();
    fresh.hide();
    // The second show must not raise OpenMe again: the signal belongs to the first opening.
    fresh.show();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_FALSE(fresh.Value);
    EXPECT_FALSE(fresh.Down);
}

// The click is decided at the release point: 1 <= x <= W and 0 <= y <= H.
TEST_F(UlKButTest, ReleasePointDecidesTheClick)
{
    const int w = button.width();
    const int h = button.height();
    struct Case
    {
        QPoint at;
        bool clicks;
    };
    // With the 80 by 18 button, x = 80 and y = 18 lie one pixel outside the widget and still
    // click, while x = 0 lies inside and does not.
    const std::array cases{Case{{0, 5}, false},     Case{{1, 5}, true},     Case{{w, 5}, true},
                           Case{{w + 1, 5}, false}, Case{{5, 0}, true},     Case{{5, h}, true},
                           Case{{5, -1}, false},    Case{{5, h + 1}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        // A new spy on each pass counts this click alone.
        QSignalSpy changed(&button, &UlKBut::Changed);
        click(c.at);
        EXPECT_EQ(changed.count(), c.clicks ? 1 : 0);
        EXPECT_FALSE(button.Down);
    }
}

TEST_F(UlKButTest, PressShowsThePressedFaceUntilTheRelease)
{
    const QImage up = ControlTestSupport::render(button);
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_TRUE(button.Down);
    const QImage pressed = ControlTestSupport::render(button);
    EXPECT_NE(up, pressed);
    // The pressed face is darker.
    EXPECT_LT(qGray(pressed.pixel(40, 9)), qGray(up.pixel(40, 9)));
    // Released far outside, the press ends without a click, and the face must match the first
    // rendering exactly.
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_FALSE(button.Down);
    EXPECT_EQ(ControlTestSupport::render(button), up);
}

TEST_F(UlKButTest, CommandCodeGoesToTheDispatcherAndOwnCodeRaisesChanged)
{
    QSignalSpy changed(&button, &UlKBut::Changed);
    click(QPoint(10, 5));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(commands.empty());

    // Code 0 is dispatched like any other code; it does not mean that the button has no command.
    for (std::int64_t code : {0, 132}) {
        commands.clear();
        button.SetMe("Setup", code, 201);
        button.Index = 3;
        click(QPoint(10, 5));
        ASSERT_EQ(commands.size(), 1U);
        EXPECT_EQ(commands[0].index, 3);
        EXPECT_EQ(commands[0].code, code);
        EXPECT_EQ(commands[0].third, 0);
        EXPECT_EQ(commands[0].fourth, 0);
    }
    // Still the one from the first click: dispatched commands do not raise Changed as well.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(UlKButTest, MenuButtonPopsItsEntriesBelowItselfAndReportsTheChoice)
{
    button.AddMenuItem("Load Template", false, false);
    button.AddMenuItem("Edit Template", false, false);
    button.AddMenuItem("Delete", false, false);
    ASSERT_EQ(button.MenuItemsCount, 3);
    QSignalSpy status(&button, &UlKBut::MenuStatus);
    QSignalSpy popped(&button, &UlKBut::PopMenu);
    QSignalSpy changed(&button, &UlKBut::Changed);

    // The first entry, the last one, and -1 for a menu closed without a choice.
    for (int choice : {0, 2, -1}) {
        QList<ControlMenu::Entry> shown;
        QPoint shownAt;
        // Takes the place of the popup and returns the index at once, so click() comes back with
        // the choice already reported.
        ControlMenu::setChooser([&](const QList<ControlMenu::Entry> &entries, QPoint at) {
            shown = entries;
            shownAt = at;
            // The button is already up again when the menu opens, not only after the choice.
            EXPECT_FALSE(button.Down);
            return choice;
        });
        popped.clear();
        click(QPoint(10, 5));
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown[0].text, "Load Template");
        EXPECT_EQ(shown[2].text, "Delete");
        // The menu opens at the button's lower left corner, (0, 18) in its own coordinates,
        // converted to screen coordinates.
        EXPECT_EQ(shownAt, button.mapToGlobal(QPoint(0, button.height())));
        if (choice < 0) {
            EXPECT_EQ(popped.count(), 0);
        } else {
            ASSERT_EQ(popped.count(), 1);
            EXPECT_EQ(popped[0][0].value<std::int64_t>(), choice);
        }
        EXPECT_FALSE(button.Down);
    }
    // Three clicks give three signals, so the dismissed menu is counted too, though it raised no
    // PopMenu.
    EXPECT_EQ(status.count(), 3);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(UlKButTest, ContextualClickAsksPopRight)
{
    QSignalSpy changed(&button, &UlKBut::Changed);
    // No handler: an ordinary press and click.
    QTest::mousePress(&button, Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_TRUE(button.Down);
    QTest::mouseRelease(&button, Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(changed.count(), 1);

    int asked = 0;
    button.Pop_right.set([&] {
        ++asked;
        // True claims the click: the button does not go down, and the release that follows raises
        // no Changed.
        return true;
    });
    // Control with the left button counts as a contextual click, just as the right button does.
    QTest::mousePress(&button, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 5));
    EXPECT_FALSE(button.Down);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 5));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(changed.count(), 1);
    // An ordinary left click does not ask.
    click(QPoint(10, 5));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(UlKButTest, CaptionStartByStyleAndJustification)
{
    const QString wide = "A caption far wider than the button";
    const int wideWidth = QFontMetrics(rev_Module::systemFont(11)).horizontalAdvance(wide);
    // Half the room left over in the 80 pixel button, negative for a caption that is too wide: a
    // width of 200 gives (80 - 200) / 2 = -60, which cuts the text on both sides.
    const int centredWide = static_cast<int>(rev_Module::trunc((80 - wideWidth) / 2.0));
    ASSERT_LT(centredWide, 0);
    struct Case
    {
        int style;
        std::int64_t justific;
        int expected;
    };
    // A picture face (201, 202) narrows the caption, at most to half its width, and centres
    // what it narrowed.
    QFont narrowest = rev_Module::systemFont(11);
    // A stretch of 50 is half the normal width, the narrowest a picture face goes. The caption is
    // wide enough to need all of it.
    narrowest.setStretch(50);
    const int narrowed = QFontMetrics(narrowest).horizontalAdvance(wide);
    const int centredNarrowed = static_cast<int>(rev_Module::trunc((80 - narrowed) / 2.0));
    // Style 202 starts at 4 whatever the justification. Style 201 centres the narrowed text for 1
    // and starts at 0 for 0. Styles 77 and 0 centre the text at its full width.
    const std::array cases{
        Case{202, 1, 4},          Case{202, 0, 4},         Case{201, 1, centredNarrowed},
        Case{77, 1, centredWide}, Case{0, 1, centredWide}, Case{201, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        button.SetMe(wide, UlKBut::OwnCommand, c.style);
        button.SetJustific(c.justific, 11, 0, 1);
        EXPECT_EQ(button.captionX(), c.expected);
        // AnyStretch is the font's untouched default, so the looks below 201 must not narrow the
        // caption.
        EXPECT_EQ(button.captionFont().stretch(), c.style >= 201 ? 50 : QFont::AnyStretch);
    }
}

TEST_F(UlKButTest, SetMeConfiguresEachLook)
{
    button.SetMe("Tool", 9999, 202);
    EXPECT_EQ(button.Justific, 1);
    EXPECT_EQ(button.FontSize, 11);
    EXPECT_EQ(button.leftOffset, 0);
    EXPECT_EQ(button.topOffset, 1);
    EXPECT_EQ(button.BackColor, QColor(53, 46, 67));
    EXPECT_EQ(button.UpFrame, QColor(45, 140, 186));
    EXPECT_EQ(button.ForeColor, QColor(Qt::black));

    UlKBut track;
    // Set beforehand to show that style 77 keeps the offsets, whereas style 202 above sets them to
    // 0 and 1.
    track.leftOffset = 7;
    track.topOffset = 3;
    track.SetMe("1", 9999, 77);
    EXPECT_EQ(track.FontSize, 11);
    EXPECT_EQ(track.Justific, 1);
    EXPECT_EQ(track.leftOffset, 7);
    EXPECT_EQ(track.topOffset, 3);

    UlKBut other;
    // Style 5 is none of the known looks: the font size stays 0, yet the command code is still
    // taken over.
    other.SetMe("x", 5, 5);
    EXPECT_EQ(other.FontSize, 0);
    EXPECT_EQ(other.CommandFlag, 5);
}

TEST_F(UlKButTest, OnStateShowsOnlyOnTheFlatAndFramedLooks)
{
    const QImage before = ControlTestSupport::render(button);
    // The fixture's button has picture style 202, whose rendering ignores the on state and its
    // colours.
    button.SetValue(true, QColor(128, 128, 128), Qt::white);
    EXPECT_EQ(ControlTestSupport::render(button), before);

    UlKBut track;
    track.resize(30, 18);
    track.SetMe("1", 9999, 77);
    // Face and caption are black until SetValue supplies the on colours.
    EXPECT_EQ(ControlTestSupport::rgbAt(ControlTestSupport::render(track), 2, 15), 0x000000U);
    track.SetValue(true, QColor(128, 128, 128), Qt::white);
    const QImage lit = ControlTestSupport::render(track);
    // The second argument of SetValue colours the face, 128 being 0x80. The third colours the
    // frame, read at the corner below.
    EXPECT_EQ(ControlTestSupport::rgbAt(lit, 2, 15), 0x808080U);
    EXPECT_EQ(ControlTestSupport::rgbAt(lit, 0, 0), 0xffffffU);
    track.SetValue(false, Qt::black, QColor(192, 192, 192));
    EXPECT_EQ(ControlTestSupport::rgbAt(ControlTestSupport::render(track), 2, 15), 0x000000U);
}

TEST_F(UlKButTest, UnknownStyleDrawsNothing)
{
    button.SetMe("Nothing", 9999, 5);
    const QImage image = ControlTestSupport::render(button);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
}

TEST_F(UlKButTest, FramedStylePressedCaptionMovesRightAndUp)
{
    UlKBut framed;
    framed.resize(60, 20);
    // The fields are set directly, without SetMe, so the look depends on these values alone.
    framed.Style = 0;
    framed.FontSize = 12;
    framed.topOffset = 2;
    framed.Caption = "I";
    framed.Justific = 1;
    framed.BackColor = Qt::black;
    // The pressed face stays black too, so the caption is the only bright thing inside the frame
    // in both renderings.
    framed.BackColorDn = Qt::black;
    framed.ForeColor = Qt::white;
    // The smallest rectangle around the bright pixels. A margin of two pixels is left out so that
    // the frame does not count as ink.
    auto inkBox = [](const QImage &image) {
        QRect box;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                if (qGray(image.pixel(x, y)) > 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect up = inkBox(ControlTestSupport::render(framed));
    framed.Down = true;
    const QRect down = inkBox(ControlTestSupport::render(framed));
    ASSERT_FALSE(up.isEmpty());
    // y grows downwards, so -1 is one pixel up.
    EXPECT_EQ(down.topLeft(), up.topLeft() + QPoint(1, -1));
}

// A "-" entry of a button's menu is a separator line, never a row that reads "-"; the rows after
// it keep their indices.
TEST(ControlMenuTest, DashEntriesBecomeSeparators)
{
    QStringList shown;
    int separators = 0;
    // popUp does not return until the menu closes, so the inspection is queued beforehand and runs
    // in the menu's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        for (QAction *action : popup->actions()) {
            if (action->isSeparator())
                ++separators;
            else
                shown << action->text();
        }
        QAction *clear = popup->actions().last();
        // The entry is made current and Return then picks it, which closes the menu and lets popUp
        // return.
        static_cast<QMenu *>(popup)->setActiveAction(clear);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    const int chosen = ControlMenu::popUp(
        {{"Copy"}, {"Paste"}, {"-"}, {"Delete"}, {"-"}, {"Clear All"}}, QPoint(10, 10));
    EXPECT_EQ(shown, (QStringList{"Copy", "Paste", "Delete", "Clear All"}));
    EXPECT_EQ(separators, 2);
    EXPECT_EQ(chosen, 5);
}
