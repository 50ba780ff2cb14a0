/*
 * Turns menu choices into calls on the library, file, MIDI and window code. ProgramListMenu acts
 * on a stored program or the edit program, EditorsListMenu goes by command text, and AccessPRO
 * opens views and windows by number. ProgBankMenu and SetCategory show pop-up menus; the first
 * passes its choice to ProgramListMenu, the second returns it. install() connects three of these
 * functions to hooks, through which the MIDI and library code reach them. A command whose slot,
 * library or edit program is lacking does nothing and gives no message.
 */
#include "app/ModPop.h"

#include "app/EditX.h"

#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "banks/SlotWrites.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/SNAP.h"
#include "banks/ui/renwin.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "keyboard/ui/VPiano.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/PopUpMenu.h"
#include "sequencer/ui/SeqGP.h"

namespace ModPop {

namespace {

// The four views and globalView are the numbers OrganizeEdit takes, so they must match what it
// expects. editBufferRequest also has the value 6 but belongs to Dump_Request; the two are
// unrelated.
constexpr int bankView = 1;
constexpr int editorView = 2;
constexpr int morpherView = 3;
constexpr int geneticsView = 4;
constexpr int globalView = 6;
constexpr std::int64_t editBufferRequest = 6;

// Both tests must pass: the array must have the element, and the numbers must lie in banks 0 to 9
// and programs 0 to 99. Bank 10 is refused even if the array holds it.
bool isSlot(std::int64_t bank, std::int64_t program)
{
    return Declaration_Module::X_PROG.has(bank, program) && bank >= 0 && bank <= 9 &&
           program >= 0 && program <= 99;
}

// Can be null, so callers test it before each use. The pointer is only borrowed and must not be
// deleted or kept.
Library_Class *library()
{
    return NewLibrary_Module::PLIB.get();
}

} // namespace

// bank and program matter only to the commands that name a stored slot. The edit program commands,
// EditCurrent and RequestAndSave ignore them.
void ProgramListMenu(std::int64_t command, std::int64_t bank, std::int64_t program)
{
    switch (command) {
    case CopyStored:
        // The slot test comes before X_PROG is indexed, so a wrong number never reaches the array.
        if (library() && isSlot(bank, program))
            library()->copy_Add_OneProgram(Declaration_Module::X_PROG(bank, program), true);
        break;
    case CopyEdit:
        if (library())
            library()->copy_Add_EditProgram();
        break;
    case PasteToEdit:
        if (library())
            library()->copy_PasteToEdit();
        break;
    case PasteToBank:
        if (library() && isSlot(bank, program))
            library()->copy_PasteToBank(bank, program);
        break;
    case SaveStored:
        if (isSlot(bank, program))
            File_Manager::Save_Single_Program_As(Declaration_Module::X_PROG(bank, program));
        break;
    case LoadIntoSlot:
        // isSlot has already limited both numbers to at most 99, so narrowing them to int loses
        // nothing.
        if (isSlot(bank, program))
            File_Manager::Load_ROM_Program_As("", static_cast<int>(bank),
                                              static_cast<int>(program));
        break;
    case InitializeSlot:
        // Asked first, as everywhere a slot of the synthesizer is replaced.
        if (isSlot(bank, program))
            NewLibrary_Module::ProgLib_Initialize_Program(bank, program);
        break;
    case InitializeEdit:
        EditX::InitializeEditProgram();
        break;
    case RenameStored:
        // What the slot holds once a write still due for it has left is what is renamed.
        if (isSlot(bank, program)) {
            ULK_Program toHold = SlotWrites::programToHold(bank, program);
            renwin::instance().Set_Rename(toHold, bank, program, "BN");
        }
        break;
    case EditCurrent: {
        // Works on the program module's current slot, not on the arguments. That slot can be out
        // of range, hence the same test as for a slot passed in.
        const std::int64_t b = Program_Module::Cur_SBn;
        const std::int64_t p = Program_Module::Cur_SPr;
        if (!isSlot(b, p))
            break;
        // Like renaming, this takes the content the slot will have after a pending write, and
        // sends it only if it passes OK().
        if (const ULK_Program toHold = SlotWrites::programToHold(b, p); toHold.OK())
            ZZZZZ::Send_Edit_Program(toHold, true);
        break;
    }
    case SaveEdit:
        if (Declaration_Module::EVL_EDIT)
            File_Manager::Save_Single_Program_As(*Declaration_Module::EVL_EDIT);
        break;
    case RequestAndSave:
        KVL_MIDI_Module::req_DUMP_toSAVE();
        break;
    default:
        break;
    }
}

// The text must match exactly, including case and blanks, as in "Layer A"; any other text falls
// through without effect. Genetics and Morpher go by way of AccessPRO, which also brings the main
// window forward, while Banks, Voice and Global only ask for the view.
void EditorsListMenu(const std::string &command)
{
    if (command == "Receive")
        KVL_MIDI_Module::Dump_Request(editBufferRequest, 0, 0);
    else if (command == "Send") {
        // The pointer is tested first, since OK() can be asked only of an edit program that
        // exists.
        if (Declaration_Module::EVL_EDIT && Declaration_Module::EVL_EDIT->OK())
            ZZZZZ::Send_Edit_Program(*Declaration_Module::EVL_EDIT, true);
    } else if (command == "Snap")
        AccessPRO(800);
    else if (command == "Write")
        KVL_MIDI_Module::req_DUMP_toWRITE();
    else if (command == "Layer A")
        EditX::bringUp();
    else if (command == "Global")
        Q6_FunctionsModule::OrganizeEdit(globalView);
    else if (command == "Piano")
        VPiano::showPiano();
    else if (command == "MIDI")
        MIDI_Module::Show_MIDI_Setup();
    else if (command == "Save All")
        Files_Module::F_SAVE(6, "", 0, "");
    else if (command == "Load All")
        Files_Module::F_LOAD(6, "", 0, 0);
    else if (command == "Morpher")
        AccessPRO(505);
    else if (command == "Genetics")
        AccessPRO(503);
    else if (command == "Banks")
        Q6_FunctionsModule::OrganizeEdit(bankView);
    else if (command == "Voice")
        Q6_FunctionsModule::OrganizeEdit(editorView);
    else if (command == "Seq")
        SeqGP::instance()->ShowMe(0);
}

// Only the code counts; the two unnamed parameters are accepted and ignored.
void AccessPRO(std::int64_t code, std::int64_t, std::int64_t)
{
    switch (code) {
    case 501:
        libraryHooks().showBankManager();
        break;
    case 503:
        // The genetics view lives in the main window; bring the window forward with it.
        Q6_FunctionsModule::OrganizeEdit(geneticsView);
        EditX::bringUp();
        break;
    case 505:
        // The morpher is a view of the main window too.
        Q6_FunctionsModule::OrganizeEdit(morpherView);
        EditX::bringUp();
        break;
    case 506:
        SNAP::instance().show();
        // Showing a window that is already open need not bring it to the front, so it is raised as
        // well.
        SNAP::instance().raise();
        break;
    case 508:
        PhanSnd::showWindow();
        break;
    case 800:
        if (Declaration_Module::EVL_EDIT)
            QSnapShots::AddSnapShot(*Declaration_Module::EVL_EDIT);
        break;
    default:
        break;
    }
}

// Returns the chosen category's number, from 0 to MenuCategories - 1, or -1 when the menu is
// closed without a choice. Callers must test for -1 before using the result as an index.
std::int64_t SetCategory()
{
    platform::MenuItem root;
    // Each entry's tag is its category number, so the choice needs no search by label. Without a
    // library the default labels fill the same places.
    for (std::int64_t category = 0; category < Library_Class::MenuCategories; ++category)
        root.append(library() ? library()->Cat_Label[static_cast<std::size_t>(category)]
                              : NewLibrary_Module::Default_Category(category),
                    category);
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    return chosen ? chosen->tag : -1;
}

// The slot is not checked here: with a wrong bank or program the menu still opens, but
// ProgramListMenu then drops the choice.
void ProgBankMenu(const std::string &storedName, std::int64_t bank, std::int64_t program)
{
    const std::string name = NewLibrary_Module::Display_Name(storedName);
    platform::MenuItem root;
    // The tags 1, 2 and 4 to 7 are local to this menu and differ in meaning from ProgramListMenu's
    // commands; the switch below translates them. A new entry needs both a tag here and a case
    // there.
    root.append("Copy " + name, 1);
    // A program in the copy buffer whose name shows blank is pasted all the same.
    if (library() && library()->COPY_COUNT > 0)
        root.append("Paste " + library()->Copy_RangeString(true), 2);
    root.append("Rename " + name, 4);
    root.appendSeparator();
    root.append("Save " + name, 5);
    root.append("Load Program", 6);
    root.appendSeparator();
    root.append("Initialize ", 7);
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    if (!chosen)
        return;
    switch (chosen->tag) {
    case 1:
        ProgramListMenu(CopyStored, bank, program);
        break;
    case 2:
        ProgramListMenu(PasteToBank, bank, program);
        break;
    case 4:
        ProgramListMenu(RenameStored, bank, program);
        break;
    case 5:
        ProgramListMenu(SaveStored, bank, program);
        break;
    case 6:
        ProgramListMenu(LoadIntoSlot, bank, program);
        break;
    case 7:
        ProgramListMenu(InitializeSlot, bank, program);
        break;
    default:
        break;
    }
}

// Must run before the MIDI or library code uses these hooks. Setting them at run time lets that
// code open menus and windows without calling ModPop by name.
void install()
{
    midiHooks().editorsListMenu.set([](const std::string &command) { EditorsListMenu(command); });
    // The lambda is needed because default arguments are not part of a function's type: AccessPRO
    // itself takes three parameters, while this hook passes one.
    midiHooks().accessPRO.set([](int code) { AccessPRO(code); });
    libraryHooks().programRowMenu.set(
        [](const std::string &name, std::int64_t bank, std::int64_t program) {
            ProgBankMenu(name, bank, program);
        });
}

} // namespace ModPop
