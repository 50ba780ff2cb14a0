/*
 * Connects the librarian's copy, paste and snapshot commands to the menu table by name. Copy and
 * paste choose their target when the command runs: the current bank slot while the bank browser is
 * visible, otherwise the edit program.
 */
#include "banks/ui/BankBrowserMenus.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/SNAP.h"
#include "midi/Program_Module.h"
#include "model/Declaration_Module.h"
#include "platform/gui/MenuHandlers.h"

namespace BankBrowserMenus {

namespace {

// A browser that exists but is hidden does not count, so the commands then work on the edit
// program.
bool bankViewShown()
{
    const PRBK_cont *browser = PRBK_cont::current();
    return browser && browser->isVisible();
}

} // namespace

void addHandlers(MenuHandlers &table)
{
    const MenuHandlers::Batch batch(table);
    table.add("EditCopyProgram", [] {
        Library_Class *library = NewLibrary_Module::PLIB.get();
        // Handlers return true even when there is nothing to act on.
        if (!library)
            return true;
        const std::int64_t bank = Program_Module::Cur_SBn;
        const std::int64_t program = Program_Module::Cur_SPr;
        if (bankViewShown()) {
            // The slot is tested before X_PROG is indexed; a current position outside the store
            // copies nothing.
            if (Declaration_Module::X_PROG.has(bank, program))
                library->copy_Add_OneProgram(Declaration_Module::X_PROG(bank, program), true);
        } else {
            library->copy_Add_EditProgram();
        }
        return true;
    });
    table.add("EditPasteProgram", [] {
        Library_Class *library = NewLibrary_Module::PLIB.get();
        if (!library)
            return true;
        if (bankViewShown())
            library->copy_PasteToBank(Program_Module::Cur_SBn, Program_Module::Cur_SPr);
        else
            library->copy_PasteToEdit();
        return true;
    });
    table.add("SnapShotAddSnapshot", [] {
        if (Declaration_Module::EVL_EDIT)
            QSnapShots::AddSnapShot(*Declaration_Module::EVL_EDIT);
        return true;
    });
    table.add("SnapShotViewSnapShots", [] {
        SNAP &window = SNAP::instance();
        window.show();
        window.raise();
        return true;
    });
}

} // namespace BankBrowserMenus
