#include "keyboard/ui/KeyStateFilter.h"

#include "keyboard/Key_Play_Module.h"
#include "platform/core/Timer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

// The key table's position of a key event: letters by their key, whatever case or modifier.
int positionCode(const QKeyEvent &event)
{
    const int key = event.key();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return -1;
    return Key_Play_Module::codeOfLetter(static_cast<char>('a' + (key - Qt::Key_A)));
}

} // namespace

KeyStateFilter &KeyStateFilter::instance()
{
    static QPointer<KeyStateFilter> filter;
    if (!filter) {
        filter = new KeyStateFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    return *filter;
}

KeyStateFilter::KeyStateFilter(QObject *parent)
    : QObject(parent)
{}

bool KeyStateFilter::keyIsDown(int code) const
{
    if (m_down.contains(code))
        return true;
    const auto pending = m_pending.constFind(code);
    return pending != m_pending.constEnd() &&
           platform::Timer::nowMilliseconds() - pending->at < PairWaitMilliseconds;
}

void KeyStateFilter::pressed(int code, unsigned long timestamp)
{
    if (const auto pending = m_pending.constFind(code); pending != m_pending.constEnd()) {
        const bool repeat = pending->timestamp == timestamp;
        m_pending.erase(pending);
        // A new press after a real release: the old note ends before the new one starts.
        if (!repeat)
            Key_Play_Module::PlayNoteOff(code);
    }
    m_down.insert(code);
}

void KeyStateFilter::released(int code, unsigned long timestamp)
{
    // The same release again, on its way up to a parent.
    if (const auto pending = m_pending.constFind(code);
        pending != m_pending.constEnd() && pending->timestamp == timestamp)
        return;
    const bool wasDown = m_down.remove(code);
    // Events made by the program itself carry no time stamp and never come in repeat pairs.
    if (wasDown && timestamp != 0 && Key_Play_Module::NOTE_KEY[code]) {
        m_pending.insert(code, {timestamp, platform::Timer::nowMilliseconds()});
        return;
    }
    if (wasDown || Key_Play_Module::NOTE_KEY[code])
        Key_Play_Module::PlayNoteOff(code);
}

bool KeyStateFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        // An event passes here again for each parent it travels up to, so what is done must
        // be harmless to repeat; an auto-repeat release is no release.
        if (key.isAutoRepeat())
            break;
        m_command = key.modifiers().testFlag(Qt::ControlModifier);
        m_shift = key.modifiers().testFlag(Qt::ShiftModifier);
        const int code = positionCode(key);
        if (code < 0)
            break;
        if (event->type() == QEvent::KeyPress)
            pressed(code, key.timestamp());
        else
            released(code, key.timestamp());
        break;
    }
    case QEvent::ApplicationDeactivate:
        m_down.clear();
        m_pending.clear();
        m_command = false;
        m_shift = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
