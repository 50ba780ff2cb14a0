#pragma once

#include <QObject>
#include <QSet>

// Watches every key event of the application, whatever window has the focus: it keeps which
// keys are held (auto-repeat aside) and whether Command is down, and ends the note of a
// computer-keyboard key as soon as its release arrives anywhere. When the application stops
// being active no release can reach it any more, so it forgets every held key and the release
// poll ends their notes.
class KeyStateFilter final : public QObject
{
    Q_OBJECT
public:
    // The application's filter, installed on first use.
    static KeyStateFilter &instance();

    // Whether the key at this position code of the key table is held.
    bool keyIsDown(int code) const;
    bool commandDown() const { return m_command; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyStateFilter(QObject *parent);

    QSet<int> m_down; // position codes
    bool m_command = false;
};
