#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// The engine of the self-drawn row grids (the program pickers and the template lists): rows of
// RowHeight pixels, each a card of column texts asked of the owner, the selected row marked,
// and an own vertical scroll bar in a 20-pixel strip on the right. Layout, the scroll model,
// selection by mouse and arrow keys, the wheel and the thumb drag live here; a grid adds what
// a press on a row means, where its texts come from and whom it tells of a selection.
class ScrolledRowGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ScrollStrip = 20;
    static constexpr int ScrollBarWidth = 16;
    static constexpr int ThumbHeight = 42;

    std::int64_t Rows = 0;
    std::int64_t RowHeight = 0;
    // The selected row, -1 for none.
    std::int64_t Row = -1;
    // The x of the last pointer move; the wheel reads it to tell the strip from the rows.
    std::int64_t msX = 0;

    // ---- Columns ----
    void setColors_Columns(std::int64_t column, QColor fore, QColor foreSelected);
    void SetColors_Back(QColor back, QColor backSelected, QColor grid);
    void setWidths(const std::vector<std::int64_t> &widths);
    void setTextSizes(const std::vector<std::int64_t> &sizes);
    void setTextTops(const std::vector<std::int64_t> &tops);
    void setTextLefts(const std::vector<std::int64_t> &lefts);
    std::int64_t find_column(std::int64_t x) const;

    // ---- Scrolling and selection ----
    virtual bool Event_MouseDown(int x, int y, Qt::MouseButton button,
                                 Qt::KeyboardModifiers modifiers);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_MouseUp(int x, int y);
    void Event_MouseMove(int x, int y);
    // Framework sign: a positive deltaY is a turn toward the user, which scrolls toward the end,
    // over the rows and over the strip alike.
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    // The first byte decides: 28 and 30 (left, up) step up, 29 and 31 (right, down) step down.
    bool Event_KeyDown(const std::string &key);
    void SetMax();
    void setTopIndex(std::int64_t n);
    void SetPosition(std::int64_t n);
    void Increase(std::int64_t d);
    // The thumb's offset from the top of the track.
    std::int64_t CalculateTop() const;
    bool Scroll_MouseDown(int y);
    std::int64_t get_Row(int x, int y) const;
    void Increment(std::int64_t d);
    // Selects a row without telling the owner.
    void ListIndex(std::int64_t n);
    // No selection, the list at the top, repainted.
    void ResetTopIndex();
    void reDraw(bool eraseBackground);

    // ---- State for owners and tests ----
    std::int64_t TopIndex() const { return m_topIndex; }
    std::int64_t Value() const { return m_value; }
    std::int64_t Max() const { return m_max; }
    std::int64_t Cols() const { return m_cols; }
    bool scrollVisible() const { return m_scrollVisible; }
    bool thumbDragging() const { return m_thumbHeld; }
    // Rows that fit in full.
    std::int64_t visibleRows() const;
    // The ground of the scroll strip.
    static constexpr QRgb StripColour = 0x202124;

protected:
    explicit ScrolledRowGrid(QWidget *parent);

    // The text of a cell; asked for every column of every drawn row.
    virtual QString cellCaption(std::int64_t row, std::int64_t column) = 0;
    // Lets a grid restyle a caption before it is drawn.
    virtual void styleCaption(std::int64_t column, QString &caption, QColor &colour) const;
    // Raised after a click or an arrow key selected a row (Row already set).
    virtual void rowChosen(std::int64_t row) = 0;
    // Runs once, at the first showing unless the owner opened the grid before.
    virtual void Event_Open() = 0;
    // Paints the whole grid, on every paint.
    virtual void Event_Paint(QPainter &g) = 0;

    void setColumnCount(std::int64_t lastColumn) { m_cols = lastColumn; }
    std::int64_t textLeft(std::size_t column) const { return m_textLefts.at(column); }
    bool opened() const { return m_opened; }
    void markOpened() { m_opened = true; }
    // A press on a row of the list (not on the strip); true keeps the drag and release of the
    // press. The default selects the row.
    virtual bool pressRow(std::int64_t row, int x, int y, Qt::MouseButton button,
                          Qt::KeyboardModifiers modifiers);
    // Sets Row, tells the owner and repaints.
    void selectRow(std::int64_t row);

    // The picture of one row; a row outside 0..Rows - 1 gets its background only.
    QImage drawRowPicture(std::int64_t row);
    // The visible rows, the list's frame and its ground below the last row, Width - 20 wide.
    // With frameUnderGround the ground below the last row covers the frame there.
    QImage composeList(bool frameUnderGround);
    // The scroll track with its thumb, 16 wide and Height - 32 tall.
    QImage composeTrack() const;
    // The strip's ground and, while the rows do not fit, the bar with the given track.
    void paintStrip(QPainter &g, const QImage &track);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static constexpr std::size_t Slots = 6;

    std::int64_t m_cols = 0;
    std::array<std::int64_t, Slots> m_colWidth{};
    std::array<std::int64_t, Slots> m_textSizes{};
    std::array<std::int64_t, Slots> m_textTops{};
    std::array<std::int64_t, Slots> m_textLefts{};
    std::array<QColor, Slots> m_colorFore{};
    std::array<QColor, Slots> m_colorForeSel{};
    QColor m_colorBack{Qt::black};
    QColor m_colorBackSel{Qt::black};
    QColor m_colorGrid{Qt::black};
    std::int64_t m_topIndex = 0;
    std::int64_t m_largeChange = 10;
    std::int64_t m_max = 100;
    std::int64_t m_value = 0;
    bool m_scrollVisible = false;
    bool m_thumbHeld = false;
    bool m_pressTaken = false;
    bool m_opened = false;
};
