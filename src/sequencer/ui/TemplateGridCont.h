#pragma once

#include "platform/core/Hook.h"
#include "sequencer/Templates_Module.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>

// The owner-drawn template list of the two template windows: one template per row, drawn as
// a small card of texts (number, name, category) that the owner supplies through GetCaption,
// with its own vertical scroll strip in the rightmost 20 pixels. SeqGridCont and FltGridCont
// give it their collection and their text positions; everything else is shared here.
class TemplateGridCont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int StripWidth = 20;
    static constexpr int ArrowSize = 16;
    static constexpr int ThumbHeight = 42;

    std::int64_t Rows = 0;
    std::int64_t RowHeight = 0;
    std::int64_t Row = -1;
    QImage PPP;
    std::int64_t msX = 0;

    // The texts of a cell (row, column); unset, every text is empty.
    platform::Hook<QString(std::int64_t row, std::int64_t column)> GetCaption;
    // A contextual click in the list: row and column under the pointer, and where.
    platform::Hook<void(std::int64_t row, std::int64_t column, std::int64_t x, std::int64_t y)>
        Pop_Menu;

    Templates_Module::Kind kind() const { return m_kind; }

    bool Event_MouseDown(int x, int y, bool contextual);
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    bool Event_KeyDown(int key);
    void Event_MouseDrag(int x, int y);
    void Event_Open();
    void Event_Paint(QPainter &g);
    void Event_MouseMove(int x, int y);
    virtual void Set_Style() = 0;
    std::int64_t find_column(std::int64_t x) const;
    void ListIndex(std::int64_t row);
    // Empties the collection and the grid.
    void Temp_Reset();
    void setVisible();
    // Appends a template holding a copy of data; the caller calls setVisible afterwards.
    void Temp_Add(const platform::ByteBuffer &data);
    // Deletes the selected template.
    void Temp_Delete();
    void reDraw(bool eraseBackground);
    void reDrawRect(int x, int y, int width, int height, bool eraseBackground);

    // The scroll model, read by tests.
    std::int64_t TopIndex() const { return m_topIndex; }
    std::int64_t ScrollValue() const { return m_value; }
    std::int64_t ScrollMax() const { return m_max; }
    bool ScrollVisible() const { return m_scrollVisible; }
    std::int64_t Cols() const { return m_cols; }
    // Recomputes Max and scrollVisible as a paint does.
    void SetMax(bool refresh);
    std::int64_t CalculateTop() const;

signals:
    void ValueChanged(std::int64_t row);

protected:
    TemplateGridCont(Templates_Module::Kind kind, QWidget *parent);

    // The style's column values (columns 0..4) of the owning class.
    struct Style
    {
        std::array<std::int64_t, 5> lefts;
        std::array<std::int64_t, 5> tops;
        std::array<QColor, 5> fore;
        std::array<QColor, 5> foreSelected;
    };
    void applyStyle(const Style &style);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static constexpr std::size_t Slots = 6;

    void PaintMe(QPainter &g);
    void setColors_Columns(std::int64_t column, QColor colour, QColor selected);
    QImage f_drawRow(std::int64_t row);
    void SetColors_Back(QColor back, QColor selectedBack, QColor grid);
    void setWidths(const std::array<std::int64_t, 5> &widths);
    void setTextSizes(const std::array<std::int64_t, 5> &sizes);
    void setTopIndex(std::int64_t index);
    void Increase(std::int64_t step);
    void Paint_Scroll(QPainter &g);
    void SetPosition(std::int64_t position);
    bool Scroll_MouseDown(int y);
    void setTextTops(const std::array<std::int64_t, 5> &tops);
    void setTextLefts(const std::array<std::int64_t, 5> &lefts);
    void Increment(std::int64_t step);
    void ResetTopIndex();
    std::int64_t rowsThatFit() const;

    Templates_Module::Kind m_kind;
    QColor m_colorGrid{Qt::black};
    std::int64_t m_cols = 0;
    std::array<std::int64_t, Slots> m_colWidth{};
    QColor m_colorBack{Qt::black};
    QColor m_colorBackSel{Qt::black};
    std::array<QColor, Slots> m_colorFore{};
    std::array<QColor, Slots> m_colorForeSel{};
    std::int64_t m_topIndex = 0;
    std::array<std::int64_t, Slots> m_textSizes{};
    std::int64_t m_largeChange = 10;
    std::int64_t m_max = 100;
    std::int64_t m_value = 0;
    bool m_scrollVisible = false;
    std::array<std::int64_t, Slots> m_textTops{};
    std::array<std::int64_t, Slots> m_textLefts{};
    bool m_opened = false;
    bool m_thumbHeld = false;
};
