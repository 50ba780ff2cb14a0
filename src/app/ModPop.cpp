#include "app/ModPop.h"

#include "editor/Q6_FunctionsModuleView.h"
#include "keyboard/ui/VPiano.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "sequencer/ui/SeqGP.h"

namespace ModPop {

namespace {

constexpr int bankView = 1;
constexpr int editorView = 2;
constexpr int geneticsView = 4;
constexpr int globalView = 6;

} // namespace

void EditorsListMenu(const std::string &command)
{
    if (command == "Global")
        Q6_FunctionsModule::OrganizeEdit(globalView);
    else if (command == "Banks")
        Q6_FunctionsModule::OrganizeEdit(bankView);
    else if (command == "Voice")
        Q6_FunctionsModule::OrganizeEdit(editorView);
    else if (command == "Write")
        KVL_MIDI_Module::req_DUMP_toWRITE();
    else if (command == "Piano")
        VPiano::showPiano();
    else if (command == "Banks")
        Q6_FunctionsModule::OrganizeEdit(bankView);
    else if (command == "Seq")
        SeqGP::instance()->ShowMe(0);
    else if (command == "Genetics")
        Q6_FunctionsModule::OrganizeEdit(geneticsView);
}

void install()
{
    midiHooks().editorsListMenu.set([](const std::string &command) { EditorsListMenu(command); });
    // Tool code 503 is the genetics view.
    midiHooks().accessPRO.set([](int code) {
        if (code == 503)
            Q6_FunctionsModule::OrganizeEdit(geneticsView);
    });
}

} // namespace ModPop
