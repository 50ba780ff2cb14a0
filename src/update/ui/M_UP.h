#pragma once

#include "platform/core/Timer.h"
#include "update/UpdateTransfer.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The update transfer window: sends the update in MIDI_Module::SYSEXSTR to the synthesizer,
// tells the user to watch the instrument's display, gives the instrument a fixed time to take
// the data in and closes itself. A modal dialog that lives for one update.
//
// Start (or Return) waits 500 ms, sends the update one whole message at a time at the wire's
// pace, waits 30 s, arms the 10 s end timer and closes when it fires. From Start on neither
// button can be pressed; the close box works before the first byte and after the pause. Where
// the output closes, or the MIDI system may have dropped part of the update, the window says so
// at once and waits for Close.
class M_UP final : public QDialog
{
public:
    // The waits of a transfer in milliseconds; tests shorten them.
    struct Waits
    {
        int start = 500;
        int pause = 30000;
        int end = 10000;
    };
    static Waits &waits();

    static constexpr const char *Title = "Raw sysex dumping utility.";
    static constexpr const char *Transmitting = "Transmitting OS... DO NOT TURN OFF POWER! ";
    static constexpr const char *NoOutput =
        "No MIDI output port is open: choose one in MIDI setup, then press Start.";
    static constexpr const char *OutputLost = "The MIDI output port closed: the transfer stopped.";
    // Every message left, but the MIDI system may have dropped some of them on their way.
    static constexpr const char *MayNotHaveReached =
        "The update may not have reached Orvane-6: watch its display.";
    static constexpr const char *SendAgain =
        "If it does not count from 999 to 0, send the update again.";

    enum class Phase { Ready, Starting, Sending, Pausing, Finishing };

    // The open window, or a new one from the layout.
    static M_UP &instance();
    static M_UP *openInstance();
    ~M_UP() override;

    // The opening check, then the modal run; returns when the window has closed, and the
    // window is gone. With nothing loaded the user is told "Nothing loaded..." and the window
    // closes without being shown.
    void ShowModal();

    QPushButton *StartCom() const { return m_start; }
    QPushButton *PushButton1() const { return m_cancel; }
    QLabel *Stat() const { return m_status; }
    QLabel *Stat1() const { return m_usbNote; }
    QLabel *Stat11() const { return m_displayNote; }
    // Beside Close, once the update may not have reached the synthesizer: what to do then.
    QLabel *AgainNote() const { return m_againNote; }
    platform::Timer &Timer1() { return m_timer1; }
    platform::Timer &TimerPause() { return m_timerPause; }
    platform::Timer &TimerE() { return m_timerE; }
    Phase phase() const { return m_phase; }

    // The update on its way to the synthesizer in the open window, if any: the messages not
    // yet sent, and all of them. A quit from outside waits for it (see done).
    static bool updateUnderWay();
    static std::size_t messagesLeft();
    static std::size_t messagesInAll();
    // The editor is ending once the update has been sent: said here too, where the user looks
    // while it goes (in front of the window it was started from). Shown while the update is
    // sent, and no longer once it has been; empty hides it.
    void showEnding(const QString &text);

    // True when the window may be shown (something is loaded).
    bool Event_Open();
    void StartCom_Action();
    void PushButton1_Action();
    void Timer1_Action();
    void TimerPause_Action();
    void TimerE_Action();
    void SendOS();

public slots:
    // The close box: refused while the update is on its way and during the pause after it.
    void reject() override;
    // Closed without a user (the editor ending from outside): not while the update is on its
    // way, which would leave the synthesizer half updated. The ending waits for it.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    M_UP();
    void CreateControls();
    void sendFinished(UpdateTransfer::Outcome outcome);

    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_displayNote = nullptr;
    QLabel *m_usbNote = nullptr;
    QLabel *m_endingNote = nullptr;
    QLabel *m_againNote = nullptr;
    platform::Timer m_timer1;
    platform::Timer m_timerPause;
    platform::Timer m_timerE;
    UpdateTransfer m_transfer;
    Phase m_phase = Phase::Ready;
};
