#include "sequencer/Templates_Module.h"

#include "files/KVL_FileL_Module.h"
#include "files/NewRejModule.h"
#include "files/Seq_Module.h"
#include "midi/SendGuard.h"
#include "model/Declaration_Module.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <optional>

namespace Templates_Module {
namespace {

constexpr std::size_t RecordSize = 1024;
constexpr std::size_t BankSize = RecordSize * 100;
constexpr const char *OtherSynthFile = "gv6k_user.dat";

bool &openedFlag(Kind kind)
{
    static bool sequencer = false;
    static bool filter = false;
    return kind == Kind::Sequencer ? sequencer : filter;
}

KVL_FileL_Module::TagPair tagsOf(Kind kind)
{
    return kind == Kind::Sequencer ? KVL_FileL_Module::SequencerTemplateTags
                                   : KVL_FileL_Module::FilterTemplateTags;
}

// What the writer makes: start tag, whole records, end tag, nothing more.
bool wholeLibrary(Kind kind, const platform::ByteBuffer &data)
{
    const auto tags = tagsOf(kind);
    const std::string_view start = tags.start;
    const std::string_view end = tags.end;
    if (data.size() < start.size() + end.size())
        return false;
    if ((data.size() - start.size() - end.size()) % RecordSize != 0)
        return false;
    return std::equal(start.begin(), start.end(), data.begin()) &&
           std::equal(end.begin(), end.end(), data.end() - static_cast<std::ptrdiff_t>(end.size()));
}

// Send_Edit records the bytes it sends; the step has to give back those before the template.
void sendAsTemplate(ULK_Program &edit, const platform::ByteBuffer &before)
{
    UndoClass &undo = newUpdateModule::undoHistory();
    edit.Send_Edit(SendLabel);
    if (undo.undoCount() > 0 && before.size() == UndoClass::SnapshotSize)
        std::copy(before.begin(), before.end(),
                  undo.DATA_U.end() - static_cast<std::ptrdiff_t>(UndoClass::SnapshotSize));
}

std::optional<platform::ByteBuffer> &otherSynthText()
{
    static std::optional<platform::ByteBuffer> text;
    return text;
}

} // namespace

std::vector<ULK_Program> &collection(Kind kind)
{
    return kind == Kind::Sequencer ? Seq_Module::SEQ_COL : Seq_Module::FLT_COL;
}

std::int64_t &count(Kind kind)
{
    return kind == Kind::Sequencer ? Seq_Module::SEQ_COL_count : Seq_Module::FLT_COL_count;
}

const char *libraryFile(Kind kind)
{
    return kind == Kind::Sequencer ? SequencerLibraryFile : FilterLibraryFile;
}

bool Delete_Template(Kind kind, std::int64_t row)
{
    auto &templates = collection(kind);
    std::int64_t &n = count(kind);
    if (n <= 0 || row < 0 || row >= n || static_cast<std::size_t>(n) > templates.size())
        return false;
    // The program objects stay; their data moves up by one, and the freed last slot is no
    // longer part of the list.
    for (std::int64_t i = row; i < n - 1; ++i)
        templates[static_cast<std::size_t>(i)].SetData(
            templates[static_cast<std::size_t>(i + 1)].Data);
    --n;
    return true;
}

void Reset_Templates(Kind kind)
{
    count(kind) = 0;
    collection(kind).assign(1, ULK_Program());
}

bool Send_Template(Kind kind, std::int64_t row)
{
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    if (!edit || !edit->OK() || row < 0 || row >= count(kind) ||
        static_cast<std::size_t>(row) >= collection(kind).size())
        return false;
    const ULK_Program &chosen = collection(kind)[static_cast<std::size_t>(row)];
    if (!chosen.OK())
        return false;
    // A copy: the template may be the very object a later append moves.
    const ULK_Program source = chosen;
    const platform::ByteBuffer before = edit->Data;
    if (kind == Kind::Sequencer) {
        edit->Paste_Sequencer(source, true, false, false);
    } else {
        // Each value is clamped by its control; the whole program goes out once below instead
        // of one parameter change per value.
        const SendGuard quiet;
        edit->Paste_Fun_Group(&source, FilterSection, true, true);
    }
    sendAsTemplate(*edit, before);
    return true;
}

int PreLoad_Lib(Kind kind, const std::function<void(const platform::ByteBuffer &)> &add)
{
    openedFlag(kind) = true;
    const std::string name = libraryFile(kind);
    const platform::ByteBuffer data =
        NewRejModule::Load_PREFER(name, platform::LargestCollectionFile);
    if (data.empty())
        return 0;
    const bool whole = wholeLibrary(kind, data);
    if (!whole) {
        const std::string what =
            kind == Kind::Sequencer ? "sequencer templates" : "filter templates";
        NewRejModule::Keep_Aside_PREFER(name, what);
    }
    if (data.size() < SmallestLibrary)
        return 0;
    const std::string_view start = tagsOf(kind).start;
    // A whole library's records fill everything between its two tags, whatever a template's
    // name spells (the end tag included).
    auto payload = whole ? platform::ByteBuffer(
                               data.begin() + static_cast<std::ptrdiff_t>(start.size()),
                               data.end() - static_cast<std::ptrdiff_t>(tagsOf(kind).end.size()))
                         : KVL_FileL_Module::GET_DATA_FROM_FILE(tagsOf(kind), data);
    // A library cut short (a full disk in an older version, a copy broken off) has lost its
    // end tag: the whole records after the start tag are still the user's templates.
    if (payload.empty() && std::equal(start.begin(), start.end(), data.begin()))
        payload.assign(data.begin() + static_cast<std::ptrdiff_t>(start.size()), data.end());
    const std::size_t records = payload.size() / RecordSize;
    for (std::size_t k = 0; k < records; ++k) {
        const auto at = payload.begin() + static_cast<std::ptrdiff_t>(k * RecordSize);
        add(platform::ByteBuffer(at, at + static_cast<std::ptrdiff_t>(RecordSize)));
    }
    return static_cast<int>(records);
}

bool PreSave_Lib(Kind kind)
{
    const platform::ByteBuffer bytes = kind == Kind::Sequencer
                                           ? KVL_FileL_Module::Save_Sequencer_Templates()
                                           : KVL_FileL_Module::Save_Flt_Templates();
    // Never a file the next start would refuse to read.
    const std::string tooLarge = platform::notReadBackText(
        kind == Kind::Sequencer ? "sequencer template library" : "filter template library",
        bytes.size());
    if (!tooLarge.empty()) {
        platform::tellUser(tooLarge + " The file from the last start is kept as it was.");
        return false;
    }
    return NewRejModule::Save_PREFER(libraryFile(kind), bytes);
}

bool opened(Kind kind)
{
    return openedFlag(kind);
}

void PreSave_Opened()
{
    for (const Kind kind : {Kind::Sequencer, Kind::Filter})
        if (opened(kind))
            PreSave_Lib(kind);
}

void resetForTests()
{
    openedFlag(Kind::Sequencer) = openedFlag(Kind::Filter) = false;
    Reset_Templates(Kind::Sequencer);
    Reset_Templates(Kind::Filter);
}

std::int64_t Galevor6_Banks(const platform::ByteBuffer &fileText)
{
    const auto payload =
        KVL_FileL_Module::GET_DATA_FROM_FILE(KVL_FileL_Module::OtherSynthDataTags, fileText);
    return static_cast<std::int64_t>(payload.size() / BankSize);
}

std::vector<platform::ByteBuffer> Galevor6_Bank(const platform::ByteBuffer &fileText,
                                                std::int64_t bank)
{
    const auto payload =
        KVL_FileL_Module::GET_DATA_FROM_FILE(KVL_FileL_Module::OtherSynthDataTags, fileText);
    const auto banks = static_cast<std::int64_t>(payload.size() / BankSize);
    std::vector<platform::ByteBuffer> records;
    if (bank < 0 || bank >= banks)
        return records;
    records.reserve(100);
    for (std::size_t p = 0; p < 100; ++p) {
        const auto at =
            payload.begin() +
            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(bank) * BankSize + p * RecordSize);
        ULK_Program program;
        program.SetData(platform::ByteBuffer(at, at + static_cast<std::ptrdiff_t>(RecordSize)));
        program.SetNameA(program.Name_G6());
        records.push_back(program.Data);
    }
    return records;
}

std::vector<platform::ByteBuffer> Galevor6_Bank(std::int64_t bank)
{
    auto &text = otherSynthText();
    if (!text) {
        // A missing or unreadable file reads as empty; the import then adds nothing.
        text = platform::readWholeFile(platform::resourcesFolder() / OtherSynthFile)
                   .value_or(platform::ByteBuffer{});
    }
    return Galevor6_Bank(*text, bank);
}

void forgetGalevor6()
{
    otherSynthText().reset();
}

} // namespace Templates_Module
