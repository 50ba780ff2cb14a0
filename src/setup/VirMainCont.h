#pragma once

#include "model/VirtualControl.h"

#include <cstdint>
#include <string>

// One control of the global settings page: a knob, a value box that opens the value menu, or a
// two-state switch, sending its setting as an NRPN from 1024 upward.
//
// It is a plain object, not a widget: the page hit-tests it, hands it the mouse in its own
// coordinates (page point less Left, Top) and draws it (setup/ui/GlobalControlPainter). Every
// change takes one road, SendGlobalChange, which shows the value on the page and then sends it
// unless sending is held (Declarations::GONOT), the setting is locked or the caller said not to.
class VirMainCont : public VirtualControl
{
public:
    // Kinds of control on the global page.
    static constexpr std::int64_t ValueBox = 0;
    static constexpr std::int64_t Knob = KnobType;
    static constexpr std::int64_t Slider = 4;
    static constexpr std::int64_t TwoStateSwitch = 202;
    // Group of every control that the global page shows.
    static constexpr std::int64_t PageGroup = 77;
    // Origins of an action (CallType).
    static constexpr std::int64_t SentValue = 1;
    static constexpr std::int64_t PointerEntered = 2;
    static constexpr std::int64_t PointerLeft = 3;
    static constexpr std::int64_t ValueMenu = 99;
    // A value box takes a press only in its box, the top 18 pixels.
    static constexpr std::int64_t BoxZoneHeight = 18;

    VirMainCont();

    void InitializeMe(std::int64_t index, std::int64_t group, const std::string &caption,
                      std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                      std::int64_t min, std::int64_t max, std::int64_t kind, std::int64_t nrpn);
    void Reserved(std::int64_t index, std::int64_t group, const std::string &caption,
                  std::int64_t min, std::int64_t max);
    // Restores the rectangle from the copies taken at set-up.
    void ScaleMe();

    // Knob film frame (0..118) for a value; 0 for a control without a range.
    std::int64_t GetValueK(std::int64_t value) const { return knobFrame(value); }
    void MoveSlider(std::int64_t value);

    // Shows a value: stored clamped, its text made from the value as given. With send, the
    // value (unclamped) then goes the road of every change.
    void setValue(std::int64_t value, bool send);
    // The model part of showing a value: stores it clamped into Min..Max, makes the value text
    // from the value as given (a stored dump value out of range still reads as itself) and
    // turns the knob to the clamped value.
    void showValue(std::int64_t value);
    // A value with its text, stored clamped; nothing is sent. ValueChanged ignores a value that
    // is already shown.
    void ValueChanged(std::int64_t value, const std::string &text);
    void ValueChanging(std::int64_t value, const std::string &text);

    // Sends chValue (clamped) when it differs from the shown value.
    void Send_Change();
    // The one road of every change: call type 99 first asks the value menu (a dismissed menu
    // ends here); the value is shown on the page; then, unless sending is held, the setting is
    // locked or send is false, it leaves as NRPN `nrpn`, and the MIDI Channel setting also
    // moves the editor's own channel.
    void SendGlobalChange(std::int64_t callType, std::int64_t index, std::int64_t nrpn,
                          std::int64_t value, bool send);
    void SetCaption(const std::string &text);
    void SetVisible(bool visible);

    // The mouse, in control coordinates. MouseDown answers whether the control takes the
    // gesture (its drags and release then come here).
    bool MouseDown(std::int64_t x, std::int64_t y);
    void MouseDrag(std::int64_t x, std::int64_t y);
    void MouseUp(std::int64_t x, std::int64_t y);
    // Steps by the wheel preference (Pref_Control element 0); always false.
    bool MouseWheel(std::int64_t delta);
    void MouseEnter();
    void MouseExit();
    // Circular motion: the value offset for the pointer's angle around (centre, centre).
    std::int64_t KnobImg_Turn(std::int64_t x, std::int64_t y, std::int64_t centre) const;

    std::int64_t LedType = 0;
    std::string xCaption;
    std::string Caption;
    std::int64_t Param = 0;
    std::int64_t Left = 0;
    // Locked: the page warns instead of passing the mouse on, and the control never sends.
    bool DontChange = false;
    bool Vert = true;
};
