/*
 * Defines a small menu bar with an Edit and a Parameters menu. The constructor adds both, and
 * instance() hands out the one object as const, so callers cannot alter the definition.
 */
#include "app/MenuBarApp.h"

const MenuBarApp &MenuBarApp::instance()
{
    static const MenuBarApp bar;
    return bar;
}

MenuBarApp::MenuBarApp()
    : MenuBarDef("MenuBarApp")
{
    Untitled0();
    Untitled1();
}

void MenuBarApp::Untitled0()
{
    AddMenu(topMenu("EditMenu", "Edit"), {
                                             command("EditUndo", "Undo", "Cmd+Z"),
                                             command("EditRedo", "Redo", "Cmd+Y"),
                                         });
}

void MenuBarApp::Untitled1()
{
    // The bracketed digits are only part of the text; the shortcuts are F9 and F10.
    AddMenu(topMenu("ParametersMenu", "Parameters"),
            {
                command("VoiceMenu", "Voice", "O"),
                command("ParametersSequencer", "Sequencer", "Control+S"),
                separator("UntitledSeparator"),
                // The blanks line the bracketed keys up in the menu.
                command("ParametersSequencerOnOff", "Sequencer On/Off     [9]", "F9"),
                command("ParametersArpAOnOff", "Arp A On/Off            [8]", "F10"),
            });
}
