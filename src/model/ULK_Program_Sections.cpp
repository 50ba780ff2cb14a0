#include "model/ULK_Program.h"

#include "midi/Q6_Select_Module.h"
#include "model/Declaration_Module.h"
#include "model/Q6_FunctionsModule.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "platform/core/Errors.h"
#include "platform/core/UserNotice.h"

#include <memory>

namespace {

// A section paste carries the parameters up to here; the name characters above are section 99
// and never carried anyway.
constexpr std::int64_t lastPastedParameter = 128;
constexpr std::int64_t firstSequencerByte = 137;
// Group copies look at the parameters below this index.
constexpr std::int64_t groupCopyEnd = 512;

constexpr const char *notReady = "Not ready";

void copyInto(std::unique_ptr<ULK_Program> &clipboard, const ULK_Program &source)
{
    if (!clipboard)
        clipboard = std::make_unique<ULK_Program>();
    // Whatever its length: the clipboard keeps a copy of exactly the bytes the source holds.
    clipboard->Data = source.Data;
}

} // namespace

void ULK_Program::Copy_Fun_Group(std::int64_t section)
{
    if (section < 0 || section >= static_cast<std::int64_t>(Q6_Select_Module::Copy_Group.size()))
        throw platform::OutOfBoundsError("section copy: no section " + std::to_string(section));
    auto copy = std::make_unique<ULK_Program>();
    copy->CopyFrom(*this);
    const auto slot = static_cast<std::size_t>(section);
    Q6_Select_Module::Copy_Group[slot] = std::move(copy);
    Q6_Select_Module::Copy_OK_GRP[slot] = true;
}

void ULK_Program::Paste_Fun_Group(const ULK_Program *source, std::int64_t section, bool, bool)
{
    // A damaged source (wrong length) is ignored rather than pasted in part.
    if (!source || !source->OK())
        return;
    // Each value takes the control's own road: clamped, stored in the edit program, shown in
    // its section and sent (the send guard decides), with no undo step.
    for (std::int64_t index = 0; index <= lastPastedParameter; ++index) {
        UlKVirCont *control = Q_6_Control_Module::findEntry(index);
        if (control && control->Section == section)
            control->setValue(source->get_PARM(index), true);
    }
}

bool ULK_Program::Fun_Group_Changes(const ULK_Program *source, std::int64_t section)
{
    if (!source || !source->OK())
        return false;
    for (std::int64_t index = 0; index <= lastPastedParameter; ++index) {
        const UlKVirCont *control = Q_6_Control_Module::findEntry(index);
        if (control && control->Section == section &&
            control->clampToRange(source->get_PARM(index)) != control->xValue)
            return true;
    }
    return false;
}

void ULK_Program::Copy_Sequencer_Data() const
{
    copyInto(Declaration_Module::SEQ_COPY, *this);
}

void ULK_Program::Copy_Arp_Data() const
{
    copyInto(Declaration_Module::ARP_COPY, *this);
}

void ULK_Program::Copy_Flt_Data() const
{
    copyInto(Declaration_Module::FLT_COPY, *this);
}

void ULK_Program::Paste_Sequencer(const ULK_Program &source, bool seqOn, bool show, bool send)
{
    setByteAt(SequencerPlayByte, source.byteAt(SequencerPlayByte));
    setByteAt(SequencerRecordByte, source.byteAt(SequencerRecordByte));
    for (std::int64_t index = firstSequencerByte; index < static_cast<std::int64_t>(Size); ++index)
        setByteAt(index, source.byteAt(index));
    if (seqOn)
        TurnOn_Seq();
    if (send)
        Send_Edit_Program(*this, show);
    else if (show)
        Display_Sound();
}

void ULK_Program::Paste_Arp(bool, bool)
{
    platform::tellUser(notReady);
}

void ULK_Program::Paste_Group(std::int64_t, bool, bool)
{
    platform::tellUser(notReady);
}

void ULK_Program::Copy_Group(std::int64_t group) const
{
    std::vector<std::int64_t> values;
    for (std::int64_t index = 0; index < groupCopyEnd; ++index) {
        const UlKVirCont *control = Q_6_Control_Module::findEntry(index);
        if (control && control->Group == group)
            values.push_back(byteAt(index));
    }
    if (std::vector<std::int64_t> *list = Q6_FunctionsModule::groupList(group))
        *list = std::move(values);
}
