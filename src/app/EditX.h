#pragma once

#include "platform/core/Timer.h"

#include <QMainWindow>

#include <functional>
#include <string>

class IntroCon;
class QAction;
class QUrl;
class Glob_Con;
class TopFrame;
class Wood_Class;

// The main editor window and the application's default window: one instance for the life of
// the process, reached through instance(). It carries the main editor bar, hosts the central
// views (the editor panel goes into the container VOC) and runs five timers: the edit-buffer
// request after the window is activated again, the splash start, the expected-copy time-out
// and the one-second watchdog over requests that wait for an edit-buffer reply.
class EditX final : public QMainWindow
{
    Q_OBJECT
public:
    // The window, created and opened on first use. It counts as existing from the start of its
    // construction, so calls made during its own opening return the same window.
    static EditX &instance();
    // The window if it exists, else nullptr (never creates it).
    static EditX *existing();
    // The window, made on first use, shown (also when it was hidden), raised and active: where a
    // jump to the program editor or one of its views ends.
    static void bringUp();

    ~EditX() override;

    // The container of the program editor view: the panel's place.
    QWidget *VOC() const { return m_voc; }
    // The top frame: program display, view buttons, lamps and the transport sections.
    TopFrame *DSPL() const { return m_dspl; }
    // The wood side panels; the right one carries the editor's vertical scroll bar.
    Wood_Class *WoodL() const { return m_woodL; }
    Wood_Class *WoodR() const { return m_woodR; }
    // The global settings view, hidden until the view switch shows it.
    // The global settings page, built on this first ask if the user has not shown it yet.
    Glob_Con *GlbC() const;
    // The bank browser view, built on this first ask if the user has not shown it yet.
    QWidget *PRBK() const;
    // The splash and about panel, lying over the window's content while it is shown; built on
    // the first ask (the splash's timer or the about box).
    IntroCon &IntroPanel() const;
    // The panel if it was built, else nullptr.
    IntroCon *existingIntroPanel() const;
    platform::Timer &Timer1() { return m_timer1; }
    // The splash is gone: ask for the edit buffer through Timer1, unless the port search has
    // asked already when it found the synthesizer (a first run asks once).
    void splashEnded();
    platform::Timer &EdBufRequest() { return m_edBufRequest; }
    platform::Timer &TimerIntr() { return m_timerIntr; }
    platform::Timer &TimerExpectCopy() { return m_timerExpectCopy; }
    platform::Timer &TimerED() { return m_timerED; }

    // Items of the window's bar by name (and by index for the indexed ones); NilObjectError
    // when the bar has no such item.
    QAction *menuItem(const std::string &name) const;
    QAction *menuItem(const std::string &name, int index) const;
    QAction *EditUndo() const { return menuItem("EditUndo"); }
    QAction *EditRedo() const { return menuItem("EditRedo"); }
    QAction *ParametersGroup(int index) const { return menuItem("ParametersGroup", index); }
    void SetMenu_Undo(const std::string &text);
    void SetMenu_Redo(const std::string &text);

    void setBounds(int left, int top, int width, int height);
    void setSize(int width, int height);

    // True once the first activation has been handled.
    bool Blocked = true;

    // Window events, called from the Qt overrides; tests may call them directly.
    void Event_Open();
    void Event_Activate();
    bool Event_KeyDown(const std::string &key);
    bool KeyAction(const std::string &key);
    void Event_Resized();
    bool Event_CancelClose();
    void Event_Close();
    // A request to end from outside: the quit that saves without a question (with the
    // window's bounds), then the window closes and the application ends as after a confirmed
    // quit.
    void EndFromOutside();

    // What the window does to end the application after its close (QCoreApplication::exit
    // with status 0 unless a test puts something else in its place).
    static void setQuitAction(std::function<void()> action);
    // How help pages are opened (the system's default handler unless a test replaces it).
    static void setUrlOpener(std::function<void(const QUrl &)> opener);
    // The help page: the installed README, or an empty URL when none is found.
    static QUrl helpPage();
    // Opens the page with the opener (the system's default handler); when it cannot, the user
    // is told where the file lies. True when it opened.
    static bool openHelpPage(const QUrl &page, const std::function<bool(const QUrl &)> &open);
    // Opens a page through the opener above; an empty URL opens nothing.
    static void openPage(const QUrl &page);
    // Edit > Initialize Program and the program list's "Initialize" > edit.
    static void InitializeEditProgram();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EditX();
    void Layout();
    void CreateControls();
    void setUpTimers();
    void connectHooks();
    // Buttons of the view bar whose window does not exist yet are shown disabled.
    void enableViewButtons();
    void AddMenuHandlers();
    // The window's left, top, width and height into the stored bounds.
    void storeBounds() const;

    void Timer1_Action();
    void TimerED_Action();
    void TimerIntr_Action();
    void TimerExpectCopy_Action();

    // Menu handlers, each named after its item; true claims the choice.
    bool _FileSaveAllpyx2Data_Action();
    bool _FileSaveAllDataasSysexfile_Action();
    bool _ProgramLoadSingleProgram_Action();
    bool _ProgramSaveSingleProgram_Action();
    bool _SaveProgramBankProgramBank_Action(int index);
    bool _FileQuit_Action();
    bool _EditUndo_Action();
    bool _EditRedo_Action();
    bool _EditInitializeProgram_Action();
    bool _EditCopyArp_Action();
    bool _EditPasteArp_Action();
    bool _EditCopySequencer_Action();
    bool _EditPasteSequencer_Action();
    bool _MIDIReceiveCurrentProgram_Action();
    bool _MIDITransmitCurrentProgram_Action();
    bool receiveBank(int receiveType, bool result);
    bool _TransmitBankAllFactoryBanksCategorized_Action();
    bool _ParametersSequencerOnOff_Action();
    bool _ParametersArpAOnOff_Action();
    bool _ParametersOscillators_Action();
    // Orientation and zoom of the program editor view; each item keeps the other setting.
    bool viewMode(bool horizontal, float zoom);
    bool _ParametersGroup_Action(int index);
    bool _DisplayFullScreen_Action();
    bool _HelpHelpOnLine_Action();
    bool _HelpEditorHomePage_Action();
    bool _mueMainSet_Action();
    // The help page through the URL opener; a missing README is told.
    void showHelp();
    bool _AppleAbout_Action();
    bool _FilePreferences_Action();
    bool _Debug_Seq_Data_Action();

    // Escape leaves full screen; the bar is shown exactly when the window is not full screen.
    void leaveFullScreen();
    static std::string keyText(const QKeyEvent &event);

    QWidget *m_voc = nullptr;
    TopFrame *m_dspl = nullptr;
    Wood_Class *m_woodL = nullptr;
    Wood_Class *m_woodR = nullptr;
    platform::Timer m_timer1;
    bool m_searchAsked = false;
    platform::Timer m_edBufRequest;
    platform::Timer m_timerIntr;
    platform::Timer m_timerExpectCopy;
    platform::Timer m_timerED;
};
