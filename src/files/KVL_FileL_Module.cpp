/*
 * Converts between stored programs or templates and their files, which are either records between
 * a start and an end tag or a run of SysEx messages. Saves fetch records through a ProgramData
 * callback or from the Seq_Module collections and return an empty buffer when a program is
 * incomplete. Loads cut out the payload or split the messages, check record sizes, and hand the
 * result to the file hooks, the model hooks or a template collection. SortSysexFile refills the
 * shared SysexCol, SysexColPlace, SysexCount and SysexIncomplete on each call, so it has to run
 * before the code that reads them. Problems in a file are told to the user here.
 */
#include "files/KVL_FileL_Module.h"

#include "files/FileHooks.h"
#include "files/Seq_Module.h"
#include "midi/KVL_Zip.h"
#include "midi/SysexMessage.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/ULK_Program.h"
#include "platform/core/Errors.h"
#include "platform/core/UserNotice.h"

#include <algorithm>

namespace KVL_FileL_Module {

// The returned function looks at X_PROG when it is called, not when it is made. A program the
// store does not have gives an empty buffer, which the savers notice by its size.
ProgramData Store_Data()
{
    return [](int bank, int program) {
        if (!Declaration_Module::X_PROG.has(bank, program))
            return platform::ByteBuffer{};
        return Declaration_Module::X_PROG(bank, program).GetData();
    };
}

void OSUPDATER()
{
    files::fileHooks().OSUPDATER();
}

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
    // Keeps data.begin() + 14 inside the buffer for the search below; data of 14 bytes or fewer
    // has nothing left to search.
    if (static_cast<std::ptrdiff_t>(data.size()) <= endSearchFrom)
        return {};
    const auto end =
        std::search(data.begin() + endSearchFrom, data.end(), endTag.begin(), endTag.end());
    if (end == data.end())
        return {};
    const auto payloadBegin = start + static_cast<std::ptrdiff_t>(startTag.size());
    // The end search ignores where the start tag was found, so its hit may lie before the payload.
    // With a 13-byte start tag at 20 the payload begins at 33, and an end tag at 15 would give a
    // reversed range.
    if (end <= start || end < payloadBegin)
        return {};
    return platform::ByteBuffer(payloadBegin, end);
}

platform::ByteBuffer GET_DATA_FROM_FILE(TagPair tags, const platform::ByteBuffer &data)
{
    return GET_DATA_FROM_FILE(toBytes(tags.start), toBytes(tags.end), data);
}

// For payloads of a known length, whose data may happen to contain the bytes of the end tag. The
// plain search would stop at such a chance match and return too little, so the second attempt
// steps over exactly size bytes and requires the end tag there.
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
    // The start tag was found whole, so payloadBegin is at most data.size() and the subtraction
    // cannot wrap. Passing this check also keeps the std::equal below inside the data.
    if (data.size() - payloadBegin < size + tags.end.size())
        return {};
    const auto endAt = data.begin() + static_cast<std::ptrdiff_t>(payloadBegin + size);
    if (!std::equal(tags.end.begin(), tags.end.end(), endAt))
        return {};
    return platform::ByteBuffer(data.begin() + static_cast<std::ptrdiff_t>(payloadBegin), endAt);
}

// For payloads whose record count is unknown. The end tag is tested at whole multiples of
// RecordSize from the payload's start, so the same bytes elsewhere inside a record do not end the
// payload.
platform::ByteBuffer Records_Payload(TagPair tags, const platform::ByteBuffer &data)
{
    const auto startTag = toBytes(tags.start);
    const auto start = std::search(data.begin(), data.end(), startTag.begin(), startTag.end());
    if (start == data.end())
        return {};
    const auto payloadBegin = static_cast<std::size_t>(start - data.begin()) + startTag.size();
    std::optional<std::size_t> first;
    for (std::size_t at = payloadBegin; at + tags.end.size() <= data.size(); at += RecordSize) {
        if (!std::equal(tags.end.begin(), tags.end.end(),
                        data.begin() + static_cast<std::ptrdiff_t>(at)))
            continue;
        // An end tag that closes the file wins over an earlier match, because a record may begin
        // with the same bytes. If the tag matches after 2 records and again at the end of the file
        // after 5, the payload is 5 records.
        if (at + tags.end.size() == data.size()) {
            first = at;
            break;
        }
        // Remembers the first match for files that carry further bytes after their end tag.
        if (!first)
            first = at;
    }
    // No end tag on a record boundary, as when the last record is cut short. The plain search then
    // returns the payload with its partial record, which loadRecords reports.
    if (!first)
        return GET_DATA_FROM_FILE(tags, data);
    return platform::ByteBuffer(data.begin() + static_cast<std::ptrdiff_t>(payloadBegin),
                                data.begin() + static_cast<std::ptrdiff_t>(*first));
}

// Nothing is put between the tags and the payload: Payload_Of_Size and Records_Payload find the
// end tag by counting from the end of the start tag.
platform::ByteBuffer Tagged_Section(TagPair tags, const platform::ByteBuffer &payload)
{
    auto bytes = toBytes(tags.start);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes.insert(bytes.end(), tags.end.begin(), tags.end.end());
    return bytes;
}

// Joins the records bank by bank, programs in order, with no separators or numbers, so position
// alone identifies a program. Record sizes are not checked here; Save_Synth_All_Banks compares the
// total.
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
    // A program missing from the store adds no bytes, so a single gap already makes the total too
    // short.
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
    // The -1 stands where Load_Bank_File passes its target bank. FILEMANFileName must already hold
    // the name of the loaded file.
    files::fileHooks().Load_BanksToBanks(payload, FILEMANFileName, -1);
    return true;
}

// Splits the data into complete messages and returns their number, counting those of any size,
// while SysexCol keeps just the ones as long as a program or edit dump. For a short message, a
// program dump and a cut-off message it returns 2, with one entry in SysexCol, place 1 in
// SysexColPlace and SysexIncomplete at 1. Bytes between messages are skipped.
int SortSysexFile(const platform::ByteBuffer &data)
{
    SysexCol.clear();
    SysexColPlace.clear();
    SysexCount = 0;
    SysexIncomplete = 0;
    int messages = 0;
    const std::uint8_t start = SysexMessage::Header[0];
    auto scan = std::find(data.begin(), data.end(), start);
    while (scan != data.end()) {
        const auto end = std::find_if(scan + 1, data.end(), [start](std::uint8_t byte) {
            return byte == SysexMessage::End || byte == start;
        });
        // Neither an end byte nor another start byte follows, so the rest of the data is one cut
        // message and the scan is over.
        if (end == data.end()) {
            ++SysexIncomplete;
            break;
        }
        // A new start byte before the end byte means that the current message was cut. The scan
        // resumes at that start byte, not after it, so the following message is not lost.
        if (*end == start) {
            ++SysexIncomplete;
            scan = end;
            continue;
        }
        const auto size = static_cast<std::size_t>(end + 1 - scan);
        // Size is the sole test here; header and type are checked later by Program_Dump_Of and
        // Program_Of.
        if (size == KVL_Zip::ProgramDumpSize || size == KVL_Zip::EditDumpSize) {
            SysexCol.emplace_back(scan, end + 1);
            SysexColPlace.push_back(messages);
        }
        // Counts messages of other sizes too, so a place is the position among all complete
        // messages. Load_Bank_File uses it as the program slot.
        ++messages;
        scan = std::find(end + 1, data.end(), start);
    }
    SysexCount = messages;
    return messages;
}

// Speaks of the latest SortSysexFile call, so ask for it before another file is sorted. Empty when
// no message was cut.
std::string Incomplete_Text()
{
    if (SysexIncomplete == 0)
        return {};
    return std::to_string(SysexIncomplete) +
           (SysexIncomplete == 1 ? " message of this file is incomplete (cut short) and was "
                                   "skipped."
                                 : " messages of this file are incomplete (cut short) and "
                                   "were skipped.");
}

namespace {

// Bank numbers from a dump or a caller may be 0 to 9; the saves of the whole store loop to
// UserBanks instead.
constexpr int StoreBanks = 10;

bool isWholeMessageOfType(const platform::ByteBuffer &message, std::size_t size, std::uint8_t type)
{
    // The size is compared first, so that reading message[3] and back() cannot go outside a
    // shorter message.
    return message.size() == size && SysexMessage::hasHeader(message) && message[3] == type &&
           message.back() == SysexMessage::End;
}

} // namespace

// Accepts a dump that names its own place: byte 4 is the bank and byte 5 the program. Bank 9,
// program 99 passes, while bank 10 or program 100 gives nothing. Edit buffer dumps are refused
// because their type differs.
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

// Also takes an edit buffer dump, which has no place in the store. Its bank and program are filled
// with 0 and mean nothing, so use just the record, as both callers here do.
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
    // One usable dump is enough to go on. Edit buffer dumps do not count, since loading into banks
    // needs a bank and program number.
    const bool anyProgram = std::any_of(SysexCol.begin(), SysexCol.end(), [](const auto &m) {
        return Program_Dump_Of(m).has_value();
    });
    if (!anyProgram) {
        platform::tellUser(std::string(NoProgramsMessage));
        return false;
    }
    // The arguments carry the file name and -1 but no message data; the sorted messages are in
    // SysexCol at this point.
    files::fileHooks().Load_SysexToBanks(FILEMANFileName, -1);
    return true;
}

bool LoadSysexFileToLibrary(const platform::ByteBuffer &data)
{
    SortSysexFile(data);
    std::vector<ULK_Program> programs;
    for (const auto &message : SysexCol) {
        // Program_Of is used here, so edit buffer dumps are imported too: the library needs no
        // bank or program number. Other messages are passed over silently.
        if (auto found = Program_Of(message)) {
            programs.emplace_back();
            programs.back().SetData(found->record);
        }
    }
    if (programs.empty()) {
        platform::tellUser(std::string(NoProgramsMessage));
        return false;
    }
    // Cut messages are mentioned but do not stop the import. When no program was found at all, the
    // user sees the message above instead of this one.
    if (const std::string incomplete = Incomplete_Text(); !incomplete.empty())
        platform::tellUser(incomplete);
    files::fileHooks().Import_To_Library(programs, FILEMANFileName);
    return true;
}

namespace {

// Appends the program dumps of one bank, program 0..99 in order. A program without a complete
// record stops it: the user is told "Program Bank not complete!" and the answer is false.
bool appendBankDumps(platform::ByteBuffer &file, int bank, const ProgramData &programData)
{
    for (int program = 0; program < ProgramsPerBank; ++program) {
        const auto record = programData(bank, program);
        // Checked before the dump is built from the record. On failure the dumps appended so far
        // stay in file, and both callers return an empty buffer in its place.
        if (record.size() != RecordSize) {
            platform::tellUser(std::string(BankNotCompleteMessage));
            return false;
        }
        const auto dump = SysexMessage::programDump(record, bank, program);
        file.insert(file.end(), dump.begin(), dump.end());
    }
    return true;
}

} // namespace

// All or nothing: one incomplete program gives an empty result, on which F_SAVE stops before
// showing its dialog.
platform::ByteBuffer SaveAllBanksasSysexFile(const ProgramData &programData)
{
    platform::ByteBuffer file;
    file.reserve(KVL_Zip::ProgramDumpSize * ProgramsPerBank * UserBanks);
    for (int bank = 0; bank < UserBanks; ++bank)
        if (!appendBankDumps(file, bank, programData))
            return {};
    return file;
}

// The length decides how the data is read: a bare record, a record after one extra leading byte,
// or a single SysEx message. Nothing is reported here; Load_Program_Single_File tells the user.
std::optional<platform::ByteBuffer> Program_Of_Single_File(const platform::ByteBuffer &data)
{
    if (data.size() == RecordSize)
        return data;
    if (data.size() == RecordSize + 1)
        return platform::ByteBuffer(data.begin() + 1, data.end());
    // A coarse filter that leaves room for one stray byte; Program_Of checks the exact size
    // afterwards.
    if (data.size() < KVL_Zip::EditDumpSize || data.size() > KVL_Zip::ProgramDumpSize + 1)
        return std::nullopt;
    // One message, with a stray byte allowed before or after it.
    auto body = GET_DATA_FROM_FILE(platform::ByteBuffer{SysexMessage::Header[0]},
                                   platform::ByteBuffer{SysexMessage::End}, data);
    if (body.empty())
        return std::nullopt;
    // The search removed the start and end bytes along with anything outside them. Program_Of
    // expects a whole message, so both are put back.
    body.insert(body.begin(), SysexMessage::Header[0]);
    body.push_back(SysexMessage::End);
    if (auto found = Program_Of(body))
        return std::move(found->record);
    return std::nullopt;
}

bool Load_Program_Single_File(const platform::ByteBuffer &data, int bank, int program, bool toBank)
{
    const auto record = Program_Of_Single_File(data);
    if (!record) {
        platform::tellUser(std::string(NoProgramsMessage));
        return false;
    }
    ULK_Program loaded;
    loaded.SetData(*record);
    // The edit program has no place in the store, so bank and program are ignored on this path.
    if (!toBank) {
        modelHooks().sendEditProgram(loaded, true);
        return true;
    }
    // A place outside banks 0 to 9 and programs 0 to 99 returns false without a message.
    if (bank < 0 || bank >= StoreBanks || program < 0 || program >= ProgramsPerBank)
        return false;
    // With the output closed nothing is stored and the writer told the user.
    return modelHooks().sendWriteProgram(loaded, bank, program, true);
}

// The dumps carry the given bank number, but Load_Bank_File goes by their order in the file, so
// the result can be loaded into a different bank.
platform::ByteBuffer Format_Bank_File(int bank, const ProgramData &programData)
{
    platform::ByteBuffer file;
    file.reserve(KVL_Zip::ProgramDumpSize * ProgramsPerBank);
    if (!appendBankDumps(file, bank, programData))
        return {};
    return file;
}

// Loads a file of exactly 100 complete messages into one bank. The position in the file sets the
// slot; the bank and program numbers inside the dumps are checked for range but not used as the
// target. Unusable messages become the initial program, and nothing reaches the hook until the
// whole bank is built.
bool Load_Bank_File(const platform::ByteBuffer &data, int bank, const std::string &caption)
{
    const int messages = SortSysexFile(data);
    if (messages == 0) {
        platform::tellUser(std::string(NoProgramsMessage));
        return false;
    }
    // Besides refusing other files, the exact count keeps the values in SysexColPlace within 0 to
    // 99, which the indexing of messageOfSlot relies on.
    if (messages != ProgramsPerBank) {
        const std::string incomplete = Incomplete_Text();
        platform::tellUser("This file holds " + std::to_string(messages) +
                           " SysEx messages, but a program bank file holds 100. Nothing was "
                           "loaded." +
                           (incomplete.empty() ? "" : " " + incomplete));
        return false;
    }
    std::vector<const platform::ByteBuffer *> messageOfSlot(ProgramsPerBank, nullptr);
    // A message of a foreign size has no entry in SysexCol, so its slot stays null. If message 3
    // is such a one, slot 3 is null and message 4 still lands in slot 4. The pointers hold as long
    // as SysexCol is not refilled.
    for (std::size_t k = 0; k < SysexCol.size(); ++k)
        messageOfSlot[static_cast<std::size_t>(SysexColPlace[k])] = &SysexCol[k];
    platform::ByteBuffer records;
    records.reserve(RecordSize * ProgramsPerBank);
    std::vector<int> skipped;
    std::optional<platform::ByteBuffer> initial;
    for (int slot = 0; slot < ProgramsPerBank; ++slot) {
        const auto *message = messageOfSlot[static_cast<std::size_t>(slot)];
        // Empty both for a null slot and for a message of fitting size that is not a valid program
        // dump.
        if (auto found = message ? Program_Dump_Of(*message) : std::nullopt) {
            records.insert(records.end(), found->record.begin(), found->record.end());
            continue;
        }
        // Built when the first slot needs it and reused for later ones. A program that is not
        // whole throws the error caught below, so both kinds of failure end with the same notice
        // and nothing loaded.
        if (!initial) {
            try {
                ULK_Program program;
                program.INITIALIZE();
                if (!program.OK())
                    throw platform::FileError("The initial program is not a whole program.");
                initial = program.GetData();
            } catch (const platform::FileError &error) {
                platform::tellUser(std::string(error.what()) + " The bank file was not loaded.");
                return false;
            }
        }
        skipped.push_back(slot);
        // A skipped slot still gets a record, because the hook receives one run of bytes in which
        // position alone tells the slot.
        records.insert(records.end(), initial->begin(), initial->end());
    }
    // With all 100 slots replaced the file held no program, and loading it would fill the bank
    // with initial programs.
    if (skipped.size() == static_cast<std::size_t>(ProgramsPerBank)) {
        platform::tellUser(std::string(NoProgramsMessage));
        return false;
    }
    if (!skipped.empty()) {
        std::string list;
        for (const int slot : skipped)
            list += (list.empty() ? "" : ", ") + std::to_string(slot);
        platform::tellUser("These programs of the bank file are not Orvane-6 program dumps and "
                           "were replaced by the initial program: " +
                           list + ".");
    }
    files::fileHooks().Load_BanksToBanks(records, caption, bank);
    return true;
}

namespace {

platform::ByteBuffer formatTemplates(TagPair tags, const std::vector<ULK_Program> &collection,
                                     std::int64_t count)
{
    platform::ByteBuffer payload;
    const auto wanted = static_cast<std::size_t>(std::max<std::int64_t>(count, 0));
    // Limits the stored count to what the collection holds: a count of 5 with 3 entries visits 3,
    // and a negative count visits none.
    const auto last = std::min(collection.size(), wanted);
    for (std::size_t i = 0; i < last; ++i) {
        // Programs that are not OK are left out, so the file may hold fewer records than the count
        // says.
        if (collection[i].OK())
            payload.insert(payload.end(), collection[i].Data.begin(), collection[i].Data.end());
    }
    return Tagged_Section(tags, payload);
}

// Calls add for every whole record of the payload; returns how many.
int forEachRecord(const platform::ByteBuffer &payload,
                  const std::function<void(const platform::ByteBuffer &)> &add)
{
    // The division drops a partial record at the end; loadRecords tells the user about it.
    const auto whole = payload.size() / RecordSize;
    for (std::size_t k = 0; k < whole; ++k) {
        const auto at = payload.begin() + static_cast<std::ptrdiff_t>(k * RecordSize);
        add(platform::ByteBuffer(at, at + static_cast<std::ptrdiff_t>(RecordSize)));
    }
    return static_cast<int>(whole);
}

// Reads a tagged file of records and reports what could not be used.
int loadRecords(TagPair tags, const platform::ByteBuffer &data, const std::string &what,
                const std::function<int(const platform::ByteBuffer &)> &addAll)
{
    const auto payload = Records_Payload(tags, data);
    // Covers missing tags, an empty section and less than one record alike.
    if (payload.size() < RecordSize) {
        platform::tellUser("No Orvane-6 " + what + " found in this file!");
        return 0;
    }
    const int added = addAll(payload);
    // Reported after the whole records were added, so an incomplete end does not cost the user the
    // rest.
    if (payload.size() % RecordSize != 0)
        platform::tellUser("The end of this file holds an incomplete program; it was ignored.");
    return added;
}

void addSequencerTemplate(const platform::ByteBuffer &record)
{
    // A set hook takes the record in place of the collection, so whoever sets it is responsible
    // for storing the template. Filter templates follow the same rule.
    if (files::fileHooks().SeqTemp_Add.isSet())
        files::fileHooks().SeqTemp_Add(record);
    else
        Seq_Module::Add_Template(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count, record);
}

void addFilterTemplate(const platform::ByteBuffer &record)
{
    if (files::fileHooks().FltTemp_Add.isSet())
        files::fileHooks().FltTemp_Add(record);
    else
        Seq_Module::Add_Template(Seq_Module::FLT_COL, Seq_Module::FLT_COL_count, record);
}

} // namespace

platform::ByteBuffer Save_Sequencer_Templates()
{
    return formatTemplates(SequencerTemplateTags, Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count);
}

platform::ByteBuffer Save_Arp_Templates()
{
    return formatTemplates(ArpTemplateTags, Seq_Module::ARP_COL, Seq_Module::ARP_COL_count);
}

platform::ByteBuffer Save_Flt_Templates()
{
    return formatTemplates(FilterTemplateTags, Seq_Module::FLT_COL, Seq_Module::FLT_COL_count);
}

// Takes the bare records without tags. A payload of two and a half records adds 2 and returns 2,
// with no message about the rest.
int Load_Sequencer_Templates_Data(const platform::ByteBuffer &payload)
{
    return forEachRecord(payload, addSequencerTemplate);
}

int Load_Flt_Templates_Data(const platform::ByteBuffer &payload)
{
    return forEachRecord(payload, addFilterTemplate);
}

// Returns the number of records passed on, or 0 after the user was told that the file holds none.
int Load_Sequencer_Templates(const platform::ByteBuffer &data)
{
    return loadRecords(SequencerTemplateTags, data, "Sequencer Templates",
                       Load_Sequencer_Templates_Data);
}

int Load_Flt_Templates(const platform::ByteBuffer &data)
{
    return loadRecords(FilterTemplateTags, data, "Filter Templates", Load_Flt_Templates_Data);
}

// Arp templates have no add hook here; their records go straight to ARP_COL.
int Load_Arp_Templates(const platform::ByteBuffer &data)
{
    return loadRecords(ArpTemplateTags, data, "Arp Templates", [](const auto &payload) {
        return forEachRecord(payload, [](const platform::ByteBuffer &record) {
            Seq_Module::Add_Template(Seq_Module::ARP_COL, Seq_Module::ARP_COL_count, record);
        });
    });
}

bool Load_Snap_File(const platform::ByteBuffer &data)
{
    return loadRecords(LibraryTags, data, "Programs Data", [](const auto &payload) {
               // One program is reused for all records, so its contents last just until the next
               // SetData.
               ULK_Program working;
               return forEachRecord(payload, [&](const platform::ByteBuffer &record) {
                   working.SetData(record);
                   files::fileHooks().AddSnapShot(working);
               });
           }) > 0;
}

} // namespace KVL_FileL_Module
