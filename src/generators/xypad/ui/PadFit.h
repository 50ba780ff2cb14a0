#pragma once

class PadControl;

namespace PadFit {

// Stacks the pad's controls in one column (preset, vertical axes, the square, timed reset,
// horizontal axes), so the pad fits the narrow place of the morpher and of the pad window.
// A pad whose controls are not found is left as it is.
void stackInOneColumn(PadControl &pad, int width);

} // namespace PadFit
