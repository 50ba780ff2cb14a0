#pragma once

#include "controls/ProgramRowList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QPainter;

// A program list: each row stands for a store program by its (bank, program) pair and is drawn
// from the program store whenever it paints, in the style of the list's row height (48
// expanded, 20 names only, other names and category). The owner decides what a selection
// means (ACTION) and may answer a row's bank and program itself.
class List_Box_Class : public ProgramRowList
{
    Q_OBJECT
public:
    explicit List_Box_Class(QWidget *parent = nullptr);

    // What the owner answers for a row; unset, the pairs recorded by Add_Row.
    std::function<std::int64_t(std::int64_t row)> get_BankNo;
    std::function<std::int64_t(std::int64_t row)> get_ProgNo;

    std::int64_t rowCount() const { return static_cast<std::int64_t>(m_bank.size()); }
    std::int64_t selectedRow() const { return m_selected; }
    int rowHeight() const { return rowPitch(); }

    void Add_Row(std::int64_t bank, std::int64_t program);
    void removeAllRows();
    void Populate_Bank(std::int64_t bank);
    void Populate_Cat(std::int64_t category);
    void Populate_Arp();
    void Populate_Unison();
    // Row height of the view mode (0: 48, 1: 20, other: 32), then a redraw.
    void Change_View(std::int64_t mode);
    // Selects a row from code without raising ACTION; -1 clears the selection.
    void setListindex(std::int64_t row);
    // The row that stands for the slot, or -1.
    std::int64_t rowOf(std::int64_t bank, std::int64_t program) const;
    void RefreshMe();
    // Scrolls so the row is the first visible one (as far as the list allows).
    void scrollToRow(std::int64_t row);
    // Draws the visible rows into g, which covers the list's viewport.
    void paintRows(QPainter &g);
    // Selects a row as a click would: ACTION when the selection changes.
    void selectRow(std::int64_t row);

signals:
    void ACTION(std::int64_t bank, std::int64_t program);
    void Pop_Menu(std::int64_t bank, std::int64_t program, int x, int y);
    void Pop_Cat(std::int64_t bank, std::int64_t program, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    int rowsInList() const override { return static_cast<int>(rowCount()); }
    // Program rows carry their tag as text.
    bool takesDrop(const QMimeData &item) const override;

private:
    std::int64_t bankOf(std::int64_t row) const;
    std::int64_t programOf(std::int64_t row) const;
    template <typename Keep> void populate(Keep keep);

    std::vector<std::int64_t> m_bank;
    std::vector<std::int64_t> m_prog;
    std::int64_t m_selected = -1;
};
