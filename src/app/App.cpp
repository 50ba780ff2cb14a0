#include "app/App.h"

#include "app/EditX.h"
#include "app/Splach_Support.h"
#include "banks/FileH.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomClass.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/drag_Class_Prg.h"
#include "editor/Graph_Module.h"
#include "files/AppUtilities.h"
#include "files/KVL_FileL_Module.h"
#include "files/MidiSettingsFile.h"
#include "files/MidiSettingsFile.h"
#include "files/Pref_Module.h"
#include "files/Preferences_Module.h"
#include "generators/GeneratParClass.h"
#include "generators/xypad/ui/MousePad.h"
#include "keyboard/Key_Piano_Module.h"
#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/PreSave_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "model/newUpdateModule.h"
#include "platform/core/Errors.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/MenuHandlers.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QuestionBox.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/Templates_Module.h"
#include "sequencer/ui/SeqGP.h"

#include <QMessageBox>
#include <QPointer>

#include <exception>
#include <set>
#include <string>
#include <vector>

namespace {

QPointer<App> &theApp()
{
    static QPointer<App> app;
    return app;
}

std::set<std::string> &reported()
{
    static std::set<std::string> texts;
    return texts;
}

void showFailure(const std::string &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvane-6"), QString::fromStdString(text),
                    QMessageBox::Ok);
    platform::writeToTerminal(box.windowTitle(), text);
    platform::frameAboveOpener(box);
    platform::ModalRun::exec(box);
}

std::function<void(const std::string &)> &failureReporter()
{
    static std::function<void(const std::string &)> reporter = showFailure;
    return reporter;
}

// The files the editor keeps in the configuration folder, and those in its own data folder:
// only their temporaries are the editor's to sweep.
std::vector<std::string> settingsFileNames()
{
    return {Declaration_Module::INI_File_Name(), Declaration_Module::PREF_File_Name(),
            Declaration_Module::MIDI_File_Name(), MidiSettingsFile::placesFileName()};
}

std::vector<std::string> dataFileNames()
{
    return {Declaration_Module::Data_User_File_Name(),
            SlotsToWriteAgain::FileName,
            Library_Class::AutoFileName,
            PhantomClass::DefaultFileName,
            Templates_Module::SequencerLibraryFile,
            Templates_Module::FilterLibraryFile,
            GeneratParClass::fileNameFor(GeneratParClass::GeneticsInstance),
            GeneratParClass::fileNameFor(GeneratParClass::MorpherInstance),
            MousePad::FileName};
}

// The release the splash names after "Version. ".
std::string releaseText()
{
    return "1.5.1 - December 13, 2026";
}

} // namespace

App::App()
    : m_shortVersion(releaseText())
{}

App &App::instance()
{
    if (!theApp())
        throw platform::NilObjectError("the application object does not exist yet");
    return *theApp();
}

bool App::exists()
{
    return !theApp().isNull();
}

App &App::create()
{
    if (!theApp())
        theApp() = new App;
    return *theApp();
}

void App::destroy()
{
    delete theApp().data();
}

void App::step(const std::string &what, const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &failure) {
        Event_UnhandledException(what + ": " + failure.what());
    } catch (...) {
        Event_UnhandledException(what + " failed.");
    }
}

void App::Event_Open()
{
    // The first draw of the panel needs these; they are decoded while the window is built.
    step("Start-up: panel pictures", [] { Graph_Module::decodePicturesAhead(); });
    step("Start-up: program drag engine",
         [] { Declaration_Module::DRAG_P = std::make_shared<drag_Class_Prg>(); });
    // The library and the bank collection are read when the user first reaches them: the main
    // window shows neither, and a large library would hold up its first show.
    step("Start-up: library", [] {
        NewLibrary_Module::Early_Cat_Label = Library_Class::PreLoad_Cat_Labels();
        NewLibrary_Module::PLIB.makeOnFirstUse([] {
            auto library = std::make_shared<Library_Class>();
            step("Reading the library", [&library] { library->PreLoad_Lib(); });
            return library;
        });
    });
    step("Start-up: bank collection", [] {
        FileH::PhC.makeOnFirstUse([] {
            std::shared_ptr<PhantomClass> collection;
            step("Reading the bank collection",
                 [&collection] { collection = std::make_shared<PhantomClass>(); });
            return collection;
        });
    });
    step("Start-up: settings", [this] { StartMeUp(); });
    step("Start-up: undo history", [] {
        newUpdateModule::UNDO_PARAM = std::make_unique<UndoClass>();
        newUpdateModule::UNDO_PARAM->Constructor();
    });
    step("Start-up: sequencer view", [] {
        SeqX_Module::createViewModel();
        SeqX_Module::connectRunner();
    });
    step("Start-up: parameter table", [] { Q_6_Control_Module::Load_G6_Parameters(); });
    step("Start-up: parameter queue", [] { MIDI_Module::PRMC = ColClass{}; });
    step("Start-up: control preferences", [] {
        // The wheel direction the user chose is kept; a first run has no preference file, and
        // the wheel must work all the same.
        std::int64_t &wheelStep = Pref_Module::Pref_Control[Pref_Module::WheelStep];
        if (wheelStep != -1)
            wheelStep = 1;
        std::int64_t &dragMode = Pref_Module::Pref_Control[Pref_Module::KnobDragMode];
        if (dragMode < 0 || dragMode > 2)
            dragMode = 0;
    });
    step("Start-up: platform", [] {
        // Our port layer carries the behaviour of the macOS path on every system.
        Declarations::MACX = true;
        TransferLink::Receive_TYPE = -1;
    });
    step("Start-up: edit program", [] {
        Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        // Everything from here on reads the edit program: it is a whole program even when the
        // shipped initial program cannot be read, and the user is told what to do.
        if (const std::string missing = Declaration_Module::EVL_EDIT->initializeOrBasic();
            !missing.empty())
            platform::tellUser(missing +
                               " Until then the editor starts from a basic program of its own.");
    });
    step("Start-up: sequencer edit model", [] { SeqX_Module::createEditModel(); });
    step("Start-up: user banks", [] {
        PreSave_Module::PreLoad_User();
        // The slots the last run had still to write back into the synthesizer, of these banks.
        SlotsToWriteAgain::load();
    });
    step("Start-up: SysEx header", [] { Declarations::setHeader(); });
    step("Start-up: MIDI", [] { MIDI_Port_Module::Initialize_MIDI(); });
}

void App::StartMeUp()
{
    // What a crash or kill left half written; the files themselves are whole.
    platform::removeLeftoverTemporaries(platform::preferencesFolder(), settingsFileNames());
    platform::removeLeftoverTemporaries(platform::dataFolder(), dataFileNames());
    // The velocity of the notes the editor plays and the computer keyboard's octave; the main
    // ini file may replace the velocity.
    Preferences_Module::Main_Ini.MIDIVolume = 100;
    Key_Piano_Module::MIDIVolume = 100;
    Key_Piano_Module::octave = 36;
    Preferences_Module::ReadWriteIni("R");
    Preferences_Module::ReadWrite_PREF(true);
    Declaration_Module::LIVEEDIT = true;
    // The panel's layout just read; its background is composed when first drawn, after the main
    // window has shown.
    Graph_Module::set_Surface_OnFirstDraw();
}

bool App::Event_CancelClose()
{
    // The main window's close request runs the quit sequence (and asks only once).
    // Once it has closed, the quit is confirmed and nothing is asked or saved again.
    if (EditX *window = EditX::existing(); window && window->isVisible()) {
        window->close();
        return window->isVisible();
    }
    return false;
}

bool App::Event_UnhandledException(const std::string &text)
{
    if (reported().insert(text).second && failureReporter())
        failureReporter()(text);
    return true;
}

void App::setFailureReporter(std::function<void(const std::string &)> reporter)
{
    failureReporter() = reporter ? std::move(reporter) : showFailure;
}

void App::forgetReportedFailures()
{
    reported().clear();
}

void App::AddMenuHandlers()
{
    MenuHandlers &table = MenuHandlers::application();
    const MenuHandlers::Batch batch(table);
    table.add("EditRedo", [this] { return _EditRedo_Action(); });
    table.add("EditUndo", [this] { return _EditUndo_Action(); });
    table.add("ParametersArpAOnOff", [this] { return _ParametersArpAOnOff_Action(); });
    table.add("ParametersSequencerOnOff", [this] { return _ParametersSequencerOnOff_Action(); });
    table.add("ParametersSequencer", [] {
        SeqGP::instance()->ShowMe(0);
        return true;
    });
    table.add("VoiceMenu", [this] { return _VoiceMenu_Action(); });
    // The bank manager's Help items, wherever its bar is shown: the about box always opens in
    // the main window, and the update chooser is one modal box.
    table.add("Help_About", [] {
        Splach_Support::ShowAbout();
        return true;
    });
    // The phantom banks window, from the main editor's and the bank manager's File menus.
    for (const char *name : {"FilePhantomBanks", "File_PhantomProgramBanks"})
        table.add(name, [] {
            PhanSnd::showWindow();
            return true;
        });
    table.add("Help_OSUpdate", [] {
        KVL_FileL_Module::OSUPDATER();
        return true;
    });
}

bool App::_EditRedo_Action()
{
    newUpdateModule::undoHistory().Function_Redo();
    return true;
}

bool App::_EditUndo_Action()
{
    newUpdateModule::undoHistory().Function_Undo();
    return true;
}

bool App::_ParametersArpAOnOff_Action()
{
    toggleSwitch(102);
    return true;
}

bool App::_ParametersSequencerOnOff_Action()
{
    toggleSwitch(105);
    return true;
}

bool App::_VoiceMenu_Action()
{
    EditX &window = EditX::instance();
    window.show();
    window.raise();
    window.activateWindow();
    return true;
}

std::string App::path_Preferences()
{
    return AppUtilities::path_Preferences();
}

std::optional<platform::ByteBuffer> App::Preference_File_Load_Bin(const std::string &name)
{
    return AppUtilities::Preference_File_Load_Bin(name);
}

bool App::Preference_File_Save_Bin(const std::string &name, const platform::ByteBuffer &bytes)
{
    return AppUtilities::Preference_File_Save_Bin(name, bytes);
}

std::optional<std::vector<std::string>> App::Preference_File_Load_txt(const std::string &name)
{
    return AppUtilities::Preference_File_Load_txt(name);
}

bool App::Preference_File_Save_txt(const std::string &name, const std::vector<std::string> &lines)
{
    return AppUtilities::Preference_File_Save_txt(name, lines);
}

bool App::is_DoubleClick(std::int64_t x, std::int64_t y)
{
    return AppUtilities::is_DoubleClick(x, y);
}

void App::toggleSwitch(std::int64_t parameter)
{
    Key_Piano_Module::toggleSwitch(parameter);
}
