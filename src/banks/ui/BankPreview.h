#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The "Program Bank Names" window: the names of one bank, or of all ten, as plain text to read,
// edit in place and copy to the clipboard, with program numbers and category names optional.
// Listing reads the store and never changes it. One instance at a time; closing ends it.
class BankPreview final : public QWidget
{
    Q_OBJECT
public:
    static BankPreview &instance();
    static BankPreview *existing();
    // Shows the window (created on first use) in front.
    static void showPreview();

    // The listing last produced by a bank button or "All Banks".
    std::string Result;

    std::string PrintBank(std::int64_t bank) const;
    void UlKBut_Action(int bank);
    void UlKButU_Action();
    void scl_Action();

    QPushButton *UlKBut(int bank) const { return m_banks[static_cast<std::size_t>(bank)]; }
    QPushButton *UlKButU() const { return m_all; }
    QPushButton *scl() const { return m_copy; }
    QPushButton *oks() const { return m_ok; }
    QCheckBox *CheckB_num() const { return m_numbers; }
    QCheckBox *CheckB_cat() const { return m_categories; }
    QPlainTextEdit *EditField1() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit BankPreview(QWidget *parent = nullptr);
    void CheckB_cat_Action();

    std::array<QPushButton *, 10> m_banks{};
    QPushButton *m_all = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QCheckBox *m_numbers = nullptr;
    QCheckBox *m_categories = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_ok = nullptr;
};
