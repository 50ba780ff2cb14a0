#pragma once

#include <string>
#include <vector>

// One item of a menu bar definition, as the builder turns it into a Qt menu, action or
// separator. Every item is visible and auto-enabled: a command item is enabled while a handler
// is registered for its name.
struct MenuItemDef
{
    // Ordinary items do what their handler does; a quit item quits the application when no one
    // handles it; an application-menu item goes to the application menu on macOS.
    enum class Kind { Ordinary, Quit, ApplicationMenu };

    std::string Name;
    // The member's place in an indexed item (items sharing one name), -1 for single items.
    int Index = -1;
    // "&" before a letter marks the mnemonic; "-" alone makes a separator.
    std::string Text;
    // Modifier names ("Cmd", "Shift", "Option", "Control") each followed by "+", then the key;
    // "" for none.
    std::string Shortcut;
    Kind kind = Kind::Ordinary;
    // Top menus and submenu holders open a menu of their children and are never chosen.
    bool submenu = false;
    std::vector<MenuItemDef> children;

    bool isSeparator() const { return Text == "-"; }
    bool isCommand() const { return !submenu && !isSeparator(); }
    bool isIndexed() const { return Index >= 0; }

    // The direct child of that name, or nullptr.
    MenuItemDef *Child(const std::string &name);
    const MenuItemDef *Child(const std::string &name) const;
    // Appends the item as the last child.
    void AddMenu(MenuItemDef item);
};
