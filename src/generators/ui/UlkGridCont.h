#pragma once

#include <QImage>
#include <QWidget>

#include <array>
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
class UlkGridCont : public QWidget
{
    Q_OBJECT
public:
    // The index of a grid that is not a member of a control array; never a slot of a swap.
    static constexpr std::int64_t NoIndex = std::numeric_limits<std::int32_t>::min();
    static constexpr int ScrollStrip = 20;
    static constexpr int ScrollBarWidth = 16;
    static constexpr int ThumbHeight = 42;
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
    std::int64_t Rows = 0;
    std::int64_t RowHeight = 0;
    std::int64_t Row = -1;
    std::int64_t Style = 0;
    std::vector<std::int64_t> BN = std::vector<std::int64_t>(128, 0);
    std::vector<std::int64_t> PR = std::vector<std::int64_t>(128, 0);
    QImage PPP;
    QImage LIST;
    QImage SLD;
    std::int64_t Untitled = 0;
    bool drag_OBJ = false;
    std::int64_t msX = 0;
    // The position in a control array of grids (the bank such a grid stands for in a swap).
    std::int64_t Index = NoIndex;
    // Set once a bank drag started from any grid since the last press on a grid.
    static bool dragprg_OBJ;

    // ---- Structure and drawing ----
    // Applies the style (unless OpenMe answers true); runs once, at the first showing unless
    // the owner opens the grid before.
    void Event_Open();
    void Event_Paint(QPainter &g);
    void Set_Style(std::int64_t style);
    void setColors_Columns(std::int64_t column, std::uint32_t fore, std::uint32_t foreSel);
    void SetColors_Back(std::uint32_t back, std::uint32_t backSel, std::uint32_t grid);
    void setWidths(const std::vector<std::int64_t> &widths);
    void setTextSizes(const std::vector<std::int64_t> &values);
    void setTextTops(const std::vector<std::int64_t> &values);
    void setTextLefts(const std::vector<std::int64_t> &values);
    void setRows();
    // The picture of one row; a row outside 0..Rows - 1 gets its background only.
    QImage f_drawRow(std::int64_t row);
    void RePaint(QPainter &g);
    void reDraw(bool eraseBackground);

    // ---- List, scrolling and selection ----
    bool Event_MouseDown(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseMove(int x, int y);
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    bool Event_KeyDown(const std::string &key);
    void SetMax();
    void setTopIndex(std::int64_t n);
    void SetPosition(std::int64_t n);
    void Increase(std::int64_t d);
    std::int64_t CalculateTop() const;
    bool Scroll_MouseDown(int y);
    std::int64_t get_Row(int x, int y) const;
    std::int64_t find_column(int x) const;
    void Increment(std::int64_t d);
    void ListIndex(std::int64_t n);
    void ResetTopIndex();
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

    // ---- State for the owner and tests ----
    std::int64_t TopIndex() const { return m_topIndex; }
    std::int64_t Value() const { return m_value; }
    std::int64_t Max() const { return m_max; }
    std::int64_t Cols() const { return m_cols; }
    bool scrollVisible() const { return m_scrollVisible; }
    bool thumbDragging() const { return m_dragOn; }
    // Rows that fit in full.
    std::int64_t visibleRows() const;
    std::uint32_t backColor() const { return m_backColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void fill(const std::vector<std::pair<std::int64_t, std::int64_t>> &pairs);

    std::uint32_t m_colorGrid = 0;
    std::int64_t m_cols = 0;
    std::array<std::int64_t, 6> m_colWidth{};
    std::uint32_t m_colorBack = 0;
    std::uint32_t m_colorBackSel = 0;
    std::array<std::uint32_t, 6> m_colorFore{};
    std::array<std::uint32_t, 6> m_colorForeSel{};
    std::int64_t m_topIndex = 0;
    std::array<std::int64_t, 6> m_textSizes{};
    std::int64_t m_largeChange = 10;
    std::int64_t m_max = 100;
    std::int64_t m_value = 0;
    bool m_scrollVisible = false;
    std::array<std::int64_t, 6> m_textTops{};
    std::array<std::int64_t, 6> m_textLefts{};
    bool m_dragOn = false;
    std::uint32_t m_backColor = 0;
    bool m_opened = false;
    bool m_pressTaken = false;
};
