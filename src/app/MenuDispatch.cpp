/*
 * Decides who serves a chosen menu item. The window's own handlers are asked first, then the
 * application's, and a quit item nobody handles runs the quit action. The quit action and the
 * failure reporter are shared by all windows and can be replaced through the setters.
 */
#include "app/MenuDispatch.h"

#include "app/MenuHandlers.h"

#include <QApplication>
#include <QWidget>

#include <exception>
#include <iostream>
#include <utility>

namespace MenuDispatch {

namespace {

std::function<void()> &quitAction()
{
    static std::function<void()> action = [] { QApplication::closeAllWindows(); };
    return action;
}

void toStandardError(const std::string &text)
{
    std::cerr << text << '\n';
}

std::function<void(const std::string &)> &failureReporter()
{
    static std::function<void(const std::string &)> reporter = toStandardError;
    return reporter;
}

void report(const std::string &text)
{
    if (failureReporter())
        failureReporter()(text);
}

} // namespace

bool isEnabled(const QWidget *window, const std::string &name, bool quitItem)
{
    // A quit item needs no handler, because choose() can fall back on the quit action.
    if (quitItem)
        return true;
    if (const MenuHandlers *table = MenuHandlers::find(window); table && table->has(name))
        return true;
    return MenuHandlers::application().has(name);
}

bool choose(QWidget *window, const std::string &name, int index, bool quitItem)
{
    try {
        std::optional<bool> result;
        if (const MenuHandlers *table = MenuHandlers::find(window))
            result = table->call(name, index);
        // A window handler that returns false passes the choice on to the application's handlers,
        // but its answer still rules out the quit action below.
        if (result && *result)
            return true;
        if (const std::optional<bool> application = MenuHandlers::application().call(name, index))
            return *application;
        if (!result && quitItem) {
            if (quitAction())
                quitAction()();
            return true;
        }
        return false;
    } catch (const std::exception &failure) {
        report("Menu item " + name + " failed: " + failure.what());
    } catch (...) {
        report("Menu item " + name + " failed.");
    }
    // A handler that threw counts as having served the choice.
    return true;
}

void setFailureReporter(std::function<void(const std::string &text)> reporter)
{
    // An empty reporter restores standard error, whereas an empty quit action makes quitting do
    // nothing.
    failureReporter() = reporter ? std::move(reporter) : toStandardError;
}

void setQuitAction(std::function<void()> action)
{
    quitAction() = std::move(action);
}

} // namespace MenuDispatch
