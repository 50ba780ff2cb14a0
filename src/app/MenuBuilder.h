#pragma once

#include <QKeySequence>

#include <string>

class MenuBarDef;
class QAction;
class QMenuBar;
class QWidget;

// Turns a menu bar definition into a Qt menu bar: a QMenu per top menu and submenu holder, a
// QAction per command item and separator. Every action carries the item's name as its object
// name and, for members of indexed items, its index in the property "menuIndex"; a choice goes
// through MenuDispatch to the handlers registered under the name.
namespace MenuBuilder {

// The key sequence of the shortcut notation: "Cmd" maps to Qt's Ctrl (the command key on
// macOS), "Control" to Qt's Meta (the control key on macOS), "Option" to Alt. Empty for "" and
// for notation that names no known key.
QKeySequence keySequence(const std::string &notation);

// Builds a Qt bar from the definition. Its choices go to the handlers of the owner window, or,
// with no owner, of the window active at the time of the choice.
QMenuBar *build(const MenuBarDef &definition, QWidget *owner);

// Gives the window its bar, built from the definition; installing the same definition again
// keeps the bar the window has, with the texts and visibility set on it since.
QMenuBar *install(QWidget *window, const MenuBarDef &definition);

// The bar that install gave the window; NilObjectError when it has none.
QMenuBar *menuBarOf(const QWidget *window);

// An item of the window's bar by name (the first of that name), or the member of an indexed
// item by name and index. NilObjectError when the window has no bar or the bar no such item.
QAction *item(const QWidget *window, const std::string &name);
QAction *item(const QWidget *window, const std::string &name, int index);

// The same searches in a given bar; nullptr when the item is missing.
QAction *findItem(const QMenuBar *bar, const std::string &name);
QAction *findItem(const QMenuBar *bar, const std::string &name, int index);

// Sets every command item of the bar enabled or disabled by whether a handler serves it.
void updateEnabled(QMenuBar *bar);

} // namespace MenuBuilder
