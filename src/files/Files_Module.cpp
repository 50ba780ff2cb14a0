/*
 * Runs the open and save dialogs by kind number, with the Kinds table giving each kind its file
 * type, default extension and size limit. A load goes from F_LOAD through SetFileDial and
 * ShowMeOpen to Load_File, and the bytes then reach a KVL_FileL_Module reader through readInto. A
 * save runs the other way: bytesOf builds the bytes, F_SAVE checks their size and SetFileDial asks
 * for a path and writes them. The steps pass data through the globals FILEMANData, DefExt and the
 * FILEMAN strings of KVL_FileL_Module, so each must be set before the step that reads it.
 */
#include "files/Files_Module.h"

#include "files/FileHooks.h"
#include "files/File_Manager.h"
#include "files/KVL_FileL_Module.h"
#include "files/Migration_Module.h"
#include "files/Q6_FileTypes.h"
#include "files/Seq_Module.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace Files_Module {
namespace {

struct Kind
{
    std::int64_t number;
    // Held as a function, so the table can be constexpr and no FileType is asked for until its
    // kind is used.
    const FileType &(*type)();
    std::string_view defaultExt;
    // The largest file of the kind that is read, and written: template collections grow with
    // every file loaded into them, the banks are of one size.
    std::uintmax_t largest;
};

// A new kind needs a row here and a case in both readInto and bytesOf, whose defaults do nothing
// and return no bytes. SetFileDial refuses a number without a row before it changes any shared
// state.
constexpr std::array<Kind, 4> Kinds{{
    {KindAllData, &Q6_FileTypes::Q6_AllData, ".orvane_6", platform::LargestFileRead},
    {KindSequencerTemplates, &Q6_FileTypes::Q6_SequencerTemplates, ".q6sq",
     platform::LargestCollectionFile},
    {KindRawSysex, &Q6_FileTypes::RawSysex, ".syx", platform::LargestFileRead},
    {KindFilterTemplates, &Q6_FileTypes::Q6_FilterTemplates, ".q6ft",
     platform::LargestCollectionFile},
}};

const Kind *kindOf(std::int64_t number)
{
    const auto found = std::find_if(Kinds.begin(), Kinds.end(),
                                    [number](const Kind &kind) { return kind.number == number; });
    return found == Kinds.end() ? nullptr : &*found;
}

std::string lowerCase(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The readers' results are dropped because each reader tells the user itself when it finds nothing
// to load.
void readInto(std::int64_t kind, std::int64_t channel, const platform::ByteBuffer &bytes)
{
    switch (kind) {
    case KindAllData:
        KVL_FileL_Module::Load_Synth_All(bytes);
        break;
    case KindSequencerTemplates:
        KVL_FileL_Module::Load_Sequencer_Templates(bytes);
        break;
    case KindFilterTemplates:
        KVL_FileL_Module::Load_Flt_Templates(bytes);
        break;
    case KindRawSysex:
        if (channel == ChannelToLibrary)
            KVL_FileL_Module::LoadSysexFileToLibrary(bytes);
        else if (channel == ChannelToBanks)
            KVL_FileL_Module::LoadSysexFileToBanks(bytes);
        break;
    default:
        break;
    }
}

platform::ByteBuffer bytesOf(std::int64_t kind)
{
    switch (kind) {
    case KindAllData:
        return KVL_FileL_Module::Save_Synth_All_Banks();
    case KindSequencerTemplates:
        // Without this check the writer would return a file of two tags with nothing between them,
        // and F_SAVE would offer to save it.
        if (Seq_Module::SEQ_COL_count == 0)
            return {};
        return KVL_FileL_Module::Save_Sequencer_Templates();
    case KindRawSysex:
        return KVL_FileL_Module::SaveAllBanksasSysexFile();
    case KindFilterTemplates:
        if (Seq_Module::FLT_COL_count == 0)
            return {};
        return KVL_FileL_Module::Save_Flt_Templates();
    default:
        return {};
    }
}

} // namespace

void F_LOAD(std::int64_t kind, const std::string &name, std::int64_t channel, std::int64_t)
{
    // True means that a file was chosen, not that it was read: a file Load_File could not read
    // arrives as empty data and ends in the size check below.
    if (!SetFileDial(kind, 1, name))
        return;
    if (FILEMANData.size() < SmallestFile) {
        // A template file chosen in a template window is refused aloud by its reader.
        if (kind == KindSequencerTemplates || kind == KindFilterTemplates)
            readInto(kind, channel, platform::ByteBuffer(FILEMANData));
        return;
    }
    // The reader gets its own copy: the update window may reuse FILEMANData meanwhile.
    const auto bytes = FILEMANData;
    readInto(kind, channel, bytes);
}

void F_SAVE(std::int64_t kind, const std::string &name, std::int64_t, const std::string &)
{
    // Cleared first, so a save that stops before its dialog leaves no earlier file's name behind.
    KVL_FileL_Module::FILEMANFileName.clear();
    auto bytes = bytesOf(kind);
    if (bytes.empty())
        return;
    if (const Kind *chosen = kindOf(kind)) {
        // The limit is the one SetFileDial passes to Load_File for this kind; an empty text means
        // the size is accepted.
        const std::string tooLarge =
            platform::notReadBackText(chosen->type().Name, bytes.size(), chosen->largest);
        if (!tooLarge.empty()) {
            platform::tellUser(tooLarge);
            return;
        }
    }
    // Replaced after the checks, so a refused save leaves the earlier bytes in place. SetFileDial
    // takes its data from here in mode 2.
    FILEMANData = std::move(bytes);
    SetFileDial(kind, 2, name);
}

bool SetFileDial(std::int64_t kind, std::int64_t mode, const std::string &name)
{
    const Kind *chosen = kindOf(kind);
    if (!chosen)
        return false;
    // Must be set before ShowMeOpen, whose save branch reads DefExt to complete the chosen path.
    DefExt = std::string(chosen->defaultExt);
    KVL_FileL_Module::FILEMANDefaultExt = DefExt;
    KVL_FileL_Module::FILEMANFileName = name;
    const FileType &type = chosen->type();
    if (mode == 1) {
        KVL_FileL_Module::FILEMANDialogTitle = "Load " + type.Name;
        FILEMANData.clear();
        // On success ShowMeOpen has replaced the seeded name in FILEMANFileName with the chosen
        // path, which the load below uses.
        if (!ShowMeOpen(1, type, ""))
            return false;
        FILEMANData = Load_File(KVL_FileL_Module::FILEMANFileName, chosen->largest);
        return true;
    }
    if (mode == 2) {
        KVL_FileL_Module::FILEMANDialogTitle = "Save " + type.Name + " As";
        if (!ShowMeOpen(2, type, name))
            return false;
        return Migration_Module::Save_File(KVL_FileL_Module::FILEMANFileName, FILEMANData);
    }
    return false;
}

// Expects FILEMANDialogTitle, and DefExt for a save, to be set by the caller. A cancelled dialog
// shows as an empty path and leaves FILEMANFileName as it was.
bool ShowMeOpen(std::int64_t mode, const FileType &type, const std::string &name)
{
    const auto filter = Q6_FileTypes::filter({&type});
    const auto &title = KVL_FileL_Module::FILEMANDialogTitle;
    if (mode == 2) {
        const auto path =
            files::fileHooks().chooseFileToSave(title, filter, File_Manager::checkFileName(name));
        if (path.empty())
            return false;
        // Whether a dialog adds the type's extension to a typed name differs between
        // platforms and dialogs, so the rule that keeps saved files recognisable applies on all.
        KVL_FileL_Module::FILEMANFileName = With_Default_Extension(path, DefExt);
        return true;
    }
    if (mode == 1) {
        const auto path = files::fileHooks().chooseFileToOpen(title, filter, name);
        if (path.empty())
            return false;
        KVL_FileL_Module::FILEMANFileName = path;
        return true;
    }
    return false;
}

platform::ByteBuffer Load_File(const std::string &path, std::uintmax_t largest)
{
    if (path.empty())
        return {};
    std::error_code error;
    // With the error_code overload a failed lookup does not throw; it counts as no file and ends
    // silently, while a failed read below is reported.
    if (!std::filesystem::exists(path, error))
        return {};
    std::string problem;
    if (auto bytes = platform::readWholeFile(path, &problem, largest))
        return std::move(*bytes);
    platform::tellUser(problem);
    return {};
}

bool CheckExtensions(const std::string &extension)
{
    static constexpr std::array<std::string_view, 8> Known{".q6_p", ".m_m",  ".syx",  ".q6_l",
                                                           ".m_s",  ".qh_6", ".q6_b", ".orvane_6"};
    const auto wanted = lowerCase(extension);
    return std::find(Known.begin(), Known.end(), wanted) != Known.end();
}

std::string With_Default_Extension(const std::string &path, const std::string &defaultExt)
{
    const auto n = defaultExt.size();
    if (n == 0)
        return path;
    // A path shorter than the extension must skip this block: the unsigned subtraction would wrap
    // and substr would throw.
    if (path.size() >= n) {
        // A known extension is recognised when it is as long as the default one. With ".q6sq" the
        // path "a.q6_p" is kept; with ".syx" its tail is "q6_p", so it becomes "a.q6_p.syx".
        const auto tail = path.substr(path.size() - n);
        if (lowerCase(tail) == lowerCase(defaultExt) || CheckExtensions(tail))
            return path;
    }
    return path + defaultExt;
}

} // namespace Files_Module
