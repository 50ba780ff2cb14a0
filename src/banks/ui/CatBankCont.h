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
    // The list highlights the slot the panel names where it lists it, else nothing.
    void markSelection(std::int64_t bank, std::int64_t program);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::array<UlKBut *, 26> m_categories{};
    std::array<UlKBut *, 10> m_banks{};
    QLabel *m_stat = nullptr;
    List_Box_Class *m_list = nullptr;
    std::int64_t m_shownCategory = -1;
    std::int64_t m_shownBank = -1;
};
