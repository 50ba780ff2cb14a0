#pragma once

#include <cstdint>
#include <string>

// The value model of one control of the global settings page: a knob, a value box that opens
// the value menu, or a two-state switch, sending its setting as an NRPN from 1024 upward.
//
// This is the data half of the control: its registration, value, value text and knob frame.
// Its picture, painting and mouse road belong to the page, which refers to the entry; they
// join as further members or as a page-side companion without new fields here.
class VirMainCont
{
public:
    // Kinds of control on the global page.
    static constexpr std::int64_t ValueBox = 0;
    static constexpr std::int64_t Knob = 3;
    static constexpr std::int64_t Slider = 4;
    static constexpr std::int64_t TwoStateSwitch = 202;
    // Group of every control that the global page shows.
    static constexpr std::int64_t PageGroup = 77;

    VirMainCont() = default;

    void InitializeMe(std::int64_t index, std::int64_t group, const std::string &caption,
                      std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                      std::int64_t min, std::int64_t max, std::int64_t kind, std::int64_t nrpn);
    void Reserved(std::int64_t index, std::int64_t group, const std::string &caption,
                  std::int64_t min, std::int64_t max);

    // Knob film frame (0..118) for a value; 0 for a control without a range.
    std::int64_t GetValueK(std::int64_t value) const;

    // The model part of showing a value: stores it clamped into Min..Max, makes the value text
    // from the value as given (a stored dump value out of range still reads as itself) and
    // turns the knob to the clamped value.
    void showValue(std::int64_t value);

    std::int64_t clampToRange(std::int64_t value) const;

    std::int64_t KnobIndex = 0;
    std::int64_t Y_onMouseDown = 0;
    std::int64_t X_onMouseDown = 0;
    std::int64_t ThumbPosition = 0;
    std::int64_t Range = 0;
    std::int64_t SliderZone = 0;
    std::int64_t THUMBSize = 0;
    std::int64_t LedType = 0;
    bool DragOn = false;
    bool DownOn = false;
    std::int64_t CntType = 0;
    std::string xCaption;
    std::int64_t xCC = 0;
    std::string Caption;
    std::int64_t Param = 0;
    std::int64_t xValue = 0;
    std::int64_t CallType = 0;
    std::int64_t FlaG = 0;
    std::int64_t xIndex = 0;
    std::int64_t chValue = 0;
    std::int64_t Min = 0;
    std::int64_t Max = 0;
    float mLeft = 0;
    float mTop = 0;
    float mWidth = 0;
    float mHeight = 0;
    std::int64_t bValue = 0;
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    bool Visible = false;
    std::int64_t NRPN = 0;
    std::int64_t Group = 0;
    std::int64_t ParentTop = 0;
    std::int64_t ParentLeft = 0;
    std::int64_t seq_mode = 0;
    std::int64_t seq_Note = 0;
    std::int64_t seq_index = 0;
    // Locked: the page warns instead of passing the mouse on, and the control never sends.
    bool DontChange = false;
    bool Vert = true;
};
