// The bank manager by keyboard as a user gets it: the editor on a screen with a window manager,
// keys and clicks typed through the X server. Tab and Shift+Tab go round every control the
// user can click, each shows where the keys go, and the category list is reached by keys and
// by a click.

#include "AppFixture.h"

#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "controls/ArrowButton.h"
#include "controls/LedCheckClassLb.h"
#include "controls/UlKBut.h"
#include "support/Pointer.h"
#include "support/SystemInput.h"
#include "support/WindowManagerScreen.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <sstream>

namespace {

std::string nameOf(const QWidget *widget)
{
    if (!widget)
        return "nothing";
    std::ostringstream out;
    out << widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        out << " " << widget->objectName().toStdString();
    if (const auto *tab = qobject_cast<const CatBox_Class *>(widget))
        out << " " << tab->index();
    if (const auto *button = qobject_cast<const UlKBut *>(widget))
        out << " \"" << button->Caption.toStdString() << "\"";
    const QPoint at = widget->mapTo(widget->window(), QPoint());
    out << " at " << at.x() << "," << at.y();
    return out.str();
}

} // namespace

class BankManagerByKeys : public AppRun
{
protected:
    // What the screen shows at the widget's place now.
    static QImage onScreen(const QWidget &widget)
    {
        const QPoint at = widget.mapToGlobal(QPoint());
        return widget.screen()
            ->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
            .toImage();
    }

    // Every control a user clicks in the window, in sight: those Tab must reach. The category
    // list counts once, by its current category's tab; the others are reached from there.
    static std::vector<QWidget *> controlsToReach(P_BANK &window)
    {
        std::vector<QWidget *> controls;
        const int current = static_cast<int>(NewLibrary_Module::PLIB->Current_Cat);
        for (QWidget *control : window.findChildren<QWidget *>()) {
            if (!control->isVisible() || !control->isEnabled() || !Pointer::takesClicks(*control))
                continue;
            const QRect place(control->mapTo(&window, QPoint()), control->size());
            if (!window.rect().intersects(place))
                continue;
            // A list's own scroll bar is worked by the list's keys.
            bool insideAList = false;
            for (QWidget *parent = control->parentWidget(); parent && parent != &window;
                 parent = parent->parentWidget())
                insideAList = insideAList || qobject_cast<QAbstractScrollArea *>(parent);
            if (insideAList)
                continue;
            if (const auto *tab = qobject_cast<CatBox_Class *>(control);
                tab && tab->index() != current)
                continue;
            controls.push_back(control);
        }
        return controls;
    }

    // Types the key until the focus comes back where it was first; the stops in the order the
    // key reached them. Each must show the focus on the screen: its picture there differs from
    // the one taken while nothing of the window held the focus.
    std::vector<QWidget *> goRound(P_BANK &window, const QString &key, const QImage &unfocused)
    {
        std::vector<QWidget *> stops;
        for (int press = 0; press < 100; ++press) {
            if (!SystemInput::type(key)) {
                ADD_FAILURE() << key.toStdString() << " did not arrive";
                break;
            }
            QWidget *focused = QApplication::focusWidget();
            if (!focused || focused->window() != &window) {
                ADD_FAILURE() << key.toStdString() << " took the focus out of the window, to "
                              << nameOf(focused);
                break;
            }
            if (std::find(stops.begin(), stops.end(), focused) != stops.end())
                break;
            stops.push_back(focused);
            const QRect place(focused->mapTo(&window, QPoint()), focused->size());
            const QImage before = unfocused.copy(place);
            EXPECT_TRUE(waitUntil([&] { return onScreen(*focused) != before; }, 10000))
                << nameOf(focused) << " shows nothing while it holds the focus";
        }
        return stops;
    }
};

TEST_F(BankManagerByKeys, TabAndShiftTabGoRoundEveryControlUnderAWindowManager)
{
    if (!WindowManagerScreen::inChild()) {
        WindowManagerScreen screen(1280, 720);
        if (screen.missingProgram())
            GTEST_SKIP() << screen.trouble();
        ASSERT_EQ(screen.trouble(), "");
        ASSERT_EQ(screen.runTest(
                      "BankManagerByKeys.TabAndShiftTabGoRoundEveryControlUnderAWindowManager"),
                  0);
        return;
    }
    // A new user's editor: an empty library, whose current category shows no list.
    offerSynth("Test Synth");
    start();
    endSplash();
    EditX &main = *EditX::existing();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &main; }, Patience))
        << "the window manager gave the main window no keyboard";
    ASSERT_TRUE(SystemInput::type("ctrl+l"));
    P_BANK *opened = P_BANK::existing();
    ASSERT_NE(opened, nullptr) << "Ctrl+L opened no bank manager";
    P_BANK &window = *opened;
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }, Patience));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, Patience));
    QApplication::processEvents();
    const QImage unfocused = onScreen(window);

    std::vector<QWidget *> expected = controlsToReach(window);
    ASSERT_GT(expected.size(), 20U);
    const std::vector<QWidget *> forward = goRound(window, "Tab", unfocused);
    const auto holds = [](const std::vector<QWidget *> &widgets, const QWidget *widget) {
        return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
    };
    for (QWidget *control : expected)
        EXPECT_TRUE(holds(forward, control)) << "Tab never reaches " << nameOf(control);
    for (QWidget *stop : forward)
        EXPECT_TRUE(holds(expected, stop))
            << "Tab stops at " << nameOf(stop) << ", which is no control in sight";
    ASSERT_FALSE(forward.empty());
    ASSERT_EQ(QApplication::focusWidget(), forward.front());

    // Shift+Tab goes the same way back, from the first stop to the last.
    std::vector<QWidget *> back = goRound(window, "shift+Tab", unfocused);
    std::vector<QWidget *> expectedBack(forward.rbegin(), forward.rend() - 1);
    expectedBack.push_back(forward.front());
    std::vector<std::string> names, expectedNames;
    for (QWidget *stop : back)
        names.push_back(nameOf(stop));
    for (QWidget *stop : expectedBack)
        expectedNames.push_back(nameOf(stop));
    EXPECT_EQ(names, expectedNames);

    // Space or Return presses the focused control as a click does.
    const auto focusOn = [&](QWidget *control) {
        for (int press = 0; press < 100 && QApplication::focusWidget() != control; ++press)
            if (!SystemInput::type("Tab"))
                return false;
        return QApplication::focusWidget() == control;
    };
    const auto librarySize = [] {
        std::int64_t size = 0;
        for (std::int64_t category = 0; category < Library_Class::Categories; ++category)
            size += NewLibrary_Module::PLIB->getCatSize(category);
        return size;
    };
    ASSERT_TRUE(focusOn(window.ButB(3)));
    ASSERT_TRUE(SystemInput::type("space"));
    EXPECT_EQ(Program_Module::Cur_SBn, 3) << "Space on U-003";
    ASSERT_TRUE(focusOn(window.AutoBLD()));
    ASSERT_TRUE(SystemInput::type("space"));
    EXPECT_TRUE(window.AutoBLD()->Value) << "Space on Use Loaded Data";
    ASSERT_TRUE(SystemInput::type("space"));
    EXPECT_FALSE(window.AutoBLD()->Value) << "Space on Use Loaded Data again";
    ASSERT_TRUE(focusOn(window.PrgGrid()));
    ASSERT_TRUE(SystemInput::type("Down"));
    ASSERT_TRUE(focusOn(window.but_ARROW_toLib()));
    const std::int64_t before = librarySize();
    ASSERT_TRUE(SystemInput::type("Return"));
    EXPECT_EQ(librarySize(), before + 1) << "Return on the arrow to the library";

    // The category list: Tab reaches the current category, Down and Up choose the next one and
    // the one before, the keyboard going with the choice.
    Library_Class &library = *NewLibrary_Module::PLIB;
    for (int press = 0; press < 100 && !qobject_cast<CatBox_Class *>(QApplication::focusWidget());
         ++press)
        ASSERT_TRUE(SystemInput::type("Tab"));
    const int first = static_cast<int>(library.Current_Cat);
    ASSERT_LT(first + 1, P_BANK::ShownTabs);
    ASSERT_EQ(QApplication::focusWidget(), window.CatBox(first));
    ASSERT_TRUE(SystemInput::type("Down"));
    EXPECT_EQ(library.Current_Cat, first + 1);
    EXPECT_EQ(QApplication::focusWidget(), window.CatBox(first + 1));
    ASSERT_TRUE(SystemInput::type("Up"));
    EXPECT_EQ(library.Current_Cat, first);
    EXPECT_EQ(QApplication::focusWidget(), window.CatBox(first));

    // A click on a category takes the keyboard there: Down goes on from it, not in the
    // program list.
    const int programRow = window.PrgGrid()->ListIndex();
    CatBox_Class &organs = *window.CatBox(2);
    ASSERT_TRUE(SystemInput::click(organs.mapToGlobal(QPoint(40, organs.height() / 2))));
    EXPECT_EQ(library.Current_Cat, 2);
    EXPECT_EQ(QApplication::focusWidget(), &organs) << nameOf(QApplication::focusWidget());
    ASSERT_TRUE(SystemInput::type("Down"));
    EXPECT_EQ(library.Current_Cat, 3);
    EXPECT_EQ(window.PrgGrid()->ListIndex(), programRow);
}
