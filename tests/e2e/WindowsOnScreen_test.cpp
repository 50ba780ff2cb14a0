#include "AppFixture.h"
#include "EditorWindows.h"

#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"
#include "support/WindowLook.h"

#include "banks/ui/PRBK_cont.h"
#include "controls/ControlMenu.h"
#include "editor/PanelGeometry.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "generators/patchmaker/ui/Single_Class.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "model/newUpdateModule.h"
#include "platform/gui/PopUpMenu.h"
#include "platform/gui/ScreenPlacement.h"

#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr char OnScreenChildVariable[] = "ORVANE_WINDOWS_ON_SCREEN_CHILD";

// The window's frame, title bar included, round its inside where the inside stands: the frame
// the window system told, or where a window manager that frames the window after it was shown
// draws it.
QRect frameOf(const QWidget &window)
{
    return window.geometry().marginsAdded(ScreenPlacement::frameMargins(window));
}

std::string named(const QWidget &widget, const QRect &place)
{
    std::ostringstream out;
    out << widget.metaObject()->className();
    if (!widget.objectName().isEmpty())
        out << " \"" << widget.objectName().toStdString() << "\"";
    out << " at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    return out.str();
}

// The room a widget's parents leave it in the window, not cut by the window's own edges.
QRect roomOf(const QWidget &widget, const QWidget &window)
{
    QRect room(QPoint(-100000, -100000), QPoint(100000, 100000));
    for (const QWidget *parent = widget.parentWidget(); parent && parent != &window;
         parent = parent->parentWidget())
        room &= QRect(parent->mapTo(&window, QPoint()), parent->size());
    return room;
}

// Scroll positions a user reaches with the scroll bars of the scroll areas under the root:
// every step of the arrows of each bar, both ends included.
std::vector<std::function<void()>> scrollPositions(QWidget &root)
{
    const auto values = [](const QScrollBar &bar) {
        std::vector<int> pages;
        for (int value = bar.minimum(); value < bar.maximum();
             value += std::max(bar.singleStep(), 1))
            pages.push_back(value);
        pages.push_back(bar.maximum());
        return pages;
    };
    std::vector<std::function<void()>> positions{[] {}};
    for (QScrollArea *area : root.findChildren<QScrollArea *>())
        for (const int across : values(*area->horizontalScrollBar()))
            for (const int down : values(*area->verticalScrollBar()))
                positions.push_back([area, across, down] {
                    area->horizontalScrollBar()->setValue(across);
                    area->verticalScrollBar()->setValue(down);
                });
    return positions;
}

// Controls that stand out of sight by the windows' design, which no user reaches: the bank
// manager's move-to-category button above its content (a drag onto a tab does the same), the
// patch maker's sequencer knob above its top edge, and the program transmit window's DONE below
// its folded height (unfolding the window shows it).
QList<const QWidget *> outOfSightByDesign()
{
    QList<const QWidget *> controls;
    if (P_BANK *bankManager = P_BANK::existing())
        controls.push_back(bankManager->but_ARROW_LibtoCatx());
    if (PatchMaker *patchMaker = PatchMaker::existing())
        controls.push_back(patchMaker->SEQ());
    if (WinPrgSend *transmit = WinPrgSend::openInstance())
        controls.push_back(transmit->ButDone());
    return controls;
}

// Whether the part seen along one axis is the whole control, or, for a control longer than the
// room its parents leave it, the whole of that room lying inside the window.
bool wholeAlong(int seenStart, int seenEnd, int placeStart, int placeEnd, int roomStart,
                int roomEnd, int windowEnd)
{
    if (seenStart == placeStart && seenEnd == placeEnd)
        return true;
    return seenStart == roomStart && seenEnd == roomEnd && roomStart >= 0 && roomEnd <= windowEnd;
}

// Every control under the root that a user cannot bring wholly into sight in the window at any
// of the positions: its rectangle lies outside the window or is cut off by the window's edge.
// A control longer than the room its parents leave it counts as in sight along that axis when
// it fills the room and the room lies inside the window.
std::vector<std::string> controlsOutOfReach(QWidget &window, QWidget &root,
                                            const std::vector<std::function<void()>> &positions)
{
    const QList<const QWidget *> byDesign = outOfSightByDesign();
    std::vector<QWidget *> controls;
    for (QWidget *control : root.findChildren<QWidget *>())
        if (control->window() == &window && control->isVisible() && control->isEnabled() &&
            Pointer::takesClicks(*control) && !byDesign.contains(control))
            controls.push_back(control);
    // A panel section is a canvas of drawn controls: each of those is a control of its own.
    const auto partsOf = [](QWidget &control) {
        std::vector<std::pair<std::int64_t, QRect>> parts;
        if (const auto *section = dynamic_cast<const Section_Class *>(&control)) {
            for (const std::int64_t index : section->CntNo)
                if (const UlKVirCont *drawn = Q_6_Control_Module::findEntry(index);
                    drawn && drawn->Visible)
                    parts.emplace_back(index, PanelGeometry::box(*drawn).toRect());
        } else {
            parts.emplace_back(-1, control.rect());
        }
        return parts;
    };
    std::set<std::pair<QWidget *, std::int64_t>> reached;
    std::map<std::pair<QWidget *, std::int64_t>, QRect> last;
    for (const auto &position : positions) {
        position();
        QApplication::processEvents();
        for (QWidget *control : controls) {
            const QRect parents = roomOf(*control, window);
            for (const auto &[index, box] : partsOf(*control)) {
                // A drawn control has the room its section leaves it.
                const QRect room =
                    index < 0 ? parents
                              : parents & QRect(control->mapTo(&window, QPoint()), control->size());
                const QRect place(control->mapTo(&window, box.topLeft()), box.size());
                last[{control, index}] = place;
                const QRect seen = place & room & window.rect();
                if (!seen.isEmpty() &&
                    wholeAlong(seen.left(), seen.right(), place.left(), place.right(), room.left(),
                               room.right(), window.width() - 1) &&
                    wholeAlong(seen.top(), seen.bottom(), place.top(), place.bottom(), room.top(),
                               room.bottom(), window.height() - 1))
                    reached.insert({control, index});
            }
        }
    }
    std::vector<std::string> faults;
    for (const auto &[part, place] : last)
        if (!reached.count(part))
            faults.push_back(named(*part.first, place) +
                             (part.second >= 0 ? " control " + std::to_string(part.second) : "") +
                             " is out of reach");
    return faults;
}

} // namespace

class WindowsOnScreen : public AppRun
{
protected:
    // Every control of every view of the main window at its first-run size, brought into sight
    // with the scroll bars the view offers: the editor's section scroller and side bar, and the
    // scroll areas of the other views.
    void checkEveryView()
    {
        endSplash();
        EditX &main = *EditX::existing();
        std::cout << "main window " << main.width() << "x" << main.height() << '\n';
        const auto editorView = [](bool horizontal) {
            Q6_FunctionsModule::OrganizeEdit(2);
            VoicesCont::current()->Change_ViewMode(horizontal, 1.0f, false);
        };
        const auto editorPositions = [] {
            VoicesCont &editor = *VoicesCont::current();
            std::vector<std::function<void()>> positions;
            editor.set_ScrollVertic();
            for (std::int64_t group = 0; group <= VoicesCont::sectionScrollerRange(); ++group)
                for (std::int64_t step = 0; step <= editor.verticalScrollMax; ++step)
                    positions.push_back([&editor, group, step] {
                        editor.set_EDIT_LEFT(group);
                        editor.set_EDIT_TOP(step);
                    });
            return positions;
        };
        const auto viewPositions = [] {
            return scrollPositions(*VoicesCont::current()->parentWidget());
        };
        const struct
        {
            const char *name;
            std::function<void()> show;
            std::function<std::vector<std::function<void()>>()> positions;
        } views[] = {
            {"editor, horizontal", [&] { editorView(true); }, editorPositions},
            {"editor, vertical", [&] { editorView(false); }, editorPositions},
            {"bank browser", [] { Q6_FunctionsModule::OrganizeEdit(1); },
             [] {
                 // Its bank scroller shows the lists from each bank on.
                 std::vector<std::function<void()>> positions;
                 for (std::int64_t bank = 0; bank < 10; ++bank)
                     positions.push_back([bank] { PRBK_cont::current()->setBanks(bank); });
                 return positions;
             }},
            {"morpher", [] { Q6_FunctionsModule::OrganizeEdit(3); }, viewPositions},
            {"genetics", [] { Q6_FunctionsModule::OrganizeEdit(4); }, viewPositions},
            // Last: leaving it brings up a notice.
            {"global settings", [] { Q6_FunctionsModule::OrganizeEdit(6); }, viewPositions},
        };
        for (const auto &view : views) {
            SCOPED_TRACE(std::string("main window: ") + view.name);
            view.show();
            QApplication::processEvents();
            // For a look, as the view opens and at its last scroll position.
            const QString folder = qEnvironmentVariable("ORVANE_WINDOW_SHOTS");
            const QString picture = folder + "/main-window-" + QString(view.name).replace(' ', '-');
            if (!folder.isEmpty())
                main.grab().save(picture + ".png");
            for (const std::string &fault : controlsOutOfReach(main, main, view.positions()))
                ADD_FAILURE() << fault;
            if (!folder.isEmpty())
                main.grab().save(picture + "-scrolled.png");
        }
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
        // Reach is held to a laptop's screen, where the windows open at their smallest.
        const bool checkReach = area.width() <= 1280;
        if (checkReach)
            checkEveryView();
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
            if (checkReach)
                for (const std::string &fault :
                     controlsOutOfReach(*window, *window, scrollPositions(*window)))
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

// Every window opens with its frame, title bar included, on the screen and its texts whole, and
// every control of every window and of every view of the main window can be brought into sight
// at the size the window opens at (the main window's a first run's), with the scroll bars the
// window offers. Also where the window system frames a window only after it is shown, as an
// X11 window manager does: it draws the frame round the inside where the window put it.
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
        bool framesKnown;
    } screens[] = {{1920, 1080, 1, true}, {1280, 720, 1, true},   {1920, 1080, 2, true},
                   {1280, 720, 2, true},  {1920, 1080, 1, false}, {1280, 720, 1, false}};
    for (const auto &s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " scale " +
                     std::to_string(s.scale) + (s.framesKnown ? "" : ", frames drawn later"));
        // The offscreen platform with a screen of that size in points.
        QTemporaryDir folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(OnScreenChildVariable, "1");
        environment.insert("QT_QPA_PLATFORM",
                           WindowLook::offscreenWithScreen(folder.path(), s.width, s.height,
                                                           s.scale, s.framesKnown));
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
