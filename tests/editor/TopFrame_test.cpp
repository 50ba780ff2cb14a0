/*
 * Builds the editor's top strip as live Qt widgets and checks what a user would meet: geometry,
 * pixels, texts, lamps and button commands. A test acts on the strip through its own methods, the
 * MIDI hooks or mouse events, then reads back fields, parameter values and grabbed images. Where
 * timers matter a manual clock moves time, while queued paint events still need Qt's event loop,
 * so some tests need both. Hooks, link state, zoom and program library outlive a single strip, so
 * they are set to a known state and put back around the tests.
 */
#include "PanelFixture.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "controls/ControlHooks.h"
#include "controls/UlKBut.h"
#include "editor/MIDIIndicator.h"
#include "editor/OLEDClass.h"
#include "editor/OnLineClass.h"
#include "editor/ParBar.h"
#include "editor/StatusLabel.h"
#include "editor/TopFrame.h"
#include "editor/TopFrameHooks.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDIInPortKbdClass.h"
#include "midi/ModuleNew.h"
#include "support/ManualClock.h"

#include <QDir>
#include <QTest>

#include <map>

namespace {

// Counts the paint, move and resize events a widget receives.
class EventCounter : public QObject
{
public:
    // The filter sees an event before the widget handles it, and Qt drops the filter when the
    // counter is destroyed. Counting starts here, but events already queued still arrive later and
    // count, so tests process events first where they need a clean start.
    explicit EventCounter(QWidget &widget) { widget.installEventFilter(this); }
    int count(QEvent::Type type) const
    {
        // A type that never arrived has no entry and counts as 0. The lookup uses find because
        // operator[] would insert an entry and cannot be called in a const method.
        const auto found = m_counts.find(type);
        return found == m_counts.end() ? 0 : found->second;
    }
    void clear() { m_counts.clear(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        ++m_counts[event->type()];
        // False passes the event on to the widget. True would swallow it, and the widget would not
        // paint or move at all.
        return false;
    }

private:
    std::map<QEvent::Type, int> m_counts;
};

// A shown top frame over the panel fixture's parameter table and in-process MIDI port, with
// its hooks installed as the application installs them.
class TopFrameTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // The zoom is a global that a test may change, so its value is kept here and written back
        // in TearDown.
        m_zoom = Group_Voice_Module::ScaleED;
        topFrameHooks() = TopFrameHooks{};
        // Brings the link to its off-line state, so that a test that never goes on-line starts
        // from the same text whatever ran before it.
        TransferLink::onLineTest();
        host = std::make_unique<QWidget>();
        host->resize(1300, 200);
        // The host owns the frame as its Qt parent, so the raw pointer must not be used after the
        // host is reset.
        frame = new TopFrame(host.get());
        TopFrame::installHooks();
        host->show();
        // Delivers the first show, layout and paint events now, so they do not reach a counter
        // that a test installs later.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Destroys the frame along with the host while the fixture's tables and port still exist;
        // the base TearDown comes last for the same reason.
        host.reset();
        topFrameHooks() = TopFrameHooks{};
        ControlHooks::SendCommandMessage().reset();
        TransferLink::onLineTest();
        Group_Voice_Module::ScaleED = m_zoom;
        PanelFixture::TearDown();
    }

    // Reads one pixel of a grabbed image. Coordinates equal widget coordinates only when the grab
    // has one image pixel per widget pixel, which the tests that use it assume.
    static QColor pixelAt(const QImage &image, int x, int y) { return QColor(image.pixel(x, y)); }

    std::unique_ptr<QWidget> host;
    TopFrame *frame = nullptr;
    float m_zoom = 0;
};

TEST_F(TopFrameTest, OpeningPutsTheFourSectionsInOneRowAtThreeQuarterScale)
{
    using namespace Group_Voice_Module;
    for (const std::size_t type : {1U, 10U, 12U, 13U})
        EXPECT_EQ(GR_T[type], 24.0f) << type;
    EXPECT_EQ(GR_L[1], 10.0f);
    EXPECT_EQ(GR_L[10], 362.0f);
    // The section pictures are 120, 240, 340 and 170 wide and 112 high; the left edges carry
    // the unrounded sum of the scaled widths and 4.5-pixel gaps.
    EXPECT_EQ(GR_L[12], 546.5f);
    // Traced from the clock: 362 + 240 * 0.75 + 4.5 = 546.5, then 546.5 + 340 * 0.75 + 4.5 = 806.
    // Rounding 546.5 down first would put this section at 805.5.
    EXPECT_EQ(GR_L[13], 806.0f);
    struct Case
    {
        Section_Class *section;
        QRect bounds;
    };
    // Widgets take the fractions cut off: the arpeggiator at 546.5 sits at 546, and the last
    // section's width of 170 * 0.75 = 127.5 becomes 127. The height is 112 * 0.75 = 84.
    for (const Case &c : {Case{frame->SECTOR_01_master(), {10, 24, 90, 84}},
                          Case{frame->SECTOR_10_clock(), {362, 24, 180, 84}},
                          Case{frame->SECTOR_12_arp(), {546, 24, 255, 84}},
                          Case{frame->SECTOR_13_seqPR(), {806, 24, 127, 84}}}) {
        SCOPED_TRACE(c.section->GroupType);
        EXPECT_EQ(c.section->geometry(), c.bounds);
        EXPECT_TRUE(c.section->isVisible);
        EXPECT_TRUE(c.section->isVisibleTo(frame));
        EXPECT_EQ(c.section->ScaleSEC, 0.75f);
        // The lookup by group type must find these same widgets, or a parameter change would be
        // shown on another section or on none.
        EXPECT_EQ(PanelSections::sectionFor(c.section->GroupType), c.section);
    }
    // The display fills the space between the master section, which ends at 100, and the clock
    // section at 362, and keeps its full size while the sections are scaled down.
    EXPECT_EQ(frame->OLED()->geometry(), QRect(112, 25, 240, 62));
    EXPECT_EQ(frame->ScaleWN, 1.0f);
    EXPECT_EQ(frame->ParamBar()->geometry(), QRect(10, 3, 412, 15));
    EXPECT_EQ(frame->M_INDI()->geometry(), QRect(489, 3, 136, 14));
    EXPECT_EQ(frame->STAT_OnLine()->geometry(), QRect(425, 3, 60, 14));
}

TEST_F(TopFrameTest, StatusLinesAreTakenOffTheScreen)
{
    // The lines still exist and can be written to, but they are hidden and also parked above the
    // top edge of the frame.
    for (StatusLabel *line : {frame->StatT(), frame->StatR()}) {
        EXPECT_FALSE(line->isVisibleTo(frame));
        EXPECT_EQ(line->y(), -500);
    }
}

TEST_F(TopFrameTest, SectionsKeepTheirScaleWhenTheEditorZoomChanges)
{
    // Taken before the zoom changes, so the test compares against the laid-out place and not
    // against a repeated constant.
    const QRect clock = frame->SECTOR_10_clock()->geometry();
    for (const float zoom : {0.5f, 1.0f}) {
        Group_Voice_Module::ScaleED = zoom;
        // Applies the zoom to the sections. One that followed it would be 120 wide at 0.5 and 240
        // at 1.0, where the clock must stay 180.
        Q6_Scale_Module::reset_OBX(zoom);
        EXPECT_EQ(frame->SECTOR_10_clock()->geometry(), clock);
        EXPECT_EQ(frame->SECTOR_10_clock()->ScaleSEC, 0.75f);
    }
}

TEST_F(TopFrameTest, PaintsADarkGroundWithBarsRightOfClockAndArpeggiator)
{
    // The grab renders the frame with its children into an image, so the colours are checked
    // without reading the screen.
    const QImage image = frame->grab().toImage();
    const QColor ground(0x23, 0x23, 0x23);
    const QColor bar(0xD1, 0xD1, 0xD1);
    struct Case
    {
        int x, y;
        QColor colour;
    };
    // The clock ends at 542 and the arpeggiator at 801; both bars are 2 wide and exactly as
    // tall as their section (24..107).
    for (const Case &c :
         {Case{542, 24, bar}, Case{543, 107, bar}, Case{544, 60, ground}, Case{541 + 1, 23, ground},
          Case{542, 108, ground}, Case{801, 30, bar}, Case{802, 30, bar}, Case{803, 30, ground},
          Case{933, 60, ground}, Case{2, 100, ground}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(pixelAt(image, c.x, c.y), c.colour);
    }
}

TEST_F(TopFrameTest, SetBoundsChangesOnlyWhatDiffers)
{
    // Puts the frame at known bounds and flushes the resulting events before the counter exists,
    // so the repeated call below is measured alone.
    frame->setBounds(22, 0, 1200, 110);
    QApplication::processEvents();
    EventCounter events(*frame);
    frame->setBounds(22, 0, 1200, 110);
    QApplication::processEvents();
    EXPECT_EQ(events.count(QEvent::Move), 0);
    EXPECT_EQ(events.count(QEvent::Resize), 0);

    // Left edge and width change while top and height stay, which must give exactly one move and
    // one resize, with no intermediate geometry.
    frame->setBounds(23, 0, 1100, 110);
    QApplication::processEvents();
    EXPECT_EQ(frame->geometry(), QRect(23, 0, 1100, 110));
    EXPECT_EQ(events.count(QEvent::Move), 1);
    EXPECT_EQ(events.count(QEvent::Resize), 1);
    // Children keep their places whatever the width.
    EXPECT_EQ(frame->SECTOR_13_seqPR()->x(), 806);
}

TEST_F(TopFrameTest, ScaleMePassesANewScaleToTheDisplayOnce)
{
    frame->ScaleMe(2.0f);
    EXPECT_EQ(frame->OLED()->size(), QSize(480, 124));
    // An odd size serves as a marker. If the second call with an unchanged scale did the layout
    // again, the display would return to 480 by 124.
    frame->OLED()->resize(10, 10);
    frame->ScaleMe(2.0f);
    EXPECT_EQ(frame->OLED()->size(), QSize(10, 10));
}

// ---- On-line indicator ----

TEST_F(TopFrameTest, OnLineTestShowsTheOutcomeHalfASecondLater)
{
    ManualClock clock;
    EventCounter paints(*frame->STAT_OnLine());
    // Takes the dump with an empty handler, so the answer fed in below counts as an answer to the
    // link check without its contents being needed.
    sysexHooks().globalDump.set([](const platform::ByteBuffer &) {});
    int requests = 0;
    midiHooks().requestGlobalDump.set([&] { ++requests; });
    // The poll asks once for the global dump and starts a single-shot timer. The text stays
    // OFF-LINE, since no answer has come yet.
    MIDI_Module::Poll();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(frame->TimerONLINE().mode(), platform::Timer::Mode::Single);
    EXPECT_EQ(OnLineClass::text(), "OFF-LINE");

    // The synthesizer answers the connection check's global request 200 ms later; the
    // indicator keeps its text until the timer fires.
    clock.advance(200);
    KVL_MIDI_Module::MIDIExclRec(Bytes{0xF0, 0x01, 0x39, 0x0F, 0x00, 0xF7});
    // 200 + 299 gives 499 ms, the last moment before the timer is due; the next millisecond
    // reaches 500.
    clock.advance(299);
    EXPECT_EQ(paints.count(QEvent::Paint), 0);
    clock.advance(1);
    // One repaint, when the timer fired, showing the answer that came before it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count(QEvent::Paint) > 0; }, 5000));
    EXPECT_EQ(paints.count(QEvent::Paint), 1);
    EXPECT_EQ(OnLineClass::text(), "ON-LINE");
    EXPECT_EQ(frame->TimerONLINE().mode(), platform::Timer::Mode::Off);
}

TEST_F(TopFrameTest, NoAnswerShowsOffLineAfterBeingOnLine)
{
    ManualClock clock;
    // Starts from a known on-line state, so that OFF-LINE below proves the poll cleared it and is
    // not just the text left by SetUp.
    TransferLink::setOnLine();
    EXPECT_EQ(OnLineClass::text(), "ON-LINE");
    EventCounter paints(*frame->STAT_OnLine());
    MIDI_Module::Poll();
    clock.advance(500);
    // The clock only fires the timer. The paint it asks for comes through the real event loop, so
    // the test waits for it, up to five seconds on a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count(QEvent::Paint) > 0; }, 5000));
    EXPECT_EQ(paints.count(QEvent::Paint), 1);
    EXPECT_EQ(OnLineClass::text(), "OFF-LINE");
    // Armed once, fired once: no further repaints.
    paints.clear();
    clock.advance(2000);
    EXPECT_EQ(paints.count(QEvent::Paint), 0);
    EXPECT_EQ(frame->TimerONLINE().mode(), platform::Timer::Mode::Off);
}

// A synthesizer found unreachable (its port gone, the MIDI system ended) shows OFF-LINE at once,
// not half a second later beside a status that already says why.
TEST_F(TopFrameTest, ASynthesizerFoundUnreachableShowsOffLineAtOnce)
{
    ManualClock clock;
    TransferLink::setOnLine();
    // Paints the on-line state and lets it finish before the counter is installed, so the single
    // paint counted below belongs to setOffLine.
    frame->STAT_OnLine()->Status();
    QApplication::processEvents();
    EventCounter paints(*frame->STAT_OnLine());
    // The manual clock is not advanced after this call, so a repaint that depended on the
    // half-second timer could not happen.
    TransferLink::setOffLine();
    QApplication::processEvents();
    EXPECT_EQ(paints.count(QEvent::Paint), 1) << "painted without waiting for the timer";
    EXPECT_EQ(OnLineClass::text(), "OFF-LINE");
}

TEST_F(TopFrameTest, OnLineTextIsDrawnLightAtTheLeftOverTheDarkGround)
{
    const QRect place = frame->STAT_OnLine()->geometry();
    TransferLink::setOnLine();
    // Grabs just the indicator's place in the frame, so the frame's ground behind the text is in
    // the picture too.
    const QImage on = frame->grab(place).toImage();
    TransferLink::onLineTest();
    const QImage off = frame->grab(place).toImage();
    EXPECT_NE(on, off);
    for (const QImage &image : {on, off}) {
        // Searches for the leftmost light pixel in both states. If no text were drawn, leftmost
        // would keep the image width and the check for 2 or less would fail.
        int leftmost = image.width();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (QColor(image.pixel(x, y)).lightness() > 150)
                    leftmost = std::min(leftmost, x);
        EXPECT_LE(leftmost, 2);
        // The top right corner must be bare ground, which shows that the text neither fills the
        // width nor brings its own background.
        EXPECT_EQ(pixelAt(image, image.width() - 1, 0), QColor(0x23, 0x23, 0x23));
    }
}

// ---- MIDI activity lamps ----

TEST_F(TopFrameTest, ANrpnSentLightsOnlyTheOutLampUntilItsTimerFires)
{
    ManualClock clock;
    MIDIIndicator &lamps = *frame->M_INDI();
    EventCounter outPaints(*lamps.C_OUT());
    MIDI_Module::Send_NRPN(29, 64);
    // One parameter change goes out as four packets. This is an ASSERT because the lamp checks
    // mean nothing if nothing was sent.
    ASSERT_EQ(sentToSynth().size(), 4U);
    EXPECT_TRUE(lamps.M_OUT);
    EXPECT_FALSE(lamps.M_IN);
    EXPECT_FALSE(lamps.M_KBD);
    QApplication::processEvents();
    // Going from dark to lit costs one repaint; while the lamp stays lit, more traffic must cost
    // none, or a dense stream would repaint it for each message.
    EXPECT_EQ(outPaints.count(QEvent::Paint), 1);
    EXPECT_EQ(QColor(lamps.C_OUT()->grab().toImage().pixel(3, 3)), QColor(0xBA, 0xDC, 0x45));
    outPaints.clear();

    // More traffic on the lit lamp only re-arms its timer.
    clock.advance(300);
    // The first message alone would let the lamp go out at LampPeriod. Sent again at 300 ms, it
    // must stay lit until 300 + LampPeriod.
    MIDI_Module::Send_NRPN(29, 65);
    QApplication::processEvents();
    EXPECT_EQ(outPaints.count(QEvent::Paint), 0);

    // The lamp goes out a full period after the last traffic.
    clock.advance(MIDIIndicator::LampPeriod - 1);
    EXPECT_TRUE(lamps.M_OUT);
    EXPECT_EQ(outPaints.count(QEvent::Paint), 0);
    clock.advance(1);
    EXPECT_FALSE(lamps.M_OUT);
    EXPECT_EQ(outPaints.count(QEvent::Paint), 1);
    EXPECT_EQ(QColor(lamps.C_OUT()->grab().toImage().pixel(3, 3)), QColor(0x46, 0x35, 0x0F));
}

TEST_F(TopFrameTest, InLampLightsForMessageStartsButNotForClockOrContinuations)
{
    MIDIIndicator &lamps = *frame->M_INDI();
    struct Case
    {
        const char *what;
        Bytes packet;
        bool lights;
    };
    const Case cases[] = {
        {"timing clock", {0xF8}, false},
        {"start", {0xFA}, false},
        {"stop", {0xFC}, false},
        {"sysex continuation", {0x10, 0x20, 0x30}, false},
        {"note on", {0x90, 60, 100}, true},
        {"sysex start", {0xF0, 0x01, 0x39, 0x7E}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the lamp's timer action by hand to put it out, so each case starts dark and a lit
        // lamp cannot carry over from the case before.
        lamps.Timer_IN_Action();
        // Whether the lamp lights depends on the first byte: real-time bytes such as 0xF8 and data
        // bytes below 0x80 leave it dark, while 0x90 and 0xF0 begin a message and light it.
        MIDI_Module::SysexFilter(c.packet);
        EXPECT_EQ(lamps.M_IN, c.lights);
        EXPECT_FALSE(lamps.M_OUT);
    }
}

TEST_F(TopFrameTest, KeyboardMessageLightsKeyboardAndOutLamps)
{
    MIDIIndicator &lamps = *frame->M_INDI();
    MIDIInPortKbdClass keyboard;
    // A key press arriving on the keyboard port lights two lamps, its own and the one for output.
    // The input lamp stays dark, since nothing came from the synthesizer.
    keyboard.Event_Read(Bytes{0x90, 60, 90});
    EXPECT_TRUE(lamps.M_KBD);
    EXPECT_TRUE(lamps.M_OUT);
    EXPECT_FALSE(lamps.M_IN);
    EXPECT_EQ(QColor(lamps.C_KBD()->grab().toImage().pixel(3, 3)), QColor(0xD9, 0xAD, 0x48));
}

TEST_F(TopFrameTest, LampsWithoutAFrameAreIgnored)
{
    // A deleted child removes itself from its parent, so resetting the host in TearDown does not
    // delete the frame twice.
    delete frame;
    EXPECT_EQ(TopFrame::current(), nullptr);
    // The hooks stay installed after the frame is gone. They must look for the current frame on
    // each call and do nothing when there is none, because MIDI traffic can outlast the window.
    midiHooks().lampIn();
    midiHooks().lampOut();
    midiHooks().lampKeyboard();
    midiHooks().startOnLineTimer();
}

// ---- Showing a program ----

TEST_F(TopFrameTest, ShowingAProgramFillsTheDisplayAndTheFramesSectionsWithoutSending)
{
    // Category names need a library, and this pointer is global, so the test creates one and drops
    // it again at the end.
    NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
    ULK_Program &edit = *Declaration_Module::EVL_EDIT;
    edit.SetNameA("Glass Pad");
    edit.SetCat(3);
    edit.set_PARM(98, 120); // tempo, shown in the clock section
    edit.set_PARM(105, 1);  // sequencer play
    Program_Module::Cur_SBn = 5;
    Program_Module::Cur_SPr = 7;
    frame->showProgram(edit);

    const OLEDClass &display = *frame->OLED();
    EXPECT_EQ(display.CurSndT, "Glass Pad");
    // Bank and program are joined as one bank digit and two program digits: bank 5 and program 7
    // give 507, not 57.
    EXPECT_EQ(display.CurSndN, "507");
    EXPECT_EQ(display.CurSndC, QString::fromStdString(NewLibrary_Module::Default_Category(3)));
    EXPECT_EQ(par(98).xValue, 120);
    EXPECT_EQ(par(105).xValue, 1);
    // Showing a program copies its values into the controls. If that sent them, the synthesizer
    // would get its own program back as a stream of edits.
    EXPECT_TRUE(sentToSynth().empty());
    NewLibrary_Module::PLIB.reset();
}

TEST_F(TopFrameTest, VolumeAndTransportSwitchesFromTheSynthesizerShowOnTheFramesSections)
{
    EventCounter masterPaints(*frame->SECTOR_01_master());
    EventCounter seqPaints(*frame->SECTOR_13_seqPR());
    // The last argument is false for changes that came from the synthesizer: the value and the
    // picture follow, but nothing is sent back, which the empty port below confirms.
    Q6_Select_Module::Send_Volume(0, 90, false);
    Q6_Select_Module::Turn_ArpSeq_OffOn(105, 1, false);
    QApplication::processEvents();
    EXPECT_EQ(par(2000).xValue, 90);
    EXPECT_EQ(par(105).xValue, 1);
    EXPECT_EQ(par(102).xValue, 0);
    // At least one paint is asked for and not exactly one, since Qt may merge or split the updates
    // of a section.
    EXPECT_GE(masterPaints.count(QEvent::Paint), 1);
    EXPECT_GE(seqPaints.count(QEvent::Paint), 1);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(TopFrameTest, ShowingAProgramWithoutALibraryLeavesTheCategoryEmpty)
{
    NewLibrary_Module::PLIB.reset();
    Declaration_Module::EVL_EDIT->SetNameA("Bass");
    frame->showProgram(*Declaration_Module::EVL_EDIT);
    EXPECT_EQ(frame->OLED()->CurSndT, "Bass");
    EXPECT_TRUE(frame->OLED()->CurSndC.isEmpty());
    // With bank and program both 0 the number still has three digits, so the field keeps its
    // width.
    EXPECT_EQ(frame->OLED()->CurSndN, "000");
}

// ---- Program display ----

TEST_F(TopFrameTest, DisplayTextsAndScale)
{
    OLEDClass display;
    EXPECT_EQ(display.size(), QSize(240, 62));
    display.setLCD(QStringLiteral("Lead 1              "), QStringLiteral("BASS"),
                   QStringLiteral("012"));
    // Blanks at the end of the name are cut by setLCD, while setProg below keeps the blanks at the
    // front.
    EXPECT_EQ(display.CurSndT, "Lead 1");
    display.setProg(QStringLiteral("  Lead 2"));
    EXPECT_EQ(display.CurSndT, "  Lead 2");

    struct Case
    {
        float scale;
        QSize size;
    };
    // Sizes are cut down to whole pixels: 62 * 0.75 = 46.5 becomes 46. Scale 1.0 comes last
    // because the check after the loop repeats it.
    for (const Case &c : {Case{0.75f, {180, 46}}, Case{2.0f, {480, 124}}, Case{1.0f, {240, 62}}}) {
        display.ScaleMe(c.scale);
        EXPECT_EQ(display.size(), c.size) << c.scale;
    }
    display.resize(5, 5);
    display.ScaleMe(1.0f);
    EXPECT_EQ(display.size(), QSize(5, 5));
}

TEST_F(TopFrameTest, DisplayDrawsNumberNameAndCategoryInTheirPlaces)
{
    OLEDClass &display = *frame->OLED();
    // Three pictures are compared area by area: all empty, name only, then all three texts. Text
    // drawn in the wrong place changes an area that should have stayed equal, or leaves its own
    // unchanged.
    display.setLCD(QString(), QString(), QString());
    const QImage empty = display.grab().toImage();
    display.setLCD(QStringLiteral("Name"), QString(), QString());
    const QImage named = display.grab().toImage();
    display.setLCD(QStringLiteral("Name"), QStringLiteral("STRINGS"), QStringLiteral("507"));
    const QImage full = display.grab().toImage();

    const QRect numberArea(8, 4, 60, 16);                      // baseline 18
    const QRect nameArea(8, 22, 100, 16);                      // baseline 36
    const QRect categoryArea(74, 41, 120, 13);                 // baseline 52
    EXPECT_EQ(named.copy(numberArea), empty.copy(numberArea)); // an empty number stays blank
    EXPECT_NE(named.copy(nameArea), empty.copy(nameArea));
    EXPECT_EQ(named.copy(categoryArea), empty.copy(categoryArea));
    EXPECT_NE(full.copy(numberArea), named.copy(numberArea));
    EXPECT_NE(full.copy(categoryArea), named.copy(categoryArea));
}

TEST_F(TopFrameTest, ClickOnTheDisplayOpensTheRenameDialogForTheEditProgram)
{
    std::vector<std::string> calls;
    topFrameHooks().setRename.set(
        [&](ULK_Program &program, std::int64_t bank, std::int64_t number, const std::string &tag) {
            EXPECT_EQ(&program, Declaration_Module::EVL_EDIT.get());
            EXPECT_EQ(bank, 0);
            EXPECT_EQ(number, 0);
            calls.push_back(tag);
        });
    OLEDClass &display = *frame->OLED();
    // Released outside, and a secondary click: both still open it.
    press(display, QPoint(20, 20));
    // The display is 240 by 62, so this point is far outside it. The view buttons treat a release
    // outside as a cancelled click; the display does not.
    release(display, QPoint(400, 300));
    send(display, QEvent::MouseButtonPress, QPoint(30, 30), Qt::RightButton, Qt::RightButton);
    send(display, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::RightButton, Qt::NoButton);
    // One call per press and release pair shows that the press and the release do not each open
    // the dialog.
    EXPECT_EQ(calls, (std::vector<std::string>{"ED", "ED"}));
}

// ---- Parameter bar ----

TEST_F(TopFrameTest, ViewButtonsCarryTheirCaptionsAndCommands)
{
    ParBar &bar = *frame->ParamBar();
    struct Case
    {
        UlKBut *button;
        int left;
        const char *caption;
        std::int64_t command;
    };
    // The buttons are 80 wide with 2 pixels between them, so the left edges go up in steps of 82.
    // The button with index 7 stands before the one with index 6.
    for (const Case &c :
         {Case{bar.BUTB(), 0, "BANKS", 99}, Case{bar.BUT(0), 82, "VOICE", 1000},
          Case{bar.BUT(5), 164, "SEQUENCER", 991}, Case{bar.BUT(7), 246, "MIDI", 132},
          Case{bar.BUT(6), 328, "GLOBALS", 106}}) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->Caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(c.button->CommandFlag, c.command);
        EXPECT_EQ(c.button->Style, 201);
        EXPECT_EQ(c.button->geometry(), QRect(c.left, 0, 80, 15));
    }
    // These slots hold no button, so code that walks the indices must expect null.
    for (const int unused : {1, 2, 3, 4, 8})
        EXPECT_EQ(bar.BUT(unused), nullptr);
}

TEST_F(TopFrameTest, ClickingAViewButtonRunsItsCommandButReleasingOutsideDoesNot)
{
    // Joins the controls to the command dispatcher, so a click runs the whole way from mouse event
    // to hook. The hook carries 64-bit numbers, which the dispatcher takes as int.
    ControlHooks::SendCommandMessage().set(
        [](std::int64_t index, std::int64_t code, std::int64_t a, std::int64_t b) {
            ModuleNew::SendCommandMessage(static_cast<int>(index), static_cast<int>(code),
                                          static_cast<int>(a), static_cast<int>(b));
        });
    std::vector<std::string> commands;
    std::vector<int> views;
    int midiSetups = 0;
    midiHooks().editorsListMenu.set([&](const std::string &name) { commands.push_back(name); });
    midiHooks().organizeEdit.set([&](int mode) { views.push_back(mode); });
    midiHooks().showMidiSetup.set([&] { ++midiSetups; });

    ParBar &bar = *frame->ParamBar();
    // Five clicks are shared among three outcomes: three named commands, one change of view with
    // mode 2 for VOICE, and one MIDI setup.
    for (UlKBut *button : {bar.BUTB(), bar.BUT(0), bar.BUT(5), bar.BUT(7), bar.BUT(6)})
        click(*button, QPoint(40, 7));
    press(*bar.BUT(0), QPoint(40, 7));
    // At x = 200 the pointer has left the 80-pixel button, so the press is given up; otherwise a
    // second 2 would stand in views.
    release(*bar.BUT(0), QPoint(200, 7));

    EXPECT_EQ(commands, (std::vector<std::string>{"Banks", "Seq", "Global"}));
    EXPECT_EQ(views, (std::vector<int>{2}));
    EXPECT_EQ(midiSetups, 1);
}

// ---- Status lines ----

TEST_F(TopFrameTest, StatusLineReportsOfParameterMessages)
{
    StatusLabel line;
    line.resize(260, 28);
    line.InitializeMe(QStringLiteral("Ready"), QStringLiteral("System"), 12, Qt::white, false, 0,
                      Qt::black);
    const QString name29 = QString::fromStdString(par(29).getCaption());
    // Code 0 is not its own parameter number but is looked up, so the expected text is built from
    // the same table.
    const std::int64_t parameterOf0 = Q_6_Control_Module::PAMP(0).value_or(-1);
    struct Case
    {
        bool transmitted;
        std::int64_t code, value;
        QString first, second;
    };
    // The order of the cases matters, since the line keeps its text between them: the third
    // expects the first line that the second left. Codes without a parameter of their own show the
    // code less 4000, so 4444 gives 444 and 1024 gives -2976.
    const Case cases[] = {
        {true, 29, 64, "Trn PAR:29 - NRPN: 29 Val: 64", name29},
        {true, 127, 5, "Trn  NRPN: 127 Val: 5", ""},
        {true, 4444, 99, "Trn  NRPN: 127 Val: 5", ""}, // keeps the first line alone
        {false, 4444, 3, "Rec   PAR:444 - NRPN: 4444 Val: 3", ""},
        {false, 1024, 0, "Rec   PAR:-2976 - NRPN: 1024 Val: 0", ""},
        {false, 29, -7, "Rec PAR:29 - NRPN: 29 Val: -7", name29},
        {false, 0, 1, QStringLiteral("Rec PAR:%1 - NRPN: 0 Val: 1").arg(parameterOf0),
         QString::fromStdString(par(parameterOf0).getCaption())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        if (c.transmitted)
            line.CaptionTRN(c.code, c.value);
        else
            line.CaptionREC(c.code, c.value);
        EXPECT_EQ(line.xCaption, c.first);
        EXPECT_EQ(line.xSecondLine, c.second);
        EXPECT_EQ(line.FontSize, 14);
        // A point near the bottom right corner, clear of the text, shows that a report repaints
        // the ground in its own colour and not in the black given at the start.
        EXPECT_EQ(QColor(line.PPP.pixel(258, 26)), QColor(0x20, 0x21, 0x24));
    }
}

TEST_F(TopFrameTest, StatusLineCaptionAndBackingPicture)
{
    StatusLabel line;
    line.resize(100, 20);
    line.InitializeMe(QString(), QStringLiteral("System"), 12, Qt::white, false, 0,
                      QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(line.PPP.size(), QSize(100, 20));
    // An empty caption leaves the ground alone.
    for (int x = 0; x < 100; x += 7)
        EXPECT_EQ(QColor(line.PPP.pixel(x, 10)), QColor(0x10, 0x20, 0x30));
    line.Caption(QStringLiteral("Hello"));
    EXPECT_NE(line.PPP.copy(0, 0, 40, 20), QImage(40, 20, line.PPP.format()));
    // A larger line still shows the picture at its first size.
    line.setBounds(0, 0, 200, 40);
    // The picture is made once, at the size the line has when it is initialized, so a line must
    // have its size before InitializeMe.
    EXPECT_EQ(line.PPP.size(), QSize(100, 20));
    // Before its picture exists a line only remembers the text.
    StatusLabel bare;
    bare.Caption(QStringLiteral("x"));
    bare.CaptionTRN(5, 1);
    // Without a picture there is nothing to draw on, so both calls must leave it null and only
    // update the fields.
    EXPECT_TRUE(bare.PPP.isNull());
    EXPECT_EQ(bare.FontSize, 14);
}

// ---- The whole strip, for the eye ----

TEST_F(TopFrameTest, ScreenshotOfTheTopFrame)
{
    NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
    // 960 leaves room for the last section, which ends at 933.
    frame->setBounds(0, 0, 960, 110);
    ULK_Program &edit = *Declaration_Module::EVL_EDIT;
    edit.SetNameA("Orbit Strings");
    edit.SetCat(4);
    edit.set_PARM(98, 120);
    edit.set_PARM(102, 1);
    Program_Module::Cur_SBn = 2;
    Program_Module::Cur_SPr = 17;
    frame->showProgram(edit);
    TransferLink::setOnLine();
    frame->M_INDI()->Trigger_IN();
    frame->M_INDI()->Trigger_OUT();
    QApplication::processEvents();

    const QImage shot = frame->grab().toImage();
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + QStringLiteral("/screenshots");
    // The folder may not exist on a fresh build tree; mkpath also succeeds when it is already
    // there.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/top-frame.png")));
    // The image equals the widget size only at one image pixel per widget pixel, the same
    // condition the pixel tests rest on.
    EXPECT_EQ(shot.size(), QSize(960, 110));
    NewLibrary_Module::PLIB.reset();
}

} // namespace
