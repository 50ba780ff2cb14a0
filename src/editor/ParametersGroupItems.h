#pragma once

class QWidget;

// The eight function-key items of the main editor bar's View > Parameters submenu show the
// names of the panel sections that the current editor layout lines up: eight in the horizontal
// layout, five in the vertical one (members 5 to 7 hidden). The editor view calls this each
// time it sets its orientation or zoom.
namespace ParametersGroupItems {

// Sets the texts and visibility of the window's ParametersGroup members 0 to 7; the window must
// carry the main editor bar (NilObjectError otherwise).
void apply(QWidget *window, bool vertical);

} // namespace ParametersGroupItems
