#pragma once

#include "ArtKit.h"

// Pictures of the other windows: backgrounds, displays, the piano keys and wheels, the
// sequencer's key column, the morph graph and the splash picture.
namespace OtherArt {

void draw(ArtKit::PictureList &out);

} // namespace OtherArt
