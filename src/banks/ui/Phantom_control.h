#pragma once

#include "platform/core/Timer.h"

#include <QWidget>

#include <cstdint>

class PhantomBankListClass;
class PhantomProgListClass;
class QLabel;
class UlKBut;

// The panel of the phantom banks window: the mode buttons "PHANTOM BANKS" and "FACTORY
// BANKS", "EDIT", a status line, a bank list (the collection's banks, or in factory-bank mode
// the five shipped factory banks in its place) and the program list below. The mode is the
// collection's ACTIVE. The program list grows with the panel in whole rows; the bank list
// always shows four rows.
class Phantom_control final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 465;
    static constexpr int DesignHeight = 476;

    explicit Phantom_control(QWidget *parent = nullptr);

    platform::Timer &TimerStat() { return m_timerStat; }
    PhantomProgListClass *Combo_Prog() const { return m_prog; }
    PhantomBankListClass *Combo_Bank() const { return m_bank; }
    QLabel *Stat() const { return m_stat; }
    PhantomBankListClass *FacList() const { return m_facList; }
    UlKBut *ButPhantomBanks() const { return m_butPhantom; }
    UlKBut *But_Factory() const { return m_butFactory; }
    UlKBut *But_Edit() const { return m_butEdit; }
    QLabel *LabelB() const { return m_labelB; }
    QLabel *LabelP() const { return m_labelP; }

    // True: the phantom banks; false: the factory banks.
    void SwitchPhan(bool phantom);
    void ResizeMe();
    // Binds the collection to this panel's lists, then phantom-bank mode.
    void Event_Open();
    void Combo_Prog_updateStatus(const QString &text);
    // Makes the collection fill and read this panel's lists again when another window's (or
    // none) were bound, reloading the bank on display and keeping the rows selected here.
    void bindLists();
    // The caption of the factory bank on display while the factory list shows; else empty.
    std::string factoryCaption() const;

signals:
    void Switch_Panels();
    std::int64_t getParentLeft();
    std::int64_t getParentTop();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void FacList_Open();

    platform::Timer m_timerStat;
    PhantomProgListClass *m_prog = nullptr;
    PhantomBankListClass *m_bank = nullptr;
    QLabel *m_stat = nullptr;
    PhantomBankListClass *m_facList = nullptr;
    UlKBut *m_butPhantom = nullptr;
    UlKBut *m_butFactory = nullptr;
    UlKBut *m_butEdit = nullptr;
    QLabel *m_labelB = nullptr;
    QLabel *m_labelP = nullptr;
};
