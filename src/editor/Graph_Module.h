#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <string>

class QPainter;

// The panel background behind the editor's eleven sections, composed at scale 1 from the
// section pictures, the logo and separator bars for the horizontal or the vertical layout,
// and the knob picture strip the panel controls draw their knobs from.
namespace Graph_Module {

// The composite of the current layout; null until the first composition.
extern QImage Back_Grd;
// The knob strip "OrvaneKnob92rb", set when the first knob is drawn; null before.
extern const QPixmap *KnobFilmImage;

// Sets KnobFilmImage to the shared knob picture.
void loadKnobFilm();
// The knob strip, decoded at the first draw of a knob (after the main window has shown) and
// shared by every knob from then on.
const QPixmap &knobFilm();

// Composes Back_Grd for the layout Group_Voice_Module::is_HOR names.
void set_Surface();
// Start-up: starts decoding the pictures the panel's first draw needs (the sections and the
// logo of the background, the knob strip) on a side thread, while the main window is built.
void decodePicturesAhead();

// Compose one layout whatever is_HOR holds, leaving that layout's section rectangles in
// Group_Voice_Module. A missing section picture throws platform::FileError before anything is
// made (Back_Grd keeps the previous composite); a missing logo throws after the sections have
// been drawn.
void set_Surface_H();
void set_Surface_V();

// Start-up: lays the panel out for the layout is_HOR names, as set_Surface does, but leaves
// the composition to the first draw (background()), after the main window has shown. Missing
// pictures throw platform::FileError here all the same.
void set_Surface_OnFirstDraw();
// Back_Grd, composed first when a composition waits for it; a composition that fails there
// leaves it as it was.
const QImage &background();

// Counts compositions, so that painters holding scaled copies of Back_Grd know when to renew
// them.
std::uint64_t generation();

// Background colour of the editor panel: 0x202124.
QColor back_edit_color();
// Section captions are carried by the section pictures; this draws nothing.
void Sector_Caption(QPainter &g, const std::string &text, std::int64_t section, std::int64_t x,
                    std::int64_t y, std::int64_t size);

} // namespace Graph_Module
