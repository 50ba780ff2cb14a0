#pragma once

#include "banks/PhantomList.h"

#include <functional>

class QLineEdit;
class QTableWidget;
class QString;

// A table widget seen as a phantom list. Cell texts cross as bytes (Latin-1), so stored names
// come back unchanged. The widget's own selection signals carry a change of the selection to
// whoever listens, from code as well as from the user.
class PhantomTableList final : public PhantomList
{
public:
    explicit PhantomTableList(QTableWidget *table);

    QTableWidget *table() const { return m_table; }
    // True while the rows are being filled from code: the widget's item signals then carry no
    // edit of the user's.
    bool filling() const { return m_filling; }

    // Makes the name cell (column 1) of the row editable and opens its editor; typed is told
    // every change of the text, which is already in the cell. The cell turns plain again when
    // the editor closes. Nothing happens for a row outside the list.
    static QLineEdit *editName(QTableWidget *table, int row, const std::function<void()> &typed);

    std::int64_t RowCount() const override;
    void DeleteAllRows() override;
    void AddRow(const std::vector<std::string> &cells) override;
    std::string Cell(std::int64_t row, std::int64_t column) const override;
    void SetCell(std::int64_t row, std::int64_t column, const std::string &text) override;
    std::int64_t ListIndex() const override;
    void SetListIndex(std::int64_t row) override;
    bool Selected(std::int64_t row) const override;
    void SetSelected(std::int64_t row, bool selected) override;

private:
    QTableWidget *m_table;
    bool m_filling = false;
};
