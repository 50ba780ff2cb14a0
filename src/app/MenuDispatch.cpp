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
        std::optional<bool> result;
        if (const MenuHandlers *table = MenuHandlers::find(window))
            result = table->call(name, index);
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
        std::cerr << "Menu item " << name << " failed: " << failure.what() << '\n';
    } catch (...) {
        std::cerr << "Menu item " << name << " failed\n";
    }
    return true;
}

void setQuitAction(std::function<void()> action)
{
    quitAction() = std::move(action);
}

} // namespace MenuDispatch
