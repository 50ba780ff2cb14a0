#pragma once

#include <cstdint>

class QPainter;
class UlKVirCont;

// The strips of small LEDs that some panel controls draw beside themselves (clock division,
// arpeggiator octaves and mode, LFO shape, oscillator octaves, filter keyboard amount,
// oscillator-3 saw and ramp) and the texts naming their positions. Each paint draws a whole
// strip from the current values; nothing is kept.
namespace PanelStripPainter {

// One 12 x 12 LED at (x, y) in the control's zoom-1 points, scaled by its zoom.
void print_led(QPainter &g, const UlKVirCont &control, std::int64_t x, std::int64_t y, bool on);
// The same at an unscaled canvas position (the LED is still scaled).
void print_led_noS(QPainter &g, const UlKVirCont &control, std::int64_t x, std::int64_t y, bool on);

void Print_strip_clock(QPainter &g, const UlKVirCont &control);
void Print_strip_arpOct(QPainter &g, const UlKVirCont &control);
void Print_strip_arpMode(QPainter &g, const UlKVirCont &control);
void Print_strip_LFOShape(QPainter &g, const UlKVirCont &control);
void set_strip_octave1(QPainter &g, const UlKVirCont &control);
void set_strip_octave2(QPainter &g, const UlKVirCont &control);
void set_strip_octave3(QPainter &g, const UlKVirCont &control);
void set_strip_FiltKbd(QPainter &g, const UlKVirCont &control);
// Placed from control 7's corner whichever of 7 and 107 is painted.
void set_strip_osc3Saw(QPainter &g, const UlKVirCont &control);
// The position names of the LFO shape, arpeggiator mode and octave, and clock strips.
void DrawStripLED(QPainter &g, const UlKVirCont &control);

} // namespace PanelStripPainter
