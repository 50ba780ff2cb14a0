/*
 * Builds and searches a tree of menu items held by value. Derived bars make items with the static
 * factories and move them into the tree through AddMenu, while find and forEachItem walk it
 * recursively. The top menus sit in a vector, so a pointer to one may dangle once another top menu
 * is added. For that reason a path is resolved by name again at each addition.
 */
#include "platform/gui/MenuBarDef.h"

#include "platform/core/Errors.h"

#include <utility>

namespace {

// Tests an item before its children, and its whole subtree before the next sibling. With duplicate
// names, a deep item under an earlier menu is therefore found before a top menu further on.
const MenuItemDef *findIn(const std::vector<MenuItemDef> &items, const std::string &name, int index,
                          bool anyIndex)
{
    for (const MenuItemDef &item : items) {
        if (item.Name == name && (anyIndex || item.Index == index))
            return &item;
        if (const MenuItemDef *found = findIn(item.children, name, index, anyIndex))
            return found;
    }
    return nullptr;
}

void visitAll(const std::vector<MenuItemDef> &items, int depth,
              const std::function<void(const MenuItemDef &, int)> &visit)
{
    for (const MenuItemDef &item : items) {
        visit(item, depth);
        visitAll(item.children, depth + 1, visit);
    }
}

} // namespace

MenuBarDef::MenuBarDef(std::string className)
    : m_className(std::move(className))
{}

const MenuItemDef *MenuBarDef::find(const std::string &name) const
{
    // The -1 is a filler: anyIndex is true, so the index is not compared.
    return findIn(m_menus, name, -1, true);
}

const MenuItemDef *MenuBarDef::find(const std::string &name, int index) const
{
    return findIn(m_menus, name, index, false);
}

void MenuBarDef::forEachItem(const std::function<void(const MenuItemDef &, int)> &visit) const
{
    visitAll(m_menus, 0, visit);
}

void MenuBarDef::AddMenu(MenuItemDef topMenu)
{
    m_menus.push_back(std::move(topMenu));
}

void MenuBarDef::AddMenu(MenuItemDef topMenu, std::vector<MenuItemDef> items)
{
    // Copied first, because the move on the next line may leave the name empty.
    const std::string name = topMenu.Name;
    AddMenu(std::move(topMenu));
    // Child returns the first match, so top menu names must be unique for the items to land under
    // the menu just added.
    for (MenuItemDef &item : items)
        AddMenu({name}, std::move(item));
}

void MenuBarDef::AddMenu(std::initializer_list<std::string> path, MenuItemDef item)
{
    MenuItemDef *parent = nullptr;
    for (const std::string &name : path) {
        // The first name is looked up among the top menus, each later one among the children of
        // the item just reached.
        parent = parent ? parent->Child(name) : Child(name);
        if (!parent)
            throw platform::NilObjectError(m_className + ": no menu item " + name);
    }
    // Reached with an empty path alone, since a name that is not found has raised the error in the
    // loop.
    if (!parent)
        throw platform::NilObjectError(m_className + ": an item needs a parent menu");
    parent->AddMenu(std::move(item));
}

MenuItemDef *MenuBarDef::Child(const std::string &name)
{
    for (MenuItemDef &menu : m_menus)
        if (menu.Name == name)
            return &menu;
    return nullptr;
}

MenuItemDef MenuBarDef::topMenu(std::string name, std::string text)
{
    return holder(std::move(name), std::move(text));
}

MenuItemDef MenuBarDef::command(std::string name, std::string text, std::string shortcut)
{
    MenuItemDef item;
    item.Name = std::move(name);
    item.Text = std::move(text);
    item.Shortcut = std::move(shortcut);
    return item;
}

MenuItemDef MenuBarDef::member(std::string name, int index, std::string text, std::string shortcut)
{
    MenuItemDef item = command(std::move(name), std::move(text), std::move(shortcut));
    item.Index = index;
    return item;
}

MenuItemDef MenuBarDef::separator(std::string name)
{
    return command(std::move(name), "-");
}

MenuItemDef MenuBarDef::holder(std::string name, std::string text)
{
    MenuItemDef item = command(std::move(name), std::move(text));
    // Set even while there are no children, so MenuBuilder makes a menu of an empty holder and not
    // a command.
    item.submenu = true;
    return item;
}

MenuItemDef MenuBarDef::holder(std::string name, std::string text, std::vector<MenuItemDef> items)
{
    MenuItemDef item = holder(std::move(name), std::move(text));
    item.children = std::move(items);
    return item;
}

std::vector<MenuItemDef> MenuBarDef::members(const std::string &name, int first, int last,
                                             const std::function<std::string(int)> &textOf,
                                             const std::function<std::string(int)> &shortcutOf)
{
    std::vector<MenuItemDef> items;
    // Both ends are included: 0 to 9 gives ten items, and a last below first gives none. Without a
    // shortcutOf function the items get an empty shortcut.
    for (int index = first; index <= last; ++index)
        items.push_back(member(name, index, textOf(index), shortcutOf ? shortcutOf(index) : ""));
    return items;
}

std::vector<MenuItemDef> MenuBarDef::joined(std::initializer_list<std::vector<MenuItemDef>> tables)
{
    std::vector<MenuItemDef> items;
    // The items are copied, as the elements of an initializer list are const and cannot be moved
    // from.
    for (const std::vector<MenuItemDef> &table : tables)
        items.insert(items.end(), table.begin(), table.end());
    return items;
}

MenuItemDef MenuBarDef::quitItem(std::string name, std::string text, std::string shortcut)
{
    MenuItemDef item = command(std::move(name), std::move(text), std::move(shortcut));
    // The kind, not the text, makes MenuBuilder give the action Qt's quit role and pass the quit
    // flag to MenuDispatch.
    item.kind = MenuItemDef::Kind::Quit;
    return item;
}

MenuItemDef MenuBarDef::applicationItem(std::string name, std::string text, std::string shortcut)
{
    MenuItemDef item = command(std::move(name), std::move(text), std::move(shortcut));
    // For this kind MenuBuilder chooses the Qt role from the text.
    item.kind = MenuItemDef::Kind::ApplicationMenu;
    return item;
}
