#pragma once

#include "ArtKit.h"

// Pictures of the custom control set: button faces, scroll-bar parts, check-box LEDs, arrows
// and list-row backgrounds.
namespace ControlArt {

void draw(ArtKit::PictureList &out);

} // namespace ControlArt
