#pragma once

#include <cstdint>

class Glob_Con;
class PRBK_cont;

// The main window's switching between its central views and its layout pass, as far as the
// program editor view takes part (the other views join as they are built). The group value
// lists of the same module live with the program record (model/Q6_FunctionsModule.h).
namespace Q6_FunctionsModule {

// The current view mode: 0 none (at start), 1 the bank browser, 2 the program editor view,
// 4 the genetics view, 6 the global settings.
extern std::int64_t Display_Type;

// Switches to the view of a mode; the current mode again does nothing at all.
void OrganizeEdit(std::int64_t mode);
// Shows the global settings page and requests the synthesizer's global dump.
void Show_Global();
// Hides the global settings page; leaving it while it was shown brings up the global-mode
// notice, unless the user turned that off in this run.
void hide_Global();
// The global settings page, built hidden in the editor view's place when first asked for;
// nullptr while there is no editor view.
Glob_Con *globalPage();
// The bank browser, built hidden in the editor view's place when first asked for; nullptr
// while there is no editor view.
PRBK_cont *bankPage();
// Lays the visible views out again for the main window's size; the first pass also applies
// the stored editor orientation and zoom.
void ResizeAll();

} // namespace Q6_FunctionsModule
