#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

// The framework's timer: off, fire once, or fire repeatedly, every period milliseconds.
// Setting the mode restarts the count, as the original did.
class Timer final : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Off, Single, Multiple };

    explicit Timer(QObject *parent = nullptr);

    void setAction(std::function<void()> action);
    void setPeriod(int milliseconds);
    int period() const { return m_period; }
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // Restarts the count without changing the mode.
    void reset();

private:
    void fire();

    QTimer m_timer;
    std::function<void()> m_action;
    Mode m_mode = Mode::Off;
    int m_period = 1000;
};

} // namespace platform
