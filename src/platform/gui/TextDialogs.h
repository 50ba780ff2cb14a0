#pragma once

class QLineEdit;
class QWidget;

// Dialogs that take text (a name, a search) open as windows of the window that opened them,
// so the window manager keeps them above it, and with their field focused and its text
// selected, so what the user types replaces the text instead of reaching the window behind
// (where keys play notes or move through lists).
namespace platform::TextDialogs {

// Makes the dialog a window of the active window, unless it is one already or no other window
// is active; call it before the dialog is shown (a change of parent hides it).
void keepAboveOpener(QWidget &dialog);

// Gives the field the keyboard focus with all its text selected.
void focusField(QLineEdit &field);

// Both of the above around showing, raising and activating a modeless dialog.
void openAboveOpener(QWidget &dialog, QLineEdit &field);

} // namespace platform::TextDialogs
