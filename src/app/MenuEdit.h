#pragma once

#include "platform/gui/MenuBarDef.h"

// The main editor window's bar: File, Edit, MIDI, Parameters, Snap Shots, Templates, Sound
// Generators, View, Options and Help.
class MenuEdit final : public MenuBarDef
{
public:
    static const MenuEdit &instance();

private:
    MenuEdit();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    void Untitled6();
    void Untitled7();
    void Untitled8();
    void Untitled9();
};
