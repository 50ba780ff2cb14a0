#pragma once

#include <string>

class QKeyEvent;

// Joins the computer keyboard and the piano window to the rest of the editor: the windows'
// key handler, the status pop-up, the key filter and the piano's lit keys for incoming notes.
namespace VirtualKeyboard {

// Fills the hooks; start-up calls it once (again is harmless).
void install();

// The key text a window hands to the key handler: the typed text, except that a letter typed
// with Command (Control) held is its upper-case letter, so that it plays no note and reaches
// the undo and redo shortcuts.
std::string typedKey(const QKeyEvent &event);

} // namespace VirtualKeyboard
