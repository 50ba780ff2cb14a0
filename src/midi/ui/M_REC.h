#pragma once

#include "controls/TransferWindow.h"
#include "midi/BankReceive.h"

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
class M_REC final : public TransferWindow
{
public:
    // The open window, or a new one from the layout (so every opening starts afresh).
    static M_REC &instance();
    static M_REC *openInstance();

    // Sets the receive type (1..5 user bank, 6..10 factory bank, 11 all banks), captions the
    // title line and shows the window modally; returns when it has closed. Any other type is
    // stored and nothing is shown.
    void ShowMe(std::int64_t type);
    // The same without the modal run: the window is prepared and shown, modal as in the run
    // (tests drive it).
    bool prepare(std::int64_t type);

    QPushButton *StartCom() const { return startButton(); }
    QLabel *Stat() const { return statusLine(); }
    QLabel *SSPanel1() const { return m_delayReadout; }
    QProgressBar *PBar() const { return progressBar(); }
    QPushButton *PushButton1() const { return closeButton(); }
    QSlider *HScroll1() const { return delaySlider(); }
    QLabel *SType() const { return captionLine(); }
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
    void startPressed() override { StartCom_Action(); }
    void closePressed() override { PushButton1_Action(); }
    void delayMoved() override { HScroll1_ValueChanged(); }

private:
    M_REC();
    ~M_REC() override;

    void CreateControls();
    // Set up for the receive type, not shown; false for a type that receives nothing.
    bool setUp(std::int64_t type);
    void connectReceive();

    QLabel *m_delayReadout = nullptr;
    std::unique_ptr<BankReceive> m_receive;
    std::int64_t m_type = 0;
};
