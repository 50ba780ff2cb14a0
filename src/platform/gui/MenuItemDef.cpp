/*
 * Finds direct children by exact, case-sensitive name and appends new ones.
 */
#include "platform/gui/MenuItemDef.h"

#include <utility>

MenuItemDef *MenuItemDef::Child(const std::string &name)
{
    for (MenuItemDef &child : children)
        if (child.Name == name)
            return &child;
    return nullptr;
}

const MenuItemDef *MenuItemDef::Child(const std::string &name) const
{
    return const_cast<MenuItemDef *>(this)->Child(name);
}

void MenuItemDef::AddMenu(MenuItemDef item)
{
    // May reallocate the vector, which invalidates pointers obtained from Child.
    children.push_back(std::move(item));
}
