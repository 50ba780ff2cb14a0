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

// The two keyboard conventions the shortcut notation maps onto. "Cmd" is Qt's Ctrl on both
// (the command key on macOS), "Shift" is Shift and "Option" is Alt. "Control" is the real
// control key on macOS (Qt's Meta); on Linux and Windows, where Cmd already takes Ctrl, it
// becomes Ctrl+Alt, so that Cmd+S and Control+S stay distinct.
enum class ShortcutPlatform { MacOS, LinuxOrWindows };
ShortcutPlatform currentShortcutPlatform();

// The key sequence of the notation on that platform (by default the running one). Empty for
// "" and for notation that names no known key.
QKeySequence keySequence(const std::string &notation, ShortcutPlatform platform);
QKeySequence keySequence(const std::string &notation);
// Whether the item's shortcut is bound to its key there. A bare letter or digit is shown but
// not bound on Linux and Windows, where it would take that key from typing (and from the piano
// keys of the computer keyboard).
bool bindsShortcut(const std::string &notation, ShortcutPlatform platform);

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
