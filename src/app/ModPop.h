#pragma once

#include <string>

// The editor commands reached by name from the panel's command buttons, the top frame's view
// buttons and the panel-only switches (MidiHooks::editorsListMenu).
namespace ModPop {

// Runs the command of a name: "Global" shows the global settings view, "Voice" the program
// editor view. A name whose command has not arrived yet does nothing.
void EditorsListMenu(const std::string &command);

// Gives the MIDI layer's editorsListMenu hook to EditorsListMenu.
void install();

} // namespace ModPop
