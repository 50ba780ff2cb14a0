#pragma once

#include <QWidget>

#include <cstdint>

class BankLista_cont;
class CatBankCont;
class HorScrollClass;
class QScrollArea;
class UlKBut;

// The bank browser, the main window's bank view: a strip of tab buttons and a bank scroller
// over two panes, the ten bank lists side by side (shown from a chosen bank on) or the
// category and bank pane.
class PRBK_cont : public QWidget
{
    Q_OBJECT
public:
    explicit PRBK_cont(QWidget *parent = nullptr);
    ~PRBK_cont() override;

    // The browser of the main window, if it exists (it is built when first shown).
    static PRBK_cont *current();

    CatBankCont *CatBank() const { return m_catBank; }
    BankLista_cont *BankHolder() const { return m_holder; }
    UlKBut *BUT_VIEW() const { return m_view; }
    UlKBut *BUT_UB() const { return m_user; }
    UlKBut *BUT_FB() const { return m_factory; }
    UlKBut *BUT_CT() const { return m_category; }
    UlKBut *BUT_LB() const { return m_librarian; }
    UlKBut *BUT_PH() const { return m_phantom; }
    UlKBut *BUT_SRCH() const { return m_search; }
    HorScrollClass *BankScr() const { return m_scroller; }

    // Shows the bank lists with bank b's list at the left edge.
    void setBanks(std::int64_t bank);
    void BUT_CT_Changed();
    void BUT_VIEW_Changed();

    // Connects the library's list hooks (view mode, bank redraw, selection marks) to this view.
    static void installHooks();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    UlKBut *tab(const QString &caption, int left, int width);
    // Where the holder stands to show bank b's list at the left edge, held back so that no
    // empty space shows after the last list.
    int holderLeft(std::int64_t bank) const;
    // The last position the scroller offers: in one row, the first bank from which on the
    // last list shows whole.
    std::int64_t lastScrollBank() const;
    bool wholeInView(std::int64_t bank) const;
    // Moves the holder for bank b and puts the scroller in step, without hiding anything (a
    // list keeps the focus).
    void showFromBank(std::int64_t bank);
    // After a resize or another arrangement: the same bank at the left edge, or the end kept
    // at the end.
    void keepBanksInPlace();

    CatBankCont *m_catBank = nullptr;
    BankLista_cont *m_holder = nullptr;
    UlKBut *m_view = nullptr;
    UlKBut *m_user = nullptr;
    UlKBut *m_factory = nullptr;
    UlKBut *m_category = nullptr;
    UlKBut *m_librarian = nullptr;
    UlKBut *m_phantom = nullptr;
    UlKBut *m_search = nullptr;
    HorScrollClass *m_scroller = nullptr;
    // False until the holder was first placed for a bank: it keeps its design place till then.
    bool m_placed = false;
};
