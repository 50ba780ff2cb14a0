#include "midi/ModuleNew.h"

#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"

namespace ModuleNew {

int CurParNo = 0;

namespace {

constexpr int ProgramEditorView = 2;

} // namespace

void SendParamChange(int kind, int index, int, int number, int value, bool send)
{
    if (kind == KindValueMenu) {
        const int chosen = midiHooks().menuParameter.isSet()
                               ? midiHooks().menuParameter(index)
                               : static_cast<int>(Q_6_Control_Module::Menu_Parameter(index, 0));
        if (chosen < 0)
            return;
        value = chosen;
        // Each value chosen from the menu is a step of its own, also on the control picked or
        // turned just before; it is taken while the edit program still holds the old value.
        const ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
        if (edit && edit->OK() && edit->get_PARM(index) != value)
            newUpdateModule::undoHistory().Add_ParamStep(index);
    }
    if (midiHooks().setParamChange.isSet())
        midiHooks().setParamChange(index, value);
    else if (Declaration_Module::EVL_EDIT)
        Declaration_Module::EVL_EDIT->set_PARM(index, value);
    if (!send || Declarations::GONOT)
        return;
    // Asking also finds a port that has gone (the user is told, the main window goes off
    // line); the panel then holds a change the synthesizer never got. So it does while the
    // search chooses among several units of the synthesizer's name: the change waits for the one
    // that answers.
    if (MIDI_Port_Module::isOutputOpen() && !MIDI_Port_Module::searchChoosesAUnit())
        MIDI_Module::Send_NRPN(number, value);
    else
        TransferLink::panelEditNotSent();
}

void SendCommandMessage(int, int code, int, int)
{
    auto &hooks = midiHooks();
    switch (code) {
    case 71: hooks.editorsListMenu("Receive"); return;
    case 70: hooks.editorsListMenu("Send"); return;
    case 800: hooks.accessPRO(800); return;
    case 104: hooks.editorsListMenu("Write"); return;
    case 503: hooks.accessPRO(503); return;
    case 106: hooks.editorsListMenu("Global"); return;
    case 132: MIDI_Module::Show_MIDI_Setup(); return;
    case 505: hooks.accessPRO(505); return;
    case 200: hooks.editorsListMenu("Piano"); return;
    case 508: hooks.accessPRO(508); return;
    case 99: hooks.editorsListMenu("Banks"); return;
    case 991: hooks.editorsListMenu("Seq"); return;
    case 5030: hooks.showStepInspector(); return;
    default: break;
    }
    if (code >= 1000 && code <= 1020)
        hooks.organizeEdit(ProgramEditorView);
}

void SendChangeMessage(int, int, int, int) {}

} // namespace ModuleNew
