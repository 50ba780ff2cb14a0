#pragma once

#include "platform/core/Hook.h"

#include <QWidget>

#include <string>

class QLabel;

namespace platform {
class Timer;
}

// The status pop-up: a small untitled floating window with one line of bold yellow-green text
// on dark grey that closes itself 1000 ms after it was last armed. While it is the active
// window it hands typed keys to the computer-keyboard routine, so playing goes on.
class StatWin final : public QWidget
{
    Q_OBJECT
public:
    // The open pop-up, or a new one: centred on the main screen, shown, its timer armed.
    static StatWin &instance();
    static bool exists();

    // What a caller does to announce something: set the text, re-arm the timer for a full
    // 1000 ms, show the pop-up (creating it when it is closed).
    static void showNotice(const std::string &text);

    // The computer-keyboard routine that typed keys go to (key text, whether its Command-key
    // shortcuts apply); returns true when it used the key. The start-up fills it.
    static platform::Hook<bool(const std::string &key, bool commandShortcuts)> &keyRoutine();

    QLabel *Stat() const { return m_stat; }
    platform::Timer &Timer1() const { return *m_timer; }

    void Timer1_Action();
    void Event_Activate();
    bool Event_KeyDown(const std::string &key);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    StatWin();
    void Layout();
    void CreateControls();
    void _CreateControls0();

    platform::Timer *m_timer = nullptr;
    QLabel *m_stat = nullptr;
};
