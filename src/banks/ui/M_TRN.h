#pragma once

#include "banks/BankTransmit.h"
#include "controls/TransferWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// The modal transmit window of every bank write: a caption for the kind of transfer, a progress
// bar for the bank being written, the program just written, the shared delay slider, Start and
// Close. The run itself is the BankTransmit object it owns. Closing the window ends the run
// and discards the window; the next transfer gets a fresh one.
class M_TRN final : public TransferWindow
{
public:
    ~M_TRN() override;

    static M_TRN &instance();
    static M_TRN *openInstance();

    // Sets the window up for the transfer, starts it at once when start is true, then shows the
    // window modally; returns when it has closed.
    void ShowAndSend(std::int64_t kind, const std::vector<std::int64_t> &sources,
                     const std::vector<std::int64_t> &destinations, bool start);
    // The same without the modal run: set up, started when asked, and shown, modal as in the run
    // (tests drive it).
    void prepare(std::int64_t kind, const std::vector<std::int64_t> &sources,
                 const std::vector<std::int64_t> &destinations, bool start);

    QPushButton *StartCom() const { return startButton(); }
    QLabel *Stat() const { return statusLine(); }
    QProgressBar *PBar() const { return progressBar(); }
    QPushButton *PushClose() const { return closeButton(); }
    QLabel *SType() const { return captionLine(); }
    QSlider *TM() const { return delaySlider(); }
    QPushButton *ButTM() const { return m_delayReadout; }
    BankTransmit *transmit() const { return m_run.get(); }

    void StartCom_Action();
    void PushClose_Action();
    void TM_ValueChanged();
    void Event_Open();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent *event) override;
    void startPressed() override { StartCom_Action(); }
    void closePressed() override { PushClose_Action(); }
    void delayMoved() override { TM_ValueChanged(); }

private:
    M_TRN();

    void CreateControls();
    // Set up for the transfer and started when asked, not shown.
    void setUp(std::int64_t kind, const std::vector<std::int64_t> &sources,
               const std::vector<std::int64_t> &destinations, bool start);
    void connectRun();
    void showDelay();

    QPushButton *m_delayReadout = nullptr;
    std::unique_ptr<BankTransmit> m_run;
    bool m_closed = false;
};
