#pragma once

#include "platform/core/ByteBuffer.h"

#include <array>
#include <string>

// The few values that the MIDI layer, the SysEx protocol and most windows share.
namespace Declarations {

// First three bytes of every message of the synthesizer's protocol. Start-up sets it before
// any port opens; it already holds the header so that no message can leave without one.
extern platform::ByteBuffer QHEAD;

// Send guard: while true, nothing that changes is sent to the synthesizer and change
// handlers do not act. A plain flag, not a counter; set it only through SendGuard.
extern bool GONOT;

// True selects the macOS port behaviour, false the Windows one, where the two differ.
extern bool MACX;

// On Windows a SysEx message leaves in one piece instead of 128-byte pieces.
extern bool XP_ON;

// Lines of the main settings file while it is read or written.
extern std::array<std::string, 101> ssA;

// Start-up: sets the header of the synthesizer's messages.
void setHeader();

} // namespace Declarations
