#include "app/AppStartup.h"

#include "app/Additions_Module.h"
#include "app/App.h"
#include "app/ApplicationMenuBar.h"
#include "app/EditX.h"
#include "app/MenuBarApp.h"
#include "app/MenuPst.h"
#include "app/Menu_Bank.h"
#include "app/Menu_Phantom.h"
#include "app/MesQ.h"
#include "app/Splach_Support.h"
#include "app/StatWin.h"
#include "banks/Bank_Module.h"
#include "banks/NewLibrary_Module.h"
#include "banks/ui/AddToWin.h"
#include "banks/ui/BankWindowHooks.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/P_BANK.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/writesnd.h"
#include "controls/ControlHooks.h"
#include "editor/Group_Voice_Module.h"
#include "files/FileHooks.h"
#include "files/Preferences_Module.h"
#include "files/Q6_FileTypes.h"
#include "files/ui/FileDialogs.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/ModuleNew.h"
#include "midi/SysexHooks.h"
#include "midi/ZZZZZ.h"
#include "model/ULK_Program.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/AppShell.h"
#include "platform/gui/EndRequests.h"
#include "platform/gui/MenuBuilder.h"
#include "platform/gui/MenuDispatch.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/PopUpMenu.h"
#include "platform/gui/ScreenPlacement.h"
#include "sequencer/ui/DebSeq.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/TemplateLibWin.h"
#include "update/ui/ADOSUP.h"
#include "update/ui/M_UP.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace AppStartup {

namespace {

struct EndWatch
{
    // Everything the quit writes has been read: saving cannot write defaults over a file.
    bool startedUp = false;
    bool requested = false;
    // The end came while an OS update was on its way: the files were saved then, and the
    // editor ends once the update has finished. Read by endNow until then.
    bool waitedForTheUpdate = false;
    // The receiver of the application's signals and quit requests while the watch lasts.
    std::unique_ptr<QObject> context;
};

EndWatch &endWatch()
{
    static EndWatch watch;
    return watch;
}

// How often an end request looks again while a quit runs.
constexpr int EndWaitsForTheQuitMilliseconds = 50;

void endRequested();

std::string updateLeftText()
{
    return "The editor ends once the OS update has finished: " +
           std::to_string(M_UP::messagesLeft()) + " of " + std::to_string(M_UP::messagesInAll()) +
           " messages left";
}

void endNow()
{
    // The main thread has come round to the request: nothing needs to interrupt its waits.
    platform::EndRequests::takenUp();
    // A quit that runs (sending what waits, saving, asking) goes on undisturbed: once it went
    // through nothing is left to do, and where the user stayed the editor ends after all.
    if (Additions_Module::quitRunning()) {
        if (QObject *context = endWatch().context.get())
            QTimer::singleShot(EndWaitsForTheQuitMilliseconds, context, &endNow);
        return;
    }
    if (Additions_Module::QUITED)
        return;
    // An OS update on its way is not cut, which would leave the synthesizer half updated: the
    // files are saved at once, and the editor ends once the update has sent its last message
    // (or its output was lost).
    EndWatch &watch = endWatch();
    if (M_UP::updateUnderWay()) {
        if (!std::exchange(watch.waitedForTheUpdate, true))
            Additions_Module::SaveBeforeTheEnd();
        const std::string left = updateLeftText();
        MIDI_Port_Module::showWhileEnding(left);
        // The update's window is in front, over the main window or the bank manager.
        if (M_UP *update = M_UP::openInstance())
            update->showEnding(QString::fromStdString(left));
        if (QObject *context = watch.context.get())
            QTimer::singleShot(EndWaitsForTheQuitMilliseconds, context, &endNow);
        return;
    }
    if (std::exchange(watch.waitedForTheUpdate, false)) {
        MIDI_Port_Module::showWhileEnding({});
        if (M_UP *update = M_UP::openInstance())
            update->showEnding({});
        // The update's window, past its sending now, closes as every other.
        endRequested();
        return;
    }
    if (EditX *window = EditX::existing()) {
        window->EndFromOutside();
        return;
    }
    Additions_Module::QuitWithoutQuestion();
    QCoreApplication::exit(Additions_Module::exitStatus());
}

void endRequested()
{
    EndWatch &watch = endWatch();
    watch.requested = true;
    // Nobody is there to answer what is open: it closes with its safe answer, and nothing asks
    // again.
    platform::ModalRun::walkAway(true);
    if (!watch.startedUp)
        return;
    // Once the code that waited for the closed dialogs has gone on with their answer.
    QTimer::singleShot(0, watch.context.get(), &endNow);
}

class EndWatchReceiver final : public QObject
{
public:
    // After the session manager's save, the window system's request to quit the application
    // is the session's end (the manager's last word when the logout goes through): the editor
    // ends as from any request from outside, saving again without a question. The user's close
    // and quit requests never come this way, and the editor's own quit, once sure, passes.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit && endWatch().startedUp &&
            Additions_Module::sessionDataCommitted && !Additions_Module::QUITED) {
            endRequested();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool _Main()
{
    try {
        _EarlyStartup();
    } catch (const std::exception &failure) {
        App::Event_UnhandledException(std::string("Start-up failed: ") + failure.what());
        return false;
    }
    App::instance().Event_Open();
    _LateStartup();
    endWatch().startedUp = true;
    return true;
}

void _WatchEndRequests()
{
    _StopWatchingEndRequests();
    EndWatch &watch = endWatch();
    watch.startedUp = false;
    watch.context = std::make_unique<EndWatchReceiver>();
    qApp->installEventFilter(watch.context.get());
    platform::EndRequests::install([](int) { endRequested(); });
#if QT_CONFIG(sessionmanager)
    // The desktop session is about to end (logout, shutdown): its manager waits for the save
    // before it goes on, and ends the application afterwards unless the end is called off
    // (which the application is not told).
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, watch.context.get(),
                     [](QSessionManager &) {
                         if (endWatch().startedUp)
                             Additions_Module::CommitForTheSession();
                     });
#endif
}

int _Run()
{
    int status = 0;
    if (endWatch().requested)
        endNow();
    else
        status = QApplication::exec();
    // The quit's own status, also where it ran before the event loop (an end requested during
    // start-up), whose exit then had no loop to end: it says what the terminal was told.
    if (Additions_Module::QUITED)
        status = Additions_Module::exitStatus();
    _StopWatchingEndRequests();
    return status;
}

void _StopWatchingEndRequests()
{
    platform::EndRequests::uninstall();
    platform::ModalRun::walkAway(false);
    EndWatch &watch = endWatch();
    watch.context.reset();
    watch.requested = false;
    watch.waitedForTheUpdate = false;
}

void _EarlyStartup()
{
    // High-resolution displays and the system's light or dark appearance are Qt 6's defaults.
    _ConnectServices();
    ScreenPlacement::install();
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
}

void _InitFileTypes()
{
    Q6_FileTypes::_Initialize();
}

void _NewAppInstance()
{
    App::create();
    QApplication::setApplicationName(QStringLiteral("Orvane6 Editor"));
    QApplication::setApplicationVersion(QStringLiteral("1.5.1"));
    QApplication::setOrganizationName(QString::fromUtf8(App::LongVersion));
    MenuBarApp::instance();
}

void _ApplicationAddMenuHandlers()
{
    App::instance().AddMenuHandlers();
    ApplicationMenuBar::install();
    MenuDispatch::setFailureReporter(
        [](const std::string &text) { App::Event_UnhandledException(text); });
    // The default bar's quit goes through the same confirmation as the main window's close.
    MenuDispatch::setQuitAction([] {
        if (App::exists() && !App::instance().Event_CancelClose())
            QCoreApplication::exit(Additions_Module::exitStatus());
    });
}

void _ConnectShell()
{
    AppShell &shell = appShell();
    shell.installMenuBar.set([](QWidget *window, AppShell::Bar bar) -> QMenuBar * {
        switch (bar) {
        case AppShell::Bar::BankManager:
            return MenuBuilder::install(window, Menu_Bank::instance());
        case AppShell::Bar::PhantomBanks:
            return MenuBuilder::install(window, Menu_Phantom::instance());
        case AppShell::Bar::PresetLoader:
            return MenuBuilder::install(window, MenuPst::instance());
        }
        return nullptr;
    });
    shell.windowGetsOwnBar.set(&ApplicationMenuBar::detachFrom);
    shell.quitConfirmed.set([] { return Additions_Module::QUITED; });
    shell.mainWindow.set([]() -> QWidget * { return EditX::existing(); });
    // A window alone in a test has no main window to bring up; the editor always has one.
    shell.showMainWindow.set([] {
        if (EditX::existing())
            EditX::bringUp();
    });
    shell.showAbout.set(&Splach_Support::ShowAbout);
    shell.showNotice.set(&StatWin::showNotice);
}

void _ConnectServices()
{
    _ConnectShell();
    MesQ::installUserNoticeHooks();
    platform::installPopUpMenu();
    ADOSUP::installHook();
    ZZZZZ::registerModelHooks();
    VirtualKeyboard::install();
    // Keys typed while the status pop-up is active go on playing, without Command shortcuts.
    StatWin::keyRoutine().set(&Key_Piano_Module::isShortcut);
    writesnd::connectHooks();
    PhanSnd::installHooks();
    BankWindowHooks::install();
    NewLibrary_Module::registerFileHooks();
    PRBK_cont::installHooks();
    P_BANK::installHooks();
    Bank_Module::registerHooks();
    // The edit buffer fetched for "add to the library" is named and filed in the dialog.
    sysexHooks().addToLibrary.set(
        [](const ULK_Program &edit) { AddToWin::instance().AddToLib(edit); });
    // Without a MIDI client the editor still runs; the user learns why nothing answers.
    midiHooks().clientFailed.set([](const std::string &text) { platform::tellUser(text); });
    // Command 5030 opens the step inspector.
    midiHooks().showStepInspector.set([] { DebSeq::showInspector(); });
    SeqGP::installHooks();
    TemplateLibWin::installHooks();
    _ConnectSettings();
    // The panel's command buttons (the parameter bar's view buttons among them) dispatch here.
    ControlHooks::SendCommandMessage().set(
        [](std::int64_t index, std::int64_t code, std::int64_t a, std::int64_t b) {
            ModuleNew::SendCommandMessage(static_cast<int>(index), static_cast<int>(code),
                                          static_cast<int>(a), static_cast<int>(b));
        });
    FileDialogs::installFileDialogs();
}

void _ConnectSettings()
{
    // The editor's orientation and zoom, its MIDI channel and the note velocity travel in the
    // main ini file.
    auto &hooks = Preferences_Module::preferenceHooks();
    hooks.mainIniRead.set([](const Preferences_Module::MainIniValues &values) {
        Group_Voice_Module::is_HOR = values.is_HOR;
        Group_Voice_Module::ScaleED = values.ScaleED;
        Key_Piano_Module::MIDI_CH = static_cast<int>(values.MIDI_CH);
        Key_Piano_Module::MIDIVolume = static_cast<int>(values.MIDIVolume);
    });
    hooks.mainIniCollect.set([](Preferences_Module::MainIniValues &values) {
        values.is_HOR = Group_Voice_Module::is_HOR;
        values.ScaleED = Group_Voice_Module::ScaleED;
        values.MIDI_CH = Key_Piano_Module::channel();
        values.MIDIVolume = Key_Piano_Module::velocity();
    });
}

void _LateStartup()
{
    _MakeDefaultView();
}

void _MakeDefaultView()
{
    EditX::instance();
}

} // namespace AppStartup
