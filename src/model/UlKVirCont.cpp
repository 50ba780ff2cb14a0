#include "model/UlKVirCont.h"

#include "midi/KVL_MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/ModuleNew.h"
#include "midi/Q6_Select_Module.h"
#include "midi/TransferLink.h"
#include "model/ControlType.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"

#include <array>

namespace {

// Control types whose size is fixed by their picture, whatever the builder passes.
using ControlType::knob;
using ControlType::pushSwitch;
using ControlType::sevenSegment;
using ControlType::squareLed;

static_assert(knob == VirtualControl::KnobType);

// Indices from 127 on are not program parameters, so they carry the id they were given.
constexpr std::int64_t firstIndexWithOwnId = 127;

// Ids from here on are editor functions, not program parameters.
constexpr std::int64_t firstPanelOnlyId = 2000;

// Kind of parameter change that applies and sends a value as given.
constexpr int applyValue = 1;

constexpr std::int64_t lfoSync = 66;
constexpr std::int64_t lfoFrequency = 64;

constexpr std::int64_t masterVolume = 2000;
constexpr std::int64_t bankSwitch = 2022;
constexpr std::int64_t groupSwitch = 2023;
constexpr std::int64_t firstDigit = 2030;
constexpr std::int64_t lastDigit = 2039;
constexpr std::int64_t globalSwitch = 2040;
constexpr std::int64_t writeSwitch = 2041;

void sendParameter(const UlKVirCont &entry, std::int64_t value, bool send)
{
    ModuleNew::SendParamChange(applyValue, static_cast<int>(entry.xIndex),
                               static_cast<int>(entry.ParamType), static_cast<int>(entry.NRPN),
                               static_cast<int>(value), send);
}

// Captions of the two effect parameter knobs by effect type; the ring modulator (7) shows its
// second parameter as on/off.
struct EffectCaptions
{
    const char *first;
    const char *second;
};

constexpr std::int64_t ringModulator = 7;
constexpr std::int64_t onOffText = 12;

EffectCaptions effectCaptions(std::int64_t type, bool withReverbs)
{
    static constexpr std::array<EffectCaptions, 14> table{{
        {"PARAM 1", "PARAM 2"},
        {"DELAY TIME", "FEEDBACK"},
        {"DELAY TIME", "FEEDBACK"},
        {"RATE", "DEPTH"},
        {"RATE", "DEPTH"},
        {"RATE", "DEPTH"},
        {"RATE", "DEPTH"},
        {"FREQ", "PITCH T."},
        {"RATE", "DEPTH"},
        {"RATE", "DEPTH"},
        {"REV. TIME", "EARLY REFL"},
        {"REV. TIME", "EARLY REFL"},
        {"REV. TIME", "EARLY REFL"},
        {"DELAY", "TONE"},
    }};
    const std::int64_t last = withReverbs ? 13 : 9;
    if (type < 0 || type > last)
        return table[0];
    return table[static_cast<std::size_t>(type)];
}

// One effect slot's entries: type, sync, parameter 1, parameter 2, sync rate.
void applyEffectRules(std::int64_t typeIndex, std::int64_t syncIndex, std::int64_t firstIndex,
                      std::int64_t secondIndex, std::int64_t rateIndex, bool withReverbs)
{
    UlKVirCont &first = Q_6_Control_Module::ParV(firstIndex);
    UlKVirCont &second = Q_6_Control_Module::ParV(secondIndex);
    UlKVirCont &rate = Q_6_Control_Module::ParV(rateIndex);
    second.ParamType = 0;
    const std::int64_t type = Q_6_Control_Module::ParV(typeIndex).xValue;
    const EffectCaptions captions = effectCaptions(type, withReverbs);
    first.Label = captions.first;
    second.Label = captions.second;
    if (type == ringModulator)
        second.ParamType = onOffText;
    // Only the two delays follow the clock; then the sync rate takes parameter 1's place.
    const bool syncedDelay = type > 0 && type < 3 && Q_6_Control_Module::ParV(syncIndex).xValue > 0;
    rate.Visible = syncedDelay;
    first.Visible = !syncedDelay;
}

} // namespace

UlKVirCont::UlKVirCont()
    : VirtualControl(-1, -1, 10)
{}

void UlKVirCont::InitializeMe(std::int64_t index, std::int64_t section, const std::string &label,
                              std::int64_t left, std::int64_t top, std::int64_t width,
                              std::int64_t height, std::int64_t min, std::int64_t max,
                              std::int64_t cntType, std::int64_t paramType, std::int64_t nrpn)
{
    registerVisible(index, left, top, min, max, cntType);
    Section = section;
    NRPN = index < firstIndexWithOwnId ? index : nrpn;
    Label = label;
    ParamType = paramType;
    switch (cntType) {
    case knob:
    case sevenSegment:
        // The seven-segment display counts over its range as a knob does.
        KnobIndex = 0;
        Range = Max - Min;
        mWidth = static_cast<float>(width);
        mHeight = static_cast<float>(height);
        break;
    case squareLed:
        mWidth = 32;
        mHeight = 32;
        break;
    case pushSwitch:
        mWidth = 50;
        mHeight = 64;
        break;
    default:
        mWidth = static_cast<float>(width);
        mHeight = static_cast<float>(height);
        break;
    }
}

void UlKVirCont::Reserved(std::int64_t index, std::int64_t section, const std::string &label,
                          std::int64_t min, std::int64_t max)
{
    registerHidden(index, min, max);
    Label = label;
    Section = section;
}

void UlKVirCont::ScaleMe(float scale)
{
    ScaleVS = scale;
    Left = scale * mLeft;
    // Float products truncated toward zero, as the panel's integer pixel boxes need.
    Top = static_cast<int>(scale * mTop);
    Width = static_cast<int>(scale * mWidth);
    Height = static_cast<int>(scale * mHeight);
}

void UlKVirCont::setLT(float left, float top)
{
    mLeft = left;
    mTop = top;
    ScaleMe(ScaleVS);
}

std::string UlKVirCont::getCaption() const
{
    return altLabel.empty() ? Label : altLabel;
}

float UlKVirCont::getHeight() const
{
    return static_cast<float>(static_cast<double>(Height) * static_cast<double>(ScaleVS));
}

void UlKVirCont::setValueNS(std::int64_t value)
{
    storeClamped(value);
    xCaption = Q_6_Control_Module::SndValDes(ParamType, xValue);
}

void UlKVirCont::setValue(std::int64_t value, bool send)
{
    storeClamped(value);
    if (CntType == sevenSegment)
        KnobIndex = GetValueQ6(xValue);
    xCaption = Q_6_Control_Module::SndValDes(ParamType, xValue);
    if (!send)
        return;
    if (xIndex >= firstPanelOnlyId)
        Send_Change_Other();
    else
        sendParameter(*this, xValue, true);
}

void UlKVirCont::setValueWS(std::int64_t value)
{
    setValueNS(xValue);
    // The snapshot is taken while the edit program still holds the old value.
    newUpdateModule::undoHistory().Add_Param(xIndex);
    sendParameter(*this, value, true);
}

void UlKVirCont::ToggleValue()
{
    setValue(xValue != Min ? Min : Max, true);
}

void UlKVirCont::Send_Change()
{
    if (xIndex >= firstPanelOnlyId) {
        Send_Change_Other();
        return;
    }
    chValue = clampToRange(chValue);
    if (xIndex == ULK_Program::ArpeggiatorOnByte || xIndex == ULK_Program::SequencerPlayByte ||
        xIndex == ULK_Program::SequencerRecordByte) {
        // The transport switches are exclusive, so they switch even to the value they show.
        // Only the arpeggiator's switch is part of the sound, and so of its undo history.
        if (xIndex == ULK_Program::ArpeggiatorOnByte && chValue != xValue)
            newUpdateModule::undoHistory().Add_Param(xIndex);
        Q6_Select_Module::Turn_ArpSeq_OffOn(xIndex, chValue, true);
        return;
    }
    if (chValue == xValue)
        return;
    CallType = 1;
    // The user's gesture: one undo step per run of changes to this control, its snapshot
    // taken while the edit program still holds the old value.
    newUpdateModule::undoHistory().Add_Param(xIndex);
    sendParameter(*this, chValue, true);
    if (xIndex == lfoSync) {
        // The frequency's display depends on the sync state: apply it again, without sending.
        if (const UlKVirCont *frequency = Q_6_Control_Module::findEntry(lfoFrequency))
            sendParameter(*frequency, frequency->xValue, false);
    }
}

void UlKVirCont::Send_Change_Other()
{
    if (is_swLab) {
        const std::int64_t chosen = Q_6_Control_Module::Menu_V_Parameter(xIndex, 0);
        if (chosen < 0)
            return;
        chValue = chosen;
    }
    Send_Change_ExeOther();
}

void UlKVirCont::Send_Change_ExeOther()
{
    chValue = clampToRange(chValue);
    if (chValue == xValue)
        return;
    if (NRPN == masterVolume)
        Q6_Select_Module::Send_Volume(TransferLink::midiChannel(), chValue, true);
    else if (NRPN == bankSwitch)
        Q6_Select_Module::Select_Bank(chValue);
    else if (NRPN == groupSwitch)
        Q6_Select_Module::Select_Group(chValue);
    else if (NRPN >= firstDigit && NRPN <= lastDigit)
        Q6_Select_Module::Select_Prog(NRPN - firstDigit);
    else if (NRPN == globalSwitch)
        midiHooks().editorsListMenu("Global");
    else if (NRPN == writeSwitch)
        KVL_MIDI_Module::req_DUMP_toWRITE();
}

void UlKVirCont::setFX_A()
{
    applyEffectRules(49, 59, 55, 57, 61, false);
}

void UlKVirCont::setFX_B()
{
    applyEffectRules(50, 60, 56, 58, 62, true);
}
