#include "model/ULK_Program.h"

#include "midi/KVL_Zip.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/newUpdateModule.h"

namespace {

void buildEditBuffer(const ULK_Program &program)
{
    Declaration_Module::MIDIOutXBuffer = SysexMessage::editBufferDump(program.Data);
}

// program is what the buffer holds: whether it went out says whether the panel holds
// something the synthesizer never got.
void sendBuffered(const ULK_Program &program)
{
    TransferLink::editBufferSent(program,
                                 TransferLink::sendSysex(Declaration_Module::MIDIOutXBuffer));
}

} // namespace

platform::ByteBuffer ULK_Program::Format_Program_ROM(std::int64_t bank, std::int64_t program) const
{
    return SysexMessage::programDump(Data, static_cast<int>(bank), static_cast<int>(program));
}

void ULK_Program::setSysexDat(const platform::ByteBuffer &dump)
{
    auto data = KVL_Zip::UnPackData(dump);
    if (data.size() == Size)
        Data = std::move(data);
}

void ULK_Program::Send_Edit_Program(const ULK_Program &source, bool show)
{
    // The dump is built first: what leaves is the source as it was when called.
    buildEditBuffer(source);
    newUpdateModule::undoHistory().ResetTotal();
    if (show && Declaration_Module::EVL_EDIT) {
        Declaration_Module::EVL_EDIT->CopyFrom(source);
        sysexHooks().displaySound(*Declaration_Module::EVL_EDIT);
        // Shown, it is the panel's program, whatever showing repaired on it.
        sendBuffered(*Declaration_Module::EVL_EDIT);
        return;
    }
    sendBuffered(source);
}

void ULK_Program::Send_Edit(const std::string &label)
{
    buildEditBuffer(*this);
    if (!label.empty())
        newUpdateModule::undoHistory().Add_Data(label);
    sysexHooks().displaySound(*this);
    sendBuffered(*this);
}

void ULK_Program::Send_UNDO(platform::ByteBuffer buffer)
{
    Data = std::move(buffer);
    buildEditBuffer(*this);
    sysexHooks().displaySound(*this);
    sendBuffered(*this);
}
