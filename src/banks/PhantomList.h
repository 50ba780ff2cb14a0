#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A list that the phantom collection fills and reads: the bank list or the program list of a
// window that shows the collection. Rows hold cell texts only; row r of a bank list is bank r
// and row p of a program list is program p of the bank on display. The window that owns the
// list decides what a change of its selection does (a bank list loads the bank).
class PhantomList
{
public:
    virtual ~PhantomList() = default;

    virtual std::int64_t RowCount() const = 0;
    virtual void DeleteAllRows() = 0;
    virtual void AddRow(const std::vector<std::string> &cells) = 0;
    // Cell texts are the bytes as stored (names are not converted): a name shown with its control
    // bytes as blanks still reads back as its bytes until the user edits it.
    virtual std::string Cell(std::int64_t row, std::int64_t column) const = 0;
    virtual void SetCell(std::int64_t row, std::int64_t column, const std::string &text) = 0;
    // The current row: the lowest selected row, -1 when none is selected.
    virtual std::int64_t ListIndex() const = 0;
    // Makes row the only selected row; -1 (or a row outside the list) selects none. The list's
    // selection handling runs when the selection changes.
    virtual void SetListIndex(std::int64_t row) = 0;
    virtual bool Selected(std::int64_t row) const = 0;
    // Adds the row to the selection or takes it out, keeping the others.
    virtual void SetSelected(std::int64_t row, bool selected) = 0;
};
