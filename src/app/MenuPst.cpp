/*
 * Defines a fixed bar with a single File menu, built on the first call of instance() and shared as
 * one const object from then on.
 */
#include "app/MenuPst.h"

const MenuPst &MenuPst::instance()
{
    static const MenuPst bar;
    return bar;
}

MenuPst::MenuPst()
    : MenuBarDef("MenuPst")
{
    Untitled0();
}

void MenuPst::Untitled0()
{
    // Quitting is the one entry here with a shortcut; the three load commands have none.
    AddMenu(topMenu("FileMenu", "&File"), {
                                              command("FileLoadAllData", "Load All Orvane-6 Data"),
                                              command("FileLoadProgramBank", "Load Program Bank"),
                                              command("FileLoadSysexFile", "Load Sysex File"),
                                              separator("UntitledSeparator"),
                                              quitItem("FileQuit", "&Quit", "Cmd+Q"),
                                          });
}
