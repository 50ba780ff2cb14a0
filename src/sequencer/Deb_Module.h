#pragma once

// Two flags kept by the MIDI debug window and the sequencer debug window; nothing else
// consults them.
namespace Deb_Module {

inline bool DebugWin_ON = false;
// False while the sequencer debug window's "Sense" requests run.
inline bool ParSensing = true;

} // namespace Deb_Module
