#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/Hook.h"

#include <string>
#include <vector>

class ULK_Program;

namespace files {

// Where the file readers hand what they found. The windows that receive it (preset loader,
// template libraries, snapshot list) fill these at start-up; tests fill them with fakes.
// Records are whole 1024-byte program records. Programs for the synthesizer go through
// modelHooks().sendEditProgram and sendWriteProgram.
struct FileHooks
{
    // Preset loader: lists the records (whole banks of 100) with the caption (the file's path);
    // bank -1 preselects no destination bank.
    platform::Hook<void(const platform::ByteBuffer &records, const std::string &caption, int bank)>
        Load_BanksToBanks;
    // Preset loader: places the program dumps of KVL_FileL_Module::SysexCol by their bank and
    // program bytes.
    platform::Hook<void(const std::string &caption, int bank)> Load_SysexToBanks;
    // Template library grids: append a new template made from the record to its collection
    // (Seq_Module) and show it. Unset, the readers append to the collection themselves.
    platform::Hook<void(const platform::ByteBuffer &record)> SeqTemp_Add;
    platform::Hook<void(const platform::ByteBuffer &record)> FltTemp_Add;
    // Library: takes the programs of a SysEx file chosen for the librarian, each filed by its
    // category byte.
    platform::Hook<void(const std::vector<ULK_Program> &programs, const std::string &caption)>
        Import_To_Library;
    // The open and save dialogs: show the dialog with the title, the filter (see
    // Q6_FileTypes::filter) and the suggested name; the chosen path, or empty when cancelled.
    // FileDialogs::installFileDialogs (files/ui) fills them with the real dialogs.
    platform::Hook<std::string(const std::string &title, const std::string &filter,
                               const std::string &suggested)>
        chooseFileToOpen;
    platform::Hook<std::string(const std::string &title, const std::string &filter,
                               const std::string &suggested)>
        chooseFileToSave;
    // Snapshot list: appends a copy of the program.
    platform::Hook<void(const ULK_Program &program)> AddSnapShot;
    // The operating-system update window, shown modally; it loads its file itself through
    // Files_Module::F_LOAD (raw SysEx, channel 0) and takes the bytes from FILEMANData.
    platform::Hook<void()> OSUPDATER;
};

FileHooks &fileHooks();

} // namespace files
