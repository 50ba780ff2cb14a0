/*
 * Connects the item names of the bank manager's menus to member functions and carries out what
 * each item asks for. AddMenuHandlers fills the window's handler table. A chosen item then runs
 * its action, which mostly hands the work to the library module, one of the two grids, the file
 * manager or another window. Bank actions take the current bank from Program_Module at the moment
 * they run, while librarian actions work through m_libGrid or the shared library PLIB, which may
 * be null. The actions return true even when they found nothing to do; only Bank_Warning uses its
 * result as a yes or no.
 */
#include "banks/ui/P_BANK.h"
#include "banks/ui/ProgSearch.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/SlotWrites.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "files/KVL_FileL_Module.h"
#include "generators/ui/SndMutCont.h"
#include "generators/xypad/ui/MousePad.h"
#include "keyboard/ui/VPiano.h"
#include "midi/MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/AppShell.h"
#include "platform/gui/MenuDispatch.h"
#include "platform/gui/MenuHandlers.h"

namespace {

// View numbers understood by OrganizeEdit; the morpher action passes its own number, 3, directly.
constexpr std::int64_t BankView = 1;
constexpr std::int64_t GlobalView = 6;

// Read afresh on each call and not kept, so an action works on the bank that is current when its
// item is chosen, not when the menu was built.
std::int64_t currentBank()
{
    return Program_Module::Cur_SBn;
}

} // namespace

// The phantom banks item is answered by the application's table (the main bar has the same
// window), so a bank manager without the application shows it disabled.
void P_BANK::AddMenuHandlers()
{
    MenuHandlers &table = MenuHandlers::of(this);
    // Named so that it lives until the function returns and spans all the additions below; an
    // unnamed temporary would be gone before the first one.
    const MenuHandlers::Batch batch(table);
    // The outer lambda refers to the local table and is used only inside this function. The inner
    // one is stored, so it copies the member pointer and the window pointer; the entries must
    // therefore not be called once this window is gone.
    const auto add = [this, &table](const char *name, bool (P_BANK::*handler)()) {
        table.add(name, [this, handler] { return (this->*handler)(); });
    };
    add("File_LoadAll", &P_BANK::_File_LoadAll_Action);
    add("File_SaveAll", &P_BANK::_File_SaveAll_Action);
    add("File_LoadSysexFile", &P_BANK::_File_LoadSysexFile_Action);
    add("File_SaveAllBanksasSysexFile", &P_BANK::_File_SaveAllBanksasSysexFile_Action);
    add("File_LoadFactoryPresets", &P_BANK::_File_LoadFactoryPresets_Action);
    add("FileLoadFactoryPresetsCategorized", &P_BANK::_FileLoadFactoryPresetsCategorized_Action);
    add("File_ProgramBanks", &P_BANK::_File_ProgramBanks_Action);
    add("File_Quit", &P_BANK::_File_Quit_Action);
    add("Bank_Copy", &P_BANK::_Bank_Copy_Action);
    add("Bank_Paste", &P_BANK::_Bank_Paste_Action);
    add("Bank_Rename", &P_BANK::_Bank_Rename_Action);
    add("Bank_Initialize", &P_BANK::_Bank_Initialize_Action);
    add("Bank_EditProgramFromBank", &P_BANK::_Bank_EditProgramFromBank_Action);
    add("Bank_NewBank", &P_BANK::_Bank_NewBank_Action);
    add("Bank_LoadUserBank", &P_BANK::_Bank_LoadUserBank_Action);
    add("Bank_SaveUserBank", &P_BANK::_Bank_SaveUserBank_Action);
    // The search is opened through a static function and needs nothing from this window, so the
    // entry captures nothing and supplies the true result itself.
    table.add("Bank_Search", [] {
        ProgSearch::showSearch();
        return true;
    });
    add("Librarian_Copy", &P_BANK::_Librarian_Copy_Action);
    add("Librarian_Paste", &P_BANK::_Librarian_Paste_Action);
    add("Librarian_Cut", &P_BANK::_Librarian_Cut_Action);
    add("Librarian_Delete", &P_BANK::_Librarian_Delete_Action);
    add("Librarian_EditProgramFromLib", &P_BANK::_Librarian_EditProgramFromLib_Action);
    add("Librarian_Rename", &P_BANK::_Librarian_Rename_Action);
    add("Librarian_New", &P_BANK::_Librarian_New_Action);
    add("Librarian_ClearCategory", &P_BANK::_Librarian_ClearCategory_Action);
    add("Librarian_LoadFile", &P_BANK::_Librarian_LoadFile_Action);
    add("Librarian_Save", &P_BANK::_Librarian_Save_Action);
    add("Librarian_LoadSingleProgram", &P_BANK::_Librarian_LoadSingleProgram_Action);
    add("Librarian_LoadFromUserBank", &P_BANK::_Librarian_LoadFromUserBank_Action);
    add("Librarian_AddTopOffspring", &P_BANK::_Librarian_AddTopOffspring_Action);
    add("MIDI_MidiSetup", &P_BANK::_MIDI_MidiSetup_Action);
    add("MIDI_GlobalSettings", &P_BANK::_MIDI_GlobalSettings_Action);
    add("MIDI_ReceiveUserBank", &P_BANK::_MIDI_ReceiveUserBank_Action);
    add("MIDI_TransmitUserBank", &P_BANK::_MIDI_TransmitUserBank_Action);
    add("Generator_Genetics", &P_BANK::_Generator_Genetics_Action);
    add("Generator_Morpher", &P_BANK::_Generator_Morpher_Action);
    add("Options_XYPad", &P_BANK::_Options_XYPad_Action);
    add("Options_Piano", &P_BANK::_Options_Piano_Action);
    add("ViewExpanded", &P_BANK::_ViewExpanded_Action);
    add("ViewNameOnly", &P_BANK::_ViewNameOnly_Action);
    add("ViewNamesandCategory", &P_BANK::_ViewNamesandCategory_Action);
    add("Help_About", &P_BANK::_Help_About_Action);
    add("Help_HelpOnLine", &P_BANK::_Help_HelpOnLine_Action);
    add("HelpEditorHomePage", &P_BANK::_HelpEditorHomePage_Action);
    add("Help_OSUpdate", &P_BANK::_Help_OSUpdate_Action);
}

bool P_BANK::_File_LoadAll_Action()
{
    NewLibrary_Module::ProgLib_Load_ALL_Data();
    return true;
}

bool P_BANK::_File_SaveAll_Action()
{
    NewLibrary_Module::ProgLib_Save_All_Data();
    return true;
}

bool P_BANK::_File_LoadSysexFile_Action()
{
    // Load and save name the same kind and channel, so the two items must be changed together to
    // keep working on the same sort of file.
    Files_Module::F_LOAD(Files_Module::KindRawSysex, "", Files_Module::ChannelToBanks, 0);
    return true;
}

bool P_BANK::_File_SaveAllBanksasSysexFile_Action()
{
    Files_Module::F_SAVE(Files_Module::KindRawSysex, "", Files_Module::ChannelToBanks, "");
    return true;
}

// Both factory items share one loader and differ only in its flag: false here, true for the
// categorized item.
bool P_BANK::_File_LoadFactoryPresets_Action()
{
    NewLibrary_Module::ProgLib_Load_Factory_Presets(false);
    return true;
}

bool P_BANK::_FileLoadFactoryPresetsCategorized_Action()
{
    NewLibrary_Module::ProgLib_Load_Factory_Presets(true);
    return true;
}

bool P_BANK::_File_ProgramBanks_Action()
{
    Q6_FunctionsModule::OrganizeEdit(BankView);
    return true;
}

bool P_BANK::_File_Quit_Action()
{
    // The close is turned into hiding: the window is kept for the run.
    close();
    return true;
}

bool P_BANK::_Bank_Copy_Action()
{
    m_prgGrid->EXE_CopyFromBank();
    return true;
}

bool P_BANK::_Bank_Paste_Action()
{
    m_prgGrid->EXE_PasteToBank();
    return true;
}

bool P_BANK::_Bank_Rename_Action()
{
    // Renaming starts only if the grid's Assert passes; otherwise the choice is dropped quietly
    // and still counts as handled.
    if (m_prgGrid->Assert())
        m_prgGrid->EXE_RenameProgram();
    return true;
}

bool P_BANK::_Bank_Initialize_Action()
{
    // The slot is given by bank and program together, both read at the moment of the choice.
    NewLibrary_Module::ProgLib_Initialize_Program(currentBank(), Program_Module::Cur_SPr);
    return true;
}

// The program is fetched as a local copy that lives only for the if statement. One that fails OK()
// is not sent, and the item still counts as handled.
bool P_BANK::_Bank_EditProgramFromBank_Action()
{
    // What the slot holds once a write still due for it has left.
    if (const ULK_Program toHold =
            SlotWrites::programToHold(currentBank(), Program_Module::Cur_SPr);
        toHold.OK())
        ZZZZZ::Send_Edit_Program(toHold, true);
    return true;
}

// Answers whether the current bank may be overwritten. No gives true at once, OK gives the result
// of the save, and any other answer gives false. The caller must not clear anything on false.
bool P_BANK::Bank_Warning()
{
    const int answer = ZZZZZ::MOKBox("Would you like to save changes to the  " +
                                         NewLibrary_Module::SYNTH_NAME + "  Bank?",
                                     true, true, true);
    if (answer == ZZZZZ::No)
        return true;
    // Whatever is neither No nor OK counts as backing out, so the bank stays as it is.
    if (answer != ZZZZZ::OK)
        return false;
    // Only a bank that reached its file is cleared: a cancelled dialog or a refused (incomplete)
    // bank keeps the programs the user meant to save.
    return File_Manager::Save_Single_Bank_As(static_cast<int>(currentBank()),
                                             NewLibrary_Module::Bank_Name_Long(currentBank()));
}

bool P_BANK::_Bank_NewBank_Action()
{
    // Has to come before the loop, because the programs are cleared in place and the save needs
    // them intact.
    if (!Bank_Warning())
        return true;
    // Held in a local so that the loop and the final update address the same bank.
    const std::int64_t bank = currentBank();
    // Walks slots 0 to 99. The has() test comes before the access, so slots the table doesn't hold
    // are passed over.
    for (std::int64_t program = 0; program < 100; ++program)
        if (Declaration_Module::X_PROG.has(bank, program))
            Declaration_Module::X_PROG(bank, program).INITIALIZE();
    // Display and bank update follow the finished loop, so both work from the cleared slots and
    // run once, not a hundred times.
    DISPLAY_BANK();
    NewLibrary_Module::UpdateProgramBanks(bank);
    return true;
}

bool P_BANK::_Bank_LoadUserBank_Action()
{
    NewLibrary_Module::ProgLib_Load_Bank(currentBank());
    return true;
}

bool P_BANK::_Bank_SaveUserBank_Action()
{
    NewLibrary_Module::ProgLib_Save_Bank(currentBank());
    return true;
}

bool P_BANK::_Librarian_Copy_Action()
{
    m_libGrid->fun_CopyProgramsFromLib();
    return true;
}

bool P_BANK::_Librarian_Paste_Action()
{
    // Without a library there is no current category to paste into, so nothing happens.
    if (NewLibrary_Module::PLIB)
        m_libGrid->fun_Add_FromCopyToLib(NewLibrary_Module::PLIB->Current_Cat);
    return true;
}

bool P_BANK::_Librarian_Cut_Action()
{
    // The copy must come first: after the deletion the selected programs would no longer be there
    // to copy.
    m_libGrid->fun_CopyProgramsFromLib();
    m_libGrid->fun_DeleteSelected();
    return true;
}

bool P_BANK::_Librarian_Delete_Action()
{
    m_libGrid->fun_DeleteSelected();
    return true;
}

bool P_BANK::_Librarian_EditProgramFromLib_Action()
{
    // The row is taken once, so the one that is checked is also the one that is sent.
    const int row = m_libGrid->ListIndex();
    if (m_libGrid->notAsserted(row))
        return true;
    // The program is sent while this window still shows; only then does it hide and give way to
    // the main window.
    m_libGrid->SEND(row);
    hide();
    appShell().showMainWindow();
    return true;
}

bool P_BANK::_Librarian_Rename_Action()
{
    m_libGrid->RenameItem();
    return true;
}

bool P_BANK::_Librarian_New_Action()
{
    m_libGrid->fun_New_Library();
    return true;
}

bool P_BANK::_Librarian_ClearCategory_Action()
{
    m_libGrid->fun_DeleteCurrentCat();
    return true;
}

bool P_BANK::_Librarian_LoadFile_Action()
{
    m_libGrid->Load_LibraryPrg_Import_As("");
    return true;
}

bool P_BANK::_Librarian_Save_Action()
{
    // The library writes itself, so without one there is nothing to save and the item does
    // nothing.
    if (NewLibrary_Module::PLIB)
        NewLibrary_Module::PLIB->file_Save_Library_As("");
    return true;
}

bool P_BANK::_Librarian_LoadSingleProgram_Action()
{
    File_Manager::Load_RAM_Program_As("");
    return true;
}

bool P_BANK::_Librarian_LoadFromUserBank_Action()
{
    m_libGrid->fun_Add_BankToLib();
    return true;
}

bool P_BANK::_Librarian_AddTopOffspring_Action()
{
    CopyFromTopToLib();
    return true;
}

// Adds the top offspring to the library's current category. The user is told when there is nothing
// to add; after adding, the category display is refreshed and the bank manager shown.
void P_BANK::CopyFromTopToLib()
{
    Library_Class *library = NewLibrary_Module::PLIB.get();
    // Any one of the three conditions ends the action with the same message. The library test also
    // guards the use of the pointer just below.
    if (Declaration_Module::Win_GENE == 0 || Declaration_Module::TopKidsCount <= 0 || !library) {
        platform::tellUser("Nothing to paste!");
        return;
    }
    // Read once before the loop, so all offspring of one run land in the same category.
    const std::int64_t category = library->Current_Cat;
    // Empty entries and programs that fail OK() are skipped without a message: with a count of 5
    // and one empty entry, four programs are added.
    for (std::int64_t i = 0; i < Declaration_Module::TopKidsCount; ++i) {
        auto &kid = Declaration_Module::TopKids[static_cast<std::size_t>(i)];
        // A top offspring files under the category it is added to, as its record says.
        if (kid && kid->OK())
            library->AddItem(kid->Data, category);
    }
    DISPLAY_CATS();
    showBankManager();
}

// Adds the rows selected in the bank grid to the library. No selection does nothing, a single row
// goes in without a question, and several rows first ask how they should be filed.
void P_BANK::Add_FromBankToLib()
{
    const std::vector<std::int64_t> rows = m_prgGrid->get_Selected();
    const std::int64_t bank = currentBank();
    if (rows.empty())
        return;
    // A single program is filed under its own category, so there is nothing to ask. A row the
    // table doesn't hold ends the action before it is accessed.
    if (rows.size() == 1) {
        const std::int64_t row = rows.front();
        if (!Declaration_Module::X_PROG.has(bank, row))
            return;
        ULK_Program &program = Declaration_Module::X_PROG(bank, row);
        m_libGrid->fun_Add_Program(program.Data, program.Cat());
        return;
    }
    // The answer chooses the last argument: OK, to sort by category, passes -1, and No passes 0.
    // With rows 4, 7 and 9 selected, No hands over all three with 0. Any other answer adds
    // nothing.
    const int answer =
        ZZZZZ::MOKBox("Sort programs into corresponding library categories?", true, true, true);
    if (answer == ZZZZZ::OK)
        m_libGrid->fun_Add_ProgramsFromBankToLIB(rows, bank, -1);
    else if (answer == ZZZZZ::No)
        m_libGrid->fun_Add_ProgramsFromBankToLIB(rows, bank, 0);
}

bool P_BANK::_MIDI_MidiSetup_Action()
{
    MIDI_Module::Show_MIDI_Setup();
    return true;
}

// Takes the same route as the program banks item: a view of the main editor is chosen by number,
// not a window of its own.
bool P_BANK::_MIDI_GlobalSettings_Action()
{
    Q6_FunctionsModule::OrganizeEdit(GlobalView);
    return true;
}

bool P_BANK::_MIDI_ReceiveUserBank_Action()
{
    NewLibrary_Module::ProgLib_Receive_Bank(currentBank());
    return true;
}

bool P_BANK::_MIDI_TransmitUserBank_Action()
{
    NewLibrary_Module::ProgLib_Transmit_Bank(currentBank());
    return true;
}

bool P_BANK::_Generator_Genetics_Action()
{
    SndMutCont::showView();
    return true;
}

bool P_BANK::_Generator_Morpher_Action()
{
    // The morpher is a view of the main window.
    Q6_FunctionsModule::OrganizeEdit(3);
    return true;
}

bool P_BANK::_Options_XYPad_Action()
{
    MousePad::showPad();
    return true;
}

bool P_BANK::_Options_Piano_Action()
{
    VPiano::showPiano();
    return true;
}

// The three view items share one call and differ only in the mode: 0 for expanded, 1 for names
// only, 2 for names with category.
bool P_BANK::_ViewExpanded_Action()
{
    NewLibrary_Module::Change_List_View_Mode(0);
    return true;
}

bool P_BANK::_ViewNameOnly_Action()
{
    NewLibrary_Module::Change_List_View_Mode(1);
    return true;
}

bool P_BANK::_ViewNamesandCategory_Action()
{
    NewLibrary_Module::Change_List_View_Mode(2);
    return true;
}

bool P_BANK::_Help_About_Action()
{
    appShell().showAbout();
    return true;
}

// The item's name differs between the two windows: Help_HelpOnLine here, HelpHelpOnLine in the
// main window. The name passed on must be the main window's.
bool P_BANK::_Help_HelpOnLine_Action()
{
    // The main window knows where the user guide lies and what to say when it cannot open it.
    MenuDispatch::choose(appShell().mainWindow(), "HelpHelpOnLine", -1, false);
    return true;
}

bool P_BANK::_HelpEditorHomePage_Action()
{
    // This window registers the same name, so the target has to be the main window; aimed at this
    // one, the choice would lead back here.
    MenuDispatch::choose(appShell().mainWindow(), "HelpEditorHomePage", -1, false);
    return true;
}

bool P_BANK::_Help_OSUpdate_Action()
{
    KVL_FileL_Module::OSUPDATER();
    return true;
}
