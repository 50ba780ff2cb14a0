#include "keyboard/ui/KeyStateFilter.h"

#include "keyboard/Key_Play_Module.h"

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
    return m_down.contains(code);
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
        const int code = positionCode(key);
        if (code < 0)
            break;
        if (event->type() == QEvent::KeyPress) {
            m_down.insert(code);
        } else if (m_down.remove(code) || Key_Play_Module::NOTE_KEY[code]) {
            Key_Play_Module::PlayNoteOff(code);
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        m_down.clear();
        m_command = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
