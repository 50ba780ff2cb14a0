#include "app/MenuBarApp.h"

const MenuBarApp &MenuBarApp::instance()
{
    static const MenuBarApp bar;
    return bar;
}

MenuBarApp::MenuBarApp() : MenuBarDef("MenuBarApp")
{
    Untitled0();
    Untitled1();
}

void MenuBarApp::Untitled0()
{
    AddMenu(topMenu("EditMenu", "Edit"));
    AddMenu({"EditMenu"}, command("EditUndo", "Undo", "Cmd+Z"));
    AddMenu({"EditMenu"}, command("EditRedo", "Redo", "Cmd+Y"));
}

void MenuBarApp::Untitled1()
{
    AddMenu(topMenu("ParametersMenu", "Parameters"));
    AddMenu({"ParametersMenu"}, command("VoiceMenu", "Voice", "O"));
    AddMenu({"ParametersMenu"}, command("ParametersSequencer", "Sequencer", "Control+S"));
    AddMenu({"ParametersMenu"}, separator("UntitledSeparator"));
    // The blanks line the bracketed keys up in the menu.
    AddMenu({"ParametersMenu"},
            command("ParametersSequencerOnOff", "Sequencer On/Off     [9]", "F9"));
    AddMenu({"ParametersMenu"},
            command("ParametersArpAOnOff", "Arp A On/Off            [8]", "F10"));
}
