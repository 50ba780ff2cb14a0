#pragma once

#include "banks/NewLibrary_Module.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class List_BoxClass;
class QLabel;
class QLineEdit;

// What the write dialog's two destination pages share: the name field, the labels, the
// category label that opens the category pop-up, a list of banks above a list of program
// slots, the category a write gives the program, and the rule that fits the program list to
// the page's height. The bank page and the phantom page add what fills their lists and the
// write itself.
class WritePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 414;
    static constexpr int DesignHeight = 488;

    // What differs between the two pages: the name field's colours, the "Destination:"
    // label's top, the program list's first place and its column widths.
    struct Look
    {
        QRgb nameText;
        QRgb nameBackground;
        int bankLabelTop;
        int programListTop;
        int programListHeight;
        std::array<int, 2> programColumns;
    };

    // The category number 0..25 the write gives the program.
    std::int64_t categX = 0;

    QLineEdit *sper() const { return m_sper; }
    QLabel *Label3() const { return m_label3; }
    QLabel *Label1() const { return m_label1; }
    QLabel *Categ() const { return m_categ; }
    QLabel *Categ11() const { return m_categ11; }

    // The category and its name in the category label.
    void setCategory(std::int64_t category, const std::string &name);
    // Fills the name field with the shown text of a stored name. The name a write stores is
    // those stored bytes while the field is left as shown, else the typed text as printable
    // ASCII (Typed_Name).
    void setName(const NewLibrary_Module::NameInField &name);
    std::string nameToStore() const;
    // Four bank rows show; the program list starts under the bank list and shows as many
    // whole rows as fit with 6 pixels to spare (none when the page is too short for one).
    void resizeMe();
    bool Categ_MouseDown();
    // Selects the row (none for a row outside the list), raising the selection change.
    static void selectRow(List_BoxClass &list, std::int64_t row);

protected:
    WritePanel(QWidget *parent, const Look &look);

    List_BoxClass *bankList() const { return m_bankList; }
    List_BoxClass *programList() const { return m_programList; }
    // Replaces the list's rows with these cells, one inner vector per row.
    static void fillRows(List_BoxClass &list, int columns,
                         const std::vector<std::vector<std::string>> &rows);

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_sper = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_categ11 = nullptr;
    QLabel *m_categ = nullptr;
    QLabel *m_label1 = nullptr;
    List_BoxClass *m_bankList = nullptr;
    List_BoxClass *m_programList = nullptr;
    NewLibrary_Module::NameInField m_nameInField;
};
