#include "EditorPanelRun.h"

#include "banks/QSnapShots.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/SNAP.h"
#include "controls/HorScroll_Class.h"
#include "controls/List_BoxClass.h"
#include "controls/LscrollClass.h"
#include "controls/UlKBut.h"
#include "editor/Group_Voice_Module.h"
#include "editor/ParBar.h"
#include "editor/ScrollCont.h"
#include "editor/Wood_Class.h"
#include "setup/ui/Glob_Con.h"
#include "setup/ui/MIDI_IO.h"
#include "support/WindowLook.h"

#include <QAction>
#include <QDir>
#include <QEnterEvent>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace {

void click(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, {10, 7});
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, {10, 7});
}

// Every view of the main window and the MIDI setup window in a 1920 x 1080 window, and both
// editor layouts at 100% scrolled to each far edge, saved into <build>/screenshots. Run on an
// X screen (xvfb-run with QT_QPA_PLATFORM=xcb) the pictures are grabs of the whole screen;
// under the offscreen platform they are grabs of the windows.
class ArrangementScreenshots : public EditorPanelRun
{
protected:
    void shoot(const QString &name, QWidget &top)
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        WindowLook::expectWhole(top, name.toStdString());
        QPixmap picture;
        if (QGuiApplication::platformName() == "xcb")
            picture = QGuiApplication::primaryScreen()->grabWindow(0);
        if (picture.isNull())
            picture = top.grab();
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_TRUE(picture.save(folder + "/arrangement-" + name + ".png")) << name.toStdString();
    }

    // The part of the view that the panel shows, without the strip.
    QRect panelArea() const
    {
        const QRect strip = view->ScrollC()->geometry();
        QRect area = view->rect();
        if (strip.top() <= 0)
            area.setTop(strip.bottom() + 1);
        else
            area.setBottom(strip.top() - 1);
        return area;
    }

    // The visible sections in the view's coordinates.
    std::vector<std::pair<std::int64_t, QRect>> sections() const
    {
        std::vector<std::pair<std::int64_t, QRect>> found;
        for (const std::int64_t n : EditA_Con::SectionOrder) {
            const Section_Class &s = *view->EdPA()->section(n);
            if (s.isVisible)
                found.emplace_back(n, s.geometry().translated(view->EdPA()->pos()));
        }
        return found;
    }

    // The section lying farthest towards an edge, by the given measure, lies whole inside the
    // panel's area, and that area inside the window.
    template <typename Measure>
    void expectFarSectionWhole(const char *edge, Measure measure, bool whole = true)
    {
        SCOPED_TRACE(edge);
        const auto all = sections();
        ASSERT_FALSE(all.empty());
        const auto far =
            *std::max_element(all.begin(), all.end(), [&](const auto &a, const auto &b) {
                return measure(a.second) < measure(b.second);
            });
        const QRect area = panelArea();
        // A section as wide as the panel only needs its far side in sight.
        const QRect part =
            whole ? far.second : QRect(area.left(), far.second.top(), 1, far.second.height());
        EXPECT_TRUE(area.contains(part))
            << "section " << far.first << " at " << far.second.x() << "," << far.second.y() << " "
            << far.second.width() << "x" << far.second.height() << " outside " << area.width()
            << "x" << area.height() << "+" << area.y();
        const QRect inWindow(view->mapTo(window, area.topLeft()), area.size());
        EXPECT_TRUE(window->rect().contains(inWindow));
    }

    void scrollTo(std::int64_t section, std::int64_t bar)
    {
        HorScroll_Class &scroller = *view->ScrollC()->HorEScr();
        scroller.SetPosition(section == 0 ? 1 : 0, true);
        scroller.SetPosition(section < 0 ? scroller.Max : section, true);
        Wood_Class &wood = *window->WoodR();
        if (wood.LS()->isVisible() || bar != 0)
            wood.LS()->SetPosition(bar < 0 ? wood.LS()->Max : bar);
        QApplication::processEvents();
    }

    QString folder;
    EditX *window = nullptr;
};

TEST_F(ArrangementScreenshots, EveryViewAndBothLayoutsAtEachFarEdge)
{
    offerSynth("Test Synth");
    start();
    endSplash();
    showPanel();
    window = EditX::existing();
    folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    window->setMaximumSize(1920, 1080);
    window->move(0, 0);
    window->resize(1920, 1080);
    Declaration_Module::EVL_EDIT->SetData(SimulatedSynth::makeProgram(1, 23));
    Declaration_Module::EVL_EDIT->SetNameA("Screenshot Pad");
    for (int bank = 0; bank < 10; ++bank)
        for (int program = 0; program < 100; ++program) {
            ULK_Program record;
            record.SetData(SimulatedSynth::makeProgram(bank, program));
            Declaration_Module::X_PROG.put(bank, program, record);
        }
    sysexHooks().displaySound(*Declaration_Module::EVL_EDIT);
    QApplication::processEvents();
    ASSERT_EQ(window->size(), QSize(1920, 1080));

    // Horizontal at 100%: the first section at the start, the last one at the end.
    view->Change_ViewMode(true, 1.0f, false);
    scrollTo(0, 0);
    expectFarSectionWhole("horizontal left", [](const QRect &r) { return -r.left(); });
    shoot("horizontal-100-left", *window);
    scrollTo(-1, 0);
    expectFarSectionWhole("horizontal right", [](const QRect &r) { return r.right(); });
    shoot("horizontal-100-right", *window);

    // Vertical at 100%: the right panel's bar lifts the panel to its bottom sections.
    view->Change_ViewMode(false, 1.0f, false);
    Wood_Class &wood = *window->WoodR();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&wood, &enter);
    scrollTo(0, 0);
    expectFarSectionWhole("vertical top left",
                          [](const QRect &r) { return -(r.left() * 4096 + r.top()); });
    shoot("vertical-100-top-left", *window);
    scrollTo(-1, 0);
    expectFarSectionWhole("vertical right", [](const QRect &r) { return r.right(); });
    shoot("vertical-100-right", *window);
    ASSERT_TRUE(wood.LS()->isVisible());
    scrollTo(0, -1);
    expectFarSectionWhole("vertical bottom left",
                          [](const QRect &r) { return r.bottom() * 4096 - r.left(); });
    shoot("vertical-100-bottom-left", *window);
    scrollTo(-1, -1);
    expectFarSectionWhole(
        "vertical bottom right, lowest", [](const QRect &r) { return r.bottom(); }, false);
    expectFarSectionWhole("vertical bottom right, rightmost",
                          [](const QRect &r) { return r.right() * 4096 + r.bottom(); });
    shoot("vertical-100-bottom-right", *window);
    scrollTo(0, 0);
    // The pointer leaves the panel: its bar hides again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&wood, &leave);
    view->Change_ViewMode(true, 1.0f, false);
    QApplication::processEvents();

    // The bank browser in bank view: the lists in sight stand whole under the scroller.
    ParBar &bar = *window->DSPL()->ParamBar();
    click(bar.BUTB());
    PRBK_cont *browser = PRBK_cont::current();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->isVisible());
    browser->setBanks(0);
    QApplication::processEvents();
    const QRect browserArea = browser->rect();
    EXPECT_TRUE(window->rect().contains(QRect(browser->mapTo(window, QPoint()), browser->size())));
    for (int bank = 0; bank < 10; ++bank) {
        const List_Box_Class &list = *browser->BankHolder()->PgGrid(bank);
        const QRect r(list.mapTo(browser, QPoint()), list.size());
        if (r.left() < browserArea.right()) {
            EXPECT_LE(r.bottom(), browserArea.bottom()) << "bank " << bank;
        }
    }
    EXPECT_LE(static_cast<QWidget *>(browser->BankScr())->geometry().right(), browserArea.right());
    shoot("banks-bank-view", *window);
    browser->BankHolder()->setGridMode(1);
    shoot("banks-two-rows", *window);
    for (int bank : {4, 9}) {
        const List_Box_Class &list = *browser->BankHolder()->PgGrid(bank);
        EXPECT_LE(list.mapTo(browser, QPoint(0, list.height())).y(), browserArea.bottom() + 1);
    }
    browser->BankHolder()->setGridMode(0);
    browser->BUT_CT_Changed();
    browser->CatBank()->ButC_Changed(1);
    ASSERT_TRUE(browser->CatBank()->isVisible());
    EXPECT_GT(browser->CatBank()->PrCat()->rowCount(), 0);
    shoot("banks-category-view", *window);

    // The snapshot window over the browser.
    for (int program = 0; program < 6; ++program)
        QSnapShots::AddSnapShot(Declaration_Module::X_PROG(0, program));
    SNAP &snapshots = SNAP::instance();
    snapshots.show();
    snapshots.move(600, 200);
    EXPECT_EQ(snapshots.SnGrid()->rowCount(), 6);
    shoot("snapshot-window", snapshots);
    snapshots.hide();

    // Global settings.
    Declaration_Module::GlbNoShow = 1;
    click(bar.BUT(6));
    ASSERT_TRUE(window->GlbC()->isVisible());
    shoot("global-settings", *window);

    // Genetics and the morpher, where they exist.
    for (const char *item : {"OptionsProgramGenetics", "OptionsMorpher"}) {
        QAction *action = window->menuItem(item);
        if (!action || !action->isEnabled())
            continue;
        EXPECT_TRUE(MenuDispatch::choose(window, item, -1, false));
        EXPECT_FALSE(view->isVisible()) << item;
        shoot(QString::fromLatin1(item).mid(7).toLower(), *window);
    }

    // Back to the editor, then the MIDI setup window over it.
    click(bar.BUT(0));
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(MenuDispatch::choose(window, "meuMIDISet", -1, false));
    MIDI_IO *setup = MIDI_IO::existing();
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->isVisible());
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(setup->frameGeometry()));
    shoot("midi-setup", *setup);
    setup->hide();
}

} // namespace
