#pragma once

#include <cstdint>

// What the editor's drawn-but-not-widget controls share (the panel's parameter entries and the
// global page's settings): the index, range and NRPN registration, the design box, the value
// with its pending change, and the knob and slider state the gestures keep. Each kind adds its
// captions, its drawn box and the road its changes take.
class VirtualControl
{
public:
    // Kind of control that shows its value on a knob film.
    static constexpr std::int64_t KnobType = 3;

    // Value state used by knob drawing and gestures.
    std::int64_t KnobIndex = 0;
    std::int64_t Y_onMouseDown = 0;
    std::int64_t X_onMouseDown = 0;
    std::int64_t ThumbPosition = 0;
    std::int64_t Range = 0;
    std::int64_t SliderZone = 0;
    std::int64_t THUMBSize = 0;
    bool DragOn = false;
    bool DownOn = false;

    std::int64_t CntType = 0;
    std::int64_t xCC = 0;
    std::int64_t xValue = 0;
    std::int64_t CallType = 0;
    std::int64_t FlaG = 0;
    std::int64_t xIndex = 0;
    // The pending value of a gesture, sent when it differs from xValue.
    std::int64_t chValue = 0;
    std::int64_t Min = 0;
    std::int64_t Max = 0;

    // Design box, unscaled.
    float mLeft = 0;
    float mTop = 0;
    float mWidth = 0;
    float mHeight = 0;

    // The value when a knob drag started.
    std::int64_t bValue = 0;

    std::int64_t Top = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;

    bool Visible = false;
    std::int64_t NRPN = 0;
    std::int64_t Group = 0;
    std::int64_t ParentTop = 0;
    std::int64_t ParentLeft = 0;

    // Sequencer step entries only: step 0..63, 0 note / 1 velocity, track 0..5.
    std::int64_t seq_index = 0;
    std::int64_t seq_mode = 0;
    std::int64_t seq_Note = 0;

    // `value` brought into Min..Max (Max wins over a larger value, then Min over a smaller one).
    std::int64_t clampToRange(std::int64_t value) const;
    // Knob film frame (0..118) that shows `value`; 0 for a control without a range.
    std::int64_t knobFrame(std::int64_t value) const;

protected:
    VirtualControl(std::int64_t controlType, std::int64_t value, std::int64_t size);

    // The registration both kinds make: a visible control of a kind, a range and a design
    // place, value 0; a knob starts at its first frame over the whole range.
    void registerVisible(std::int64_t index, std::int64_t left, std::int64_t top, std::int64_t min,
                         std::int64_t max, std::int64_t controlType);
    // A control with a range but no place on its page.
    void registerHidden(std::int64_t index, std::int64_t min, std::int64_t max);
    // Stores `value` clamped and turns a knob to it.
    void storeClamped(std::int64_t value);
};
