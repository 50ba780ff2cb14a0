#pragma once

#include "controls/ScrolledRowGrid.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class QPainter;

// The self-drawn program picker of the generator views: one program of the store per row
// (bank BN, program PR), texts asked of the owner (GetCaption), the selected row marked, and
// its own vertical scroll bar in a 20-pixel strip on the right. Style 1 (two columns in
// 22-pixel rows) is what the generator views use; style 0 (six fields in 46-pixel rows) also
// takes drops and names the slots of a program swap.
class UlkGridCont : public ScrolledRowGrid
{
    Q_OBJECT
public:
    // The index of a grid that is not a member of a control array; never a slot of a swap.
    static constexpr std::int64_t NoIndex = std::numeric_limits<std::int32_t>::min();
    // The text a bank-drag item carries.
    static constexpr const char *BankDragText = "Obj_Bank";

    explicit UlkGridCont(QWidget *parent = nullptr);
    ~UlkGridCont() override;

    // ---- Owner's events; one left unset does nothing (OpenMe counts as false, GetCaption as
    // the empty text) ----
    std::function<void(std::int64_t row)> ValueChanged;
    std::function<void(std::int64_t row, std::int64_t column, int x, int y)> Pop;
    std::function<QString(std::int64_t row, std::int64_t column)> GetCaption;
    std::function<void(std::int64_t row, std::int64_t column, int x, int y)> Pop_Menu;
    std::function<bool()> OpenMe;
    std::function<void()> mouse_DoubleClick;

    // ---- Public fields ----
    std::int64_t Style = 0;
    std::vector<std::int64_t> BN = std::vector<std::int64_t>(128, 0);
    std::vector<std::int64_t> PR = std::vector<std::int64_t>(128, 0);
    QImage PPP;
    QImage LIST;
    QImage SLD;
    std::int64_t Untitled = 0;
    bool drag_OBJ = false;
    // The position in a control array of grids (the bank such a grid stands for in a swap).
    std::int64_t Index = NoIndex;
    // Set once a bank drag started from any grid since the last press on a grid.
    static bool dragprg_OBJ;

    // ---- Structure and drawing ----
    // Applies the style (unless OpenMe answers true); runs once, at the first showing unless
    // the owner opens the grid before.
    void Event_Open() override;
    void Event_Paint(QPainter &g) override;
    void Set_Style(std::int64_t style);
    void setColors_Columns(std::int64_t column, std::uint32_t fore, std::uint32_t foreSel);
    void SetColors_Back(std::uint32_t back, std::uint32_t backSel, std::uint32_t grid);
    void setRows();
    // The picture of one row; a row outside 0..Rows - 1 gets its background only.
    QImage f_drawRow(std::int64_t row);
    void RePaint(QPainter &g);

    // ---- Selection and the program drag ----
    bool Event_MouseDown(int x, int y, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Action();
    void Make_LIst();
    void Make_Scroll();

    // ---- Filling and bank drag ----
    void Populate_Bank(std::int64_t bank);
    void Populate_Arp();
    void Populate_Cat(std::int64_t category);
    void Populate_Cat_Menu();
    void Populate_FromKids();
    void Bank_Drag_start(int x, int y, std::int64_t bank, std::int64_t program);
    void Bank_Drag_End();
    bool Event_DragOver(int x, int y, const QString &dragText);
    void Event_DropObject(const QString &dragText);
    // True while a bank drag is recorded (from its start until a drop ends it or the next
    // drag start replaces it).
    static bool bankDragRecorded();

    // The ground of the scroll strip.
    std::uint32_t backColor() const { return StripColour; }

protected:
    QString cellCaption(std::int64_t row, std::int64_t column) override;
    void rowChosen(std::int64_t row) override;
    bool pressRow(std::int64_t row, int x, int y, Qt::MouseButton button,
                  Qt::KeyboardModifiers modifiers) override;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void fill(const std::vector<std::pair<std::int64_t, std::int64_t>> &pairs);
};
