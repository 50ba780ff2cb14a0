#pragma once

#include "model/VirtualControl.h"

#include <cstdint>
#include <string>

// One entry of the parameter table and the value model of one drawn panel control: a program
// parameter, a sequencer step or a panel-only editor function (ids from 2000).
//
// This is the data half of the control. It holds the registration the table build gives it
// (caption, section, group, range, types, NRPN number, design box), the current value and its
// text, and the scaled box that drawing and hit-testing share. The panel widgets draw and click
// it by referring to the entry. The sending road (setValue with sending, setValueWS,
// ToggleValue, Send_Change) hands changes to the edit program and the synthesizer through the
// MIDI layer; the effect caption rules (setFX_A, setFX_B) rewrite neighbouring entries.
// Fields keep the names other parts of the editor know them by.
//
// The road re-enters the entry that started it: inside Send_Change the edit program's update
// sets this same entry (without sending) before Send_Change returns.
class UlKVirCont : public VirtualControl
{
public:
    UlKVirCont();

    // Visible registration as a panel control. The NRPN number is the index below 127 and
    // `nrpn` above; square LEDs and push switches get their fixed size whatever is passed.
    void InitializeMe(std::int64_t index, std::int64_t section, const std::string &label,
                      std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                      std::int64_t min, std::int64_t max, std::int64_t cntType,
                      std::int64_t paramType, std::int64_t nrpn);
    // Hidden registration: a parameter with no panel control. Leaves the control type, NRPN
    // number, long name, group and boxes as they were.
    void Reserved(std::int64_t index, std::int64_t section, const std::string &label,
                  std::int64_t min, std::int64_t max);

    // Drawn box = design box times `scale`; left keeps its fraction, the rest are truncated.
    void ScaleMe(float scale);
    // New design place, rescaled at once with the factor last applied.
    void setLT(float left, float top);

    // The long name when there is one, else the caption.
    std::string getCaption() const;
    // The drawn height times the factor last applied, as the value-label drawing measures it.
    float getHeight() const;

    // Knob film frame (0..118) that shows `value`; 0 for a control without a range.
    std::int64_t GetValueQ6(std::int64_t value) const { return knobFrame(value); }

    // Stores `value` clamped into Min..Max and makes its value text; never sends.
    void setValueNS(std::int64_t value);

    // Stores `value` clamped, makes its text and, with send, passes it on: panel-only ids to
    // their editor function, program parameters to the edit program and the synthesizer.
    void setValue(std::int64_t value, bool send);
    // Records an undo step for this parameter, then applies and sends `value` as it stands
    // (callers give values inside Min..Max).
    void setValueWS(std::int64_t value);
    // Min when the value is not Min, else Max, sent.
    void ToggleValue();
    // The road of the panel's gestures (drag, click, wheel): sends the pending value chValue,
    // clamped, when it differs from the current value, after recording an undo step for it.
    // The arpeggiator and sequencer switches (102, 105, 106) switch even when it does not.
    void Send_Change();
    // Panel-only road: the value menu of a selector switch first, then the function.
    void Send_Change_Other();
    // Carries out the panel-only function (volume, bank, group, digit, global, write) for
    // chValue when it differs from the current value.
    void Send_Change_ExeOther();

    // Effect caption rules: captions, display type of parameter 2 and which of parameter 1 and
    // sync rate shows, from the effect type and sync entries (49/59 for A, 50/60 for B). They
    // act on the table's effect entries whichever entry they are called on, and never send.
    void setFX_A();
    void setFX_B();

    // Display text of the current value, as the panel draws it.
    const std::string &valueText() const { return xCaption; }

    std::string Label;
    std::int64_t ParamType = 0;
    // Drawn box at the factor last applied (ScaleVS); Top, Width and Height are the base's.
    float Left = 0;
    std::int64_t Section = 0;
    bool has_Label = false;
    std::string altLabel;
    bool is_swLab = false;
    float ScaleVS = 0;
    bool noCaption = false;

private:
    std::int64_t LedType = 0;
    std::string xCaption;
};
