#pragma once

#include "platform/gui/MenuBarDef.h"

// The bank manager window's bar: File, Bank, Librarian, MIDI, Sound Generators, Options, View
// and Help. The window rewrites the texts of seven items with instrument and bank names.
class Menu_Bank final : public MenuBarDef
{
public:
    static const Menu_Bank &instance();

private:
    Menu_Bank();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    void Untitled6();
    void Untitled7();
};
