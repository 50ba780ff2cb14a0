#pragma once

// The front door through which a panel control or a sequencer edit changes one parameter of
// the edit program (applied there, then sent as NRPN), and through which the panel's command
// buttons run their commands.
namespace ModuleNew {

constexpr int KindValueMenu = 99;

// Working value of the edit program's parameter change.
extern int CurParNo;

// kind 99 first asks the parameter's value menu (dismissed: no change at all; a new value is one
// undo step). The change is applied to the edit program and sent as NRPN unless send is false
// or the send guard holds.
void SendParamChange(int kind, int index, int ignored, int number, int value, bool send);
// Runs the command of this code (1000 "VOICE", 991 "SEQUENCER", 106 "GLOBALS", 132 "MIDI",
// 99 "BANKS", ...); unknown codes do nothing.
void SendCommandMessage(int sender, int code, int unused1, int unused2);
void SendChangeMessage(int a, int b, int c, int d);

} // namespace ModuleNew
