#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class List_Box_Class;
class QLabel;
class UlKBut;

// The category and bank pane: 26 category buttons and 10 bank buttons fill one program list
// with the stored programs of a category (from all ten banks) or of a bank.
class CatBankCont : public QWidget
{
    Q_OBJECT
public:
    explicit CatBankCont(QWidget *parent = nullptr);

    UlKBut *ButC(std::int64_t category) const;
    UlKBut *ButB(std::int64_t bank) const;
    QLabel *Stat() const { return m_stat; }
    List_Box_Class *PrCat() const { return m_list; }

    void ButC_Changed(std::int64_t category);
    void ButB_Changed(std::int64_t bank);
    // Lists the category or bank on show again, with its count: its programs changed.
    void refresh();
    // The list highlights the panel's slot where it lists it, else nothing; listing a category or
    // a bank keeps the highlight on that slot, so that a click on its row asks nothing again.
    void markSelection(std::int64_t bank, std::int64_t program);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The highlighted row scrolled into sight, as a button the user pressed lists it; listing
    // again after a change leaves the list where the user scrolled it.
    void showMarked();

    std::array<UlKBut *, 26> m_categories{};
    std::array<UlKBut *, 10> m_banks{};
    QLabel *m_stat = nullptr;
    List_Box_Class *m_list = nullptr;
    std::int64_t m_shownCategory = -1;
    std::int64_t m_shownBank = -1;
    // The slot markSelection was given last; -1 before.
    std::int64_t m_markedBank = -1;
    std::int64_t m_markedProgram = -1;
};
