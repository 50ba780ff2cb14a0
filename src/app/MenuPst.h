#pragma once

#include "platform/gui/MenuBarDef.h"

// The preset loader window's bar: the three ways of filling the loader, and closing it.
class MenuPst final : public MenuBarDef
{
public:
    static const MenuPst &instance();

private:
    MenuPst();
    void Untitled0();
};
