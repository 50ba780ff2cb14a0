#pragma once

#include "banks/ProgramSpool.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

// The program spool window: first the job's question with More, Cancel and OK, then the
// program being written; More unfolds the delay slider, the list of programs written and DONE.
// The spool itself is the ProgramSpool it owns. Cancel, Escape and a click on the window close
// it only while no write is pending. It opens as a framed window of the window that asked.
// Closing discards the window; the next job gets a fresh one.
class WinPrgSend final : public QDialog
{
public:
    ~WinPrgSend() override;

    static constexpr int Width = 449;
    static constexpr int FoldedHeight = 90;
    static constexpr int UnfoldedHeight = 400;

    static WinPrgSend &instance();
    static WinPrgSend *openInstance();

    // The jobs: each fills the spool for the bank its question names, shows the question and
    // runs the window modally; they return when it has closed.
    void EXE_PasteToProgramBank(std::int64_t bank, std::int64_t from, std::int64_t to,
                                const std::string &caption, const std::string &text);
    void EXE_WriteProgramsFromLib(std::int64_t bank, std::int64_t from, std::int64_t to,
                                  std::int64_t category, const std::string &caption,
                                  const std::string &text,
                                  const std::vector<std::int64_t> &indexes);
    void EXE_Initialize_Programs_In_Bank(std::int64_t bank, const std::string &caption,
                                         const std::string &text,
                                         const std::vector<std::int64_t> &slotList);

    void set_Boxes(const std::string &upper, const std::string &lower);
    void a_More(bool unfold);
    // Shows the filled window without the modal run, modal as in the run (tests drive it).
    void showQueued();

    ProgramSpool &spool() { return m_spool; }
    bool isMore() const { return m_spool.isMore; }

    QSlider *TM() const { return m_delay; }
    QPushButton *ButTM() const { return m_delayReadout; }
    QListWidget *LB() const { return m_list; }
    QPushButton *ButDone() const { return m_done; }
    QLabel *Label_A() const { return m_labelA; }
    QPushButton *PushCAN() const { return m_cancel; }
    QPushButton *PushMORE() const { return m_more; }
    QPushButton *PushOK() const { return m_ok; }
    QLabel *Label_B() const { return m_labelB; }
    QLabel *intTM() const { return m_interval; }

    void TM_ValueChanged();
    void ButDone_Action();
    void PushCAN_Action();
    void PushMORE_Action();
    void PushOK_Action();
    void Event_Open();
    void Event_Close();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    WinPrgSend();

    void CreateControls();
    void connectSpool();
    void runModally();
    void showDelay();

    ProgramSpool m_spool;
    QSlider *m_delay = nullptr;
    QPushButton *m_delayReadout = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_done = nullptr;
    QLabel *m_labelA = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_more = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_labelB = nullptr;
    QLabel *m_interval = nullptr;
    bool m_closed = false;
};
