#pragma once

#include <cstdint>

// The arithmetic of the drawn scroll bars, in one place for painting and hit-testing and for
// every bar class (the list and value scroll bars here, the sequencer's and the editor
// strip's bars elsewhere). A bar of length L has an end zone of E pixels at each end; between
// them runs the track with a thumb of T pixels, so the thumb travels L - 2E - T pixels over
// the values 0..Max.
//
// The ratio travel / Max is rounded to single precision before use, as the drawing always did,
// so that the thumb sits where users are used to (a 206-pixel travel over 100 values puts
// value 100 at 205, not 206).
struct ScrollBarGeometry
{
    enum class Zone { StepBack, StepForward, PageBack, PageForward, Thumb };

    int length = 0;      // along the bar: Width when horizontal, Height when vertical
    int thickness = 0;   // across the bar; also how long the arrow hit zones are
    int endLength = 16;  // the arrow ends
    int thumbLength = 42;

    int travel() const { return length - 2 * endLength - thumbLength; }

    // Offset of the thumb in a track of the given travel: trunc(value * s(travel / max)).
    // A max of 0 keeps the thumb at the start; a negative max puts value max at the far end.
    static std::int64_t thumbOffset(std::int64_t value, std::int64_t max, int travel);
    // The thumb's start in control coordinates (CalculateTop).
    std::int64_t thumbStart(std::int64_t value, std::int64_t max) const;
    // What a press at p (along the bar) hits, for the current thumb position.
    Zone hit(int p, std::int64_t value, std::int64_t max) const;
    // The value that puts the thumb's centre under the pointer at p; not clamped.
    std::int64_t dragValue(int p, std::int64_t max) const;

    // Limits a value to 0..max; the clamp to 0 comes first, so a negative max wins.
    static std::int64_t clamp(std::int64_t value, std::int64_t max);
};
