#pragma once

#include "platform/core/MenuItem.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QString;

namespace platform {

// A real menu built from menu data; every action's data holds the address of its item.
// Separators become separators, items with children become sub-menus.
std::unique_ptr<QMenu> buildMenu(const MenuItem &root);

// Shows the menu data as a pop-up at the mouse and returns the chosen item, or nullptr.
const MenuItem *popUpMenuAtMouse(const MenuItem &root);

// Makes platform::popUpMenu show real menus; called once at start-up.
void installPopUpMenu();

// QMenu::exec blocks on the offscreen platform, so tests put a chooser in its place: it gets
// the built menu and returns the action to trigger (nullptr dismisses). An empty chooser
// restores the real pop-up. Returns the previous chooser.
using PopUpMenuChooser = std::function<QAction *(QMenu &menu)>;
PopUpMenuChooser setPopUpMenuChooser(PopUpMenuChooser chooser);

// The first enabled action of the menu or its sub-menus with this text (for choosers).
QAction *findMenuAction(QMenu &menu, const QString &text);

} // namespace platform
