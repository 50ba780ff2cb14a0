/*
 * Drives the step inspector window through its menu command, real mouse clicks and slider changes,
 * and checks its grid, readout, edits and drawing. The tests put step bytes into the edit program,
 * open the window, and compare what it shows with those bytes or with the NRPNs it sent. The grid
 * and the readout are filled separately: a click reloads the readout for the chosen cell, while
 * the grid changes on a refill or a SetParam call. A put after opening therefore stays invisible
 * until one of these happens.
 */
#include "sequencer/SequencerFixture.h"

#include "midi/ModuleNew.h"
#include "sequencer/ui/DebSeq.h"
#include "sequencer/ui/Sequen_Module_Paint.h"
#include "support/Pointer.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

namespace {

using Nrpns = std::vector<std::pair<int, int>>;

} // namespace

class DebSeqTest : public SequencerFixture
{
protected:
    void SetUp() override
    {
        SequencerFixture::SetUp();
        // Command 5030 reaches the window through this hook, so it has to be set before a test
        // calls open().
        midiHooks().showStepInspector.set([] { DebSeq::showInspector(); });
    }

    void TearDown() override
    {
        // The window goes while the base fixture's state still stands. After a test without an
        // open window existing() is null, and deleting null does nothing.
        delete DebSeq::existing();
        SequencerFixture::TearDown();
    }

    // Command 5030, as the sequencer window's "Step Inspector" item sends it.
    DebSeq &open()
    {
        ModuleNew::SendCommandMessage(0, 5030, 0, 0);
        DebSeq *window = DebSeq::existing();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    static std::string text(const QLabel *label) { return label->text().toStdString(); }

    // A click on a grid cell.
    static void click(DebSeq &window, int row, int column)
    {
        QTableWidget *grid = window.seq();
        // visualItemRect answers in viewport coordinates, so a far column such as step 64 has to
        // be scrolled into view first or its centre could lie outside the area that can be
        // clicked.
        grid->scrollToItem(grid->item(row, column));
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        Pointer::clickOn(*grid->viewport(), cell.center());
    }
};

TEST_F(DebSeqTest, GridShowsEveryStepByteOfTheSixTracks)
{
    setLastStep(63);
    put({{2, 4, 200, 100}, {0, 5, 0, 128}, {1, 5, 127, 128}, {5, 63, 60 + 128, 0}});
    DebSeq &window = open();
    EXPECT_EQ(window.windowTitle(), "Sequencer Note List");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.seq()->rowCount(), 25);
    EXPECT_EQ(window.seq()->columnCount(), 64);

    struct Cell
    {
        int row;
        int column;
        std::string text;
    };
    // Row 0 holds step numbers; after it each track takes four rows: note, tie bit, velocity,
    // velocity high bit. A zero-based track t starts at row 1 + 4 * t, so track 2 starts at row 9.
    // Its note byte 200 splits into 200 - 128 = 72, shown as C6, and a set tie bit, shown as X. A
    // velocity of 0 reads "Rest" on the first track but "0" on the others.
    const std::vector<Cell> cells{
        {0, 0, "1"},    {0, 63, "64"}, {9, 4, "C6"},   {10, 4, "X"},
        {11, 4, "100"}, {12, 4, "."},                                 // track 3, byte 200
        {1, 5, "C0"},   {2, 5, "."},   {3, 5, "Rest"}, {4, 5, "X"},   // track 1
        {5, 5, "G10"},  {6, 5, "."},   {7, 5, "0"},    {8, 5, "X"},   // track 2
        {21, 63, "C5"}, {22, 63, "X"}, {23, 63, "0"},  {24, 63, "."}, // track 6
        {3, 0, "Rest"}, {4, 0, "X"},   {7, 0, "0"},    {8, 0, "."},
    };
    for (const Cell &c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(window.cellText(c.row, c.column), c.text);
    }

    // Captions beside their rows, colours by row alone.
    EXPECT_EQ(text(window.StL(0)), "Note 1");
    EXPECT_EQ(text(window.StL(3)), "Velocity 1 hi bit");
    EXPECT_EQ(text(window.StL(22)), "Velocity 6");
    // Captions have no entry for the step number row, so caption i belongs to grid row i + 1. They
    // stand 20 pixels apart: 60 + 23 * 20 = 520.
    EXPECT_EQ(window.StL(0)->y(), 60);
    EXPECT_EQ(window.StL(23)->y(), 520);
    EXPECT_EQ(DebSeq::rowColour(0), QColor(0xF4F4F4));
    for (const int row : {1, 2, 5, 6, 21, 22})
        EXPECT_EQ(DebSeq::rowColour(row), QColor(0xE2ECEF));
    for (const int row : {3, 4, 7, 8, 23, 24})
        EXPECT_EQ(DebSeq::rowColour(row), QColor(0xD3D3D3));
    EXPECT_EQ(window.seq()->item(0, 40)->background().color(), QColor(0xF4F4F4));
    EXPECT_EQ(window.seq()->item(13, 40)->background().color(), QColor(0xE2ECEF));
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(DebSeqTest, ClickedCellSelectsStepAndTrackAndLoadsTheReadoutWithoutSending)
{
    setLastStep(63);
    put({{0, 9, 60 + 128, 128}, {1, 9, 61, 128}, {3, 9, 62, 77}});
    DebSeq &window = open();
    // Before any click the readout shows step 1 of track 1.
    EXPECT_EQ(text(window.NStat()), "Step 1   Note 1");

    struct Pick
    {
        int row;
        int column;
        std::string status;
        std::string note;
        std::string tie;
        std::string velocity;
        std::string inSequence;
    };
    // All four rows of a track select the same step and track: rows 1 to 4 give Note 1, and row 16
    // gives (16 - 1) / 4 = 3, shown as Note 4. Row 0 belongs to no track. The last pick has no
    // bytes put for it and reads as zeros.
    const std::vector<Pick> picks{
        {0, 9, "Step 10   Note 1", "C5", "X", "Rest", "X"},
        {4, 9, "Step 10   Note 1", "C5", "X", "Rest", "X"},
        {5, 9, "Step 10   Note 2", "C#5", ".", "0", "X"},
        {16, 9, "Step 10   Note 4", "D5", ".", "77", "."},
        {24, 9, "Step 10   Note 6", "C0", ".", "0", "."},
    };
    for (const Pick &p : picks) {
        SCOPED_TRACE(p.row);
        click(window, p.row, p.column);
        EXPECT_EQ(window.Cur_Step, 9);
        EXPECT_EQ(text(window.NStat()), p.status);
        EXPECT_EQ(text(window.NoteNo()), p.note);
        EXPECT_EQ(text(window.NoteHB()), p.tie);
        EXPECT_EQ(text(window.NoteVel()), p.velocity);
        EXPECT_EQ(text(window.NoteVelHB()), p.inSequence);
    }
    EXPECT_EQ(window.Cur_Note, 5);
    EXPECT_EQ(window.NoteVal()->value(), 12); // note 0 lies below the slider's range
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(DebSeqTest, SlidersAndFlagsEditTheCurrentStepFromTheEditProgram)
{
    setLastStep(63);
    put({{2, 7, 60 + 128, 90}, {2, 8, 60, 228}});
    DebSeq &window = open();
    click(window, 9, 7); // track 3, step 8

    window.NoteVal()->setValue(61);
    window.NoteVelVal()->setValue(40);
    // The slider replaces the low seven bits only, so the tie bit of 188 survives and the byte
    // becomes 61 + 128 = 189.
    EXPECT_EQ(noteAt(2, 7), 61 + 128);
    EXPECT_EQ(velocityAt(2, 7), 40);
    // Note bytes are numbered 137 + 128 * track + step and velocity bytes 201 + 128 * track +
    // step. Track 2, step 7 gives 137 + 256 + 7 = 400 and 201 + 256 + 7 = 464.
    EXPECT_EQ(nrpnsSent(), (Nrpns{{400, 189}, {464, 40}}));
    // The window's own edits reach the grid at the next filling only.
    EXPECT_EQ(window.cellText(9, 7), "C5");

    // The slider passes on only values that differ from the last it passed on.
    clearSent();
    click(window, 9, 8);
    EXPECT_EQ(window.NoteVal()->value(), 60);
    // Selecting step 9 moved the slider to 60 but left 61 as the last value passed on, so 61 sends
    // nothing here and 62 is the first to go out.
    window.NoteVal()->setValue(61);
    EXPECT_TRUE(nrpnsSent().empty());
    window.NoteVal()->setValue(62);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{401, 62}}));

    // Each flag press reads the edit program afresh: two presses give the bit back, and a byte
    // changed meanwhile behind the window's back is the one that is edited.
    clearSent();
    Pointer::clickOn(*window.NoteHB());
    EXPECT_EQ(noteAt(2, 8), 62 + 128);
    Pointer::clickOn(*window.NoteHB());
    EXPECT_EQ(noteAt(2, 8), 62);
    put({2, 8, 70, 100});
    Pointer::clickOn(*window.NoteVelHB());
    // The velocity 100 just put is what gets the bit, 100 + 128 = 228, not the 228 that was there
    // when the window opened.
    EXPECT_EQ(velocityAt(2, 8), 228);
    window.NoteVal()->setValue(63);
    EXPECT_EQ(noteAt(2, 8), 63);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{401, 190}, {401, 62}, {465, 228}, {401, 63}}));
}

TEST_F(DebSeqTest, CommandRefillsTheOpenWindowAndClosingForgetsTheCurrentCell)
{
    setLastStep(63);
    DebSeq &window = open();
    click(window, 13, 20); // track 4, step 21
    put({3, 20, 72, 228});
    EXPECT_EQ(window.cellText(13, 20), "C0");
    // Sending the command again keeps the same window and its current cell; it only rereads the
    // bytes, which turns C0 into C6.
    EXPECT_EQ(&open(), &window);
    EXPECT_EQ(window.cellText(13, 20), "C6");
    EXPECT_EQ(text(window.NoteNo()), "C6");
    EXPECT_EQ(window.Cur_Note, 3);
    EXPECT_EQ(window.Cur_Step, 20);

    window.close();
    // Closing only schedules the deletion, so the deferred delete has to be delivered before
    // existing() can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(DebSeq::existing(), nullptr);
    DebSeq &again = open();
    EXPECT_EQ(again.Cur_Note, 0);
    EXPECT_EQ(again.Cur_Step, 0);
    EXPECT_EQ(text(again.NStat()), "Step 1   Note 1");
}

TEST_F(DebSeqTest, SetParamWritesTheCellsOfOneStepByte)
{
    DebSeq &window = open();
    // 904 is the last step byte, 201 + 128 * 5 + 63: the velocity of track 5 at step 63. Its value
    // 161 splits into 33 and a set high bit, which go to rows 23 and 24.
    window.SetParam(904, 128 + 33);
    EXPECT_EQ(window.cellText(23, 63), "33");
    EXPECT_EQ(window.cellText(24, 63), "X");
    window.SetParam(265 + 2, 60);
    EXPECT_EQ(window.cellText(5, 2), "C5");
    window.SetParam(201, 0);
    EXPECT_EQ(window.cellText(3, 0), "Rest");

    // Step bytes span 137 to 904, so these two numbers lie just outside either end.
    window.SetParam(136, 200);
    window.SetParam(905, 200);
    for (int row = 1; row < 25; ++row)
        EXPECT_NE(window.cellText(row, 63), "G10");

    // The current cell's byte reloads the readout from the edit program; another track's byte
    // at the same step does not.
    click(window, 1, 4);
    put({0, 4, 50, 228});
    // 393 is 137 + 128 * 2, the notes of track 2, while the current cell is on track 0. The
    // readout keeps C0 until 137 + 4 arrives, then shows the 50 put earlier as D4.
    window.SetParam(393 + 4, 50);
    EXPECT_EQ(text(window.NoteNo()), "C0");
    window.SetParam(137 + 4, 50);
    EXPECT_EQ(text(window.NoteNo()), "D4");
}

TEST_F(DebSeqTest, GridFollowsTheWindowWidth)
{
    DebSeq &window = open();
    EXPECT_EQ(window.seq()->width(), window.width() - 107);
    const QRect slider = window.NoteVelVal()->geometry();
    window.resize(window.width() + 200, window.height());
    QApplication::processEvents();
    EXPECT_EQ(window.seq()->width(), window.width() - 107);
    EXPECT_EQ(window.NoteVelVal()->geometry(), slider);
    window.resize(80, window.height());
    QApplication::processEvents();
    // At 80 pixels the usual formula would give 80 - 107 = -27; the grid's width stops at 0
    // instead.
    EXPECT_EQ(window.seq()->width(), 0);
}

TEST_F(DebSeqTest, BackgroundTilesRunPastTheEdges)
{
    // Fills an image larger than the painted area with a marker colour, so a pixel that still has
    // it was not reached by the background.
    const auto paintedAt = [](int width, int height, QPoint where) {
        QImage image(1200, 700, QImage::Format_ARGB32);
        image.fill(QColor(1, 2, 3));
        QPainter g(&image);
        Sequen_Module::MakeBackGround(g, width, height);
        g.end();
        return image.pixelColor(where) != QColor(1, 2, 3);
    };
    EXPECT_TRUE(paintedAt(946, 484, {999, 499}));
    EXPECT_FALSE(paintedAt(946, 484, {1001, 50}));
    EXPECT_FALSE(paintedAt(946, 484, {50, 501}));
    // A width of exactly 1000 starts one more column of tiles, reaching x 1099, whereas 946 ends
    // before x 1001.
    EXPECT_TRUE(paintedAt(1000, 484, {1099, 50}));
    EXPECT_FALSE(paintedAt(-1, 484, {5, 5}));
}

TEST_F(DebSeqTest, ValuesStandInFramedWhiteBoxes)
{
    setLastStep(63);
    put({0, 0, 60 + 128, 100 + 128});
    DebSeq &window = open();
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    const QDir folder(QStringLiteral(ORVANE_BINARY_DIR "/screenshots"));
    folder.mkpath(QStringLiteral("."));
    shot.save(folder.filePath(QStringLiteral("step-inspector.png")));
    for (const QLabel *label :
         {window.NoteNo(), window.NoteHB(), window.NoteVel(), window.NoteVelHB()}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect box = label->geometry();
        EXPECT_EQ(shot.pixelColor(box.topLeft()), QColor(Qt::black));
        // QRect::bottom() is the last row inside the rectangle, so one pixel in from the left and
        // bottom edges lies just within the one-pixel black frame, in the box's white corner.
        EXPECT_EQ(shot.pixelColor(box.left() + 1, box.bottom() - 1), QColor(Qt::white));
    }
}
