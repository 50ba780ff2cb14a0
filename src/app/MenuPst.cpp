#include "app/MenuPst.h"

const MenuPst &MenuPst::instance()
{
    static const MenuPst bar;
    return bar;
}

MenuPst::MenuPst() : MenuBarDef("MenuPst")
{
    Untitled0();
}

void MenuPst::Untitled0()
{
    AddMenu(topMenu("FileMenu", "&File"));
    AddMenu({"FileMenu"}, command("FileLoadAllData", "Load All Orvane-6 Data"));
    AddMenu({"FileMenu"}, command("FileLoadProgramBank", "Load Program Bank"));
    AddMenu({"FileMenu"}, command("FileLoadSysexFile", "Load Sysex File"));
    AddMenu({"FileMenu"}, separator("UntitledSeparator"));
    AddMenu({"FileMenu"}, quitItem("FileQuit", "&Quit", "Cmd+Q"));
}
