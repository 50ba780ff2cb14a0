#pragma once

#include "platform/gui/MenuBarDef.h"

// The phantom banks window's bar: File, Edit and MIDI. The window names the thirty bank items
// when it opens; the definition holds placeholders.
class Menu_Phantom final : public MenuBarDef
{
public:
    static const Menu_Phantom &instance();

private:
    Menu_Phantom();
    void Untitled0();
    void Untitled1();
    void Untitled2();
};
