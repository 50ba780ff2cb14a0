#pragma once

#include "ArtKit.h"

// Pictures of the drawn front panel: knob strips, switches, LEDs, seven-segment digits, value
// boxes, the section backgrounds and the logo.
namespace PanelArt {

void draw(ArtKit::PictureList &out);

// One knob of 46 x 46 showing the fraction 0..1 of its travel (exposed for the global page's
// shadowed knobs and for tests of the strip layout).
QImage knobFrame(double fraction);

} // namespace PanelArt
