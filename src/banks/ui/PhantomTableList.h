#pragma once

#include "banks/PhantomList.h"

#include <functional>

class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
class QString;

// A table widget seen as a phantom list. Cell texts cross as bytes (Latin-1), so stored names
// come back unchanged. A list of programs names its column of program names: those cells show
// their bytes as every program name is shown (NewLibrary_Module::Display_Name) and keep the
// bytes beside the text, which Cell gives back as long as the user has not edited the text.
// The widget's own selection signals carry a change of the selection to whoever listens, from
// code as well as from the user.
class PhantomTableList final : public PhantomList
{
public:
    static constexpr int NoNames = -1;

    explicit PhantomTableList(QTableWidget *table, int nameColumn = NoNames);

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
    void SetCell(std::int64_t row, std::int64_t column, const std::string &bytes) override;
    std::int64_t ListIndex() const override;
    void SetListIndex(std::int64_t row) override;
    bool Selected(std::int64_t row) const override;
    void SetSelected(std::int64_t row, bool selected) override;

private:
    QString shown(int column, const std::string &bytes) const;
    void fillItem(QTableWidgetItem &item, int column, const std::string &bytes) const;

    QTableWidget *m_table;
    int m_nameColumn;
    bool m_filling = false;
};
