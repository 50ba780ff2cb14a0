#pragma once

#include "platform/gui/MenuItemDef.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A menu bar as data: its top menus with their whole item trees. The five bars of the editor
// derive from it, build their menus in their constructors, one builder per top menu, and are
// single instances; the Qt bar of a window is built from the definition (MenuBuilder).
class MenuBarDef
{
public:
    virtual ~MenuBarDef() = default;
    MenuBarDef(const MenuBarDef &) = delete;
    MenuBarDef &operator=(const MenuBarDef &) = delete;

    // The bar's class name, which the built Qt bar carries as its object name.
    const std::string &className() const { return m_className; }
    const std::vector<MenuItemDef> &menus() const { return m_menus; }

    // Finds an item anywhere in the bar: the first of that name, or the member of an indexed
    // item with that name and index. nullptr when there is none.
    const MenuItemDef *find(const std::string &name) const;
    const MenuItemDef *find(const std::string &name, int index) const;
    // Visits every item depth-first in the order of the definition, parents before children.
    void forEachItem(const std::function<void(const MenuItemDef &, int depth)> &visit) const;

protected:
    explicit MenuBarDef(std::string className);

    // Appends a top menu to the bar.
    void AddMenu(MenuItemDef topMenu);
    // Appends a top menu and then its items from the table, top to bottom, each under the top
    // menu found afresh by its name; a holder in the table brings its own items along.
    void AddMenu(MenuItemDef topMenu, std::vector<MenuItemDef> items);
    // Appends the item under the parent reached from the bar through the names of the path
    // (top menu first, then submenu holders), found afresh for every item. A missing parent
    // raises NilObjectError.
    void AddMenu(std::initializer_list<std::string> path, MenuItemDef item);
    MenuItemDef *Child(const std::string &name);

    static MenuItemDef topMenu(std::string name, std::string text);
    static MenuItemDef command(std::string name, std::string text, std::string shortcut = "");
    static MenuItemDef member(std::string name, int index, std::string text,
                              std::string shortcut = "");
    static MenuItemDef separator(std::string name);
    static MenuItemDef holder(std::string name, std::string text);
    static MenuItemDef holder(std::string name, std::string text, std::vector<MenuItemDef> items);
    // The members first to last of an indexed item, each with its text (and shortcut) by index.
    static std::vector<MenuItemDef>
    members(const std::string &name, int first, int last,
            const std::function<std::string(int index)> &textOf,
            const std::function<std::string(int index)> &shortcutOf = nullptr);
    // The tables one after the other, as one table.
    static std::vector<MenuItemDef> joined(std::initializer_list<std::vector<MenuItemDef>> tables);
    static MenuItemDef quitItem(std::string name, std::string text, std::string shortcut);
    static MenuItemDef applicationItem(std::string name, std::string text,
                                       std::string shortcut = "");

private:
    std::string m_className;
    std::vector<MenuItemDef> m_menus;
};
