#pragma once

#include "sequencer/Templates_Module.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class TemplateGridCont;
class UlKBut;

// What the two template library windows share: the row of buttons (LOAD FROM..., ADD, EDIT,
// SAVE), the template grid, SEND and "Auto Send", the commands behind them, the library read
// when the window is first made, and the window's behaviour (hides on close and on Escape, keys
// to the computer-keyboard audition, the grid sized to whole rows). Seq_Lib_Win and Flt_Lib_Win
// give the kind, the title and the places of the controls.
class TemplateLibWin : public QWidget
{
    Q_OBJECT
public:
    bool AutoSend = false;

    // Lets the template file readers add through the windows' grids (making a window when
    // needed), as start-up does.
    static void installHooks();

    UlKBut *ButAdd() const { return m_add; }
    UlKBut *ButLoad() const { return m_load; }
    UlKBut *ButSave() const { return m_save; }
    UlKBut *ButEdit() const { return m_edit; }
    UlKBut *ButSend() const { return m_send; }
    QCheckBox *CheckAuto() const { return m_auto; }
    TemplateGridCont *grid() const { return m_grid; }
    Templates_Module::Kind kind() const { return m_kind; }

    void ButAdd_Changed();
    void ButLoad_PopMenu(std::int64_t index);
    void ButSave_Changed();
    void ButEdit_PopMenu(std::int64_t index);
    QString Grid_GetCaption(std::int64_t row, std::int64_t column) const;
    void Grid_ValueChanged(std::int64_t row);
    void ButSend_Changed();
    void CheckAuto_Action();
    void ResizeMe();
    void PreLoad_Lib();
    void PreSave_Lib();
    // SEND: the selected template into the edit program, when one is selected and shown.
    void Send_Template();

    // The texts of the EDIT questions.
    static constexpr const char *ClearAllQuestion =
        "Remove all templates from this list? This cannot be undone.";
    static constexpr const char *DeleteQuestion = "Delete the selected template?";

protected:
    struct Layout
    {
        const char *title;
        int width;
        int addLeft;
        int loadLeft;
        int saveLeft;
        int editLeft;
        int sendLeft;
        int autoLeft;
        const char *addTooltip;
    };
    TemplateLibWin(Templates_Module::Kind kind, const Layout &layout, TemplateGridCont *grid,
                   Qt::WindowFlags flags);
    // Builds the menus and runs the opening (library read, grid shown); called by the
    // subclass's constructor once its own controls stand.
    void Event_Open();
    // Entries of LOAD FROM... after the bank entries (the sequencer window's extra entry).
    virtual void addLoadEntries(UlKBut &button);
    virtual void loadEntry(std::int64_t index);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    UlKBut *makeButton(int left, int top, int width, const QString &tooltip);
    bool selectionValid() const;

    Templates_Module::Kind m_kind;
    UlKBut *m_add = nullptr;
    UlKBut *m_load = nullptr;
    UlKBut *m_save = nullptr;
    UlKBut *m_edit = nullptr;
    TemplateGridCont *m_grid = nullptr;
    UlKBut *m_send = nullptr;
    QCheckBox *m_auto = nullptr;
};
