/*
 * Defines the shared globals; QHEAD is filled during static initialisation, and setHeader replaces
 * whatever it holds with the same header.
 */
#include "midi/Declarations.h"

#include "midi/SysexMessage.h"

namespace Declarations {

platform::ByteBuffer QHEAD(SysexMessage::Header.begin(), SysexMessage::Header.end());
bool GONOT = false;
bool MACX = false;
bool XP_ON = false;
std::array<std::string, 101> ssA;

void setHeader()
{
    QHEAD.assign(SysexMessage::Header.begin(), SysexMessage::Header.end());
}

} // namespace Declarations
