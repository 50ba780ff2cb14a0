#pragma once

#include "controls/List_BoxClass.h"

#include <cstdint>
#include <string>
#include <vector>

// A program picker of the morpher: a list of stored programs (a bank, the programs with the
// arpeggiator on, or one category), each row standing for a bank and program through BN and
// PR. Row is the selected row, -1 for none. A click on a row or an arrow key raises
// ValueChanged, also when the clicked row is already the selected one; a fill or a plain store
// of the row (setRow) raises nothing.
class MorphProgramGrid : public List_BoxClass
{
    Q_OBJECT
public:
    explicit MorphProgramGrid(QWidget *parent = nullptr);

    std::vector<std::int64_t> BN;
    std::vector<std::int64_t> PR;
    std::int64_t Row = -1;

    // The 100 programs of a bank, row p being program p.
    void Populate_Bank(std::int64_t bank);
    // Every program of banks 0..9 whose arpeggiator is on.
    void Populate_Arp();
    // Every program of banks 0..9 in the category.
    void Populate_Cat(std::int64_t category);
    // The library's category names in a pop-up menu; a choice lists that category, a
    // dismissed menu changes nothing.
    void Populate_Cat_Menu();
    // Selects a row of the list without raising anything (-1 clears).
    void setRow(std::int64_t row);
    // The text of a cell: number, name as stored, category name; other columns empty.
    static std::string caption(std::int64_t bank, std::int64_t program, std::int64_t column);

signals:
    void ValueChanged(std::int64_t row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    template <typename Test> void populate(Test test);
    void fill();
    void choose(std::int64_t row);
};
