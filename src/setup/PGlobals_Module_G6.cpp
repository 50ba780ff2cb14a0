/*
 * Takes the synthesizer's global dump into MAIN_PAR and shows it on the settings page. Main_Dump
 * checks and stores the values, Display_Main walks the page's entries and Par_SetValue sets one of
 * them. SetMidiChan goes the other way, sending a channel and then updating the same array and
 * control. A handler set in displayMain or parSetValue replaces the built-in step.
 */
#include "setup/PGlobals_Module_G6.h"

#include "setup/GlobalSettingSends.h"
#include "setup/Global_Module_06.h"
#include "setup/VirMainCont.h"

namespace PGlobals_Module_G6 {

std::array<std::int64_t, 51> MAIN_PAR{};

namespace {

constexpr std::size_t firstValue = 4;
constexpr std::uint8_t globalDumpType = 0x0F;

bool isGlobalDump(const platform::ByteBuffer &message)
{
    // The length is tested first, so the header bytes can be read.
    return message.size() >= firstValue && message[0] == 0xF0 && message[1] == 0x01 &&
           message[2] == 0x39 && message[3] == globalDumpType;
}

} // namespace

void Main_Dump(const platform::ByteBuffer &message)
{
    if (!isGlobalDump(message))
        return;
    // Stops at the shorter of the table and the message; values a short dump does not reach keep
    // their earlier contents.
    for (std::size_t k = 0; k < DumpValues && firstValue + k < message.size(); ++k) {
        const std::uint8_t value = message[firstValue + k];
        // SysEx values are 7-bit: the closing F7 of a short dump is not a setting.
        if (value & 0x80)
            break;
        MAIN_PAR[k] = value;
    }
    Display_Main();
}

void SetMidiChan(std::int64_t channel)
{
    // The synthesizer's channel setting is NRPN 1026 and dump value 2.
    constexpr int midiChannelSetting = 1026;
    constexpr std::size_t midiChannelValue = 2;
    if (channel < 0 || channel > 16)
        return;
    GlobalSettingSends::send(midiChannelSetting, static_cast<int>(channel));
    // The setting counts channels from 1, the editor from 0: 1 becomes 0 and 16 becomes 15.
    // Setting 0, all channels, also gives 0.
    Global_Module_06::set_MIDI_cH(channel == 0 ? 0 : channel - 1);
    // The synthesizer now holds c: the page says so at once rather than after the next dump.
    MAIN_PAR[midiChannelValue] = channel;
    Par_SetValue(static_cast<std::int64_t>(midiChannelValue), channel);
}

void Par_SetValue(std::int64_t index, std::int64_t value)
{
    if (parSetValue().isSet()) {
        parSetValue()(index, value);
        return;
    }
    if (VirMainCont *control = Global_Module_06::findEntry(index))
        control->setValue(value, false);
}

void Display_Main()
{
    if (displayMain().isSet()) {
        displayMain()();
        return;
    }
    for (std::size_t k = 0; k < Global_Module_06::CreatedEntries; ++k) {
        const VirMainCont *control = Global_Module_06::findEntry(static_cast<std::int64_t>(k));
        // Created entries outside the page's group are passed over.
        if (control && control->Group == VirMainCont::PageGroup)
            Par_SetValue(static_cast<std::int64_t>(k), MAIN_PAR[k]);
    }
}

platform::Hook<void()> &displayMain()
{
    static platform::Hook<void()> hook;
    return hook;
}

platform::Hook<void(std::int64_t index, std::int64_t value)> &parSetValue()
{
    static platform::Hook<void(std::int64_t, std::int64_t)> hook;
    return hook;
}

} // namespace PGlobals_Module_G6
