#pragma once

#include "controls/ProgramListBox.h"

#include <cstdint>
#include <functional>
#include <vector>

// The bank manager's bank list: 100 rows, row i standing for slot i of the current bank
// (Program_Module::Cur_SBn), each painted from the program store in the style of the row height
// (48 expanded, 20 names only, other names and category). Choosing a row makes that slot the
// current program: selected on the synthesizer, or, while the owner's "Use Loaded Data" is on
// (isAUTO), the stored copy is played into the edit buffer. A contextual click offers copy,
// paste, rename and initialize; writes go through the program spool window.
class ListBox_Prog_Class : public ProgramListBox
{
    Q_OBJECT
public:
    explicit ListBox_Prog_Class(QWidget *parent = nullptr);

    // Owner events; unset they answer false and 0.
    std::function<void()> OpenMe;
    std::function<bool()> isAUTO;
    std::function<int()> getParentLeft;
    std::function<int()> getParentTop;

    // Registers the drops, takes the row height of the view mode and builds the 100 rows. Runs
    // by itself when the list is first shown.
    void Event_Open();
    bool Assert() const;
    std::vector<std::int64_t> get_Selected() const;
    void Action(std::int64_t row);
    void RefreshMe();
    // The panel names this slot now (a selection made here, elsewhere or on the synthesizer, or
    // its program moved by an exchange): the highlight moves to its row, sending nothing, unless
    // that row is already the first selected (a selection of several rows stays).
    void markPanelSlot(std::int64_t bank, std::int64_t program);
    bool PopUp(int x, int y);
    void EXE_RenameProgram();
    void EXE_CopyFromBank();
    void EXE_InitializeInBank();
    void EXE_PasteToBank();

    // The menu texts PopUp would offer now (indices 0..8, empty entries left out by the menu).
    std::vector<std::string> popUpTexts();

protected:
    void Event_Change() override;
    void Event_DoubleClick() override;
    void Event_PressOnSelected(int row) override;
    bool Event_MouseDown(int x, int y) override;
    bool Event_CellBackgroundPaint(QPainter &g, QSize cell, int row, int column) override;
    bool Event_CellTextPaint(QPainter &g, QSize cell, int row, int column, int x, int y) override;
    void showEvent(QShowEvent *event) override;

private:
    void drawRow(QPainter &g, QSize cell, int row, bool selected);
    std::string slotQuestion(std::int64_t first, std::int64_t last, std::string &title) const;

    bool m_opened = false;
};
