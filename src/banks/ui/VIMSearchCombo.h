#pragma once

#include <QComboBox>

class QKeyEvent;

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A combo box that finds a program of the ten-bank store by its name. Filled with all 1000
// names (PREPARESEARCH with mode "4"), it makes a program current when its row is picked or
// when the typed text equals a name (letter case aside; the combo's own completion fills in
// the rest of a name as it is typed) and reports it with FOUND. Return and Enter ask the owner
// to close (CloseIt); every other key edits or moves as in any text field, and Up and Down
// step through the list from the program last found.
class VIMSearchCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit VIMSearchCombo(QWidget *parent = nullptr);

    // Owner events.
    std::function<void()> CHANGED;
    std::function<void(std::int64_t value)> Changing;
    std::function<void(std::int64_t bank, std::int64_t program, const std::string &name)> FOUND;
    std::function<void()> CloseIt;

    std::vector<std::int64_t> ENO;
    std::string SearchMode;
    // The names as the rows show them (control bytes as blanks, trimmed), so a name is found
    // by what the user sees.
    std::vector<std::string> ITEMZ;
    std::int64_t ListUBound = 0;

    void PREPARESEARCH(std::int64_t first, const std::string &mode);
    void SEARCH(std::int64_t row);
    std::int64_t FindSelected(const std::string &text) const;

    // The box's answer to a key typed into it (the key's first byte as the code); true means
    // the key is consumed.
    bool Event_KeyDown(int code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool stepFromSearchedRow(const QKeyEvent &key);
    void Event_Change();
    void Event_TextChanged();
    // A row was chosen, from the list or by its typed name: the owner hears of it and, in a
    // search mode, the row's program becomes current.
    void pick(std::int64_t row);

    bool m_filling = false;
    std::int64_t m_searchedRow = -1;
};
