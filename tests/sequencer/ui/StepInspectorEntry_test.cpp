// The sequencer window's own context menu, the way into the step inspector.

#include "sequencer/ui/SequencerWindowFixture.h"

#include "midi/MidiHooks.h"
#include "sequencer/ui/DebSeq.h"
#include "sequencer/ui/SqS_CapTie_control.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Ver_Control.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QTableWidget>

namespace {

class StepInspectorEntry : public SequencerWindowFixture
{
protected:
    void SetUp() override
    {
        SequencerWindowFixture::SetUp();
        midiHooks().showStepInspector.set([] { DebSeq::showInspector(); });
    }
    void TearDown() override
    {
        delete DebSeq::existing();
        midiHooks().showStepInspector.reset();
        SequencerWindowFixture::TearDown();
    }

    // The context menu request the platform sends after a right press (or for the Menu key,
    // to the widget with the focus); it climbs to the parents that leave it.
    static void contextMenu(QWidget *target, QPoint at,
                            QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse)
    {
        QContextMenuEvent event(reason, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(StepInspectorEntry, TheWindowsContextMenuOpensTheInspectorOnTheCurrentSteps)
{
    setLastStep(15);
    put({{1, 3, 64, 100}});
    open();
    SeqEditCon &window = editor();
    const struct
    {
        const char *where;
        QWidget *target;
        QPoint at;
        QContextMenuEvent::Reason reason;
    } ways[] = {
        {"the window's ground", &window, QPoint(4, window.height() - 4), QContextMenuEvent::Mouse},
        {"the step ruler", window.SHC(), QPoint(20, 5), QContextMenuEvent::Mouse},
        {"the note names", window.SVC(), QPoint(5, 20), QContextMenuEvent::Mouse},
        {"a caption", window.InfoText(), QPoint(2, 2), QContextMenuEvent::Mouse},
        {"the Menu key", &window, QPoint(10, 10), QContextMenuEvent::Keyboard},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.where);
        delete DebSeq::existing();
        menus.clear();
        contextMenu(way.target, way.at, way.reason);
        EXPECT_EQ(menus, std::vector<std::string>{"Step Inspector"});
        DebSeq *inspector = DebSeq::existing();
        ASSERT_NE(inspector, nullptr);
        EXPECT_TRUE(inspector->isVisible());
        // Filled from the edit program: track 2's note at step 4.
        EXPECT_EQ(inspector->seq()->item(5, 3)->text(), "E5");
    }

    // Dismissed, the menu opens nothing.
    delete DebSeq::existing();
    answerMenus = false;
    contextMenu(&window, QPoint(4, window.height() - 4));
    EXPECT_EQ(DebSeq::existing(), nullptr);
}

// Where a right click already means something (the note surface's note menu, the tie strip's
// tie), the window adds no menu of its own.
TEST_F(StepInspectorEntry, ControlsWithTheirOwnRightClickKeepIt)
{
    setLastStep(15);
    open();
    SqS_Surface_Control &notes = surface();
    const int row = static_cast<int>(127 - notes.pTop - 3); // a note row in view
    menus.clear();
    answerMenus = false;
    press(&notes, cell(2, row), Qt::RightButton);
    contextMenu(&notes, cell(2, row));
    // Released as a user does: a button left down would hold every later test's pointer.
    QTest::mouseRelease(&notes, Qt::RightButton, {}, cell(2, row));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].rfind("Create note", 0), 0u) << menus[0];

    menus.clear();
    contextMenu(editor().SqS_CapT(), QPoint(5, 5));
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(DebSeq::existing(), nullptr);
}

} // namespace
