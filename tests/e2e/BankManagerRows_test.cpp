// The bank manager's list shows about a dozen of a bank's hundred rows: a click on a row
// further down comes once the wheel has brought it into sight, as the user does it. The tests
// that click a slot a run reached (EditorPanelRun::clickRow) rely on it for any slot.
#include "EditorPanelRun.h"

namespace {

class BankManagerRows : public EditorPanelRun
{
protected:
    void SetUp() override
    {
        EditorPanelRun::SetUp();
        startPastSplash();
    }
};

TEST_F(BankManagerRows, ARowOutOfSightIsClickedOnceTheWheelHasBroughtItThere)
{
    P_BANK &window = bankManager();
    ProgramListBox &list = *window.PrgGrid();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window(), Patience));
    // However tall an earlier run left the window: below the rows in sight, the last of the
    // bank, then back above them.
    const int inSight = list.viewport()->height() / list.defaultRowHeight();
    ASSERT_LT(inSight, 90) << "rows in sight";
    for (const int row : {inSight + 3, 99, 3}) {
        SCOPED_TRACE("row " + std::to_string(row));
        ASSERT_NO_FATAL_FAILURE(clickRow(window, row));
    }
}

} // namespace
