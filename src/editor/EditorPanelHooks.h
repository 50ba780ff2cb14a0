#pragma once

class QWidget;
class VoicesCont;

// Joins the program editor panel to the layers below it, once at start-up (after the
// parameter table is built): showing a program (sysexHooks().displaySound runs the edit
// program's Display_Sound), the edit program's parameter change (midiHooks().setParamChange
// runs ULK_Program::SetParamChange), the record's display hooks (programDisplayHooks()), the
// current bank and program on the Program section and the program number
// (sysexHooks().showSelection), the layout dumps of the section canvases
// (PanelSections::hooks()), the view switch (midiHooks().organizeEdit) and the main window's layout
// pass (mainWindowHooks().resizeAll).
namespace EditorPanelHooks {

// Creates the program editor view in the given place (the main window's VOC; it fills the
// place's layout when it has one) unless a view exists, and installs the hooks. Returns the
// view. A null place only installs the hooks.
VoicesCont *install(QWidget *place);

// The one road of a changed parameter into the edit program and onto the panel (part of
// install): midiHooks().setParamChange runs the edit program's SetParamChange, whose display
// hooks reach the section canvas showing the parameter and the panel's envelope graphs.
void installParameterRoad();

} // namespace EditorPanelHooks
