#include "editor/EditorPanelHooks.h"

#include "banks/LibraryHooks.h"
#include "editor/Design_LT.h"
#include "editor/EditA_Con.h"
#include "editor/EnvClass.h"
#include "editor/OLEDClass.h"
#include "editor/PanelSections.h"
#include "editor/ProgramRowPainter.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "editor/Section_Class.h"
#include "editor/TopFrame.h"
#include "editor/VoicesCont.h"
#include "editor/segm7_Class.h"
#include "midi/MidiHooks.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "model/Declaration_Module.h"
#include "model/ProgramDisplayHooks.h"
#include "platform/gui/MainWindowHooks.h"

#include <QLayout>

namespace EditorPanelHooks {

namespace {

bool isEditorSection(std::int64_t section)
{
    for (const std::int64_t n : EditA_Con::SectionOrder)
        if (n == section)
            return true;
    return false;
}

// The section canvas of a number: the editor panel's own for its eleven, else the live one
// (the top frame's four).
Section_Class *sectionCanvas(std::int64_t section)
{
    if (EditA_Con *panel = EditA_Con::current(); panel && isEditorSection(section))
        return panel->section(section);
    return PanelSections::sectionFor(section);
}

void installDisplayHooks()
{
    auto &hooks = programDisplayHooks();
    hooks.showProgramDisplay.set([](const std::string &name, const std::string &category,
                                    const std::string &number) {
        if (TopFrame *frame = TopFrame::current(); frame && frame->OLED())
            frame->OLED()->setLCD(ProgramRowPainter::shownName(name),
                                  QString::fromStdString(category), QString::fromStdString(number));
    });
    hooks.sectionVisible.set([](std::int64_t section) {
        const Section_Class *canvas = sectionCanvas(section);
        return canvas && canvas->isVisible;
    });
    hooks.refreshSection.set([](std::int64_t section) {
        if (Section_Class *canvas = sectionCanvas(section))
            canvas->ParamS_SetValueA();
    });
    hooks.loadEnvelope.set([](std::int64_t graph) {
        if (EditA_Con *panel = EditA_Con::current())
            graph == 0 ? panel->SetEnvelopes_A() : panel->SetEnvelopes_B();
    });
}

} // namespace

void installParameterRoad()
{
    midiHooks().setParamChange.set([](int index, int value) {
        if (auto &edit = Declaration_Module::EVL_EDIT; edit && edit->OK())
            edit->SetParamChange(index, value);
    });
    auto &hooks = programDisplayHooks();
    hooks.sectionParameterChanged.set(
        [](std::int64_t section, std::int64_t index, std::int64_t value) {
            if (Section_Class *canvas = sectionCanvas(section))
                canvas->Par_SetValue(index, value, false);
        });
    hooks.envelopePoint.set([](std::int64_t graph, std::int64_t point, std::int64_t value) {
        if (EditA_Con *panel = EditA_Con::current())
            panel->EnvA(graph)->SetValue(point, value);
    });
}

VoicesCont *install(QWidget *place)
{
    VoicesCont *view = VoicesCont::current();
    if (!view && place) {
        view = new VoicesCont(place);
        if (QLayout *layout = place->layout())
            layout->addWidget(view);
        else
            view->setGeometry(place->rect());
    }

    installDisplayHooks();
    installParameterRoad();
    sysexHooks().displaySound.set([](ULK_Program &program) { program.Display_Sound(); });
    // The bank lists take their share of a selection when the bank browser comes.
    sysexHooks().showSelection.set([](std::int64_t bank, std::int64_t program) {
        // The bank browser lists every bank: it highlights the slot whose program the panel
        // holds, which a bank button of the bank manager moves the current number away from, so
        // that a click on its row asks nothing again and a click on any other selects that slot.
        const auto [listed, row] =
            Q6_Select_Module::Panel_Slot().value_or(std::pair(bank, program));
        libraryHooks().showBankSelection(listed, row);
        libraryHooks().showManagerSelection(bank, program);
        EditA_Con *panel = EditA_Con::current();
        if (!panel)
            return;
        panel->SECTOR_07_prog()->setBankGroup(bank, program);
        panel->SEG7()->reDraw();
    });
    midiHooks().organizeEdit.set([](int mode) { Q6_FunctionsModule::OrganizeEdit(mode); });
    PanelSections::hooks().layoutDump.set(
        [](const std::string &text) { Design_LT::instance().show_Dump(text); });
    mainWindowHooks().resizeAll.set([] { Q6_FunctionsModule::ResizeAll(); });
    return view;
}

} // namespace EditorPanelHooks
