#include "files/KVL_FileL_Module.h"

#include "files/FileHooks.h"
#include "midi/KVL_Zip.h"
#include "midi/SysexMessage.h"
#include "model/ULK_Program.h"
#include "platform/core/UserNotice.h"

#include <algorithm>

namespace KVL_FileL_Module {

platform::ByteBuffer toBytes(std::string_view text)
{
    return platform::toBytes(text);
}

platform::ByteBuffer GET_DATA_FROM_FILE(const platform::ByteBuffer &startTag,
                                        const platform::ByteBuffer &endTag,
                                        const platform::ByteBuffer &data)
{
    if (startTag.empty() || endTag.empty())
        return {};
    const auto start = std::search(data.begin(), data.end(), startTag.begin(), startTag.end());
    if (start == data.end())
        return {};
    // The end tag is looked for from the 15th byte on, whatever the start tag's place: it can
    // never be the first thing of a file that opens with a 13-byte start tag.
    constexpr std::ptrdiff_t endSearchFrom = 14;
    if (static_cast<std::ptrdiff_t>(data.size()) <= endSearchFrom)
        return {};
    const auto end =
        std::search(data.begin() + endSearchFrom, data.end(), endTag.begin(), endTag.end());
    if (end == data.end())
        return {};
    const auto payloadBegin = start + static_cast<std::ptrdiff_t>(startTag.size());
    if (end <= start || end < payloadBegin)
        return {};
    return platform::ByteBuffer(payloadBegin, end);
}

platform::ByteBuffer GET_DATA_FROM_FILE(TagPair tags, const platform::ByteBuffer &data)
{
    return GET_DATA_FROM_FILE(toBytes(tags.start), toBytes(tags.end), data);
}

platform::ByteBuffer Payload_Of_Size(TagPair tags, const platform::ByteBuffer &data,
                                     std::size_t size)
{
    auto payload = GET_DATA_FROM_FILE(tags, data);
    if (payload.size() == size)
        return payload;
    const auto startTag = toBytes(tags.start);
    const auto start = std::search(data.begin(), data.end(), startTag.begin(), startTag.end());
    if (start == data.end())
        return {};
    const auto payloadBegin = static_cast<std::size_t>(start - data.begin()) + startTag.size();
    if (data.size() - payloadBegin < size + tags.end.size())
        return {};
    const auto endAt = data.begin() + static_cast<std::ptrdiff_t>(payloadBegin + size);
    if (!std::equal(tags.end.begin(), tags.end.end(), endAt))
        return {};
    return platform::ByteBuffer(data.begin() + static_cast<std::ptrdiff_t>(payloadBegin), endAt);
}

platform::ByteBuffer Tagged_Section(TagPair tags, const platform::ByteBuffer &payload)
{
    auto bytes = toBytes(tags.start);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes.insert(bytes.end(), tags.end.begin(), tags.end.end());
    return bytes;
}

platform::ByteBuffer FormatTavik(const ProgramData &programData)
{
    platform::ByteBuffer payload;
    payload.reserve(AllDataPayloadSize);
    for (int bank = 0; bank < UserBanks; ++bank) {
        for (int program = 0; program < ProgramsPerBank; ++program) {
            const auto record = programData(bank, program);
            payload.insert(payload.end(), record.begin(), record.end());
        }
    }
    return payload;
}

platform::ByteBuffer Save_Synth_All_Banks(const ProgramData &programData)
{
    const auto payload = FormatTavik(programData);
    if (payload.size() != AllDataPayloadSize) {
        platform::tellUser(std::string(BankNotCompleteMessage));
        return {};
    }
    return Tagged_Section(AllDataTags, payload);
}

bool Load_Synth_All(const platform::ByteBuffer &data)
{
    const auto payload = Payload_Of_Size(AllDataTags, data, AllDataPayloadSize);
    if (payload.size() != AllDataPayloadSize) {
        platform::tellUser(std::string(NoProgramsMessage));
        return false;
    }
    files::fileHooks().Load_BanksToBanks(payload, FILEMANFileName, -1);
    return true;
}

int SortSysexFile(const platform::ByteBuffer &data)
{
    SysexCol.clear();
    auto scan = data.begin();
    while (scan != data.end()) {
        const auto start = std::find(scan, data.end(), SysexMessage::Header[0]);
        if (start == data.end())
            break;
        const auto end = std::find(start + 1, data.end(), SysexMessage::End);
        if (end == data.end())
            break;
        SysexCol.emplace_back(start, end + 1);
        scan = end + 1;
    }
    return static_cast<int>(SysexCol.size());
}

namespace {

constexpr int StoreBanks = 10;

bool isWholeMessageOfType(const platform::ByteBuffer &message, std::size_t size,
                          std::uint8_t type)
{
    return message.size() == size && SysexMessage::hasHeader(message) && message[3] == type
           && message.back() == SysexMessage::End;
}

} // namespace

std::optional<FoundProgram> Program_Dump_Of(const platform::ByteBuffer &message)
{
    if (!isWholeMessageOfType(message, KVL_Zip::ProgramDumpSize, SysexMessage::ProgramDump))
        return std::nullopt;
    const int bank = message[4];
    const int program = message[5];
    if (bank >= StoreBanks || program >= ProgramsPerBank)
        return std::nullopt;
    auto record = KVL_Zip::UnPackData(message);
    if (record.size() != RecordSize)
        return std::nullopt;
    return FoundProgram{bank, program, std::move(record)};
}

std::optional<FoundProgram> Program_Of(const platform::ByteBuffer &message)
{
    if (isWholeMessageOfType(message, KVL_Zip::EditDumpSize, SysexMessage::EditBufferDump)) {
        auto record = KVL_Zip::UnPackData(message);
        if (record.size() == RecordSize)
            return FoundProgram{0, 0, std::move(record)};
        return std::nullopt;
    }
    return Program_Dump_Of(message);
}

bool LoadSysexFileToBanks(const platform::ByteBuffer &data)
{
    SortSysexFile(data);
    const bool anyProgram = std::any_of(SysexCol.begin(), SysexCol.end(), [](const auto &m) {
        return Program_Dump_Of(m).has_value();
    });
    if (!anyProgram) {
        platform::tellUser(std::string(NoProgramsMessage));
        return false;
    }
    files::fileHooks().Load_SysexToBanks(FILEMANFileName, -1);
    return true;
}

bool LoadSysexFileToLibrary(const platform::ByteBuffer &data)
{
    SortSysexFile(data);
    std::vector<ULK_Program> programs;
    for (const auto &message : SysexCol) {
        if (auto found = Program_Of(message)) {
            programs.emplace_back();
            programs.back().SetData(found->record);
        }
    }
    if (programs.empty()) {
        platform::tellUser(std::string(NoProgramsMessage));
        return false;
    }
    files::fileHooks().Import_To_Library(programs, FILEMANFileName);
    return true;
}

platform::ByteBuffer SaveAllBanksasSysexFile(const ProgramData &programData)
{
    platform::ByteBuffer file;
    file.reserve(KVL_Zip::ProgramDumpSize * ProgramsPerBank * UserBanks);
    for (int bank = 0; bank < UserBanks; ++bank) {
        for (int program = 0; program < ProgramsPerBank; ++program) {
            const auto record = programData(bank, program);
            if (record.size() != RecordSize) {
                platform::tellUser(std::string(BankNotCompleteMessage));
                return {};
            }
            const auto dump = SysexMessage::programDump(record, bank, program);
            file.insert(file.end(), dump.begin(), dump.end());
        }
    }
    return file;
}

} // namespace KVL_FileL_Module
