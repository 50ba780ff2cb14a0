#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

// The editor's one modal question box: a message and up to three buttons, "&Cancel", "&NO" and
// "&OK" from left to right, numbered 0, 2 and 1 (the number is the answer). It grows with its
// message, so a long notice is read whole. A box lives for one
// question: the press of a button records its number and closes it, and the next question gets
// a fresh box. It has no close button. Escape answers as the button that gives up, Cancel or
// else NO; a notice with OK alone waits for OK. The box is a window of the window that asked.
class MesQ final : public QDialog
{
    Q_OBJECT
public:
    // The open box, or a new one with the layout's label "-" and all three buttons visible.
    static MesQ &instance();
    static bool exists();

    QLabel *Label() const { return m_label; }
    // The button that gives that answer: 0 Cancel, 1 OK, 2 NO; OutOfBoundsError for others.
    QPushButton *cmdOK(int index) const;
    // Runs the box modally; returns once a button has closed it. The box first fits its text.
    void ShowMe();
    // The layout's 327 x 88 and button places are the least size: a longer message makes the
    // label taller (beyond eight lines first wider, up to 616 pixels) so that it is read whole,
    // and the buttons move down (and stay centred) with it.
    void fitToText();
    // The press of a button: records its number and closes the box.
    void cmdOK_Action(int index);

    // The number of the button pressed last, 0 before any press; opening a box does not reset it.
    static int lastAnswer();

    // The shared question: sets the message and the buttons' visibility, shows the box modally
    // and returns the number of the button pressed. A question that would show no button gets
    // the OK button, since the box has no other way to close.
    static int ask(const std::string &text, bool showCancel, bool showOK, bool showNo);
    // Closes the box of the question of that number (platform::withdrawQuestion) without a
    // press; a box no longer running is left alone.
    static void withdraw(std::uint64_t question);

    // Makes the box answer the platform's notices and three-button questions (tellUser and
    // askUser), and the platform's question box its Yes/No questions (askUserYesNo and
    // askUserYesNoDefaultNo); start-up calls it.
    static void installUserNoticeHooks();

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    // Escape and the window system's close request: Cancel where it is offered, else NO; a
    // box with neither stays open and unanswered.
    void reject() override;

private:
    MesQ();
    // The question, with nothing when the box closed without a press (a test's runner can
    // leave it so, and a withdrawn question closes so). question: its number, 0 for a notice.
    static std::optional<int> askFresh(const std::string &text, bool showCancel, bool showOK,
                                       bool showNo, std::uint64_t question);
    void Layout();
    void CreateControls();
    void _CreateControls0();

    std::array<QPushButton *, 3> m_cmdOK{};
    QLabel *m_label = nullptr;
    // From the start of its modal run until that run has returned: a box a press has just
    // hidden is still in its run, and cannot be run again for another notice.
    bool m_running = false;
    // The number of the question it shows (platform::questionBeingAsked), 0 for a notice.
    std::uint64_t m_question = 0;
};
