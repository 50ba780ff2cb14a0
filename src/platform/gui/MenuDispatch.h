#pragma once

#include <functional>
#include <string>

class QWidget;

// Where a menu choice goes: to the handler that the window registered under the item's name,
// and when it has none or leaves the choice unclaimed, to the application's handler.
namespace MenuDispatch {

// A command item is enabled while the window or the application has a handler for its name; a
// quit item always is, since unhandled it quits.
bool isEnabled(const QWidget *window, const std::string &name, bool quitItem);

// Runs a choice made in the window (by mouse or shortcut) and returns whether it was claimed. A
// quit item that no one handles runs the quit action. A failure thrown by a handler ends the
// choice as handled: it goes to the failure reporter and the event loop goes on.
bool choose(QWidget *window, const std::string &name, int index, bool quitItem);

// Where a handler's failure is told (standard error until the application object takes it;
// an empty reporter restores standard error).
void setFailureReporter(std::function<void(const std::string &text)> reporter);

// What an unhandled quit item does; by default it closes all windows, each of which may refuse.
void setQuitAction(std::function<void()> action);

} // namespace MenuDispatch
