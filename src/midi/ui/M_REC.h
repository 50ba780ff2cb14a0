#pragma once

#include "midi/BankReceive.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// The bank-receive window: fetches one bank, or all ten, from the synthesizer into the program
// store, with an adjustable pause between a reply and the next request. The exchange itself
// is the BankReceive object it owns; the window shows its status and progress and offers
// Start, Close and the delay.
class M_REC final : public QDialog
{
public:
    // The open window, or a new one from the layout (so every opening starts afresh).
    static M_REC &instance();
    static M_REC *openInstance();

    // Sets the receive type (1..5 user bank, 6..10 factory bank, 11 all banks), captions the
    // title line and shows the window modally; returns when it has closed. Any other type is
    // stored and nothing is shown.
    void ShowMe(std::int64_t type);
    // The same without the modal run: the window is prepared and shown (tests drive it).
    bool prepare(std::int64_t type);

    QPushButton *StartCom() const { return m_start; }
    QLabel *Stat() const { return m_status; }
    QLabel *SSPanel1() const { return m_delayReadout; }
    QProgressBar *PBar() const { return m_progress; }
    QPushButton *PushButton1() const { return m_close; }
    QSlider *HScroll1() const { return m_delay; }
    QLabel *SType() const { return m_title; }
    BankReceive *receive() const { return m_receive.get(); }

    void StartCom_Action();
    void PushButton1_Action();
    void HScroll1_ValueChanged();
    void Event_Activate();
    void Event_Close();
    // Schedules the next request; the program-dump receiver calls it through the exchange.
    void Fire_Req(std::int64_t type, std::int64_t bank, std::int64_t program);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    M_REC();
    ~M_REC() override;

    void CreateControls();
    void connectReceive();

    QPushButton *m_start = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_delayReadout = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_close = nullptr;
    QSlider *m_delay = nullptr;
    QLabel *m_title = nullptr;
    std::unique_ptr<BankReceive> m_receive;
    std::int64_t m_type = 0;
};
