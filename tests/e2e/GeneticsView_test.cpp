#include "AppFixture.h"

#include "controls/LedCheckClass.h"
#include "controls/UlKBut.h"
#include "editor/ParBar.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "editor/TopFrame.h"
#include "editor/VoicesCont.h"
#include "generators/GeneratParClass.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/GeneticsListBox.h"
#include "generators/ui/PadControl.h"
#include "generators/ui/SndMutCont.h"
#include "generators/ui/UlkGridCont.h"
#include "platform/core/Folders.h"
#include "platform/gui/MenuDispatch.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/WindowLook.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>

class GeneticsInTheMainWindow : public AppRun
{
protected:
    void SetUp() override
    {
        AppRun::SetUp();
        offerSynth("Test Synth");
        writeFullPreferences();
        start();
        endSplash();
        ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
        window = EditX::existing();
        for (int program = 0; program < 100; ++program) {
            ULK_Program record;
            record.SetData(SimulatedSynth::makeProgram(0, program));
            Declaration_Module::X_PROG.put(0, program, record);
        }
    }

    bool choose(const std::string &name) { return MenuDispatch::choose(window, name, -1, false); }

    EditX *window = nullptr;
};

TEST_F(GeneticsInTheMainWindow, ProgramGeneticsTakesTheEditorsPlaceAndAnAuditionCanBeUndone)
{
    // Built on its first showing, in the main window.
    EXPECT_EQ(SndMutCont::current(), nullptr);
    ASSERT_TRUE(choose("OptionsProgramGenetics"));
    SndMutCont *genetics = SndMutCont::current();
    ASSERT_NE(genetics, nullptr);
    EXPECT_EQ(genetics->window(), window);
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 4);
    EXPECT_TRUE(genetics->isVisible());
    EXPECT_FALSE(VoicesCont::current()->isVisible());
    EXPECT_TRUE(genetics->Loaded);
    EXPECT_EQ(genetics->PrGM()->Rows, 100);

    genetics->AutoA()->setChecked(false);
    genetics->PrGM()->Row = 4;
    genetics->PrGD()->Row = 9;
    Pointer::clickOn(*genetics->ButGen(0), QPoint(5, 5));
    ASSERT_EQ(genetics->List_Kids()->rowCount(), 100);

    genetics->AutoA()->setChecked(true);
    midi->clearReceived();
    genetics->List_Kids()->setCurrentCell(12, 1);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Name(), Declaration_Module::MW_Kid[12]->Name());
    EXPECT_EQ(window->EditUndo()->text(), "Undo Audition");
    const Bytes header{0xF0, 0x01, 0x39, 0x03};
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto sent = sentToSynth();
            return !sent.empty() && sent.front().size() >= 4 &&
                   Bytes(sent.front().begin(), sent.front().begin() + 4) == header;
        },
        Patience))
        << "the kid goes to the edit buffer";

    // Leaving the view writes its settings file.
    const auto settings = platform::dataFolder() / "soundGen.prfn";
    std::filesystem::remove(settings);
    ASSERT_TRUE(choose("ParametersOscillators"));
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 2);
    EXPECT_FALSE(genetics->isVisible());
    EXPECT_EQ(std::filesystem::file_size(settings), 2100u);
}

// The genetics view after a breed in a 1920 x 1080 main window, saved for a look into
// <build>/screenshots; under a real display the whole screen is saved too.
// At the size the main window opens at on a laptop's screen (1080 by 620 on 1280 by 720) the
// view is wider than its place: its scroll bar brings the pad and its buttons into sight, where
// a click at their centre reaches them; the wheel takes the view back, and a wide window shows
// everything without a bar.
TEST_F(GeneticsInTheMainWindow, AtALaptopsFirstRunSizeTheScrollBarBringsThePadIntoReach)
{
    window->resize(1080, 620);
    ASSERT_TRUE(choose("OptionsProgramGenetics"));
    SndMutCont &genetics = *SndMutCont::current();
    QApplication::processEvents();
    PadControl &pad = *genetics.PadC();
    const std::vector<QWidget *> controls{pad.Presets(),     pad.axisButton(0), pad.axisButton(1),
                                          pad.axisButton(2), pad.axisButton(3), pad.ResetB()};
    const auto reached = [&](QWidget &control) {
        const QPoint centre = Pointer::inWindow(control, control.rect().center());
        return window->rect().contains(centre) && Pointer::widgetAt(*window, centre) == &control;
    };
    const auto allReached = [&] {
        return std::all_of(controls.begin(), controls.end(),
                           [&](QWidget *control) { return reached(*control); });
    };
    EXPECT_FALSE(reached(*pad.Presets())) << "the window is not as narrow as a laptop's";
    auto *scroller = qobject_cast<QScrollArea *>(genetics.parentWidget()->parentWidget());
    ASSERT_NE(scroller, nullptr);
    QScrollBar &bar = *scroller->horizontalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    // Clicks near the bar's right end move the view on.
    for (int click = 0; click < 100 && !allReached(); ++click)
        Pointer::clickOn(bar, QPoint(bar.width() - 6, bar.height() / 2));
    EXPECT_TRUE(allReached());
    for (QWidget *control : controls)
        EXPECT_TRUE(reached(*control)) << control->objectName().toStdString();

    // The wheel over the bar, back and on again.
    const auto wheel = [&](int delta) {
        const QPoint at = bar.rect().center();
        QWheelEvent event(QPointF(at), QPointF(bar.mapToGlobal(at)), {}, {0, delta}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &event);
    };
    for (int turn = 0; turn < 30 && bar.value() > bar.minimum(); ++turn)
        wheel(120);
    EXPECT_EQ(bar.value(), bar.minimum());
    EXPECT_FALSE(reached(*pad.Presets()));
    for (int turn = 0; turn < 30 && bar.value() < bar.maximum(); ++turn)
        wheel(-120);
    EXPECT_TRUE(allReached());

    // A window wide enough needs no bar.
    window->resize(1720, 900);
    QApplication::processEvents();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(allReached());
}

TEST_F(GeneticsInTheMainWindow, ScreenshotAfterABreed)
{
    window->TimerIntr().setMode(platform::Timer::Mode::Off);
    window->setMaximumSize(1920, 1080);
    window->resize(1920, 1080);
    window->move(0, 0);
    window->show();
    ASSERT_TRUE(choose("OptionsProgramGenetics"));
    SndMutCont &genetics = *SndMutCont::current();
    genetics.AutoA()->setChecked(false);
    genetics.PrGM()->ListIndex(4);
    genetics.PrGD()->ListIndex(9);
    // A breed seeded afresh gives now and then two neighbouring kids the same name: the look
    // is taken of one breed that is always the same.
    genetics.GFT()->GEN_OBJ().setSeed(1);
    Pointer::clickOn(*genetics.ButGen(2), QPoint(5, 5));
    genetics.List_Kids()->setCurrentCell(6, 1);
    genetics.AButton_Action();
    genetics.List_Kids()->setCurrentCell(17, 1);
    genetics.AButton_Action();
    genetics.GFT()->ExcludeParameters(GenFilters_cont::lampOf(100), 100, true);
    QApplication::processEvents();
    WindowLook::expectWhole(*window, "genetics view");
    const QPixmap picture = window->grab();
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + "/genetics-view.png"));
    // The kids in sight show their names: the name cells of the first rows, alike in all but
    // their texts, differ from each other.
    const QImage image = picture.toImage();
    GeneticsListBox &kids = *genetics.List_Kids();
    std::vector<QImage> names;
    for (int row = 0; row < 5; ++row) {
        const QRect cell = kids.visualRect(kids.model()->index(row, 1));
        const QRect inWindow(kids.viewport()->mapTo(window, cell.topLeft()), cell.size());
        ASSERT_TRUE(window->rect().contains(inWindow)) << row;
        names.push_back(image.copy(inWindow));
        for (int before = 0; before < row; ++before)
            EXPECT_NE(names[static_cast<std::size_t>(before)], names.back())
                << "rows " << before << " and " << row << " look the same";
    }
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        EXPECT_TRUE(
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/screen-genetics.png"));
    }
    EXPECT_EQ(genetics.List_Kids()->rowCount(), 100);
}
