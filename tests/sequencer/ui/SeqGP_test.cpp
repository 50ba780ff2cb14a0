#include "sequencer/ui/SequencerWindowFixture.h"

#include "controls/UlKBut.h"
#include "keyboard/Key_Play_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "platform/gui/MainWindowHooks.h"
#include "platform/gui/Pictures.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/Scroll_Timer.h"
#include "sequencer/ui/SqS_CapTie_control.h"
#include "sequencer/ui/SqS_CapVel_Control.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Mode_Control.h"
#include "sequencer/ui/SqS_Velocity_Control.h"
#include "sequencer/ui/SqS_Ver_Control.h"
#include "support/JoinedComputerKeyboard.h"
#include "support/Pointer.h"

#include <QListWidget>

#include <QLabel>

#include <algorithm>

namespace {

QRgb pixel(const QImage &image, QPoint at)
{
    return image.pixel(at) & 0xFFFFFF;
}

QRgb colour(std::int64_t track, std::int64_t velocity)
{
    return SqS_Surface_Control::Track_Color(track, velocity).rgb() & 0xFFFFFF;
}

constexpr int noteNrpn(int track, int step)
{
    return 137 + 128 * track + step;
}
constexpr int velocityNrpn(int track, int step)
{
    return 201 + 128 * track + step;
}

} // namespace

class SeqGPTest : public SequencerWindowFixture
{
protected:
    // A 16-step sequence: track 0 note 60 at step 4 tied over 5 and 6 (velocity 100), track 2
    // note 72 at step 8 (velocity 80).
    void pattern()
    {
        setLastStep(15);
        put({{0, 4, 60, 128 + 100}, {0, 5, 60 + 128, 128}, {0, 6, 60 + 128, 128}});
        put({{2, 8, 72, 80}});
    }
};

TEST_F(SeqGPTest, OpeningLaysTheEditorOutAndFillsItFromTheEditProgram)
{
    pattern();
    SeqGP &window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Poly Sequencer "));
    EXPECT_TRUE(Seqen_Module::SeqWin_ON);
    EXPECT_EQ(editor().geometry(), QRect(0, 0, 920, 700));
    // 920 x 700 asks the surface for 824 x 433: whole columns and rows of it.
    EXPECT_EQ(surface().geometry(), QRect(76, 44, 810, 430));
    EXPECT_EQ(editor().SHC()->geometry(), QRect(76, 24, 810, 19));
    EXPECT_EQ(editor().SVC()->geometry(), QRect(16, 44, 60, 430));
    EXPECT_EQ(editor().SMC()->geometry(), QRect(16, 24, 60, 20));
    EXPECT_EQ(editor().Slider_T()->geometry(), QRect(76 + 810 + 3, 44, 18, 430));
    const int y1 = 44 + 430 + 2;
    EXPECT_EQ(editor().SqS_Vel()->geometry(), QRect(76, y1, 810, 127));
    EXPECT_EQ(editor().SqS_CapV()->geometry(), QRect(76, y1 + 129, 810, 20));
    EXPECT_EQ(editor().SqS_CapT()->geometry(), QRect(76, y1 + 151, 810, 20));
    EXPECT_EQ(editor().Slider_L()->geometry(), QRect(76, y1 + 173, 810, 18));
    EXPECT_EQ(editor().TRKcap(5)->pos(), QPoint(12, y1 + 110));
    EXPECT_TRUE(editor().InfoText()->text().isEmpty());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(editor().TRKcap(i)->Caption, QString::number(i + 1));
    EXPECT_TRUE(editor().TRKcap(0)->Value);
    // The highest note (72) is brought to the top row.
    EXPECT_EQ(editor().Slider_T()->Value, 55);
    EXPECT_EQ(surface().pTop, 55);
    EXPECT_EQ(editor().SVC()->pTop, 55);
    EXPECT_EQ(editor().Scr_Len()->Value, 15);
    // One bar from pixel 2 of step 4 to pixel 28 of step 6, in the current track's colour;
    // track 2's note in the other tracks' blue.
    const QImage &s = surface().surfacePicture();
    for (int x : {122, 150, 179, 208})
        EXPECT_EQ(pixel(s, {x, cell(4, 60).y()}), colour(0, 100)) << x;
    EXPECT_NE(pixel(s, {209, cell(4, 60).y()}), colour(0, 100));
    EXPECT_EQ(pixel(s, cell(8, 72)), colour(2, 80));
    EXPECT_EQ(editor().SqS_CapT()->captionOf(0, 5), QStringLiteral("ON"));
    EXPECT_EQ(editor().SqS_CapT()->captionOf(0, 4), QStringLiteral("."));
    EXPECT_EQ(editor().SqS_CapT()->captionOf(0, 7), QStringLiteral("--"));
    EXPECT_EQ(editor().SqS_CapT()->captionOf(0, 16), QString());
    EXPECT_EQ(editor().SqS_CapV()->captionOf(0, 4), QStringLiteral("100"));
    EXPECT_EQ(editor().SqS_CapV()->captionOf(0, 5), QStringLiteral(" ")); // tied: plain
    EXPECT_EQ(editor().SqS_CapV()->captionOf(0, 7), QStringLiteral("RST"));

    // Closing remembers the bounds and publishes the closed window.
    window.move(40, 50);
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Seqen_Module::SeqWin_ON);
    EXPECT_EQ(SeqGP::existing(), nullptr);
    EXPECT_EQ(newUpdateModule::SeqGP_Width, 920);
}

// The "DEBUG" button is laid out hidden; pressed, it asks the shell for the debug window.
TEST_F(SeqGPTest, TheHiddenDebugButtonAsksTheShellForTheDebugWindow)
{
    open();
    int opened = 0;
    mainWindowHooks().showSequencerDebug.set([&] { ++opened; });
    UlKBut &button = *editor().SeqDeb();
    EXPECT_FALSE(button.isVisible());
    EXPECT_EQ(button.Caption, "DEBUG");
    emit button.Changed();
    EXPECT_EQ(opened, 1);
    mainWindowHooks().showSequencerDebug.reset();
}

TEST_F(SeqGPTest, ProgramChangesRefreshAnOpenWindowOnly)
{
    pattern();
    open();
    put({{3, 2, 65, 128 + 90}});
    edit().Display_Sound();
    EXPECT_EQ(pixel(surface().surfacePicture(), cell(2, 65)), colour(3, 90));
    delete SeqGP::existing();
    edit().Display_Sound();
    EXPECT_EQ(SeqGP::existing(), nullptr) << "a closed window is not made again";
}

TEST_F(SeqGPTest, DrawingANoteThroughTheMenuWithUndo)
{
    pattern();
    open();
    clearSent();
    press(&surface(), cell(2, 64), Qt::RightButton);
    ASSERT_EQ(menus, std::vector<std::string>{"Create note E5 on Step 3"});
    EXPECT_EQ(noteAt(0, 2), 64);
    EXPECT_EQ(velocityAt(0, 2), 128 + 100);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{noteNrpn(0, 2), 64}, {velocityNrpn(0, 2), 128 + 100}}));
    EXPECT_EQ(undoLabels().back(), "Create a Note");
    EXPECT_EQ(pixel(surface().surfacePicture(), cell(2, 64)), colour(0, 100));

    // The current track is taken at step 4: the note goes on the first free track (1), which
    // becomes current.
    menus.clear();
    press(&surface(), cell(4, 50), Qt::RightButton);
    EXPECT_EQ(noteAt(1, 4), 50);
    EXPECT_EQ(Sequen_Module::Cur_Track, 1);
    EXPECT_TRUE(editor().TRKcap(1)->Value);
    EXPECT_FALSE(editor().TRKcap(0)->Value);

    // Past the sequence's end, on rows above 120 and with a dismissed menu: nothing.
    menus.clear();
    press(&surface(), cell(20, 64), Qt::RightButton);
    editor().Slider_T()->SetPosition(0, true);
    press(&surface(), cell(9, 125), Qt::RightButton);
    EXPECT_TRUE(menus.empty());
    answerMenus = false;
    press(&surface(), cell(10, 100), Qt::RightButton);
    EXPECT_EQ(velocityAt(1, 10) % 128, 0);

    newUpdateModule::undoHistory().Function_Undo();
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(velocityAt(0, 2), 128) << "a rest inside the sequence again";
    EXPECT_NE(pixel(surface().surfacePicture(), cell(2, 64)), colour(0, 100))
        << "undo shows at once in the open window";
}

// The note menus open from the secondary button and from Ctrl with the primary one, as every
// contextual click of the editor does; the wheel on a scroll bar itself steps it both ways (back
// when rolled toward the user, as every drawn scroll bar of the editor does).
TEST_F(SeqGPTest, CtrlClickOpensTheNoteMenusAndTheBarsTakeTheWheel)
{
    pattern();
    open();
    const struct
    {
        const char *name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    } contextual[] = {{"secondary", Qt::RightButton, Qt::NoModifier},
                      {"Ctrl with primary", Qt::LeftButton, Qt::ControlModifier}};
    answerMenus = false;
    for (const auto &c : contextual) {
        SCOPED_TRACE(c.name);
        menus.clear();
        QTest::mousePress(&surface(), c.button, c.modifiers, cell(2, 64));
        QTest::mouseRelease(&surface(), c.button, c.modifiers, cell(2, 64));
        EXPECT_EQ(menus, std::vector<std::string>{"Create note E5 on Step 3"});
        menus.clear();
        QTest::mousePress(&surface(), c.button, c.modifiers, cell(5, 60));
        QTest::mouseRelease(&surface(), c.button, c.modifiers, cell(5, 60));
        EXPECT_EQ(menus, std::vector<std::string>{"Delete note C5 on Step 6"});
    }
    EXPECT_EQ(velocityAt(0, 2) % 128, 0) << "a dismissed menu creates nothing";

    for (SQ_ScrollClass *bar : {editor().Slider_L(), editor().Slider_T()}) {
        SCOPED_TRACE(bar->horizontal() ? "horizontal" : "vertical");
        bar->SetPosition(3, true);
        const QPoint middle(bar->width() / 2, bar->height() / 2);
        for (const auto &[delta, expected] : {std::pair{-120, 2}, std::pair{120, 3}}) {
            QWheelEvent wheel(QPointF(middle), bar->mapToGlobal(QPointF(middle)), {}, {0, delta},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
            EXPECT_EQ(bar->Value, expected);
        }
    }
}

// Both caption strips write their text in light grey centred in the step's cell on near-black;
// the tie strip closes every cell inside the sequence with a divider, the velocity strip only
// the last step of a note, so a tied note reads as one cell.
TEST_F(SeqGPTest, CaptionStripsDrawTheirTextsAndDividers)
{
    pattern();
    open();
    const QImage ties = editor().SqS_CapT()->grab().toImage();
    const QImage velocities = editor().SqS_CapV()->grab().toImage();
    const auto hasText = [](const QImage &strip, int step) {
        for (int x = step * 30 + 2; x < step * 30 + 28; ++x)
            for (int y = 2; y < 16; ++y)
                if (qGray(strip.pixel(x, y)) > 0x80)
                    return true;
        return false;
    };
    constexpr QRgb divider = 0x4E4E4E;
    const struct
    {
        int step;
        bool tieText, tieDivider, velocityText, velocityDivider;
    } cases[] = {{4, true, true, true, false},  // "." and "100": the note goes on
                 {5, true, true, false, false}, // "ON" and blank
                 {6, true, true, false, true},  // the note's last step
                 {7, true, true, true, true},   // "--" and "RST"
                 {16, false, false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(hasText(ties, c.step), c.tieText);
        EXPECT_EQ(pixel(ties, {c.step * 30 + 29, 10}) == divider, c.tieDivider);
        EXPECT_EQ(hasText(velocities, c.step), c.velocityText);
        EXPECT_EQ(pixel(velocities, {c.step * 30 + 29, 10}) == divider, c.velocityDivider);
        EXPECT_EQ(pixel(ties, {c.step * 30 + 1, 1}), 0x0C0C0Cu);
    }
}

TEST_F(SeqGPTest, MovingANoteDragsItsTiedStepsAlongWithinRange)
{
    pattern();
    open();
    clearSent();
    // Press on the note's tied step 5 and drag up four rows.
    const QPoint start = cell(5, 60);
    press(&surface(), start);
    EXPECT_EQ(surface().dragType(), 3);
    drag(&surface(), start - QPoint(0, 40));
    EXPECT_EQ(noteAt(0, 4), 64);
    EXPECT_EQ(noteAt(0, 5), 60 + 128) << "tied steps keep their bytes and follow";
    EXPECT_EQ(pixel(surface().surfacePicture(), cell(6, 64)), colour(0, 100));
    // Dragging above note 120 leaves the note at the last row reached in range.
    editor().Slider_T()->SetPosition(0, true);
    drag(&surface(), cell(5, 125));
    EXPECT_EQ(noteAt(0, 4), 64);
    drag(&surface(), cell(5, 120));
    release(&surface(), cell(5, 120));
    EXPECT_EQ(noteAt(0, 4), 120);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{noteNrpn(0, 4), 64}, {noteNrpn(0, 4), 120}}));
    EXPECT_EQ(undoLabels().back(), "Transpose Note");
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1u) << "one step for the gesture";
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(noteAt(0, 4), 60);
}

TEST_F(SeqGPTest, ANoteOnARowAbove120CanBeMovedIntoRangeAndDeleted)
{
    setLastStep(15);
    put({{1, 3, 125, 128 + 70}});
    open();
    ASSERT_EQ(surface().pTop, 2);
    press(&surface(), cell(3, 125));
    EXPECT_EQ(surface().dragType(), 3);
    drag(&surface(), cell(3, 110));
    release(&surface(), cell(3, 110));
    EXPECT_EQ(noteAt(1, 3), 110);

    put({{1, 3, 125, 128 + 70}});
    edit().Display_Sound();
    press(&surface(), cell(3, 125), Qt::RightButton);
    ASSERT_EQ(menus, std::vector<std::string>{"Delete note F10 on Step 4"});
    EXPECT_EQ(velocityAt(1, 3), 128);
}

TEST_F(SeqGPTest, DraggingANotesRightEndTiesAndUntiesItsSteps)
{
    pattern();
    open();
    clearSent();
    // The right end of the note (last step 6): 21..29 pixels into the column.
    const QPoint end = cell(6, 60, 25, 5);
    press(&surface(), end);
    ASSERT_EQ(surface().dragType(), 5);
    drag(&surface(), cell(9, 60));
    for (int step : {5, 6, 7, 8, 9})
        EXPECT_EQ(noteAt(0, step) >= 128, true) << step;
    EXPECT_EQ(editor().SqS_CapT()->captionOf(0, 9), QStringLiteral("ON"));
    EXPECT_EQ(pixel(surface().surfacePicture(), cell(9, 60)), colour(0, 100));
    // Back to step 5: the note is two steps long.
    drag(&surface(), cell(5, 60));
    release(&surface(), cell(5, 60));
    EXPECT_GE(noteAt(0, 5), 128);
    for (int step : {6, 7, 8, 9})
        EXPECT_LT(noteAt(0, step), 128) << step;
    // Past the sequence's end the note stops at the last step.
    press(&surface(), cell(5, 60, 25, 5));
    drag(&surface(), cell(25, 60));
    release(&surface(), cell(25, 60));
    EXPECT_GE(noteAt(0, 15), 128);
    EXPECT_LT(noteAt(0, 16), 128);
    EXPECT_EQ(undoLabels(), (std::vector<std::string>{"Change Note Tie", "Change Note Tie"}));
    // Each tie leaves as its note byte.
    const Nrpns sent = nrpnsSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), (std::pair<int, int>{noteNrpn(0, 7), 128}));
    newUpdateModule::undoHistory().Function_Undo();
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(noteAt(0, 7), 0);
    EXPECT_EQ(noteAt(0, 6), 60 + 128);
}

TEST_F(SeqGPTest, DeletingANoteClearsItsTiesInTheSameUndoStep)
{
    pattern();
    open();
    clearSent();
    // Through the tied step 6.
    press(&surface(), cell(6, 60), Qt::RightButton);
    ASSERT_EQ(menus, std::vector<std::string>{"Delete note C5 on Step 7"});
    EXPECT_EQ(velocityAt(0, 4), 128);
    EXPECT_EQ(noteAt(0, 5), 60);
    EXPECT_EQ(noteAt(0, 6), 60);
    EXPECT_EQ(nrpnsSent(),
              (Nrpns{{velocityNrpn(0, 4), 128}, {noteNrpn(0, 5), 60}, {noteNrpn(0, 6), 60}}));
    EXPECT_EQ(undoLabels(), std::vector<std::string>{"Delete Note"});
    EXPECT_NE(pixel(surface().surfacePicture(), cell(5, 60)), colour(0, 100));
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(noteAt(0, 6), 60 + 128);
    EXPECT_EQ(velocityAt(0, 4), 128 + 100);

    // Step 0 of track 0 offers no delete menu.
    menus.clear();
    put({{0, 0, 60, 128 + 90}});
    edit().Display_Sound();
    press(&surface(), cell(0, 60), Qt::RightButton);
    EXPECT_TRUE(menus.empty());
}

TEST_F(SeqGPTest, VelocityLaneAndCaptionStripsEditTheCurrentTrack)
{
    pattern();
    open();
    clearSent();
    SqS_Velocity_Control &lane = *editor().SqS_Vel();
    // A press on the tied step 6 sets the note's first step, from the pointer's height.
    press(&lane, {6 * 30 + 10, 127 - 90});
    EXPECT_EQ(velocityAt(0, 4), 128 + 90);
    drag(&lane, {6 * 30 + 10, 127 - 40});
    drag(&lane, {12 * 30, 127 - 40}); // pen mode 0: still the pressed note
    release(&lane, {12 * 30, 127 - 40});
    EXPECT_EQ(velocityAt(0, 4), 128 + 40);
    EXPECT_EQ(velocityAt(0, 12), 128);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{velocityNrpn(0, 4), 128 + 90}, {velocityNrpn(0, 4), 128 + 40}}));
    EXPECT_EQ(pixel(surface().surfacePicture(), cell(6, 60)), colour(0, 40));
    EXPECT_EQ(editor().SqS_CapV()->captionOf(0, 4), QStringLiteral("40"));
    // Bars: the note is one 40-pixel bar from x 8 of step 4 to x 21 of step 6.
    EXPECT_EQ(pixel(lane.picture(), {4 * 30 + 8, 126}), 0x9A9A9Au);
    EXPECT_EQ(pixel(lane.picture(), {6 * 30 + 21, 127 - 40}), 0x9A9A9Au);
    EXPECT_NE(pixel(lane.picture(), {6 * 30 + 21, 127 - 41}), 0x9A9A9Au);
    // Past the sequence's end nothing is taken.
    press(&lane, {20 * 30, 50});
    EXPECT_EQ(undoLabels(), std::vector<std::string>{"Note Velocity"});

    // The caption strip mutes a note and gives it its velocity back.
    Pointer::clickOn(*editor().SqS_CapV(), QPoint(5 * 30 + 5, 5));
    EXPECT_EQ(velocityAt(0, 4), 128);
    Pointer::clickOn(*editor().SqS_CapV(), QPoint(4 * 30 + 5, 5));
    EXPECT_EQ(velocityAt(0, 4), 128 + 40);
    // A tie strip click ties step 7 onto the note.
    Pointer::clickOn(*editor().SqS_CapT(), QPoint(7 * 30 + 5, 5));
    EXPECT_GE(noteAt(0, 7), 128);
    EXPECT_EQ(undoLabels(), (std::vector<std::string>{"Note Velocity", "Note Velocity",
                                                      "Note Velocity", "Note Tie"}));
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_LT(noteAt(0, 7), 128);

    // Track button 3 shows track 2 in the lanes.
    editor().TRKcap(2)->Clicked();
    EXPECT_EQ(Sequen_Module::Cur_Track, 2);
    EXPECT_EQ(editor().SqS_CapV()->captionOf(2, 8), QStringLiteral("80"));
    EXPECT_EQ(editor().TRKcap(2)->BackColorOn, QColor(0x808080));
    EXPECT_EQ(editor().TRKcap(0)->BackColorOn, QColor(QRgb(0x000000)));
}

TEST_F(SeqGPTest, LengthDragSendsOnlyChangedBitsThenTheWholeLengthOnce)
{
    pattern();
    open();
    clearSent();
    SQ_ScrollClass &len = *editor().Scr_Len();
    const int thumb = static_cast<int>(len.CalculateTop()) + 30;
    press(&len, {thumb, 9});
    ASSERT_TRUE(len.DragON);
    // Each step of the thumb is (453 - 96) / 63 pixels.
    const double scale = 357.0 / 63.0;
    drag(&len, {static_cast<int>(48 + 17 * scale + 1), 9});
    EXPECT_EQ(len.Value, 17);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{velocityNrpn(0, 16), 128}, {velocityNrpn(0, 17), 128}}));
    EXPECT_EQ(seq().SequencerLen(0, 0), 17);
    release(&len, {static_cast<int>(48 + 17 * scale + 1), 9});
    EXPECT_EQ(nrpnsSent().size(), 2u + 64u) << "all 64 once when the gesture ends";
    EXPECT_EQ(undoLabels(), std::vector<std::string>{"Sequencer Length"});
    EXPECT_EQ(editor().SHC()->pLen, 17);
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(seq().SequencerLen(0, 0), 15);
    EXPECT_EQ(len.Value, 15);
}

TEST_F(SeqGPTest, HeldArrowRepeatsEvery250MsAndScrollsTheLanesTogether)
{
    pattern();
    open();
    SQ_ScrollClass &bar = *editor().Slider_L();
    ASSERT_GT(bar.Max, 0);
    press(&bar, {bar.width() - 5, 9});
    EXPECT_EQ(bar.Value, 1);
    EXPECT_TRUE(editor().Scroll_Tm()->isActive());
    EXPECT_EQ(editor().Scroll_Tm()->interval(), 250);
    editor().Scroll_Tm()->Event_Action();
    editor().Scroll_Tm()->Event_Action();
    release(&bar, {bar.width() - 5, 9});
    EXPECT_FALSE(editor().Scroll_Tm()->isActive());
    EXPECT_EQ(bar.Value, 3);
    EXPECT_EQ(surface().pLeft, 3);
    EXPECT_EQ(editor().SHC()->pLeft, 3);
    EXPECT_EQ(editor().SqS_Vel()->pLeft, 3);
    EXPECT_EQ(editor().SqS_CapT()->pLeft, 3);
    EXPECT_EQ(editor().SqS_CapV()->pLeft, 3);
    // The wheel over the surface moves the rows by one.
    const std::int64_t top = editor().Slider_T()->Value;
    QWheelEvent wheel(QPointF(10, 10), surface().mapToGlobal(QPointF(10, 10)), {}, {0, -120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&surface(), &wheel);
    EXPECT_EQ(editor().Slider_T()->Value, top + 1);
    EXPECT_EQ(editor().SVC()->pTop, top + 1);
}

TEST_F(SeqGPTest, PlayMarkerFollowsTheRunnerAndSurvivesRepaints)
{
    pattern();
    open();
    midiHooks().clockDivider.set([] { return 6; });
    MIDI_Module::Runner_START();
    MIDI_Module::Runner_RUN_A();
    SqS_Hor_Control &ruler = *editor().SHC();
    EXPECT_EQ(ruler.runnerStep(), 0) << "step 0 at once after a start";
    for (int i = 0; i < 6 * 3; ++i)
        MIDI_Module::Runner_RUN_A();
    EXPECT_EQ(ruler.runnerStep(), 3);
    const QImage shown = ruler.composed();
    EXPECT_EQ(pixel(shown, {90, 12}), SqS_Hor_Control::MarkerColour);
    // Scrolling repaints the ruler: the marker stays on its step.
    editor().Slider_L()->SetPosition(2, true);
    EXPECT_EQ(pixel(ruler.composed(), {30, 12}), SqS_Hor_Control::MarkerColour);
    MIDI_Module::Runner_STOP();
    EXPECT_EQ(ruler.runnerStep(), -1);
    EXPECT_NE(pixel(ruler.composed(), {30, 12}), SqS_Hor_Control::MarkerColour);
    // Steps after the sequence's end (from step 16, here at column 14) are dimmed.
    EXPECT_NE(pixel(ruler.composed(), {13 * 30 + 1, 2}), pixel(ruler.composed(), {14 * 30 + 1, 2}));
    midiHooks().clockDivider.reset();
}

TEST_F(SeqGPTest, PenModeFieldAndNoteNamesTakeNoInput)
{
    pattern();
    open();
    const Bytes before = stepBytes();
    Pointer::clickOn(*editor().SMC(), QPoint(5, 5));
    Pointer::clickOn(*editor().SVC(), QPoint(5, 5));
    Pointer::clickOn(*editor().SHC(), QPoint(5, 5));
    EXPECT_EQ(stepBytes(), before);
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 0u);
    const QImage smc = editor().SMC()->grab().toImage();
    EXPECT_EQ(pixel(smc, {58, 18}), 0x423E44u);
    EXPECT_NE(pixel(smc, {59, 19}), 0x423E44u);
    // "C5" labels note 60: its line is the lower edge of the row.
    EXPECT_EQ(pixel(editor().SVC()->list(), {10, 680}), 0xE9E9E9u);
}

// The first paint of the shown window makes nothing on first use: every picture it draws was
// read before the window showed, on a first opening and on a later one after the window was
// closed. The paint is the one the window system asks for (a grab).
TEST_F(SeqGPTest, TheShownWindowsFirstPaintReadsNoPicture)
{
    pattern();
    platform::Pictures::clear();
    const auto picturesReadByPaint = [](SeqGP &window) {
        const QStringList before = platform::Pictures::requestedFiles();
        EXPECT_FALSE(window.grab().isNull());
        QStringList after = platform::Pictures::requestedFiles();
        for (const QString &name : before)
            after.removeOne(name);
        return after;
    };
    SeqGP &window = open();
    EXPECT_EQ(picturesReadByPaint(window), QStringList());

    window.close();
    platform::Pictures::clear();
    open();
    EXPECT_EQ(picturesReadByPaint(window), QStringList());
}

// The window opens on the program's notes with the note names, the grid and the vertical bar
// on the same rows, whatever the notes: the highest note at the top row where the range allows,
// else the lowest rows. The wheel then moves all three together in both directions.
TEST_F(SeqGPTest, OpensOnTheNotesWithNamesRowsAndBarAligned)
{
    const struct
    {
        const char *name;
        int highestNote; // -1: no note at all
        std::int64_t top;
    } cases[] = {{"high note", 100, 27},
                 {"middle note", 72, 55},
                 {"low note", 20, 85},
                 {"no notes", -1, 85}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setLastStep(15);
        for (int step = 0; step < 16; ++step)
            put({0, step, 0, 128});
        if (c.highestNote >= 0)
            put({{0, 3, c.highestNote - 5, 128 + 90}, {0, 9, c.highestNote, 128 + 90}});
        open();
        QApplication::processEvents();
        SQ_ScrollClass &bar = *editor().Slider_T();
        const auto aligned = [&](std::int64_t top) {
            EXPECT_EQ(surface().pTop, top);
            EXPECT_EQ(editor().SVC()->pTop, top);
            EXPECT_EQ(bar.Value, top);
            EXPECT_GE(bar.Value, bar.Min);
            EXPECT_LE(bar.Value, bar.Max);
        };
        aligned(c.top);
        EXPECT_EQ(bar.Max, 128 - surface().height() / 10);
        if (c.highestNote >= 0) {
            EXPECT_EQ(pixel(surface().surfacePicture(), cell(9, c.highestNote)), colour(0, 90));
            EXPECT_EQ(surface().getRow(cell(9, c.highestNote).y()), c.highestNote);
        }
        // The lowest row of the picture is a grid row, not the black past the last note.
        const QImage &s = surface().surfacePicture();
        EXPECT_NE(pixel(s, {5, s.height() - 3}), 0u);
        for (const int delta : {120, -120}) {
            const std::int64_t before = bar.Value;
            QWheelEvent wheel(QPointF(10, 10), surface().mapToGlobal(QPointF(10, 10)), {},
                              {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&surface(), &wheel);
            const std::int64_t expected =
                std::clamp<std::int64_t>(before + (delta > 0 ? -1 : 1), bar.Min, bar.Max);
            aligned(expected);
        }
        delete SeqGP::existing();
    }
}

// Typed keys reach the computer keyboard from the editor, from the functions dialog and from
// the dialog's lists while they hold the focus: notes, the arpeggiator switch, and Ctrl with Z
// and Y for undo and redo (Ctrl+Shift+Z redoes too), as Ctrl+Z really arrives (Qt's text for it
// is the control code).
TEST_F(SeqGPTest, TypedKeysPlayNotesAndCtrlZAndYUndoAndRedoInEveryWindowOfTheSequencer)
{
    const JoinedComputerKeyboard keyboard;
    pattern();
    open();
    SeqPFun &dialog = *SeqPFun::instance();
    const struct
    {
        const char *where;
        QWidget *target;
    } targets[] = {{"editor", &editor()},
                   {"functions dialog", &dialog},
                   {"function list", dialog.List2()},
                   {"riff list", dialog.List11()}};
    for (const auto &t : targets) {
        SCOPED_TRACE(t.where);
        UndoClass &undo = newUpdateModule::undoHistory();
        undo.Add_mParams(0, t.where);
        const std::size_t steps = undo.undoCount();
        ASSERT_GT(steps, 0u);
        QTest::keyClick(t.target, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(undo.undoCount(), steps - 1) << "Ctrl+Z undoes";
        EXPECT_EQ(undo.redoCount(), 1u);
        QTest::keyClick(t.target, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(undo.undoCount(), steps) << "Ctrl+Y redoes";
        EXPECT_EQ(undo.redoCount(), 0u);
        QTest::keyClick(t.target, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(t.target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(undo.undoCount(), steps) << "Ctrl+Shift+Z redoes, as Ctrl+Y does";
        EXPECT_EQ(undo.redoCount(), 0u);

        synth.clear();
        QTest::keyClick(t.target, Qt::Key_Z);
        EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 36, 100}, {0x80, 36, 100}}))
            << "z plays its note until it is let go";

        synth.clear();
        QTest::keyClick(t.target, Qt::Key_Colon, Qt::NoModifier);
        EXPECT_FALSE(sentToSynth().empty()) << "':' switches the arpeggiator";
    }
}

// A resize with the grid scrolled sideways keeps the step ruler, its play marker, the lanes and
// both scroll bars on the grid's steps; widened while scrolled to the end, the grid comes back
// so that its last step meets the right edge, without a band past step 64.
TEST_F(SeqGPTest, ResizingWhileScrolledKeepsRulerMarkerLanesAndBarsOnTheGridsSteps)
{
    pattern();
    setLastStep(63);
    SeqGP &window = open();
    midiHooks().clockDivider.set([] { return 6; });
    MIDI_Module::Runner_START();
    for (int i = 0; i < 6 * 20 + 1; ++i)
        MIDI_Module::Runner_RUN_A();
    ASSERT_EQ(editor().SHC()->runnerStep(), 20);
    const struct
    {
        int width, height;
        int scrolledTo;
    } sizes[] = {{1400, 700, 8},  {700, 500, 12}, {920, 700, 60},
                 {1900, 700, 60}, {1900, 700, 3}, {3200, 700, 30}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(testing::Message()
                     << size.width << " x " << size.height << " from step " << size.scrolledTo);
        editor().Slider_L()->SetPosition(size.scrolledTo, true);
        window.resize(size.width, size.height);
        QApplication::processEvents();
        const SqS_Surface_Control &grid = surface();
        const std::int64_t left = grid.pLeft;
        EXPECT_EQ(left, std::min<std::int64_t>(size.scrolledTo, grid.Max_HOR()));
        EXPECT_EQ(editor().SHC()->pLeft, left) << "ruler";
        EXPECT_EQ(editor().SqS_Vel()->pLeft, left);
        EXPECT_EQ(editor().SqS_CapV()->pLeft, left);
        EXPECT_EQ(editor().SqS_CapT()->pLeft, left);
        EXPECT_EQ(editor().Slider_L()->Max, grid.Max_HOR()) << "the bar's range follows";
        EXPECT_EQ(editor().Slider_L()->Value, left);
        EXPECT_EQ(editor().Slider_T()->Max, grid.Max_VER());
        EXPECT_EQ(editor().SVC()->pTop, grid.pTop);
        // The last column painted is step 64's at most, and it ends at the surface's edge.
        EXPECT_LE(left * 30 + grid.width(), 64 * 30);
        const QImage shown = grid.surfacePicture();
        EXPECT_NE(pixel(shown, {shown.width() - 2, shown.height() / 2}), 0x000000u)
            << "no black band at the right";
        // The marker on step 20 stands over step 20's column, or off the ruler.
        const QImage ruler = editor().SHC()->composed();
        const int markerX = static_cast<int>((20 - left) * 30);
        if (markerX >= 0 && markerX < ruler.width()) {
            EXPECT_EQ(pixel(ruler, {markerX, 12}), SqS_Hor_Control::MarkerColour);
        }
    }
    MIDI_Module::Runner_STOP();
    midiHooks().clockDivider.reset();
}

// At every width and height the window allows, from its smallest up, every control of the
// editor lies wholly inside it and the controls of the top row stand apart: "FUNCTIONS" and
// "Play Notes" are reached in a window of 600 pixels, and a window cannot be made so small
// that controls are lost (made 64 x 64, it keeps its smallest size).
TEST_F(SeqGPTest, EveryControlStaysInsideTheWindowAtEverySizeItAllows)
{
    pattern();
    SeqGP &window = open();
    const QSize sizes[] = {{64, 64}, {600, 500}, {700, 420}, {920, 700}, {1900, 700}, {600, 700}};
    for (const QSize &asked : sizes) {
        window.resize(asked);
        QApplication::processEvents();
        const QSize size = window.size();
        SCOPED_TRACE(testing::Message() << "asked " << asked.width() << " x " << asked.height()
                                        << ", got " << size.width() << " x " << size.height());
        EXPECT_EQ(size, asked.expandedTo(window.minimumSize()));
        ASSERT_EQ(editor().size(), size);
        std::vector<const QWidget *> topRow;
        for (const QWidget *child :
             editor().findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isVisibleTo(&editor()))
                continue;
            if (qobject_cast<const QLabel *>(child) && child == editor().InfoText())
                continue; // the message line, empty most of the time, may run on past the edge
            EXPECT_TRUE(editor().rect().contains(child->geometry()))
                << child->metaObject()->className() << " at " << child->x() << "," << child->y()
                << " " << child->width() << " x " << child->height();
            if (child->y() < 22)
                topRow.push_back(child);
        }
        EXPECT_EQ(topRow.size(), 5u)
            << "REFRESH, the length caption and bar, FUNCTIONS, Play Notes";
        for (std::size_t i = 0; i < topRow.size(); ++i)
            for (std::size_t j = i + 1; j < topRow.size(); ++j)
                EXPECT_FALSE(topRow[i]->geometry().intersects(topRow[j]->geometry()))
                    << topRow[i]->metaObject()->className() << " over "
                    << topRow[j]->metaObject()->className();
        // The surface shows some steps and rows at the smallest size.
        EXPECT_GE(surface().width(), 4 * 30);
        EXPECT_GE(surface().height(), 8 * 10);
    }
}
