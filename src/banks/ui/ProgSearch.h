#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class UlKBut;
class VIMSearchCombo;

// The "Search" window: the user types or picks a program name; the program found becomes the
// current one and the status line shows its number and name. It stays open for more searches
// until OK, the close button, Escape, Return or Enter; Tab, the arrows and the editing keys stay
// in it. One instance at a time; closing ends it, so the next opening lists the store's names
// afresh.
class ProgSearch final : public QDialog
{
    Q_OBJECT
public:
    // The open window, or a new one (filled from the store as it is now).
    static ProgSearch &instance();
    static ProgSearch *existing();
    // Shows the window modally, as the Edit menu, the bank browser's SEARCH tab and the bank
    // manager's Bank menu do.
    static void showSearch();

    UlKBut *ButSend() const { return m_ok; }
    QLabel *STAT() const { return m_status; }
    VIMSearchCombo *SearchBox_prg() const { return m_box; }

    void SearchBox_prg_FOUND(std::int64_t bank, std::int64_t program, const std::string &name);
    void Event_Open();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit ProgSearch(QWidget *parent = nullptr);

    UlKBut *m_ok = nullptr;
    QLabel *m_status = nullptr;
    VIMSearchCombo *m_box = nullptr;
};
