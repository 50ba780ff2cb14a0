#include "EditorPanelRun.h"

#include "app/CreditClass.h"
#include "app/DebugSeq.h"
#include "app/PrefWin.h"
#include "controls/UlKBut.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/TemplateGridCont.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/WindowLook.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr int SplashWidth = 860;
constexpr int SplashHeight = 372;

class AuxiliaryWindows : public EditorPanelRun
{
protected:
    void startEditor()
    {
        offerSynth("Test Synth");
        writeFullPreferences();
        start();
        window = EditX::existing();
        intro = &window->IntroPanel();
    }

    bool choose(const std::string &name) { return MenuDispatch::choose(window, name, -1, false); }

    // Where a child of the panel (or of its picture canvas) lies in panel coordinates.
    QPoint inPanel(const QWidget *widget) const { return widget->mapTo(intro, QPoint(0, 0)); }

    static void press(QWidget &target)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5),
                          target.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }

    void TearDown() override
    {
        delete PrefWin::openInstance();
        delete DebugSeq::openInstance();
        EditorPanelRun::TearDown();
    }

    EditX *window = nullptr;
    IntroCon *intro = nullptr;
};

TEST_F(AuxiliaryWindows, TheSplashCoversTheWindowCountsSixTicksAndThenAsksForTheEditBuffer)
{
    ManualClock clock;
    startEditor();
    clock.advance(199);
    EXPECT_FALSE(intro->isVisible());
    clock.advance(1);
    ASSERT_TRUE(intro->isVisible());
    const QSize content = window->centralWidget()->size();
    EXPECT_EQ(intro->geometry(), QRect(QPoint(0, 0), content));
    EXPECT_EQ(intro->Picleft, (content.width() - SplashWidth) / 2);
    EXPECT_EQ(intro->Pictop, (content.height() - SplashHeight) / 2);
    EXPECT_EQ(intro->SplImg()->geometry(),
              QRect(int(intro->Picleft), int(intro->Pictop), SplashWidth, SplashHeight));
    EXPECT_EQ(inPanel(intro->Credlab()),
              QPoint(int(intro->Picleft) + 20, int(intro->Pictop) + 260));
    EXPECT_FALSE(intro->SoftSupCap()->isVisible());
    EXPECT_FALSE(intro->UlKButOK()->isVisible());
    EXPECT_EQ(intro->TimerCredit().period(), 60);

    // Presses never close the splash; ticks one to five only count, while the credits move.
    for (int i = 0; i < 4; ++i)
        press(*intro);
    clock.advance(5 * 400);
    EXPECT_EQ(intro->g3, 5);
    EXPECT_TRUE(intro->isVisible());
    EXPECT_EQ(intro->Credlab()->CR, 2000 / 60 * 3);
    midi->clearReceived();
    clock.advance(400);
    EXPECT_EQ(intro->TimerStart().mode(), platform::Timer::Mode::Off);
    EXPECT_EQ(intro->TimerCredit().mode(), platform::Timer::Mode::Off);
    EXPECT_TRUE(intro->isVisible());
    // 150 ms later the panel goes, and 100 ms after that the edit buffer is asked for, once.
    clock.advance(149);
    EXPECT_TRUE(intro->isVisible());
    clock.advance(1);
    EXPECT_FALSE(intro->isVisible());
    clock.advance(99);
    EXPECT_TRUE(sentToSynth().empty());
    clock.advance(1);
    EXPECT_EQ(sentToSynth(), std::vector<Bytes>{EditBufferRequest});
    clock.runFor(3000);
    EXPECT_EQ(sentToSynth(), std::vector<Bytes>{EditBufferRequest});
}

TEST_F(AuxiliaryWindows, ResizingTheWindowPutsTheSplashAwayAtOnce)
{
    startEditor();
    ASSERT_TRUE(waitUntil([&] { return intro->isVisible(); }, 3000));
    window->resize(window->width() - 40, window->height() - 30);
    EXPECT_FALSE(intro->isVisible());
    EXPECT_EQ(intro->geometry(), QRect(-100, -1000, 10, 10));
    EXPECT_EQ(window->Timer1().mode(), platform::Timer::Mode::Single);
}

TEST_F(AuxiliaryWindows, TheAboutBoxCentresItsPictureAndClosesOnOkOrTheSecondPress)
{
    startEditor();
    endSplash();
    ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
    window->Timer1().setMode(platform::Timer::Mode::Off);

    // 165 pixels wider than the picture puts it at 82; 161 narrower at -80 (truncated).
    const struct
    {
        int width, left;
    } cases[] = {{SplashWidth + 165, 82}, {SplashWidth - 161, -80}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        intro->ShowAbout(c.width, 600);
        EXPECT_EQ(intro->Picleft, c.left);
        EXPECT_EQ(intro->Pictop, (600 - SplashHeight) / 2);
        EXPECT_EQ(intro->geometry(), QRect(0, 0, c.width, 600));
        EXPECT_EQ(inPanel(intro->SoftSupCap()), QPoint(c.left + 488, int(intro->Pictop) + 310));
        EXPECT_EQ(inPanel(intro->URLCAP()), QPoint(c.left + 488, int(intro->Pictop) + 332));
        EXPECT_EQ(intro->UlKButOK()->pos(), QPoint(c.left + 768, int(intro->Pictop) + 324));
        // The link ends before the OK button, its text inside its rectangle, the whole address
        // one hover away.
        const QLabel &link = *intro->URLCAP();
        EXPECT_FALSE(QRect(inPanel(&link), link.size()).intersects(intro->UlKButOK()->geometry()));
        EXPECT_LE(link.fontMetrics().horizontalAdvance(link.text()), link.width());
        EXPECT_TRUE(link.toolTip().endsWith(EditX::helpPage().fileName()))
            << link.toolTip().toStdString();
    }

    // From the menu: inside the main window, with caption, link and OK.
    ASSERT_TRUE(choose("AppleAbout"));
    EXPECT_TRUE(intro->isVisible());
    EXPECT_TRUE(intro->AboutOn);
    EXPECT_TRUE(intro->SoftSupCap()->isVisible());
    EXPECT_EQ(intro->SoftSupCap()->text(), "For software support and updates visit:");
    EXPECT_TRUE(intro->URLCAP()->isVisible());
    EXPECT_TRUE(intro->UlKButOK()->isVisible());
    EXPECT_EQ(intro->TimerCredit().period(), 150);

    // The link opens the editor's home page and does not count as a press.
    press(*intro->URLCAP());
    ASSERT_EQ(openedUrls.size(), 1U);
    EXPECT_EQ(openedUrls.front(), EditX::helpPage());
    press(*intro);
    EXPECT_TRUE(intro->isVisible());
    press(*intro->SplImg());
    EXPECT_FALSE(intro->isVisible());
    EXPECT_EQ(intro->geometry(), QRect(-100, -1000, 10, 10));

    // Opened again: the count and the credits start afresh; OK closes at once.
    ASSERT_TRUE(MenuDispatch::choose(window, "Help_About", -1, false));
    EXPECT_EQ(intro->DblC, 0);
    EXPECT_EQ(intro->Credlab()->CR, 0);
    press(*intro);
    Pointer::clickOn(*intro->UlKButOK());
    EXPECT_FALSE(intro->isVisible());
    // Closing the about box asks the synthesizer for nothing.
    EXPECT_EQ(window->Timer1().mode(), platform::Timer::Mode::Off);
}

TEST_F(AuxiliaryWindows, TheCreditsScrollThreePixelsAStepOverTheSplashBackground)
{
    startEditor();
    endSplash();
    intro->ShowAbout(1200, 700);
    intro->TimerCredit().setMode(platform::Timer::Mode::Off);
    CreditClass &credits = *intro->Credlab();
    ASSERT_EQ(credits.lines().size(), 15U);
    EXPECT_EQ(credits.lines().front(), "Special thanks to:");
    EXPECT_EQ(credits.lines()[1], "");
    EXPECT_EQ(credits.lines()[13], "");
    EXPECT_TRUE(std::is_sorted(credits.lines().begin() + 2, credits.lines().begin() + 13,
                               [](const std::string &a, const std::string &b) {
                                   return a.substr(a.rfind(' ') + 1) < b.substr(b.rfind(' ') + 1);
                               }));
    EXPECT_EQ(CreditClass::baseline(0, 0), 25);
    EXPECT_EQ(CreditClass::baseline(2, 0), 57);
    EXPECT_EQ(CreditClass::baseline(12, 30), 187);

    const QImage background = credits.frame().copy();
    for (const std::int64_t expected : {3, 6, 9, 12}) {
        intro->TimerCredit_Action();
        EXPECT_EQ(credits.CR, expected);
    }
    EXPECT_NE(credits.frame(), background);
    // Once the last name has passed, only the background is left.
    credits.CR = 240;
    credits.MakeCredit();
    EXPECT_EQ(credits.frame(), background);

    credits.CR = 209;
    credits.FireBlack();
    EXPECT_EQ(credits.CR, 210);
    credits.FireBlack();
    EXPECT_EQ(credits.CR, 0);
}

TEST_F(AuxiliaryWindows, ANewUserChangesWheelDirectionAndKnobDragInThePreferencesWindow)
{
    startEditor();
    endSplash();
    showPanel();
    // A first run's choices (the file above held wheel -1 and drag mode 2; start-up keeps them).
    Pref_Module::Pref_Control[0] = 1;
    Pref_Module::Pref_Control[1] = 0;
    ASSERT_TRUE(choose("FilePreferences"));
    PrefWin *prefs = PrefWin::openInstance();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(prefs->windowTitle(), "Preferences");
    EXPECT_EQ(prefs->size(), QSize(492, 311));
    EXPECT_EQ(prefs->TabPanel1()->tabText(0), "Editor Controls");
    prefs->Event_Activate();
    EXPECT_EQ(prefs->ECcom(0)->currentText(), "Scroll Down to Increase values");
    EXPECT_EQ(prefs->ECcom(1)->currentText(), "Circular motion");

    // Picks are in force at once.
    EditA_Con &panel = *view->EdPA();
    Section_Class &filter = *panel.SECTOR_08_filter();
    if (!filter.isVisible)
        panel.ArrangeEdit(8);
    const UlKVirCont &cutoff = par(29);
    const QPoint knob(static_cast<int>(cutoff.Left + cutoff.Width / 2),
                      static_cast<int>(cutoff.Top + cutoff.Height / 2));
    const std::int64_t start = cutoff.xValue;
    ASSERT_GE(start - 2, cutoff.Min);
    wheel(filter, knob, false);
    wheel(filter, knob, false);
    EXPECT_EQ(cutoff.xValue, start - 2);
    prefs->ECcom(0)->setCurrentIndex(1);
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    wheel(filter, knob, false);
    EXPECT_EQ(cutoff.xValue, start - 1);

    prefs->ECcom(1)->setCurrentIndex(2);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 2);
    prefs->ECcom(1)->setCurrentIndex(1);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 1);
    const std::int64_t beforeDrag = cutoff.xValue;
    dragKnob(filter, 29, 30);
    EXPECT_GT(cutoff.xValue, beforeDrag);

    // A second command brings the same window and selects the rows from the array again.
    Pref_Module::Pref_Control[1] = 2;
    ASSERT_TRUE(choose("FilePreferences"));
    EXPECT_EQ(PrefWin::openInstance(), prefs);
    prefs->Event_Activate();
    EXPECT_EQ(prefs->ECcom(1)->currentIndex(), 2);
    // A mode no row shows is left as it is.
    Pref_Module::Pref_Control[1] = 7;
    prefs->Event_Activate();
    EXPECT_EQ(prefs->ECcom(1)->currentIndex(), -1);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 7);
    Pref_Module::Pref_Control[1] = 1;

    // OK closes and writes nothing; the choice reaches the file at quit.
    const auto preferenceFile = platform::preferencesFolder() / "qvn6rf.ini";
    const auto written = std::filesystem::last_write_time(preferenceFile);
    Pointer::clickOn(*prefs->PushButton1());
    QPointer<PrefWin> gone(prefs);
    EXPECT_TRUE(waitUntil([&] { return gone.isNull(); }, 1000));
    EXPECT_EQ(std::filesystem::last_write_time(preferenceFile), written);
    window->close(); // the quit path writes the preference file
    Preferences_Module::ReadWrite_PREF(true);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 1);
}

// Escape closes the preferences as it closes the other tool windows, wherever the keys are in
// the window; the picks made stay in force and the next opening shows them.
TEST_F(AuxiliaryWindows, EscapeClosesThePreferencesKeepingThePicks)
{
    startEditor();
    endSplash();
    Pref_Module::Pref_Control[0] = 1;
    Pref_Module::Pref_Control[1] = 0;
    // Each way picks by keys in one box and leaves the keys on it or on OK.
    const struct
    {
        const char *way;
        int box;
        bool thenToOk;
        std::int64_t wheel;
        std::int64_t drag;
    } ways[] = {{"from the wheel box", 0, false, -1, 0},
                {"from the drag box", 1, false, -1, 1},
                {"from OK", 1, true, -1, 2}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_TRUE(choose("FilePreferences"));
        QPointer<PrefWin> prefs = PrefWin::openInstance();
        ASSERT_TRUE(prefs);
        ASSERT_TRUE(QTest::qWaitForWindowActive(prefs));
        const auto tabTo = [&](QWidget *target) {
            for (int tab = 0; tab < 10 && QApplication::focusWidget() != target; ++tab)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : prefs.data(),
                                Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), target);
        };
        tabTo(prefs->ECcom(way.box));
        QTest::keyClick(prefs->ECcom(way.box), Qt::Key_Down);
        if (way.thenToOk)
            tabTo(prefs->PushButton1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return prefs.isNull(); }, 1000));
        EXPECT_EQ(Pref_Module::Pref_Control[0], way.wheel);
        EXPECT_EQ(Pref_Module::Pref_Control[1], way.drag);
    }
    ASSERT_TRUE(choose("FilePreferences"));
    PrefWin &prefs = *PrefWin::openInstance();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prefs));
    EXPECT_EQ(prefs.ECcom(0)->currentText(), "Scroll Up to Increase values");
    EXPECT_EQ(prefs.ECcom(1)->currentText(), "Linear -vertical/horizontal");
}

// Escape closes the two template windows as it closes the other tool windows, and each comes
// back as it was when opened again from the File menu.
TEST_F(AuxiliaryWindows, EscapeClosesTheTemplateWindowsAndTheyComeBackAsTheyWere)
{
    startEditor();
    endSplash();
    const struct
    {
        const char *item;
        std::function<TemplateLibWin *()> existing;
    } windows[] = {{"FileSequencerTemplates", [] { return Seq_Lib_Win::existing(); }},
                   {"FileFilterTemplates", [] { return Flt_Lib_Win::existing(); }}};
    for (const auto &opened : windows) {
        SCOPED_TRACE(opened.item);
        ASSERT_TRUE(choose(opened.item));
        QPointer<TemplateLibWin> templates = opened.existing();
        ASSERT_TRUE(templates);
        ASSERT_TRUE(QTest::qWaitForWindowActive(templates));
        // A template of the edit program, added with the window's ADD button.
        Pointer::clickOn(*templates->ButAdd());
        const std::int64_t rows = templates->grid()->Rows;
        ASSERT_EQ(rows, 1);

        QWidget *keys = QApplication::focusWidget();
        ASSERT_TRUE(keys && keys->window() == templates) << "the keys go elsewhere";
        QTest::keyClick(keys, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !templates || !templates->isVisible(); }, 1000));

        ASSERT_TRUE(choose(opened.item));
        ASSERT_TRUE(templates);
        EXPECT_EQ(opened.existing(), templates.data());
        EXPECT_TRUE(QTest::qWaitForWindowActive(templates));
        EXPECT_EQ(templates->grid()->Rows, rows);
        EXPECT_TRUE(templates->grid()->isVisible());
    }
}

TEST_F(AuxiliaryWindows, TheSequencerDebugWindowListsBytesAndAsksForTheEditBuffer)
{
    startEditor();
    endSplash();
    ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
    Declaration_Module::EVL_EDIT->Data[398] = 17;
    Declaration_Module::EVL_EDIT->Data[201 + 128 * 2 + 5] = 228; // a velocity with bit 7 set
    ASSERT_TRUE(choose("Debug_Seq_Data"));
    DebugSeq *debug = DebugSeq::openInstance();
    ASSERT_NE(debug, nullptr);
    QTreeWidget &list = *debug->ListDS();
    ASSERT_EQ(list.topLevelItemCount(), 626);
    const UlKVirCont &first = par(398);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "398");
    EXPECT_EQ(list.topLevelItem(0)->text(1), QString::fromStdString(first.Label));
    EXPECT_EQ(list.topLevelItem(0)->text(2), "17");
    EXPECT_EQ(list.topLevelItem(0)->text(3), QString::number(first.Min));
    EXPECT_EQ(list.topLevelItem(0)->text(5), QString::number(first.NRPN));
    EXPECT_EQ(list.topLevelItem(201 + 128 * 2 + 5 - 398)->text(2), "228");
    EXPECT_EQ(list.topLevelItem(625)->text(0), "1023");
    EXPECT_EQ(list.headerItem()->text(5), " NRPN");

    // A snapshot: the list changes only when the window is opened again.
    Declaration_Module::EVL_EDIT->Data[398] = 18;
    EXPECT_EQ(list.topLevelItem(0)->text(2), "17");
    ASSERT_TRUE(choose("Debug_Seq_Data"));
    EXPECT_EQ(DebugSeq::openInstance(), debug);
    EXPECT_EQ(list.topLevelItem(0)->text(2), "18");

    midi->clearReceived();
    Pointer::clickOn(*debug->BevelButton1());
    EXPECT_EQ(sentToSynth(), std::vector<Bytes>{EditBufferRequest});
    Pointer::clickOn(*debug->BevelButton2());
    EXPECT_EQ(debug->BevelButton2()->text(), "Sense ON");
    EXPECT_EQ(debug->Timer1().mode(), platform::Timer::Mode::Multiple);
    EXPECT_EQ(debug->Timer1().period(), 1000);
    debug->Timer1_Action();
    EXPECT_EQ(sentToSynth().size(), 2U);
    Pointer::clickOn(*debug->BevelButton2());
    EXPECT_EQ(debug->BevelButton2()->text(), "Sense OFF");
    EXPECT_EQ(debug->Timer1().mode(), platform::Timer::Mode::Off);

    debug->resize(700, 500);
    EXPECT_EQ(list.height(), 500);
    EXPECT_EQ(list.width(), 525);

    // The sequencer editor's hidden "DEBUG" button opens it the same way.
    delete debug;
    Declaration_Module::EVL_EDIT->Data[398] = 19;
    SeqEditCon::SeqDeb_Changed();
    ASSERT_NE(DebugSeq::openInstance(), nullptr);
    EXPECT_TRUE(DebugSeq::openInstance()->isVisible());
    EXPECT_EQ(DebugSeq::openInstance()->ListDS()->topLevelItem(0)->text(2), "19");
}

// The splash, the about box and the preferences window, saved for a look into
// <build>/screenshots.
TEST_F(AuxiliaryWindows, Screenshots)
{
    startEditor();
    window->resize(1280, 800);
    showPanel();
    ASSERT_TRUE(waitUntil([&] { return intro->isVisible(); }, 3000));
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QSize content = window->centralWidget()->size();
    intro->ShowIntro(content.width(), content.height());
    for (int i = 0; i < 8; ++i)
        intro->TimerCredit_Action();
    WindowLook::expectWhole(*window, "splash");
    EXPECT_TRUE(window->grab().save(folder + "/splash.png"));
    endSplash();
    ASSERT_TRUE(choose("AppleAbout"));
    for (int i = 0; i < 20; ++i)
        intro->TimerCredit_Action();
    WindowLook::expectWhole(*window, "about");
    EXPECT_TRUE(window->grab().save(folder + "/about.png"));
    intro->HideMe();
    ASSERT_TRUE(choose("FilePreferences"));
    WindowLook::expectWhole(*PrefWin::openInstance(), "preferences");
    EXPECT_TRUE(PrefWin::openInstance()->grab().save(folder + "/preferences.png"));
}

} // namespace
