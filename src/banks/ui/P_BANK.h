#pragma once

#include <QColor>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <string>

class ArrowButton;
class CatBox_Class;
class LedCheckClassLb;
class ListBox_ProgLib_Class;
class ListBox_Prog_Class;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class UlKBut;
namespace platform {
class Timer;
}

// The bank manager ("Program Bank Manager"): the current bank of the program store in its
// bank list beside the library's current category, with ten bank buttons, bank and library
// command buttons, the category tabs between the lists and a menu bar of its own. One window
// for the run: it is built on first use, and closing it (or its File menu's Quit) only hides
// it, so Win_Lib_prg stays true from its first opening until the application quits.
//
// Controls stand at their design positions in a content area of 1025 by 760; the window's
// opening moves the arrows, the tabs and the library column into place from the bank list's.
class P_BANK final : public QMainWindow
{
public:
    static constexpr int Width = 1025;
    static constexpr int Height = 760;
    static constexpr int CategoryTabs = 30;
    static constexpr int ShownTabs = 26;
    static inline const QColor OpenBackground{0x28, 0x28, 0x28};

    ~P_BANK() override;

    // The window, built (and shown) on first use; the same one, shown or hidden, afterwards.
    static P_BANK &instance();
    static P_BANK *existing();
    // Shows the window (building it when needed) and brings it to the front.
    static P_BANK &showBankManager();
    // Ends the window at once (the application's end, and tests).
    static void destroy();
    // Joins the library's redraw hooks and the main window's opening items to the window.
    static void installHooks();

    std::int64_t CatToChange = 0;

    // Controls.
    platform::Timer *TimerReq() const { return m_timerReq; }
    QLabel *Stat() const { return m_stat; }
    ListBox_ProgLib_Class *LibGrid() const { return m_libGrid; }
    ListBox_Prog_Class *PrgGrid() const { return m_prgGrid; }
    QPushButton *but_ARROW_LibtoCatx() const { return m_libToCat; }
    UlKBut *ButB(std::int64_t index) const;
    UlKBut *but_Bank_LOAD() const { return m_bankLoad; }
    UlKBut *but_Bank_SAVE() const { return m_bankSave; }
    UlKBut *but_Bank_REC() const { return m_bankReceive; }
    UlKBut *but_Bank_TRAN() const { return m_bankTransmit; }
    UlKBut *but_Lib_LOAD() const { return m_libLoad; }
    UlKBut *but_Lib_AddCur() const { return m_libAddCurrent; }
    UlKBut *but_Lib_NEW() const { return m_libNew; }
    UlKBut *PushEdL() const { return m_editLibrary; }
    UlKBut *PushEdB() const { return m_editBank; }
    UlKBut *but_Lib_SAVE() const { return m_libSave; }
    UlKBut *but_Lib_IMPORT() const { return m_libImport; }
    LedCheckClassLb *AutoBLD() const { return m_autoBank; }
    LedCheckClassLb *AutoLAA() const { return m_autoLibrary; }
    ArrowButton *but_ARROW_toLib() const { return m_toLibrary; }
    ArrowButton *but_ARROW_toBank() const { return m_toBank; }
    QLabel *CurCLab() const { return m_currentCategory; }
    CatBox_Class *CatBox(std::int64_t index) const;
    QLabel *NotifyT() const { return m_notify; }
    QLineEdit *CatText() const { return m_catText; }
    // The area the controls stand in (the window's content below the menu bar).
    QWidget *content() const { return m_content; }
    // An item of the window's bar by name.
    QAction *menuItem(const std::string &name) const;

    // Window events.
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();
    void Event_Open();
    void Event_Paint(QPainter &g);
    void Event_Deactivate();
    void Event_Resized();
    bool Event_KeyDown(const std::string &key);
    void Event_Activate();

    // Displays.
    void DISPLAY_BANK();
    void DISPLAY_CATS();
    void ResizeMe();
    void ShowMe();

    // Menu commands and their helpers.
    bool Bank_Warning();
    void CopyFromTopToLib();
    void Add_FromBankToLib();
    bool _File_LoadAll_Action();
    bool _File_SaveAll_Action();
    bool _File_LoadSysexFile_Action();
    bool _File_SaveAllBanksasSysexFile_Action();
    bool _File_LoadFactoryPresets_Action();
    bool _FileLoadFactoryPresetsCategorized_Action();
    bool _File_ProgramBanks_Action();
    bool _File_Quit_Action();
    bool _Bank_Copy_Action();
    bool _Bank_Paste_Action();
    bool _Bank_Rename_Action();
    bool _Bank_Initialize_Action();
    bool _Bank_EditProgramFromBank_Action();
    bool _Bank_NewBank_Action();
    bool _Bank_LoadUserBank_Action();
    bool _Bank_SaveUserBank_Action();
    bool _Librarian_Copy_Action();
    bool _Librarian_Paste_Action();
    bool _Librarian_Cut_Action();
    bool _Librarian_Delete_Action();
    bool _Librarian_EditProgramFromLib_Action();
    bool _Librarian_Rename_Action();
    bool _Librarian_New_Action();
    bool _Librarian_ClearCategory_Action();
    bool _Librarian_LoadFile_Action();
    bool _Librarian_Save_Action();
    bool _Librarian_LoadSingleProgram_Action();
    bool _Librarian_LoadFromUserBank_Action();
    bool _Librarian_AddTopOffspring_Action();
    bool _MIDI_MidiSetup_Action();
    bool _MIDI_GlobalSettings_Action();
    bool _MIDI_ReceiveUserBank_Action();
    bool _MIDI_TransmitUserBank_Action();
    bool _Generator_Genetics_Action();
    bool _Generator_Morpher_Action();
    bool _Options_XYPad_Action();
    bool _Options_Piano_Action();
    bool _ViewExpanded_Action();
    bool _ViewNameOnly_Action();
    bool _ViewNamesandCategory_Action();
    bool _Help_About_Action();
    bool _Help_HelpOnLine_Action();
    bool _HelpEditorHomePage_Action();
    bool _Help_OSUpdate_Action();

    // Handlers of the lists, buttons, options and arrows.
    bool LibGrid_isAUTO();
    int LibGrid_getParentHeight();
    int LibGrid_getCurProgram();
    void LibGrid_MouseEnter();
    void LibGrid_ChangeCategory();
    bool PrgGrid_isAUTO();
    void PrgGrid_MouseEnter();
    void ButB_OpenMe(UlKBut &button);
    void ButB_Changed(UlKBut &button);
    void but_Bank_LOAD_Changed();
    void but_Bank_SAVE_Changed();
    void but_Bank_REC_Changed();
    void but_Bank_TRAN_Changed();
    void but_Lib_LOAD_Changed();
    void but_Lib_AddCur_Changed();
    void but_Lib_NEW_Changed();
    void but_Lib_SAVE_Changed();
    void but_Lib_IMPORT_Changed();
    void PushEdL_Changed();
    void PushEdB_Changed();
    void AutoBLD_OpenMe();
    void AutoLAA_OpenMe();
    void AutoLAA_Clicked();
    void but_ARROW_toLib_Action();
    void but_ARROW_toBank_Action();
    void but_ARROW_LibtoCatx_Action();

    // Category tabs, the notification line and the in-place category rename.
    std::string CatBox_GetCaption(const CatBox_Class &tab) const;
    std::string CatBox_getNumOfItems(const CatBox_Class &tab) const;
    int CatBox_getCurCat() const;
    QColor CatBox_getBackColor() const;
    void CatBox_MouseDown_Name(const CatBox_Class &tab);
    void CatBox_MouseDown_NUM(const CatBox_Class &tab);
    void CatBox_PopUp_Name(const CatBox_Class &tab, int x, int y);
    // Up or Down on the focused tab: the category above or below becomes the current one and
    // takes the keyboard focus.
    void CatBox_StepCategory(const CatBox_Class &tab, int step);
    // The notification line: the text followed by the tab's category name ("Drag to Organs");
    // an empty text, sent when a drag or the mouse leaves the tab, clears the line.
    void CatBox_Notify(const CatBox_Class &tab, const std::string &text);
    void CurCLab_DropObject();
    void NotifyT_MouseEnter();
    bool CatText_KeyDown(const std::string &key);
    void CatText_Open();
    void CatText_Show();
    void CatText_Hide();
    void RenameCategory(const std::string &name, std::int64_t category);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A file drag over the hidden library list's place: taken there as the list takes it.
    bool libraryPlaceDrop(QEvent *event);
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    P_BANK();

    void Layout();
    void AddMenuHandlers();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    UlKBut *createButton(int left, int top, int width);
    UlKBut *createBankButton(int index);
    CatBox_Class *createCategoryTab(int index);
    void wireCommandButtons();
    // Tab goes through the controls as they stand, row by row from the top left.
    void orderTabStops();
    // The tab of the current category is the category list's one Tab stop.
    void showCategoryStop(std::int64_t category);
    // The lists take the row height of the current view mode.
    void applyRowHeight();

    QWidget *m_content = nullptr;
    platform::Timer *m_timerReq = nullptr;
    QLabel *m_stat = nullptr;
    ListBox_ProgLib_Class *m_libGrid = nullptr;
    ListBox_Prog_Class *m_prgGrid = nullptr;
    QPushButton *m_libToCat = nullptr;
    std::array<UlKBut *, 10> m_banks{};
    UlKBut *m_bankLoad = nullptr;
    UlKBut *m_bankSave = nullptr;
    UlKBut *m_bankReceive = nullptr;
    UlKBut *m_bankTransmit = nullptr;
    UlKBut *m_libLoad = nullptr;
    UlKBut *m_libAddCurrent = nullptr;
    UlKBut *m_libNew = nullptr;
    UlKBut *m_editLibrary = nullptr;
    UlKBut *m_editBank = nullptr;
    UlKBut *m_libSave = nullptr;
    UlKBut *m_libImport = nullptr;
    LedCheckClassLb *m_autoBank = nullptr;
    LedCheckClassLb *m_autoLibrary = nullptr;
    ArrowButton *m_toLibrary = nullptr;
    ArrowButton *m_toBank = nullptr;
    QLabel *m_currentCategory = nullptr;
    std::array<CatBox_Class *, CategoryTabs> m_tabs{};
    QLabel *m_notify = nullptr;
    QLineEdit *m_catText = nullptr;
    QColor m_background{0x0F, 0x0F, 0x0F};
    bool m_opened = false;
    // The slot the bank list marked when the window was last activated.
    std::int64_t m_markedBank = -1;
    std::int64_t m_markedProgram = -1;
};
