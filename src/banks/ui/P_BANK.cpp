/*
 * Runs the bank manager: a bank list on the left, a library list on the right, and category tabs
 * and arrows between them. The constructor builds the controls at provisional places; the first
 * show runs Event_Open, which lines them up and fills them. From then on DISPLAY_BANK and
 * DISPLAY_CATS copy the current bank and category into the widgets, while tabs and lists fetch
 * their details through callbacks into the window. Library code reaches the window through hooks,
 * and the display hooks act only while Win_Lib_prg is true, from Event_Open to Event_Close. An
 * ordinary close merely hides the window, so its state is kept.
 */
#include "banks/ui/P_BANK.h"

#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/MenuTexts.h"
#include "banks/ui/drag_Class_Prg.h"
#include "controls/ArrowButton.h"
#include "controls/LedCheckClassLb.h"
#include "controls/UlKBut.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/Declarations.h"
#include "midi/Program_Module.h"
#include "midi/ui/M_REC.h"
#include "platform/core/Errors.h"
#include "platform/core/Timer.h"
#include "platform/gui/AppShell.h"
#include "platform/gui/MenuBuilder.h"
#include "platform/gui/ToolWindowKeys.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

// A QPointer, so the entry falls back to null when the window is deleted elsewhere, and instance()
// then builds a new one.
QPointer<P_BANK> &theWindow()
{
    static QPointer<P_BANK> window;
    return window;
}

QFont bankWindowFont(int size, bool bold = false)
{
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

QLabel *makeLabel(QWidget *parent, const QRect &bounds, int size, bool bold, const QColor &colour,
                  Qt::Alignment alignment)
{
    auto *label = new QLabel(QStringLiteral("-"), parent);
    label->setGeometry(bounds);
    label->setFont(bankWindowFont(size, bold));
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Design places of the category tabs before the window's opening stacks them.
struct TabPlace
{
    int left;
    int top;
    int width;
};
constexpr std::array<TabPlace, P_BANK::CategoryTabs> tabPlaces{{
    {454, 66, 206},  {485, 87, 100},  {485, 109, 100}, {485, 131, 100}, {485, 151, 100},
    {498, 177, 100}, {498, 198, 100}, {498, 220, 100}, {498, 242, 100}, {498, 262, 100},
    {485, 294, 100}, {485, 315, 100}, {485, 337, 100}, {485, 359, 100}, {485, 379, 100},
    {485, 417, 100}, {485, 438, 100}, {485, 460, 100}, {485, 482, 100}, {485, 502, 100},
    {485, 534, 100}, {485, 555, 100}, {485, 577, 100}, {485, 599, 100}, {485, 619, 100},
    {485, 645, 100}, {485, 666, 100}, {485, 688, 100}, {485, 710, 100}, {485, 730, 100},
}};

// Bank buttons: five user banks on the top row, five factory banks below, 76 across and 22 down.
QPoint bankButtonPlace(int index)
{
    // Index 7 gives column 2 and row 1, so x is 6 + 152 = 158 and y is 42 + 22 = 64. The buttons
    // are 72 wide, which leaves 4 pixels between neighbours.
    return {6 + 76 * (index % 5), 42 + 22 * (index / 5)};
}

} // namespace

P_BANK &P_BANK::instance()
{
    if (!theWindow()) {
        // The pointer is stored before show(), because showing runs Event_Open: code called from
        // there that asks for the window finds this one and does not build a second.
        theWindow() = new P_BANK;
        theWindow()->show();
    }
    return *theWindow();
}

P_BANK *P_BANK::existing()
{
    return theWindow();
}

// The show() here matters for a window that already exists but was hidden by its close button;
// instance() shows only a window it has just built.
P_BANK &P_BANK::showBankManager()
{
    P_BANK &window = instance();
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

void P_BANK::destroy()
{
    delete theWindow().data();
    theWindow() = nullptr;
}

// Each hook looks the window up when called and does nothing without it, except the two that open
// a window themselves. The hooks can therefore be installed before the window is built and outlive
// it.
void P_BANK::installHooks()
{
    LibraryHooks &hooks = libraryHooks();
    // The row height is applied before the list is filled, so a change of view mode takes effect
    // in the same redraw.
    hooks.displayBank.set([] {
        if (P_BANK *window = existing(); window && NewLibrary_Module::Win_Lib_prg) {
            window->applyRowHeight();
            window->DISPLAY_BANK();
        }
    });
    hooks.displayCats.set([] {
        if (P_BANK *window = existing(); window && NewLibrary_Module::Win_Lib_prg) {
            window->applyRowHeight();
            window->DISPLAY_CATS();
        }
    });
    hooks.libraryChanged.set([] {
        if (P_BANK *window = existing(); window && NewLibrary_Module::Win_Lib_prg)
            window->DISPLAY_CATS();
    });
    hooks.showBankManager.set([] { showBankManager(); });
    // Also while the window is hidden: a press on the highlighted row asks what the panel names.
    hooks.showManagerSelection.set([](std::int64_t bank, std::int64_t program) {
        if (P_BANK *window = existing())
            window->PrgGrid()->markPanelSlot(bank, program);
    });
    hooks.refreshLibrarySelection.set([] {
        P_BANK *window = existing();
        if (!window)
            return;
        // Reduces a multiple selection to the row at ListIndex: with that row at 3 and rows 3, 5
        // and 8 selected, 5 and 8 are dropped. An index of -1 means no current row, and the loop
        // does not run.
        ListBox_ProgLib_Class *list = window->LibGrid();
        const int first = list->ListIndex();
        // Reducing the selection is no choice of the user's: nothing is auditioned.
        Declarations::GONOT = 1;
        for (int row = first + 1; first >= 0 && row < list->rowCount(); ++row)
            if (list->Selected(row))
                list->setSelected(row, false);
        // Put back before the refresh; left at 1, the flag would go on silencing later choices by
        // the user.
        Declarations::GONOT = 0;
        list->RefreshMe();
    });
    // Receive types 1..5 fetch the user banks 0..4, 6..10 the factory banks 5..9.
    hooks.receiveBank.set([](std::int64_t bank) { M_REC::instance().ShowMe(bank + 1); });
}

void P_BANK::applyRowHeight()
{
    m_prgGrid->setDefaultRowHeight(static_cast<int>(NewLibrary_Module::RowsHeight));
    m_libGrid->setDefaultRowHeight(static_cast<int>(NewLibrary_Module::RowsHeight));
}

// The order counts: Layout creates the menu bar and the content widget that the controls take as
// parent, and the menu handlers come once both bar and controls exist.
P_BANK::P_BANK()
{
    Layout();
    CreateControls();
    AddMenuHandlers();
    MenuBuilder::updateEnabled(MenuBuilder::menuBarOf(this));
}

// Covers a window deleted without an accepted close, where Win_Lib_prg would otherwise stay true.
// m_opened keeps a window that was never shown from clearing a flag it did not set.
P_BANK::~P_BANK()
{
    if (NewLibrary_Module::Win_Lib_prg && m_opened)
        Event_Close();
}

void P_BANK::Layout()
{
    appShell().installMenuBar(this, AppShell::Bar::BankManager);
    menuBar()->setVisible(true);
    setWindowTitle(QStringLiteral("Program Bank Manager"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    m_content = new QWidget(this);
    m_content->setAutoFillBackground(false);
    // The filter lets the window paint the content's background and take file drops on it without
    // a widget class of its own. setAcceptDrops is needed as well, or no drag events would arrive
    // to be filtered.
    m_content->installEventFilter(this);
    m_content->setAcceptDrops(true);
    setCentralWidget(m_content);
    setMinimumSize(400, 200);
    setMaximumSize(32000, 32000);
    // The menu bar takes its height from the window, so its size hint is added to leave the
    // content the full Height.
    resize(Width, Height + menuBar()->sizeHint().height());
}

// The wiring needs both lists and the tabs, and the tab order needs every control, so both follow
// the three creation steps. A control added to the window must be created before these calls.
void P_BANK::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    // Program rows travel between the lists, the tabs and the bank browser by the drag engine.
    drag_Class_Prg::wireBankList(*m_prgGrid);
    drag_Class_Prg::wireLibraryList(*m_libGrid);
    for (CatBox_Class *tab : m_tabs)
        if (tab)
            drag_Class_Prg::wireCategoryTab(*tab, *m_libGrid);
    orderTabStops();
}

// Lists the controls in reading order, from the bank side over the tabs to the library side, and
// chains each to the one before. A new control that should be reached by Tab belongs in this list,
// at its place on screen.
void P_BANK::orderTabStops()
{
    std::vector<QWidget *> order{m_bankLoad,     m_bankSave, m_bankReceive,
                                 m_bankTransmit, m_editBank, m_autoBank};
    order.insert(order.end(), m_banks.begin(), m_banks.end());
    order.insert(order.end(), {m_prgGrid, m_toLibrary, m_toBank});
    order.insert(order.end(), m_tabs.begin(), m_tabs.end());
    order.insert(order.end(), {m_libAddCurrent, m_libNew, m_libLoad, m_libSave, m_libImport,
                               m_editLibrary, m_autoLibrary, m_libGrid});
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// A category that matches no index leaves every tab at ClickFocus, and Tab then passes the whole
// group by.
void P_BANK::showCategoryStop(std::int64_t category)
{
    // As a group of choices: Tab reaches the chosen one, Up and Down choose another, and a click
    // on any of them takes the keyboard there.
    for (int index = 0; index < CategoryTabs; ++index)
        CatBox(index)->setFocusPolicy(index == category ? Qt::StrongFocus : Qt::ClickFocus);
}

// The caption set here is a placeholder; the command buttons get their own when OpenMe is raised.
UlKBut *P_BANK::createButton(int left, int top, int width)
{
    auto *button = new UlKBut(m_content);
    button->setBounds(left, top, width, 18);
    button->Caption = QStringLiteral("BANKS");
    button->setTabStop(true);
    return button;
}

// The index is both the slot in m_banks and the button's Index, so the shared handlers can tell
// the ten buttons apart by the reference they receive.
UlKBut *P_BANK::createBankButton(int index)
{
    const QPoint place = bankButtonPlace(index);
    UlKBut *button = createButton(place.x(), place.y(), 72);
    button->Index = index;
    button->setObjectName(QStringLiteral("ButB"));
    m_banks[static_cast<std::size_t>(index)] = button;
    connect(button, &UlKBut::Changed, this, [this, button] { ButB_Changed(*button); });
    connect(button, &UlKBut::OpenMe, this, [this, button] { ButB_OpenMe(*button); });
    return button;
}

// A tab holds no link to the library: it asks the window for its caption, count, current category
// and colour through these callbacks, and reports clicks and steps back the same way. They capture
// the window and the tab by pointer; both belong to the same widget tree.
CatBox_Class *P_BANK::createCategoryTab(int index)
{
    auto *tab = new CatBox_Class(index, m_content);
    const TabPlace &place = tabPlaces[static_cast<std::size_t>(index)];
    tab->setObjectName(QStringLiteral("CatBox"));
    tab->move(place.left, place.top);
    tab->setVisible(index < 20);
    tab->setFocusPolicy(Qt::ClickFocus);
    m_tabs[static_cast<std::size_t>(index)] = tab;
    tab->GetCaption = [this, tab] { return CatBox_GetCaption(*tab); };
    tab->getNumOfItems = [this, tab] { return CatBox_getNumOfItems(*tab); };
    tab->getCurCat = [this] { return CatBox_getCurCat(); };
    tab->getBackColor = [this] { return CatBox_getBackColor(); };
    tab->MouseDown_Name = [this, tab] { CatBox_MouseDown_Name(*tab); };
    tab->MouseDown_NUM = [this, tab] { CatBox_MouseDown_NUM(*tab); };
    tab->getParentLeft = [this] { return x(); };
    tab->getParentTop = [this] { return y(); };
    tab->PopUp_Name = [this, tab](int x, int y) { CatBox_PopUp_Name(*tab, x, y); };
    tab->Notify = [this, tab](const std::string &text) { CatBox_Notify(*tab, text); };
    tab->StepCategory = [this, tab](int step) { CatBox_StepCategory(*tab, step); };
    return tab;
}

void P_BANK::_CreateControls0()
{
    // Built stopped and never started: nothing of the window depends on it.
    m_timerReq = new platform::Timer(this);
    m_timerReq->setPeriod(1000);
    m_timerReq->setMode(platform::Timer::Mode::Off);

    m_stat =
        makeLabel(m_content, {27, 600, 320, 13}, 10, false, QColor(0, 0, 255), Qt::AlignHCenter);

    // The callbacks let the list query the window and ask for a redraw of categories or bank, so
    // the list does not need to know the P_BANK class.
    m_libGrid = new ListBox_ProgLib_Class(m_content);
    m_libGrid->setGeometry(686, 70, 307, 291);
    m_libGrid->isAUTO = [this] { return LibGrid_isAUTO(); };
    m_libGrid->getParentHeight = [this] { return LibGrid_getParentHeight(); };
    m_libGrid->getCurProgram = [this] { return LibGrid_getCurProgram(); };
    m_libGrid->getParentLeft = [this] { return x(); };
    m_libGrid->getParentTop = [this] { return y(); };
    m_libGrid->MouseEnter = [this] { LibGrid_MouseEnter(); };
    m_libGrid->ChangeCategory = [this] { LibGrid_ChangeCategory(); };
    m_libGrid->DisplayCats = [this] { DISPLAY_CATS(); };
    m_libGrid->DisplayBank = [this] { DISPLAY_BANK(); };

    m_prgGrid = new ListBox_Prog_Class(m_content);
    m_prgGrid->setGeometry(6, 87, 376, 434);
    m_prgGrid->isAUTO = [this] { return PrgGrid_isAUTO(); };
    m_prgGrid->getParentLeft = [this] { return x(); };
    m_prgGrid->getParentTop = [this] { return y(); };
    m_prgGrid->MouseEnter = [this] { PrgGrid_MouseEnter(); };

    // Out of sight above the content; the same move is a drag onto a tab.
    m_libToCat = new QPushButton(QStringLiteral(" "), m_content);
    m_libToCat->setGeometry(711, -48, 30, 14);
    m_libToCat->setFont(bankWindowFont(12));
    // Never in sight, so never a Tab stop: the focus would vanish there.
    m_libToCat->setFocusPolicy(Qt::NoFocus);
    connect(m_libToCat, &QPushButton::clicked, this, [this] { but_ARROW_LibtoCatx_Action(); });

    for (int index = 0; index < 4; ++index)
        createBankButton(index);
    m_bankLoad = createButton(6, 3, 60);
    m_bankSave = createButton(70, 3, 60);
    m_bankReceive = createButton(134, 3, 60);
    m_bankTransmit = createButton(198, 3, 60);
    m_libLoad = createButton(738, 3, 56);
    m_libAddCurrent = createButton(515, 3, 140);
    m_libNew = createButton(677, 3, 56);
    m_editLibrary = createButton(919, 3, 56);
    m_editLibrary->setToolTip(QStringLiteral("Edit Program from Library"));
    m_editBank = createButton(322, 3, 60);
    m_editBank->setToolTip(QStringLiteral("Edit Program from the Bank"));
    m_libSave = createButton(799, 3, 56);
    m_libImport = createButton(859, 3, 56);
    // Must follow the creation of all eleven command and edit buttons: the table in
    // wireCommandButtons copies the pointers, and one not yet created would be connected as null.
    // Bank buttons are connected one by one in createBankButton.
    wireCommandButtons();
    createBankButton(4);

    m_autoBank = new LedCheckClassLb(m_content);
    m_autoBank->setGeometry(122, 24, 130, 16);
    m_autoBank->setToolTip(QStringLiteral(
        "If enabled, selected programs in the bank will be automatically sent to the edit "
        "buffer instead of changing programs in the bank."));
    m_autoBank->setTabStop(true);
    connect(m_autoBank, &LedCheckClassLb::OpenMe, this, [this] { AutoBLD_OpenMe(); });
    m_autoLibrary = new LedCheckClassLb(m_content);
    m_autoLibrary->setGeometry(689, 26, 116, 16);
    m_autoLibrary->setToolTip(QStringLiteral(
        "If enabled, selected library programs will be sent to automatically to the edit "
        "buffer."));
    m_autoLibrary->setTabStop(true);
    connect(m_autoLibrary, &LedCheckClassLb::OpenMe, this, [this] { AutoLAA_OpenMe(); });
    connect(m_autoLibrary, &LedCheckClassLb::Clicked, this, [this] { AutoLAA_Clicked(); });

    m_toLibrary = new ArrowButton(m_content);
    m_toLibrary->setGeometry(405, 87, 34, 141);
    m_toLibrary->Facing = 1;
    m_toLibrary->setTabStop(true);
    connect(m_toLibrary, &ArrowButton::Action, this, [this] { but_ARROW_toLib_Action(); });
    m_toBank = new ArrowButton(m_content);
    m_toBank->setGeometry(405, 245, 34, 141);
    m_toBank->Facing = 0;
    m_toBank->setTabStop(true);
    connect(m_toBank, &ArrowButton::Action, this, [this] { but_ARROW_toBank_Action(); });

    m_currentCategory =
        makeLabel(m_content, {714, 44, 354, 20}, 16, true, Qt::white, Qt::AlignHCenter);
    for (int index = 0; index < 4; ++index)
        createCategoryTab(index);
}

void P_BANK::wireCommandButtons()
{
    // The table lives only during this call, while the connections outlast it. The lambdas
    // therefore copy the button, the caption and the member pointer and hold no reference to an
    // entry.
    const struct
    {
        UlKBut *button;
        const char *caption;
        void (P_BANK::*changed)();
    } buttons[] = {
        {m_bankLoad, "Load", &P_BANK::but_Bank_LOAD_Changed},
        {m_bankSave, "Save", &P_BANK::but_Bank_SAVE_Changed},
        {m_bankReceive, "Receive", &P_BANK::but_Bank_REC_Changed},
        {m_bankTransmit, "Transmit", &P_BANK::but_Bank_TRAN_Changed},
        {m_libLoad, "Load", &P_BANK::but_Lib_LOAD_Changed},
        {m_libAddCurrent, "Add Current Program", &P_BANK::but_Lib_AddCur_Changed},
        {m_libNew, "New", &P_BANK::but_Lib_NEW_Changed},
        {m_libSave, "Save", &P_BANK::but_Lib_SAVE_Changed},
        {m_libImport, "Import", &P_BANK::but_Lib_IMPORT_Changed},
    };
    for (const auto &entry : buttons) {
        UlKBut *button = entry.button;
        const QString caption = QString::fromLatin1(entry.caption);
        connect(button, &UlKBut::OpenMe, this, [button, caption] {
            button->SetMe(QString(), UlKBut::OwnCommand, 202);
            button->SetCaption(caption);
        });
        connect(button, &UlKBut::Changed, this,
                [this, changed = entry.changed] { (this->*changed)(); });
    }
    for (UlKBut *edit : {m_editLibrary, m_editBank})
        connect(edit, &UlKBut::OpenMe, this,
                [edit] { edit->SetMe(QStringLiteral("Edit"), UlKBut::OwnCommand, 202); });
    connect(m_editLibrary, &UlKBut::Changed, this, [this] { PushEdL_Changed(); });
    connect(m_editBank, &UlKBut::Changed, this, [this] { PushEdB_Changed(); });
}

// Continues at index 4, where _CreateControls0 stopped with the tabs; the bank buttons go on from
// 5 in the same way. Changing one of these ranges means changing its neighbour, or an array slot
// stays null or is filled twice.
void P_BANK::_CreateControls1()
{
    for (int index = 4; index < CategoryTabs; ++index)
        createCategoryTab(index);
    m_notify = makeLabel(m_content, {485, 40, 172, 14}, 10, false, Qt::white, Qt::AlignLeft);
    m_notify->installEventFilter(this);
    for (int index = 5; index < 8; ++index)
        createBankButton(index);
}

void P_BANK::_CreateControls2()
{
    createBankButton(8);
    createBankButton(9);
    // The name field starts hidden and above the visible content. Its key presses go through this
    // window's eventFilter, which hands them to CatText_KeyDown.
    m_catText = new QLineEdit(m_content);
    m_catText->setGeometry(575, -66, 80, 22);
    m_catText->setFont(bankWindowFont(11));
    m_catText->setVisible(false);
    QPalette palette = m_catText->palette();
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Base, Qt::black);
    m_catText->setPalette(palette);
    m_catText->installEventFilter(this);
    CatText_Open();
}

// Valid indexes are 0 to 9; others throw with the index in the message, so ButB(10) fails with
// "ButB 10" and does not read past the array.
UlKBut *P_BANK::ButB(std::int64_t index) const
{
    if (index < 0 || index >= static_cast<std::int64_t>(m_banks.size()))
        throw platform::OutOfBoundsError("ButB " + std::to_string(index));
    return m_banks[static_cast<std::size_t>(index)];
}

CatBox_Class *P_BANK::CatBox(std::int64_t index) const
{
    if (index < 0 || index >= CategoryTabs)
        throw platform::OutOfBoundsError("CatBox " + std::to_string(index));
    return m_tabs[static_cast<std::size_t>(index)];
}

QAction *P_BANK::menuItem(const std::string &name) const
{
    return MenuBuilder::item(this, name);
}

// Runs once, from the first showEvent. It replaces the provisional places with a row computed from
// the bank list's right edge: arrows, tabs, then library, 16 pixels apart.
void P_BANK::Event_Open()
{
    m_background = OpenBackground;
    MenuTexts::showInstrumentName(this, NewLibrary_Module::SYNTH_NAME);
    m_libAddCurrent->setToolTip(QStringLiteral("Add current program to Library"));
    m_libNew->setToolTip(QStringLiteral("New Library"));
    m_libLoad->setToolTip(QStringLiteral("Load Library File"));
    m_libSave->setToolTip(QStringLiteral("Save Library File"));
    m_libImport->setToolTip(QStringLiteral("Import/Add programs from files"));
    NewLibrary_Module::Win_Lib_prg = true;

    // With the list at x 6 and 376 wide, the arrows go to 398; being 34 wide, they put the tabs at
    // 448.
    const int arrows = m_prgGrid->x() + m_prgGrid->width() + 16;
    m_toLibrary->move(arrows, m_toLibrary->y());
    m_toBank->move(arrows, m_toBank->y());
    const int tabs = arrows + m_toLibrary->width() + 16;
    for (int index = 0; index < ShownTabs; ++index) {
        CatBox_Class *tab = CatBox(index);
        tab->move(tabs, m_prgGrid->y() + 23 * index);
        tab->setVisible(true);
    }
    const int tabWidth = CatBox(0)->width();
    // Centres the button over the tabs less 40 pixels: a tab width of 206 and a button width of
    // 140 give an offset of (206 - 40 - 140) / 2 = 13.
    m_libAddCurrent->move(tabs + static_cast<int>((tabWidth - 40 - m_libAddCurrent->width()) / 2.0),
                          m_libAddCurrent->y());
    const int library = tabs + tabWidth + 16;
    m_libGrid->move(library, m_libGrid->y());
    m_currentCategory->move(library, m_currentCategory->y());

    DISPLAY_BANK();
    DISPLAY_CATS();
    // Resizes that arrived before the opening were skipped by resizeEvent, so the heights and the
    // tab pitch are settled here.
    ResizeMe();
    m_content->update();
}

void P_BANK::Event_Close()
{
    NewLibrary_Module::Win_Lib_prg = false;
}

// Returns true when the close is refused. The window is then only hidden and Win_Lib_prg stays
// true, so the display hooks keep it up to date until it is shown again. When the application
// quits, the close goes through.
bool P_BANK::Event_CancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    hide();
    return true;
}

void P_BANK::Event_Paint(QPainter &g)
{
    g.fillRect(m_content->rect(), m_background);
    g.setFont(bankWindowFont(12));
    g.setPen(QColor(0xEB, 0xEB, 0xEB));
    // The heading is placed from the first bank button, its baseline 6 pixels above the top edge,
    // so it follows if the button moves.
    const UlKBut *first = ButB(0);
    g.drawText(first->x(), first->y() - 6, QStringLiteral("Banks:"));
}

// Undoes Event_Deactivate by enabling both lists, then brings the bank list in line with the
// current program, which may have changed while another window was active.
void P_BANK::Event_Activate()
{
    m_prgGrid->setEnabled(true);
    m_libGrid->setEnabled(true);
    // The change handler sends nothing while the flag is up.
    Declarations::GONOT = 1;
    m_prgGrid->setListIndex(static_cast<int>(Program_Module::Cur_SPr));
    Declarations::GONOT = 0;
    // A program chosen elsewhere meanwhile (a search, the panel) is scrolled into view; coming
    // back to the same one leaves the list where the user scrolled it.
    if (Program_Module::Cur_SBn != m_markedBank || Program_Module::Cur_SPr != m_markedProgram) {
        m_markedBank = Program_Module::Cur_SBn;
        m_markedProgram = Program_Module::Cur_SPr;
        m_prgGrid->showRow(static_cast<int>(Program_Module::Cur_SPr));
    }
    // The window itself takes the keyboard, so keys reach keyPressEvent and not the list that had
    // the focus before.
    setFocus();
}

void P_BANK::Event_Deactivate()
{
    CatText_Hide();
    m_prgGrid->setEnabled(false);
    m_libGrid->setEnabled(false);
}

void P_BANK::Event_Resized()
{
    ResizeMe();
}

bool P_BANK::Event_KeyDown(const std::string &key)
{
    // The result is not used: the key counts as handled whether or not it was a shortcut.
    Key_Piano_Module::isShortcut(key, false);
    return true;
}

// Reads the bank from Program_Module, so callers change Cur_SBn first and then call this. A name
// such as "User 3" gives the tooltip "Save User 3 Bank" and goes into the menu texts too.
void P_BANK::DISPLAY_BANK()
{
    const std::int64_t bank = Program_Module::Cur_SBn;
    const std::string name = NewLibrary_Module::Bank_Name_Long(bank);
    m_prgGrid->RefreshMe();
    MenuTexts::showBankName(this, name);
    m_bankLoad->setToolTip(QStringLiteral("Load Bank"));
    m_bankSave->setToolTip(QString::fromStdString("Save " + name + " Bank"));
    m_bankReceive->setToolTip(QString::fromStdString("Receive " + name + " Bank"));
    m_bankTransmit->setToolTip(
        QString::fromStdString("Send " + name + " Bank to " + NewLibrary_Module::SYNTH_NAME));
}

// Without a library, category 0 is shown with an empty caption. The range check guards the index
// into Cat_Label.
void P_BANK::DISPLAY_CATS()
{
    const Library_Class *library = NewLibrary_Module::PLIB.get();
    const std::int64_t category = library ? library->Current_Cat : 0;
    m_libGrid->fun_DisplayCat(category);
    const std::string caption = library && category >= 0 && category < Library_Class::Categories
                                    ? NewLibrary_Module::Display_Name(
                                          library->Cat_Label[static_cast<std::size_t>(category)])
                                    : std::string();
    m_currentCategory->setText(QString::fromStdString(caption));
    showCategoryStop(category);
    for (int index = 0; index < ShownTabs; ++index)
        CatBox(index)->refreshMe();
}

void P_BANK::ResizeMe()
{
    // Leaves 20 pixels below the list; in a very low window the height stops at 0 and does not
    // turn negative.
    m_prgGrid->resize(m_prgGrid->width(), std::max(0, m_content->height() - m_prgGrid->y() - 20));
    m_libGrid->setHeight();
    // The tabs keep their 23-pixel pitch while the content holds them all; where it is shorter
    // (a laptop's screen below a window manager's title bar) they close up to 21, so that the
    // last one stays in sight.
    const int last = m_content->height() - 2 - CatBox(0)->height() - m_prgGrid->y();
    // Dividing the room for the last tab's top by the number of gaps gives the pitch that just
    // fits: 25 is cut to 23, 22 is kept and 18 is raised to 21.
    const int pitch = std::clamp(last / (ShownTabs - 1), 21, 23);
    for (int index = 0; index < ShownTabs; ++index) {
        CatBox_Class *tab = CatBox(index);
        tab->move(tab->x(), m_prgGrid->y() + pitch * index);
    }
}

void P_BANK::ShowMe()
{
    show();
}

bool P_BANK::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    else if (event->type() == QEvent::WindowDeactivate)
        Event_Deactivate();
    return QMainWindow::event(event);
}

bool P_BANK::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the paint event here, so the content's own painting does not follow.
    if (watched == m_content && event->type() == QEvent::Paint) {
        QPainter g(m_content);
        Event_Paint(g);
        return true;
    }
    if (watched == m_content && libraryPlaceDrop(event))
        return true;
    if (watched == m_notify && event->type() == QEvent::Enter)
        NotifyT_MouseEnter();
    if (watched == m_catText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter from either key block arrives as a single carriage return, other keys as their
        // typed text, which is empty for keys such as the arrows. Those other keys still go on to
        // the field.
        CatText_KeyDown(enter ? std::string(1, '\r') : key->text().toStdString());
        // An accepted name leaves the field hidden; the key has nothing more to do.
        return enter;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Returns true when the event was dealt with here; on false it goes on to the content widget. A
// visible library list receives its drops itself, so this applies only while it is hidden.
bool P_BANK::libraryPlaceDrop(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // An empty category hides the library list; a library file dropped where it stands is
    // imported all the same (after New Library, the whole library is empty).
    auto *drop = static_cast<QDropEvent *>(event);
    const bool atTheList = !m_libGrid->isVisible() &&
                           m_libGrid->geometry().contains(drop->position().toPoint()) &&
                           drop->mimeData() && m_libGrid->takesFileDrop(*drop->mimeData());
    if (!atTheList) {
        // Refusing an enter or a move shows the user that nothing can be dropped at this point.
        if (type != QEvent::Drop)
            drop->ignore();
        return false;
    }
    // Enter and move must be accepted too, or the drop would not be delivered; the files are
    // imported on the drop alone.
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        m_libGrid->dropFiles(*drop->mimeData());
    return true;
}

void P_BANK::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The controls' own opening ran first; the window's runs once for the run.
    if (!m_opened) {
        // Set before Event_Open so that the opening does not run twice and resizes it causes are
        // handled.
        m_opened = true;
        Event_Open();
    }
}

void P_BANK::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window object alive; Event_Close runs only when the application
    // is really quitting.
    if (Event_CancelClose(appShell().quitConfirmed())) {
        event->ignore();
        return;
    }
    Event_Close();
    event->accept();
}

void P_BANK::keyPressEvent(QKeyEvent *event)
{
    // Closing only hides the window; it comes back as it was.
    if (ToolWindowKeys::closeOnEscape(*this, *event))
        return;
    // The base class is not called and the event is accepted, so the key goes no further than this
    // window.
    Event_KeyDown(VirtualKeyboard::typedKey(*event));
    event->accept();
}

void P_BANK::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Before the opening the controls are still at their provisional places; Event_Open does the
    // first layout itself.
    if (m_opened)
        Event_Resized();
}
