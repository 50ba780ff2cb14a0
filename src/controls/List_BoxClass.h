#pragma once

#include <QTableWidget>

#include <cstdint>

// A list box dressed like the synthesizer's display: filled rows lie on the LCD band, the area
// below the last row is black, and cell texts are coloured by column (amber numbers, white
// names, blue categories) with the selected row's text near-white. Once open it shows "System"
// 12, rows of 22 pixels and no grid lines, whatever its owner set before. While it holds the
// keyboard focus it draws the focus frame round its rows.
class List_BoxClass : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 22;
    static constexpr int FontSize = 12;

    explicit List_BoxClass(QWidget *parent = nullptr);

    void Event_Open();
    // Paints a cell's background into g (a cell-sized context); true means the background is
    // complete and no selection highlight is added.
    virtual bool Event_CellBackgroundPaint(QPainter &g, const QSize &cell, int row, int column);
    // Sets g's pen to the cell text colour; false lets the list draw the text in it.
    virtual bool Event_CellTextPaint(QPainter &g, int row, int column);
    void RefreshMe();
    void List_CellBack(QPainter &g, const QSize &cell);
    void List_CellText(QPainter &g, std::int64_t row, std::int64_t selectedRow,
                       std::int64_t column);
    // The first selected row, or -1.
    int firstSelectedRow() const;

signals:
    void OpenMe();

protected:
    void showEvent(QShowEvent *event) override;
    // The rows, then the focus frame while the list holds the keyboard focus.
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool m_opened = false;
};
