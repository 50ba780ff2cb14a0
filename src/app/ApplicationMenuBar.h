#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenuBar;
class QWidget;

// The application's default bar, built from MenuBarApp. On macOS it is the global bar that
// windows without a bar of their own show. Elsewhere there is no such place, so its command
// items become actions, with their shortcuts, of every window that has no bar of its own; a
// choice there goes to the active window's handlers first, then to the application's.
class ApplicationMenuBar final : public QObject
{
    Q_OBJECT
public:
    // Builds the bar once and starts offering its items to windows as they are shown. The
    // application object calls it at start-up, after registering its handlers.
    static ApplicationMenuBar &install();
    // The installed bar, or nullptr.
    static ApplicationMenuBar *instance();
    // Removes the bar and its items from every window (for tests and shutdown).
    static void uninstall();

    // Gives the window the bar's command items unless it has a bar of its own; idempotent.
    static void attachTo(QWidget *window);
    // Takes the bar's items from the window (when it gets a bar of its own).
    static void detachFrom(QWidget *window);

    QMenuBar *menuBar() const { return m_bar; }
    const QList<QAction *> &commands() const { return m_commands; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ApplicationMenuBar();
    ~ApplicationMenuBar() override;

    QMenuBar *m_bar = nullptr;
    QList<QAction *> m_commands;
};
