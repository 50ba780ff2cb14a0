#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

#include <cstdint>

// Watches every key event of the application, whatever window has the focus: it keeps which
// keys are held (auto-repeat aside) and whether Command and Shift are down, and ends the note
// of a computer-keyboard key when its release arrives anywhere. When the application stops
// being active no release can reach it any more, so it forgets every held key and the release
// poll ends their notes.
//
// An X server repeats a held key as a release and a press of one time stamp. Qt marks the pair
// as auto-repeat only when the press is already queued behind the release; otherwise the pair
// arrives as an ordinary release and press. So a release stamped by the window system counts as
// held for a short while: a press of the same stamp continues the key, another press or the
// release poll after that while ends it.
class KeyStateFilter final : public QObject
{
    Q_OBJECT
public:
    // How long a stamped release waits for the press of its pair: measured under Xvfb, the
    // press comes in the same millisecond; a person takes far longer to press the key again.
    static constexpr std::int64_t PairWaitMilliseconds = 20;

    // The application's filter, installed on first use.
    static KeyStateFilter &instance();

    // Whether the key at this position code of the key table is held.
    bool keyIsDown(int code) const;
    bool commandDown() const { return m_command; }
    bool shiftDown() const { return m_shift; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyStateFilter(QObject *parent);

    void pressed(int code, unsigned long timestamp);
    void released(int code, unsigned long timestamp);

    // A release that may be the first half of a repeat pair.
    struct PendingRelease
    {
        unsigned long timestamp = 0;
        std::int64_t at = 0; // platform::Timer::nowMilliseconds() when it arrived
    };

    QSet<int> m_down; // position codes
    QHash<int, PendingRelease> m_pending;
    bool m_command = false;
    bool m_shift = false;
};
