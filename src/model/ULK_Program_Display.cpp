#include "model/ULK_Program.h"

#include "midi/MidiHooks.h"
#include "midi/ModuleNew.h"
#include "midi/Program_Module.h"
#include "midi/SendGuard.h"
#include "model/Declaration_Module.h"
#include "model/ProgramDisplayHooks.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

#include <array>

namespace {

// Sections of the editor panel, in the order they are refreshed.
constexpr std::array<std::int64_t, 11> editorSections{2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 15};
// Sections of the top frame (sequencer play/record, arpeggiator, clock); always refreshed.
constexpr std::array<std::int64_t, 3> topFrameSections{13, 12, 10};

constexpr std::int64_t filterSection = 8;
constexpr std::int64_t amplifierSection = 9;
constexpr std::int64_t firstEnvelope = 40;
constexpr std::int64_t lastEnvelope = 47;

} // namespace

void ULK_Program::Display_Sound()
{
    // Nothing reached while the panel fills may go back to the synthesizer; the guard also
    // switches sending on again when something below throws.
    const SendGuard guard;
    auto &hooks = programDisplayHooks();

    for (std::int64_t index = 0; index < static_cast<std::int64_t>(Size); ++index)
        if (UlKVirCont *control = Q_6_Control_Module::findEntry(index))
            control->xValue = byteAt(index);
    for (const std::int64_t wide : {3, 4})
        if (UlKVirCont *control = Q_6_Control_Module::findEntry(wide))
            control->xValue = get_PARM(wide);

    hooks.showProgramDisplay(
        Name(), Category(),
        Declaration_Module::FormatPrg(Program_Module::Cur_SBn, Program_Module::Cur_SPr));

    for (const std::int64_t section : editorSections)
        if (hooks.sectionVisible(section))
            hooks.refreshSection(section);
    for (const std::int64_t section : topFrameSections)
        hooks.refreshSection(section);

    if (hooks.sectionVisible(filterSection))
        hooks.loadEnvelope(0);
    if (hooks.sectionVisible(amplifierSection))
        hooks.loadEnvelope(1);

    if (midiHooks().sequencerWindowOpen())
        hooks.refreshSequencerWindow();
}

void ULK_Program::SetParamChange(std::int64_t parameter, std::int64_t value)
{
    auto &hooks = programDisplayHooks();
    // Filter envelope on even, amplifier envelope on odd numbers: attack, decay, sustain,
    // release in steps of two.
    if (parameter >= firstEnvelope && parameter <= lastEnvelope)
        hooks.envelopePoint(parameter % 2, (parameter - firstEnvelope) / 2, value);

    set_PARM(parameter, value);

    UlKVirCont *control = Q_6_Control_Module::findEntry(parameter);
    if (!control)
        return;
    control->setValueNS(value);
    ModuleNew::CurParNo = static_cast<int>(control->Section);
    if (control->Section >= 2 && control->Section <= 15)
        hooks.sectionParameterChanged(control->Section, parameter, value);
}
