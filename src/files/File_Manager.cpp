/*
 * Connects the file dialogs with the routines that read and write program, bank and snapshot data.
 * Loads go through File_Load_As, which asks for a path and reads the file, and then hand the bytes
 * to a KVL_FileL_Module reader. Saves check or build their data first, ask for a path and end in
 * Migration_Module::Save_File. FILEMAN_FileName is shared state: each dialog routine clears and
 * resets it, and the loaders test it right afterwards to notice a cancel. Dropped files skip the
 * dialogs and leave it unchanged.
 */
#include "files/File_Manager.h"

#include "files/FileHooks.h"
#include "files/Files_Module.h"
#include "files/Migration_Module.h"
#include "files/Miscellinous.h"
#include "files/Q6_FileTypes.h"
#include "midi/SysexMessage.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace File_Manager {
namespace {

std::string programFilter()
{
    return Q6_FileTypes::filter({&Q6_FileTypes::Q6_SingleProgram(), &Q6_FileTypes::RawSysex()});
}

std::string bankFilter()
{
    return Q6_FileTypes::filter({&Q6_FileTypes::Q6_ProgramBank(), &Q6_FileTypes::RawSysex()});
}

bool endsInSyx(const std::string &path)
{
    // For a shorter path the subtraction below would wrap around and substr would throw.
    if (path.size() < 3)
        return false;
    // The dot is not part of the test: "a.SYX" passes, and so does "asyx".
    std::string tail = path.substr(path.size() - 3);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == "syx";
}

} // namespace

platform::ByteBuffer File_Load_As(const std::string &title, const std::string &filter,
                                  const std::string &suggested, std::uintmax_t largest)
{
    FILEMAN_FileName.clear();
    const auto path = files::fileHooks().chooseFileToOpen(title, filter, suggested);
    if (path.empty())
        return {};
    // Stored before reading, so a caller can tell a cancel (empty name) from a file that is empty
    // or could not be read (name set, no bytes).
    FILEMAN_FileName = path;
    std::string problem;
    // Moved out, not copied: a library file is megabytes, and fresh memory is slow to touch.
    if (auto bytes = platform::readWholeFile(path, &problem, largest))
        return std::move(*bytes);
    platform::tellUser(problem);
    return {};
}

bool File_Save_As(const platform::ByteBuffer &data, const std::string &title,
                  const std::string &filter, const std::string &suggested)
{
    const auto path = File_SaveAs_FileName(title, filter, suggested);
    if (path.empty())
        return false;
    return Migration_Module::Save_File(path, data);
}

std::string File_SaveAs_FileName(const std::string &title, const std::string &filter,
                                 const std::string &suggested)
{
    FILEMAN_FileName.clear();
    // Only the suggestion is cleaned of separators; the path that comes back is kept as chosen.
    FILEMAN_FileName = files::fileHooks().chooseFileToSave(title, filter, checkFileName(suggested));
    return FILEMAN_FileName;
}

std::string checkFileName(const std::string &name)
{
    return Miscellinous::checkFileName(name);
}

bool Load_RAM_Program_As(const std::string &)
{
    const auto bytes = File_Load_As("Load Orvane-6 Program", programFilter(), "");
    // The name is tested and not the bytes, because empty bytes do not prove a cancel.
    if (FILEMAN_FileName.empty())
        return false;
    // false sends the program to the edit buffer; Load_ROM_Program_As passes true together with a
    // real bank and program.
    return KVL_FileL_Module::Load_Program_Single_File(bytes, 0, 0, false);
}

bool Load_ROM_Program_As(const std::string &, int bank, int program)
{
    const auto bytes = File_Load_As("Load Orvane-6 Program", programFilter(), "");
    if (FILEMAN_FileName.empty())
        return false;
    return KVL_FileL_Module::Load_Program_Single_File(bytes, bank, program, true);
}

bool Save_Single_Program_As(const ULK_Program &program)
{
    // Checked before the dialog, so the user is not asked for a name when there is no complete
    // record.
    if (!program.OK()) {
        platform::tellUser("Nothing to save.");
        return false;
    }
    const auto path =
        File_SaveAs_FileName("Save Orvane-6 Program", programFilter(), program.trimName());
    if (path.empty())
        return false;
    // The format depends on the chosen name, so it can be settled only after the dialog: "Pad.syx"
    // gets the dump, other endings the bare record.
    const auto bytes = endsInSyx(path) ? SysexMessage::editBufferDump(program.Data) : program.Data;
    return Migration_Module::Save_File(path, bytes);
}

bool Save_Single_Bank_As(int bank, const std::string &suggested,
                         const KVL_FileL_Module::ProgramData &programData)
{
    // The bank is formatted first; when that gives nothing, no dialog appears.
    const auto bytes = KVL_FileL_Module::Format_Bank_File(bank, programData);
    if (bytes.empty())
        return false;
    return File_Save_As(bytes, "Save Orvane-6 Program Bank", bankFilter(), suggested);
}

bool Load_Single_Bank_As(int bank, const std::string &)
{
    const auto bytes = File_Load_As("Load Orvane-6 Program Bank", bankFilter(), "");
    if (FILEMAN_FileName.empty())
        return false;
    // The chosen path goes along with the bytes, and bank is the proposed destination.
    return KVL_FileL_Module::Load_Bank_File(bytes, bank, FILEMAN_FileName);
}

bool Drop_File(const std::string &path, std::int64_t, const std::string &kind, std::int64_t)
{
    if (path.empty())
        return false;
    const auto bytes = Files_Module::Load_File(path);
    // This minimum holds for both kinds and comes before the kind is looked at.
    if (bytes.size() < Files_Module::SmallestFile)
        return false;
    if (kind == DropProgEdit) {
        // Sizes are compared exactly: 1176 passes, 1175 and 1180 do not. This check belongs to
        // drops only; the dialog loaders pass their bytes on without it.
        constexpr std::array<std::size_t, 6> Accepted{1024, 1025, 1176, 1177, 1178, 1179};
        if (std::find(Accepted.begin(), Accepted.end(), bytes.size()) == Accepted.end())
            return false;
        return KVL_FileL_Module::Load_Program_Single_File(bytes, 0, 0, false);
    }
    if (kind == DropAllData) {
        // Set before the call, because Load_Synth_All receives only the bytes and the path has to
        // reach the loader this way.
        KVL_FileL_Module::FILEMANFileName = path;
        return KVL_FileL_Module::Load_Synth_All(bytes);
    }
    return false;
}

platform::ByteBuffer Format_Snap_Shots(const std::vector<ULK_Program> &snapshots)
{
    platform::ByteBuffer payload;
    for (const auto &snapshot : snapshots) {
        // Incomplete snapshots are left out and the others keep their order: three snapshots with
        // one incomplete give two records.
        if (!snapshot.OK())
            continue;
        payload.insert(payload.end(), snapshot.Data.begin(), snapshot.Data.end());
    }
    // Returning no bytes instead of a pair of tags with nothing between them lets Save_Snap_Shots
    // recognise that there is nothing to save.
    if (payload.empty())
        return {};
    return KVL_FileL_Module::Tagged_Section(KVL_FileL_Module::LibraryTags, payload);
}

bool Save_Snap_Shots(const std::vector<ULK_Program> &snapshots, const std::string &suggested)
{
    const auto bytes = Format_Snap_Shots(snapshots);
    if (bytes.empty()) {
        platform::tellUser("Nothing to save.");
        return false;
    }
    // The size includes the tags, as it will in the file. Testing before the dialog means that no
    // file is written which the loader would refuse for its size.
    if (const std::string tooLarge = platform::notReadBackText("snapshot list", bytes.size());
        !tooLarge.empty()) {
        platform::tellUser(tooLarge);
        return false;
    }
    return File_Save_As(bytes, "Save Orvane-6 Program Library",
                        Q6_FileTypes::filter({&Q6_FileTypes::Q6_Library()}), suggested);
}

bool Load_Snap_Shots(const std::string &)
{
    // Snapshot files and library files alike: read up to the size their writers allow.
    const auto bytes =
        File_Load_As("Load Orvane-6 Programs", Q6_FileTypes::filter({&Q6_FileTypes::Q6_Library()}),
                     "", platform::LargestCollectionFile);
    if (FILEMAN_FileName.empty())
        return false;
    return KVL_FileL_Module::Load_Snap_File(bytes);
}

} // namespace File_Manager
