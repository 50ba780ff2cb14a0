/*
 * Binds the menu bar's item names to the code that runs when they are chosen. AddMenuHandlers
 * fills the window's handler table once; a choice then runs a lambda or a member, whose result
 * says whether the choice is claimed. The handlers hold little state of their own: they read the
 * edit program, the sequencer copy and the current view at the moment of the choice, and pointers
 * that can be null are tested first. Help pages go from helpPage through one replaceable opener,
 * and a page that is missing or cannot be opened is told to the user.
 */
#include "app/EditX.h"

#include "midi/MIDI_Module.h"

#include "app/App.h"
#include "app/DebugSeq.h"
#include "app/ModPop.h"
#include "app/PrefWin.h"
#include "app/Splach_Support.h"
#include "banks/Window_Menus.h"
#include "banks/ui/BankBrowserMenus.h"
#include "banks/ui/BankPreview.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/P_BANK.h"
#include "banks/ui/ProgSearch.h"
#include "banks/ui/renwin.h"
#include "editor/Group_Voice_Module.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "editor/VoicesCont.h"
#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "files/KVL_FileL_Module.h"
#include "files/Q6_FileTypes.h"
#include "generators/patchmaker/ui/PatchMaker.h"
#include "generators/ui/SndMutCont.h"
#include "generators/xypad/ui/MousePad.h"
#include "keyboard/ui/VPiano.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/ZZZZZ.h"
#include "midi/ui/M_REC.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/MenuHandlers.h"
#include "sequencer/ui/Flt_Lib_Win.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/Seq_Lib_Win.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QUrl>

#include <filesystem>
#include <string>

namespace {

// The opener lives in a function-local static, built on the first call, and is handed out by
// reference. showHelp, openPage and setUrlOpener therefore work on the same object, and an
// assignment through the reference changes what later calls use.
std::function<void(const QUrl &)> &urlOpener()
{
    // The default goes through openHelpPage, so a failed open has already been told to the user;
    // that is why its result can be dropped here.
    static std::function<void(const QUrl &)> opener = [](const QUrl &url) {
        EditX::openHelpPage(url, [](const QUrl &page) { return QDesktopServices::openUrl(page); });
    };
    return opener;
}

// OrganizeEdit's mode for the bank browser view.
constexpr std::int64_t BankBrowserView = 1;

// show() alone does not bring forward a window that is already open behind another one, so it is
// also raised and asked to become the active window.
void showToolWindow(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

// Only commands whose feature exists are registered; the other items of the bar stay disabled
// until their windows and views arrive with handlers of their own.
void EditX::AddMenuHandlers()
{
    // The batch object lives until the function returns, so every registration below, including
    // those made by BankBrowserMenus, falls within its lifetime. Handlers that capture this keep a
    // plain pointer and must not run once the window is destroyed.
    MenuHandlers &table = MenuHandlers::of(this);
    const MenuHandlers::Batch batch(table);
    // The loads open the preset loader, which writes banks only when asked to.
    table.add("FileLoadAllpyx2Data", [] {
        Files_Module::F_LOAD(Files_Module::KindAllData, "", 0);
        return true;
    });
    table.add("FileLoadSysexFile", [] {
        Files_Module::F_LOAD(Files_Module::KindRawSysex, "", Files_Module::ChannelToBanks);
        return true;
    });
    // One handler serves all items of this name; the index of the chosen item arrives as the bank.
    table.addIndexed("LoadProgramBankToProgramBank", [](int bank) {
        File_Manager::Load_Single_Bank_As(bank, "");
        return true;
    });
    table.add("FileSaveAllpyx2Data", [this] { return _FileSaveAllpyx2Data_Action(); });
    table.add("FileSaveAllDataasSysexfile",
              [this] { return _FileSaveAllDataasSysexfile_Action(); });
    table.add("ProgramLoadSingleProgram", [this] { return _ProgramLoadSingleProgram_Action(); });
    table.add("ProgramSaveSingleProgram", [this] { return _ProgramSaveSingleProgram_Action(); });
    table.addIndexed("SaveProgramBankProgramBank",
                     [this](int index) { return _SaveProgramBankProgramBank_Action(index); });
    table.add("FileQuit", [this] { return _FileQuit_Action(); });
    table.add("FileSequencerTemplates", [] {
        showToolWindow(Seq_Lib_Win::instance());
        return true;
    });
    table.add("FileFilterTemplates", [] {
        showToolWindow(Flt_Lib_Win::instance());
        return true;
    });
    table.add("FileProgramBankNames", [] {
        BankPreview::showPreview();
        return true;
    });
    table.add("EditSearch", [] {
        ProgSearch::showSearch();
        return true;
    });
    table.add("EditRenameProgram", [] {
        // With the bank browser shown the current bank program is renamed, else the edit program.
        const PRBK_cont *browser = PRBK_cont::current();
        // The browser can exist while hidden, so visibility decides, not existence. The bank and
        // program numbers are read when the item is chosen. With no visible browser and no valid
        // edit program nothing opens, yet the choice is still claimed.
        if (browser && browser->isVisible())
            ModPop::ProgramListMenu(ModPop::RenameStored, Program_Module::Cur_SBn,
                                    Program_Module::Cur_SPr);
        else if (Declaration_Module::EVL_EDIT && Declaration_Module::EVL_EDIT->OK())
            renwin::instance().Set_Rename(*Declaration_Module::EVL_EDIT, 0, 0, "ED");
        return true;
    });
    table.add("OptionsProgramGenetics", [] {
        SndMutCont::showView();
        return true;
    });
    table.add("OptionsMorpher", [] {
        Q6_FunctionsModule::OrganizeEdit(3);
        return true;
    });
    table.add("SoundGeneratorsPatchMaker", [] {
        PatchMaker::instance().ShowMe();
        return true;
    });
    table.add("OptionsXYPad", [] {
        MousePad::showPad();
        return true;
    });

    table.add("EditUndo", [this] { return _EditUndo_Action(); });
    table.add("EditRedo", [this] { return _EditRedo_Action(); });
    table.add("EditInitializeProgram", [this] { return _EditInitializeProgram_Action(); });
    table.add("EditWriteProgram", [] {
        KVL_MIDI_Module::req_DUMP_toWRITE();
        return true;
    });
    table.add("OptionsVPiano", [] {
        VPiano::showPiano();
        return true;
    });
    table.add("EditCopyArp", [this] { return _EditCopyArp_Action(); });
    table.add("EditPasteArp", [this] { return _EditPasteArp_Action(); });
    table.add("EditCopySequencer", [this] { return _EditCopySequencer_Action(); });
    table.add("EditPasteSequencer", [this] { return _EditPasteSequencer_Action(); });

    table.add("MIDIReceiveCurrentProgram", [this] { return _MIDIReceiveCurrentProgram_Action(); });
    table.add("MIDITransmitCurrentProgram",
              [this] { return _MIDITransmitCurrentProgram_Action(); });
    // Receive types 1..5 fetch user banks 0..4, 6..10 factory banks 5..9, 11 all banks.
    const struct
    {
        const char *name;
        int type;
    } receives[] = {{"ReceiveBankProgramBankU1", 1}, {"ReceiveBankProgramBankU2", 2},
                    {"ReceiveBankProgramBankU3", 3}, {"ReceiveBankProgramBankU4", 4},
                    {"ReceiveBankProgramBankU5", 5}, {"ReceiveBankProgramBankF1", 6},
                    {"ReceiveBankProgramBankF2", 7}, {"ReceiveBankProgramBankF3", 8},
                    {"ReceiveBankProgramBankF4", 9}, {"ReceiveBankProgramBankF5", 10}};
    // The type is copied into each lambda: the table of names is local to this function, and a
    // captured reference would dangle by the time an item is chosen.
    for (const auto &receive : receives)
        table.add(receive.name, [this, type = receive.type] { return receiveBank(type, true); });
    // The all-banks item opens the same window as the single banks but leaves the choice
    // unclaimed, hence the false.
    table.add("ReceiveBankAllBanks", [this] { return receiveBank(11, false); });
    // The user-bank items count 1 to 5 for banks 0 to 4; the factory items carry the bank.
    for (int bank = 0; bank < 10; ++bank)
        table.add(bank < 5 ? "TransmitBankProgramBankU" + std::to_string(bank + 1)
                           : "TransmitBankProgramBankF" + std::to_string(bank),
                  [bank] {
                      // The bank is captured by value, so each handler keeps its own number. Bank
                      // 0 is registered as U1 and bank 4 as U5, while bank 5 is F5 and bank 9 is
                      // F9. The receive items above count their factory banks from F1 instead, so
                      // the two sets of names cannot share one rule.
                      Window_Menus::Menu_Transmit_Bank(bank);
                      return true;
                  });
    table.add("TransmitBankAllBanks", [] {
        Window_Menus::Menu_Transmit_All_user();
        return true;
    });
    table.add("TransmitBankAllFactoryBanksCategorized",
              [this] { return _TransmitBankAllFactoryBanksCategorized_Action(); });

    table.add("ParametersSequencerOnOff", [this] { return _ParametersSequencerOnOff_Action(); });
    table.add("ParametersSequencerA", [] {
        SeqGP::instance()->ShowMe(0);
        return true;
    });
    table.add("ParametersArpAOnOff", [this] { return _ParametersArpAOnOff_Action(); });
    table.add("ParametersOscillators", [this] { return _ParametersOscillators_Action(); });
    // ScaleED is read inside the lambda, at the time of the choice. Capturing its value here would
    // bring back the zoom that was set at registration whenever the orientation changes.
    table.add("ViewHorizontal", [this] { return viewMode(true, Group_Voice_Module::ScaleED); });
    table.add("ViewVertical", [this] { return viewMode(false, Group_Voice_Module::ScaleED); });
    // The number in the item's name is not the zoom passed on: Scalex1 gives 0.5, Scalex15 gives
    // 0.75 and Scale20 gives 1.0. The orientation is read at the time of the choice.
    table.add("Scalex1", [this] { return viewMode(Group_Voice_Module::is_HOR, 0.5F); });
    table.add("Scalex15", [this] { return viewMode(Group_Voice_Module::is_HOR, 0.75F); });
    table.add("Scale20", [this] { return viewMode(Group_Voice_Module::is_HOR, 1.0F); });
    table.addIndexed("ParametersGroup",
                     [this](int index) { return _ParametersGroup_Action(index); });
    table.add("DisplayFullScreen", [this] { return _DisplayFullScreen_Action(); });
    table.add("HelpHelpOnLine", [this] { return _HelpHelpOnLine_Action(); });
    table.add("HelpEditorHomePage", [this] { return _HelpEditorHomePage_Action(); });
    table.add("mueMainSet", [this] { return _mueMainSet_Action(); });
    table.add("meuMIDISet", [] {
        MIDI_Module::Show_MIDI_Setup();
        return true;
    });
    table.add("AppleAbout", [this] { return _AppleAbout_Action(); });
    table.add("FilePreferences", [this] { return _FilePreferences_Action(); });
    // No bar carries this item; the diagnostic window is opened by name only.
    table.add("Debug_Seq_Data", [this] { return _Debug_Seq_Data_Action(); });
    BankBrowserMenus::addHandlers(table);
    table.add("FileProgramBanks", [] {
        Q6_FunctionsModule::OrganizeEdit(BankBrowserView);
        return false;
    });
    table.add("FilePyx208BankManagerLibrarian", [] {
        P_BANK::showBankManager();
        return true;
    });
}

bool EditX::_FileSaveAllpyx2Data_Action()
{
    Files_Module::F_SAVE(Files_Module::KindAllData, "");
    return true;
}

bool EditX::_FileSaveAllDataasSysexfile_Action()
{
    Files_Module::F_SAVE(Files_Module::KindRawSysex, "", Files_Module::ChannelToBanks);
    return true;
}

// Nothing is saved or loaded yet when this returns; the work goes on when the reply comes in.
bool EditX::_ProgramLoadSingleProgram_Action()
{
    // The synthesizer's edit buffer first; its arrival opens the file dialog.
    KVL_MIDI_Module::req_DUMP_toSAVE();
    return false;
}

// Without an edit program there is nothing to save and no dialog is asked for; the choice stays
// unclaimed in both cases.
bool EditX::_ProgramSaveSingleProgram_Action()
{
    if (Declaration_Module::EVL_EDIT)
        File_Manager::Save_Single_Program_As(*Declaration_Module::EVL_EDIT);
    return false;
}

bool EditX::_SaveProgramBankProgramBank_Action(int index)
{
    // The suggestion carries "U" for the factory banks too; the bank saved is the member's.
    File_Manager::Save_Single_Bank_As(index, "Orvane-6 Bank U" + std::to_string(index));
    return true;
}

// close() sends the window a close event, so quitting from the menu takes the same path as the
// window's own close button and can be refused there.
bool EditX::_FileQuit_Action()
{
    close();
    return false;
}

bool EditX::_EditUndo_Action()
{
    newUpdateModule::undoHistory().Function_Undo();
    return true;
}

bool EditX::_EditRedo_Action()
{
    newUpdateModule::undoHistory().Function_Redo();
    return true;
}

bool EditX::_EditInitializeProgram_Action()
{
    InitializeEditProgram();
    return true;
}

// Static, so it can be called without the window at hand. The program is built in a local object
// and sent from there; initializeOrBasic returns an empty text when there is nothing to report.
void EditX::InitializeEditProgram()
{
    // As at start-up, the editor's own basic program stands in for a shipped one that is gone.
    ULK_Program program;
    const std::string missing = program.initializeOrBasic();
    // Sent before the notice, so the program goes out whichever of the two programs was used.
    ZZZZZ::Send_Edit_Program(program, true);
    if (!missing.empty())
        platform::tellUser(missing +
                           " Until then Initialize Program gives the editor's own basic program.");
}

// Without an edit program nothing is copied, but the choice is still claimed.
bool EditX::_EditCopyArp_Action()
{
    if (Declaration_Module::EVL_EDIT)
        Declaration_Module::EVL_EDIT->Copy_Arp_Data();
    return true;
}

bool EditX::_EditPasteArp_Action()
{
    if (Declaration_Module::EVL_EDIT)
        Declaration_Module::EVL_EDIT->Paste_Arp(true, true);
    return true;
}

bool EditX::_EditCopySequencer_Action()
{
    if (Declaration_Module::EVL_EDIT)
        Declaration_Module::EVL_EDIT->Copy_Sequencer_Data();
    return true;
}

bool EditX::_EditPasteSequencer_Action()
{
    // Both pointers are dereferenced below, so a paste with nothing copied or no edit program ends
    // here and leaves the choice unclaimed.
    if (!Declaration_Module::SEQ_COPY || !Declaration_Module::EVL_EDIT)
        return false;
    // Take the copy first: the paste may not read the buffer it replaces.
    const ULK_Program copy = *Declaration_Module::SEQ_COPY;
    Declaration_Module::EVL_EDIT->Paste_Sequencer(copy, false, true, true);
    return true;
}

bool EditX::_MIDIReceiveCurrentProgram_Action()
{
    KVL_MIDI_Module::Dump_Request(6, 0, 0);
    return false;
}

bool EditX::_MIDITransmitCurrentProgram_Action()
{
    if (Declaration_Module::EVL_EDIT)
        ZZZZZ::Send_Edit_Program(*Declaration_Module::EVL_EDIT, true);
    return false;
}

// The result is handed straight back, which lets one function serve both the items that claim the
// choice and the one that does not.
bool EditX::receiveBank(int receiveType, bool result)
{
    M_REC::instance().ShowMe(receiveType);
    return result;
}

bool EditX::_TransmitBankAllFactoryBanksCategorized_Action()
{
    // The transmission replaces programs, so it starts only on an explicit OK; with another answer
    // nothing is sent. The choice is claimed either way.
    const int answer = ZZZZZ::MOKBox(
        "Factory Programs 500 to 999 will be replaced with categorized factory programs.", true,
        true, false);
    if (answer == ZZZZZ::OK)
        Window_Menus::Menu_Transmit_All_Factory_Banks_Categorized();
    return true;
}

bool EditX::_ParametersSequencerOnOff_Action()
{
    App::toggleSwitch(105);
    return true;
}

bool EditX::_ParametersArpAOnOff_Action()
{
    App::toggleSwitch(102);
    return true;
}

bool EditX::_ParametersOscillators_Action()
{
    Q6_FunctionsModule::OrganizeEdit(2);
    return true;
}

// Serves both the orientation and the scale items: ViewHorizontal passes true with the current
// zoom, Scalex1 passes 0.5 with the current orientation. With no editor view there is nothing to
// change, and the choice is still claimed.
bool EditX::viewMode(bool horizontal, float zoom)
{
    // Applied at once, not after the editor view's timer.
    if (VoicesCont *editor = VoicesCont::current())
        editor->Change_ViewMode(horizontal, zoom, false);
    return true;
}

bool EditX::_ParametersGroup_Action(int index)
{
    if (VoicesCont *editor = VoicesCont::current())
        editor->set_EDIT_LEFT(index);
    return true;
}

bool EditX::_DisplayFullScreen_Action()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    // The state is asked again after the switch: entering full screen hides the bar and leaving it
    // shows the bar. A value saved before the switch would do the reverse.
    menuBar()->setVisible(!isFullScreen());
    return true;
}

bool EditX::_HelpHelpOnLine_Action()
{
    showHelp();
    return false;
}

bool EditX::_HelpEditorHomePage_Action()
{
    showHelp();
    return true;
}

void EditX::showHelp()
{
    // helpPage returns a default QUrl when it finds no file, and such a URL is not valid. The
    // message below covers only that case; failing to open a page that exists is the opener's
    // matter.
    if (const QUrl page = helpPage(); page.isValid())
        urlOpener()(page);
    else
        platform::tellUser("The user guide README.md was not found beside the editor's "
                           "resources folder \"" +
                           platform::resourcesFolder().string() + "\".");
}

bool EditX::openHelpPage(const QUrl &page, const std::function<bool(const QUrl &)> &open)
{
    // An empty function counts as a failed open, since calling it would throw
    // std::bad_function_call.
    if (open && open(page))
        return true;
    // toLocalFile yields a path only for a file URL such as helpPage builds; for a web address the
    // message would name no place.
    platform::tellUser("No program on this system could open the user guide. You can read it "
                       "with any text viewer; it lies at \"" +
                       QFile::encodeName(page.toLocalFile()).toStdString() + "\".");
    return false;
}

bool EditX::_AppleAbout_Action()
{
    Splach_Support::ShowAbout();
    return true;
}

bool EditX::_FilePreferences_Action()
{
    PrefWin &window = PrefWin::instance();
    window.show();
    window.raise();
    window.activateWindow();
    return true;
}

bool EditX::_Debug_Seq_Data_Action()
{
    DebugSeq::Open_With_Edit_Program();
    return true;
}

void EditX::openPage(const QUrl &page)
{
    // Unlike showHelp, an invalid page is dropped here without a message.
    if (page.isValid())
        urlOpener()(page);
}

void EditX::setUrlOpener(std::function<void(const QUrl &)> opener)
{
    // Replaces the opener for the whole process, including the default's notice about a failed
    // open. Pass a callable function: an empty one would throw when the next page is opened.
    urlOpener() = std::move(opener);
}

QUrl EditX::helpPage()
{
    // The editor's README, beside the resources folder or in the system's documentation
    // folder (share/doc/orvane6 next to share/orvane6/resources). The resources folder's own
    // README only describes its files.
    const std::filesystem::path resources = platform::resourcesFolder();
    // With resources at /a/b/resources the first candidate is /a/b/README.md, and the second
    // starts two levels up, under /a/doc.
    const std::filesystem::path candidates[] = {
        resources.parent_path() / "README.md",
        resources.parent_path().parent_path() / "doc" / "orvane6" / "README.md",
    };
    // The first match wins, so a README beside the resources folder is preferred to the one in the
    // documentation folder.
    for (const std::filesystem::path &candidate : candidates) {
        // With an error code passed in, a path that cannot be examined counts as no file and the
        // search goes on; the other overload would throw.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return QUrl::fromLocalFile(QString::fromStdString(candidate.string()));
    }
    return {};
}

bool EditX::_mueMainSet_Action()
{
    // Uses the same OrganizeEdit call as the bank browser, oscillator and morpher items, which
    // pass modes 1, 2 and 3.
    Q6_FunctionsModule::OrganizeEdit(6);
    return false;
}
