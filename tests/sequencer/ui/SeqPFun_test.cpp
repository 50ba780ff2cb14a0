/*
 * Drives the functions dialog with simulated clicks and direct scroll calls, then checks what
 * reaches the sequence, the undo history, the sent bytes and the painted surface. Each test starts
 * with the dialog already open over a filled 16-step sequence with no track marked. Marks live in
 * seq().Track_E and the range in seq().SeqFunStart and SeqFunEnd, so tests compare these with what
 * the dialog's controls show. Steps and tracks count from 0 in the data, while captions count
 * steps from 1.
 */
#include "sequencer/ui/SequencerWindowFixture.h"

#include "controls/GF_CheckClass.h"
#include "controls/HorScrollClass.h"
#include "controls/SimpleLabel.h"
#include "controls/UlKBut.h"
#include "midi/SysexMessage.h"
#include "support/Pointer.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

class SeqPFunTest : public SequencerWindowFixture
{
protected:
    // Every track holds notes 40 + track over a 16-step sequence.
    void SetUp() override
    {
        SequencerWindowFixture::SetUp();
        // Fills 64 steps, more than the 16 in play, so steps beyond the last one hold notes too.
        for (int track = 0; track < 6; ++track)
            for (int step = 0; step < 64; ++step)
                put({track, step, 40 + track, 90});
        setLastStep(15);
        // Clears the marks before the dialog opens: the warning test needs none set, and a click
        // on a track box must turn its mark on, not off.
        seq().Track_E.fill(false);
        open();
        editor().SeqFunctions()->Clicked();
    }

    // Valid only while the dialog exists; once it may be gone, ask SeqPFun::existing() instead.
    static SeqPFun &dialog() { return *SeqPFun::existing(); }

    // Needs exactly one row with this text. A failed ASSERT leaves only this helper, so the
    // calling test carries on without the click.
    static void clickRow(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        // visualItemRect() is in viewport coordinates, so the click must go to the viewport rather
        // than the list.
        Pointer::clickOn(*list->viewport(), list->visualItemRect(items.first()).center());
    }
};

TEST_F(SeqPFunTest, FunctionsButtonOpensTheDialogOnTheWholeSequence)
{
    ASSERT_NE(SeqPFun::existing(), nullptr);
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Sequencer Functions"));
    EXPECT_TRUE(newUpdateModule::SeqPFun_Win);
    EXPECT_EQ(seq().SeqFunStart, 0);
    EXPECT_EQ(seq().SeqFunEnd, 15);
    EXPECT_EQ(dialog().ScrEnd()->Max, 15);
    // The start can go no further than one step before the last, here 14 against 15.
    EXPECT_EQ(dialog().ScrStart()->Max, 14);
    EXPECT_EQ(dialog().StartCap()->xCaption, QStringLiteral("1"));
    EXPECT_EQ(dialog().EndCap()->xCaption, QStringLiteral("16"));
    EXPECT_TRUE(surface().HasStepsSelected);
    EXPECT_EQ(dialog().List2()->count(), 10);
    EXPECT_EQ(dialog().List11()->count(), 11);
    // A second press leaves one dialog.
    SeqPFun *first = SeqPFun::existing();
    editor().SeqFunctions()->Clicked();
    EXPECT_EQ(SeqPFun::existing(), first);
    // Closing the sequencer window closes the dialog too.
    SeqGP::existing()->close();
    // Delivers pending deferred deletions now, as no event loop is running that would do it before
    // the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SeqPFun::existing(), nullptr);
    EXPECT_FALSE(newUpdateModule::SeqPFun_Win);
}

// The dialog opens with no row of either list highlighted, also once it is the active window.
TEST_F(SeqPFunTest, TheDialogOpensWithNoRowHighlighted)
{
    dialog().activateWindow();
    // A Qt item view that gains focus without a current item may choose one itself, so the rows
    // are checked only after activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    QApplication::processEvents();
    for (QListWidget *list : {dialog().List2(), dialog().List11()}) {
        EXPECT_EQ(list->currentRow(), -1);
        EXPECT_TRUE(list->selectedItems().isEmpty());
    }
}

// Every row of both lists shows whole inside its list, and the headings read light on the
// dark window face.
TEST_F(SeqPFunTest, ListsShowEveryRowWholeUnderReadableHeadings)
{
    dialog().show();
    QApplication::processEvents();
    for (QListWidget *list : {dialog().List2(), dialog().List11()}) {
        EXPECT_EQ(list->height(), 200);
        const QRect room = list->viewport()->rect();
        for (int row = 0; row < list->count(); ++row) {
            SCOPED_TRACE(list->item(row)->text().toStdString());
            const QRect cell = list->visualItemRect(list->item(row));
            // contains() needs the full rectangle inside, so a row cut by even one pixel fails.
            EXPECT_TRUE(room.contains(cell)) << cell.y() << "+" << cell.height();
        }
    }
    int headings = 0;
    for (const QLabel *label : dialog().findChildren<QLabel *>()) {
        if (label->text() != "Riffs:" && label->text() != "Functions")
            continue;
        ++headings;
        EXPECT_GT(label->palette().color(QPalette::WindowText).lightness(), 200);
    }
    // Without this count the loop would pass unnoticed if a heading's text changed and no label
    // matched.
    EXPECT_EQ(headings, 2);
}

TEST_F(SeqPFunTest, AFunctionChangesOnlyTheMarkedTracksInTheRange)
{
    Pointer::clickOn(*dialog().TrE(1), QPoint(6, 6));
    Pointer::clickOn(*dialog().TrE(3), QPoint(6, 6));
    EXPECT_TRUE(seq().Track_E[1]);
    EXPECT_TRUE(seq().Track_E[3]);
    EXPECT_TRUE(dialog().TrE(3)->Value);
    dialog().ScrStart()->SetPosition(2, true);
    dialog().ScrEnd()->SetPosition(5, true);
    EXPECT_EQ(dialog().EndCap()->xCaption, QStringLiteral("6"));
    // Drops earlier traffic so that the later comparison sees only what the transpose sends.
    clearSent();
    const QRgb trackOneBefore = surface().surfacePicture().pixel(cell(3, 41));
    clickRow(dialog().List2(), QStringLiteral("Transpose Up"));
    for (int track = 0; track < 6; ++track)
        for (int step = 0; step < 8; ++step) {
            // Both ends of the range count: on track 1, steps 2 to 5 go from 41 to 42, while steps
            // 1 and 6 stay at 41.
            const bool changed = (track == 1 || track == 3) && step >= 2 && step <= 5;
            EXPECT_EQ(noteAt(track, step), 40 + track + (changed ? 1 : 0))
                << "track " << track << " step " << step;
        }
    EXPECT_EQ(sentBytes(), SysexMessage::editBufferDump(edit().Data));
    EXPECT_EQ(undoLabels(), std::vector<std::string>{"Transpose Up"});
    EXPECT_EQ(dialog().List2()->currentRow(), -1);
    // The surface shows the result at once: track 1 has left row 41 at step 3.
    EXPECT_NE(surface().surfacePicture().pixel(cell(3, 41)), trackOneBefore);

    // Shift Right moves the range one step along.
    clickRow(dialog().List2(), QStringLiteral("Shift Right"));
    // The range follows the shifted notes, so its start goes from 2 to 3 and the riff below begins
    // there.
    EXPECT_EQ(seq().SeqFunStart, 3);
    EXPECT_EQ(dialog().StartCap()->xCaption, QStringLiteral("4"));
    EXPECT_EQ(dialog().ScrStart()->Value, 3);

    // A riff records one undo step per marked track.
    clickRow(dialog().List11(), QStringLiteral("Major"));
    EXPECT_EQ(undoLabels(),
              (std::vector<std::string>{"Transpose Up", "Shift Right", "riffs", "riffs"}));
    // Four entries need four undos, newest first: two riffs, the shift, then the transpose. Track
    // 1 is then back at 40 + 1 = 41.
    newUpdateModule::undoHistory().Function_Undo();
    newUpdateModule::undoHistory().Function_Undo();
    newUpdateModule::undoHistory().Function_Undo();
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(noteAt(1, 3), 41);
}

TEST_F(SeqPFunTest, NoMarkedTrackShowsTheWarningForTwoSeconds)
{
    const Bytes before = stepBytes();
    clickRow(dialog().List2(), QStringLiteral("Cycle Left"));
    EXPECT_EQ(stepBytes(), before);
    EXPECT_TRUE(dialog().Stat()->isVisible());
    EXPECT_EQ(dialog().Stat()->xCaption, QString::fromLatin1(SeqPFun::WarningText));
    EXPECT_EQ(dialog().Stat()->y(), 310);
    EXPECT_TRUE(dialog().Timer1().isActive());
    EXPECT_EQ(dialog().Timer1().interval(), 2000);
    // Fires the timeout by hand, so the hiding is tested without a two-second wait.
    emit dialog().Timer1().timeout({});
    EXPECT_FALSE(dialog().Stat()->isVisible());
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 0u);
    // Closing the dialog stops the surface marking the range.
    dialog().close();
    // Checked straight after close(), with no deferred deletion delivered, so closing alone must
    // clear both flags.
    EXPECT_FALSE(surface().HasStepsSelected);
    EXPECT_FALSE(newUpdateModule::SeqPFun_Win);
}
