#pragma once

#include "platform/gui/MenuBarDef.h"

// The application's default bar: what a window without a bar of its own offers (undo, redo,
// the main views and the arpeggiator and sequencer switches).
class MenuBarApp final : public MenuBarDef
{
public:
    // The single instance, built on first use.
    static const MenuBarApp &instance();

private:
    MenuBarApp();
    void Untitled0();
    void Untitled1();
};
