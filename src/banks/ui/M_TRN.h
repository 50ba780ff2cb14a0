#pragma once

#include "banks/BankTransmit.h"

#include <QDialog>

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
class M_TRN final : public QDialog
{
public:
    ~M_TRN() override;

    static M_TRN &instance();
    static M_TRN *openInstance();

    // Sets the window up for the transfer, starts it at once when start is true, then shows the
    // window modally; returns when it has closed.
    void ShowAndSend(std::int64_t kind, const std::vector<std::int64_t> &sources,
                     const std::vector<std::int64_t> &destinations, bool start);
    // The same without the modal run: set up, started when asked, and shown (tests drive it).
    void prepare(std::int64_t kind, const std::vector<std::int64_t> &sources,
                 const std::vector<std::int64_t> &destinations, bool start);

    QPushButton *StartCom() const { return m_start; }
    QLabel *Stat() const { return m_status; }
    QProgressBar *PBar() const { return m_progress; }
    QPushButton *PushClose() const { return m_close; }
    QLabel *SType() const { return m_caption; }
    QSlider *TM() const { return m_delay; }
    QPushButton *ButTM() const { return m_delayReadout; }
    BankTransmit *transmit() const { return m_run.get(); }

    void StartCom_Action();
    void PushClose_Action();
    void TM_ValueChanged();
    void Event_Open();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    M_TRN();

    void CreateControls();
    void connectRun();
    void fitCaption();
    void showDelay();

    QPushButton *m_start = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_caption = nullptr;
    QSlider *m_delay = nullptr;
    QPushButton *m_delayReadout = nullptr;
    std::unique_ptr<BankTransmit> m_run;
    bool m_closed = false;
};
