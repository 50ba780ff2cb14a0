#include "support/SystemInput.h"

#include "support/MidiTestPeer.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QProcess>

#include <cstdint>

namespace SystemInput {

namespace {

// Counts the events of a kind the window system hands to this process's windows: each reaches
// a window once, before any widget.
class Arrivals final : public QObject
{
public:
    explicit Arrivals(QEvent::Type type)
        : m_type(type)
    {
        qApp->installEventFilter(this);
    }
    ~Arrivals() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type && watched->isWindowType())
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// Counts the key releases the X server sends this process, as they come in: a key that reaches
// a window a modal dialog blocks is dropped before any event filter would see it.
class KeyReleases final : public QAbstractNativeEventFilter
{
public:
    KeyReleases() { qApp->installNativeEventFilter(this); }
    ~KeyReleases() override { qApp->removeNativeEventFilter(this); }
    int count = 0;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // The core protocol's KeyRelease; the top bit marks an event another client sent.
        constexpr std::uint8_t KeyRelease = 3;
        if (eventType == "xcb_generic_event_t" &&
            (*static_cast<const std::uint8_t *>(message) & 0x7F) == KeyRelease)
            ++count;
        return false;
    }
};

// Generous: a busy machine may hold the editor up for seconds.
constexpr int Patience = 20000;

} // namespace

bool type(const QString &keys)
{
    KeyReleases releases;
    const int expected = static_cast<int>(keys.split('+').size());
    if (QProcess::execute("xdotool", {"key", keys}) != 0)
        return false;
    return waitUntil([&] { return releases.count >= expected; }, Patience);
}

bool click(QPoint onScreen)
{
    Arrivals releases(QEvent::MouseButtonRelease);
    if (QProcess::execute("xdotool", {"mousemove", QString::number(onScreen.x()),
                                      QString::number(onScreen.y()), "click", "1"}) != 0)
        return false;
    return waitUntil([&] { return releases.count >= 1; }, Patience);
}

} // namespace SystemInput
