#include "app/EditX.h"

#include "app/Additions_Module.h"
#include "app/App.h"
#include "app/ApplicationTexts.h"
#include "app/DebugSeq.h"
#include "app/IntroCon.h"
#include "app/MenuEdit.h"
#include "app/ModPop.h"
#include "app/Splach_Support.h"
#include "banks/ui/PRBK_cont.h"
#include "controls/UlKBut.h"
#include "editor/EditorPanelHooks.h"
#include "editor/Group_Voice_Module.h"
#include "editor/PanelSections.h"
#include "editor/ParBar.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "editor/TopFrame.h"
#include "editor/VoicesCont.h"
#include "editor/Wood_Class.h"
#include "files/Preferences_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/newUpdateModule.h"
#include "platform/core/Errors.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/MainWindowHooks.h"
#include "platform/gui/MenuBuilder.h"
#include "setup/ui/MIDI_IO.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr QRgb BackColour = 0x202124;

QPointer<EditX> &theWindow()
{
    static QPointer<EditX> window;
    return window;
}

std::function<void()> &quitAction()
{
    static std::function<void()> action = [] {
        QCoreApplication::exit(Additions_Module::exitStatus());
    };
    return action;
}

void setUpTimer(platform::Timer &timer, int period, std::function<void()> action)
{
    timer.setPeriod(period);
    timer.setAction(std::move(action));
    timer.setMode(platform::Timer::Mode::Off);
}

} // namespace

EditX &EditX::instance()
{
    if (!theWindow()) {
        auto *window = new EditX;
        // Existing from here on: the opening's own calls of instance() find this window.
        theWindow() = window;
        window->Event_Open();
        window->show();
    }
    return *theWindow();
}

EditX *EditX::existing()
{
    return theWindow().data();
}

void EditX::bringUp()
{
    EditX &window = instance();
    window.show();
    window.raise();
    window.activateWindow();
}

EditX::EditX()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Layout();
    CreateControls();
    setUpTimers();
    AddMenuHandlers();
    connectHooks();
}

EditX::~EditX()
{
    // The setup window lives as long as the main window.
    delete MIDI_IO::existing();
    // The hooks point at this window; nothing may reach it once it is gone.
    sysexHooks().startReplyWatchdog.reset();
    midiHooks().synthesizerFound.reset();
    newUpdateModule::undoMenu().setUndoText.reset();
    newUpdateModule::undoMenu().setRedoText.reset();
}

void EditX::Layout()
{
    MenuBuilder::install(this, MenuEdit::instance());
    resize(1024, 746);
    setMinimumSize(380, 200);
    setMaximumSize(3000, 1050);
    setWindowTitle(QString::fromUtf8(ApplicationTexts::MainWindowTitle));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
}

void EditX::CreateControls()
{
    auto *background = new QWidget(this);
    background->setObjectName("EditXBackground");
    QPalette palette = background->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(BackColour));
    background->setPalette(palette);
    background->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(background);
    // The wood panels take the two side margins; they place themselves (ScaleMe).
    const int wood = static_cast<int>(Declaration_Module::Wood_Width);
    layout->setContentsMargins(wood, 0, wood, 0);
    layout->setSpacing(0);

    // The top frame above every central view, never hidden.
    m_dspl = new TopFrame(background);
    m_dspl->setObjectName("DSPL");
    m_dspl->setFixedHeight(TopFrame::ToolBarHeight);
    layout->addWidget(m_dspl);

    // The program editor view's place; the panel and its sections go into its layout.
    m_voc = new QWidget(background);
    m_voc->setObjectName("VOC");
    auto *vocLayout = new QVBoxLayout(m_voc);
    vocLayout->setContentsMargins(0, 0, 0, 0);
    m_voc->installEventFilter(this);
    layout->addWidget(m_voc, 1);
    // The bank browser, the global settings page, the genetics view and the morpher share the
    // editor's place; they are built when first shown.

    m_woodL = new Wood_Class(background);
    m_woodL->setObjectName("WoodL");
    m_woodR = new Wood_Class(background);
    m_woodR->setObjectName("WoodR");
    m_woodR->woodType = 1;
    background->installEventFilter(this);

    setCentralWidget(background);
}

void EditX::enableViewButtons()
{
    ParBar *bar = m_dspl->ParamBar();
    if (!bar)
        return;
    // The bank browser is built when first shown.
    bar->BUTB()->setEnabled(true);
    // The sequencer window comes with its own subsystem.
    bar->BUT(5)->setEnabled(true);
    bar->BUT(7)->setEnabled(midiHooks().showMidiSetup.isSet());
}

void EditX::setUpTimers()
{
    setUpTimer(m_timer1, 100, [this] { Timer1_Action(); });
    setUpTimer(m_edBufRequest, 100, [] {});
    setUpTimer(m_timerIntr, 200, [this] { TimerIntr_Action(); });
    setUpTimer(m_timerExpectCopy, 1000, [this] { TimerExpectCopy_Action(); });
    setUpTimer(m_timerED, 1000, [this] { TimerED_Action(); });
}

void EditX::connectHooks()
{
    // The panel, the top frame and their sections reach the layers below through these.
    EditorPanelHooks::install(m_voc);
    TopFrame::installHooks();
    PanelSections::installPanelHooks();
    ModPop::install();
    sysexHooks().startReplyWatchdog.set(
        [this] { m_timerED.setMode(platform::Timer::Mode::Single); });
    // The port search found the synthesizer: its edit buffer is asked for through Timer1, so
    // the request follows the same rule and leaves once the new connection carries.
    midiHooks().synthesizerFound.set([this] {
        m_searchAsked = true;
        m_timer1.setMode(platform::Timer::Mode::Single);
    });
    mainWindowHooks().showSequencerDebug.set([] { DebugSeq::Open_With_Edit_Program(); });
    newUpdateModule::undoMenu().setUndoText.set(
        [this](const std::string &text) { SetMenu_Undo(text); });
    newUpdateModule::undoMenu().setRedoText.set(
        [this](const std::string &text) { SetMenu_Redo(text); });
    // The setup window is built when first reached.
    MIDI_IO::installHooks();
    enableViewButtons();
}

Glob_Con *EditX::GlbC() const
{
    return Q6_FunctionsModule::globalPage();
}

QWidget *EditX::PRBK() const
{
    return Q6_FunctionsModule::bankPage();
}

IntroCon &EditX::IntroPanel() const
{
    if (IntroCon *panel = existingIntroPanel())
        return *panel;
    QWidget *content = centralWidget();
    if (!content)
        throw platform::NilObjectError("the main window has no intro panel");
    // Over every view while shown; hidden at its place until then. Its labels measure their
    // texts, which would load the fonts before the window first shows.
    auto *panel = new IntroCon(content);
    panel->setGeometry(115, -57, 133, 14);
    return *panel;
}

IntroCon *EditX::existingIntroPanel() const
{
    return findChild<IntroCon *>("IntroPanel");
}

QAction *EditX::menuItem(const std::string &name) const
{
    return MenuBuilder::item(this, name);
}

QAction *EditX::menuItem(const std::string &name, int index) const
{
    return MenuBuilder::item(this, name, index);
}

void EditX::SetMenu_Undo(const std::string &text)
{
    EditUndo()->setText(QString::fromStdString(text));
}

void EditX::SetMenu_Redo(const std::string &text)
{
    EditRedo()->setText(QString::fromStdString(text));
}

void EditX::setBounds(int left, int top, int width, int height)
{
    move(left, y());
    move(x(), top);
    resize(width, this->height());
    resize(this->width(), height);
}

void EditX::setSize(int width, int height)
{
    resize(width, this->height());
    resize(this->width(), height);
}

void EditX::Event_Open()
{
    App::step("Opening the main window: placing it", [this] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 746);
        const Preferences_Module::WindowPlace place =
            Preferences_Module::set_EditXposition(available.width(), available.height());
        resize(static_cast<int>(place.width), static_cast<int>(place.height));
        move(available.left() + static_cast<int>(place.left), y());
    });
    MenuBuilder::install(this, MenuEdit::instance());
    App::step("Opening the main window: laying out the views",
              [] { mainWindowHooks().resizeAll(); });
    App::step("Opening the main window: showing the edit program", [] {
        if (Declaration_Module::EVL_EDIT)
            sysexHooks().displaySound(*Declaration_Module::EVL_EDIT);
    });
    App::step("Opening the main window: showing the program editor", [] {
        Q6_FunctionsModule::OrganizeEdit(2);
        if (VoicesCont *editor = VoicesCont::current())
            editor->Change_ViewMode(Group_Voice_Module::is_HOR, Group_Voice_Module::ScaleED, false);
    });
    m_timerIntr.setMode(platform::Timer::Mode::Single);
}

void EditX::Event_Activate()
{
    if (!Blocked)
        m_timer1.setMode(platform::Timer::Mode::Single);
    Blocked = false;
    // No control keeps the focus, so typed keys reach the window.
    setFocus(Qt::ActiveWindowFocusReason);
}

void EditX::leaveFullScreen()
{
    if (isFullScreen())
        showNormal();
    menuBar()->setVisible(!isFullScreen());
}

bool EditX::Event_KeyDown(const std::string &key)
{
    if (key.empty())
        return false;
    switch (static_cast<unsigned char>(key.front())) {
    case 1:
        return false;
    case 27:
        leaveFullScreen();
        return false;
    default:
        return mainWindowHooks().isShortcut(key);
    }
}

bool EditX::KeyAction(const std::string &key)
{
    if (key.empty())
        return true;
    switch (static_cast<unsigned char>(key.front())) {
    case 1:
        break;
    case 27:
        leaveFullScreen();
        break;
    default:
        mainWindowHooks().isShortcut(key);
        break;
    }
    return true;
}

void EditX::Event_Resized()
{
    // A splash or about box sized for the old window is put away at once.
    if (IntroCon *intro = existingIntroPanel(); intro && intro->isVisible())
        intro->HideMe();
    mainWindowHooks().resizeAll();
}

bool EditX::Event_CancelClose()
{
    // The bounds go into the preference file, which the quit saves with the other files so
    // that a failure there is asked about too.
    storeBounds();
    return Additions_Module::QuitApp();
}

void EditX::Event_Close()
{
    storeBounds();
    if (quitAction())
        quitAction()();
}

void EditX::EndFromOutside()
{
    storeBounds();
    Additions_Module::QuitWithoutQuestion();
    // The quit is sure now: the close passes without asking and runs the quit action.
    close();
}

void EditX::storeBounds() const
{
    Preferences_Module::ED_WIN_L = x();
    Preferences_Module::ED_WIN_T = y();
    Preferences_Module::ED_WIN_W = width();
    Preferences_Module::ED_WIN_H = height();
}

void EditX::splashEnded()
{
    if (!m_searchAsked)
        m_timer1.setMode(platform::Timer::Mode::Single);
}

void EditX::Timer1_Action()
{
    if (const PRBK_cont *browser = PRBK_cont::current(); browser && browser->isVisible())
        return;
    // What the user changed while nothing could reach the synthesizer goes to its edit buffer
    // before the request (the link sees to it), so the reply brings the panel's own program.
    KVL_MIDI_Module::Dump_Request(6, 0, 0);
}

void EditX::TimerED_Action()
{
    using namespace KVL_MIDI_Module;
    if (WRITE_ADD_toLIB || WRITE_ADD_toPHAN)
        platform::tellUser("Check connection.");
    if (WRITE_ADD_toSAVE || WRITE_ADD_toWRITE)
        platform::tellUser("Check connection.");
    if (WRITE_ADD_toWRITE)
        sysexHooks().showWriteDialog();
    WRITE_ADD_toLIB = WRITE_ADD_toPHAN = WRITE_ADD_toSAVE = WRITE_ADD_toWRITE = false;
}

void EditX::TimerIntr_Action()
{
    App::step("Showing the splash", [] { Splach_Support::ShowSplash(); });
}

void EditX::TimerExpectCopy_Action()
{
    // The library's copy expectation ends here once the library copy buffer exists.
}

std::string EditX::keyText(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
        return std::string(1, '\x1b');
    case Qt::Key_Home:
        return std::string(1, '\x01');
    default:
        return VirtualKeyboard::typedKey(event);
    }
}

void EditX::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void EditX::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(keyText(*event)))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

void EditX::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    App::step("Laying out the main window", [this] { Event_Resized(); });
}

void EditX::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose()) {
        event->ignore();
        return;
    }
    event->accept();
    Event_Close();
}

bool EditX::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        m_woodL->ScaleMe();
        m_woodR->ScaleMe();
        m_woodL->raise();
        m_woodR->raise();
    }
    if (watched == m_voc && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Command shortcuts of the bar still go to the bar.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return QMainWindow::eventFilter(watched, event);
        return KeyAction(keyText(*key));
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditX::setQuitAction(std::function<void()> action)
{
    quitAction() = std::move(action);
}
