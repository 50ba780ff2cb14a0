/*
 * Routes a menu choice by item name: the window's table is asked first, then the application's,
 * and a quit item without a handler falls back to the quit action. Enabled states come from the
 * same tables, without running a handler. Quit action and failure reporter are function statics,
 * so one of each serves all windows.
 */
#include "platform/gui/MenuDispatch.h"

#include "platform/gui/MenuHandlers.h"

#include <QApplication>
#include <QWidget>

#include <exception>
#include <iostream>
#include <utility>

namespace MenuDispatch {

namespace {

std::function<void()> &unhandledQuitAction()
{
    static std::function<void()> action = [] { QApplication::closeAllWindows(); };
    return action;
}

void menuFailureToStandardError(const std::string &text)
{
    std::cerr << text << '\n';
}

std::function<void(const std::string &)> &menuFailureReporter()
{
    static std::function<void(const std::string &)> reporter = menuFailureToStandardError;
    return reporter;
}

void reportMenuFailure(const std::string &text)
{
    if (menuFailureReporter())
        menuFailureReporter()(text);
}

} // namespace

bool isEnabled(const QWidget *window, const std::string &name, bool quitItem)
{
    if (quitItem)
        return true;
    if (const MenuHandlers *table = MenuHandlers::find(window); table && table->has(name))
        return true;
    return MenuHandlers::application().has(name);
}

bool choose(QWidget *window, const std::string &name, int index, bool quitItem)
{
    try {
        // Three states: empty when the window has no table or no such handler, false when its
        // handler declined, true when it claimed.
        std::optional<bool> result;
        if (const MenuHandlers *table = MenuHandlers::find(window))
            result = table->call(name, index);
        if (result && *result)
            return true;
        if (const std::optional<bool> application = MenuHandlers::application().call(name, index))
            return *application;
        // A window handler that returned false leaves result set, so declining a quit item also
        // holds back the quit action.
        if (!result && quitItem) {
            if (unhandledQuitAction())
                unhandledQuitAction()();
            return true;
        }
        return false;
    } catch (const std::exception &failure) {
        reportMenuFailure("Menu item " + name + " failed: " + failure.what());
    } catch (...) {
        reportMenuFailure("Menu item " + name + " failed.");
    }
    // Reached only after a caught failure, which counts as claimed.
    return true;
}

void setFailureReporter(std::function<void(const std::string &text)> reporter)
{
    menuFailureReporter() = reporter ? std::move(reporter) : menuFailureToStandardError;
}

void setQuitAction(std::function<void()> action)
{
    unhandledQuitAction() = std::move(action);
}

} // namespace MenuDispatch
