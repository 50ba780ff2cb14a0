#pragma once

#include <string>

namespace CaptionModule {

// The note name of a MIDI key, octave counted from 0: key 60 gives "C5", key 0 "C0".
std::string KeyListCol(int key);

} // namespace CaptionModule
