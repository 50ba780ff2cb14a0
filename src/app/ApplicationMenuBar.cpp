#include "app/ApplicationMenuBar.h"

#include "app/MenuBarApp.h"
#include "platform/core/Errors.h"
#include "platform/gui/MenuBuilder.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<ApplicationMenuBar> &installed()
{
    static QPointer<ApplicationMenuBar> bar;
    return bar;
}

bool hasOwnBar(const QWidget *window)
{
    try {
        MenuBuilder::menuBarOf(window);
        return true;
    } catch (const platform::NilObjectError &) {
        return false;
    }
}

// Windows the user works in; pop-ups, tool tips, splash screens and modal dialogs (whose
// questions must be answered first) do not get the application's commands.
bool takesCommands(const QWidget *widget)
{
    if (!widget->isWindow() || qobject_cast<const QMenu *>(widget) ||
        qobject_cast<const QMenuBar *>(widget) || widget->windowModality() != Qt::NonModal)
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

void collectCommands(const QList<QAction *> &actions, QList<QAction *> &commands)
{
    for (QAction *action : actions) {
        if (QMenu *submenu = action->menu())
            collectCommands(submenu->actions(), commands);
        else if (!action->isSeparator())
            commands.append(action);
    }
}

} // namespace

ApplicationMenuBar::ApplicationMenuBar() : QObject(qApp)
{
    // Without a parent: on macOS this is the bar of windows that have none.
    m_bar = MenuBuilder::build(MenuBarApp::instance(), nullptr);
    collectCommands(m_bar->actions(), m_commands);
    qApp->installEventFilter(this);
    // Widgets must go while the application still stands, not with its last QObject children.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { uninstall(); });
}

ApplicationMenuBar::~ApplicationMenuBar()
{
    // Deleting the actions takes them from every window they were given to.
    delete m_bar;
}

ApplicationMenuBar &ApplicationMenuBar::install()
{
    if (!installed())
        installed() = new ApplicationMenuBar;
    return *installed();
}

ApplicationMenuBar *ApplicationMenuBar::instance()
{
    return installed().data();
}

void ApplicationMenuBar::uninstall()
{
    delete installed().data();
}

void ApplicationMenuBar::attachTo(QWidget *window)
{
#ifdef Q_OS_MACOS
    Q_UNUSED(window);
#else
    ApplicationMenuBar *bar = instance();
    if (!bar || !window || hasOwnBar(window))
        return;
    for (QAction *action : bar->m_commands)
        if (!window->actions().contains(action))
            window->addAction(action);
#endif
}

void ApplicationMenuBar::detachFrom(QWidget *window)
{
    ApplicationMenuBar *bar = instance();
    if (!bar || !window)
        return;
    for (QAction *action : bar->m_commands)
        window->removeAction(action);
}

bool ApplicationMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (takesCommands(widget))
            attachTo(widget);
    }
    return QObject::eventFilter(watched, event);
}
