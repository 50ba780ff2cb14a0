/*
 * Connects the phantom collection to the rest of the editor and wraps the file dialogs and the
 * reading of whole files. installHooks puts two functions into hooks that other modules call: one
 * copies an incoming edit program and hands its name and category to PhC, the other looks up a
 * program of PhC for the bank writer. Both give up early when PhC tests false.
 */
#include "banks/FileH.h"

#include "banks/BankWriterHooks.h"
#include "banks/PhantomClass.h"
#include "files/FileHooks.h"
#include "files/Miscellinous.h"
#include "midi/SysexHooks.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"

namespace FileH {

platform::MadeOnFirstUse<PhantomClass> PhC;

std::string Dialog_Load(const std::string &title, const std::string &filter,
                        const std::string &suggested)
{
    return files::fileHooks().chooseFileToOpen(title, filter, suggested);
}

std::string Dialog_Save(const std::string &title, const std::string &filter,
                        const std::string &suggested)
{
    return files::fileHooks().chooseFileToSave(title, filter,
                                               Miscellinous::checkFileName(suggested));
}

platform::ByteBuffer Load_Binary_File(const std::filesystem::path &path)
{
    return platform::readWholeFile(path).value_or(platform::ByteBuffer());
}

void installHooks()
{
    sysexHooks().addToPhantom.set([](const ULK_Program &edit) {
        if (!PhC)
            return;
        ULK_Program copy;
        copy.CopyFrom(edit);
        PhC->EXE_AddCurrentProg(copy.Name(), copy.Cat(), true);
    });
    // The bank writer copies the programs the phantom program list shows.
    bankWriterHooks().selectedPhantomProgram.set([](std::int64_t program) -> const ULK_Program * {
        if (!PhC || program < 0 || program >= static_cast<std::int64_t>(PhC->PHAN_P.size()))
            return nullptr;
        const ULK_Program &slot = PhC->PHAN_P[static_cast<std::size_t>(program)];
        // The result points into PHAN_P itself, not to a copy; a slot that is not OK gives null
        // just as an index out of range does.
        return slot.OK() ? &slot : nullptr;
    });
}

} // namespace FileH
