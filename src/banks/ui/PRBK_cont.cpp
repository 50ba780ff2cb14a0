/*
 * Switches between the ten bank lists and the category pane, and slides the lists sideways under a
 * fixed strip of buttons. The holder of the lists is wider than the view can be, so showing a bank
 * means moving the holder to a negative x; showFromBank does this and sets the scroller to match,
 * for the tabs, the scroller, focus changes and resizes alike. The library reaches the browser
 * through static hooks that look it up on each call. A selection announced before the browser
 * exists is stored and marked by the constructor.
 */
#include "banks/ui/PRBK_cont.h"

#include "banks/LibraryHooks.h"
#include "banks/NewLibrary_Module.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/ProgSearch.h"
#include "controls/HorScrollClass.h"
#include "controls/UlKBut.h"
#include "midi/SysexHooks.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/Additions_Module_Windows.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int StripTop = 4;
constexpr int PaneTop = 26;
constexpr int ScrollerLeft = 612;

// A QPointer turns null by itself when the widget is destroyed, so callers of current() must
// expect null.
QPointer<PRBK_cont> &theBrowser()
{
    static QPointer<PRBK_cont> browser;
    return browser;
}

// The synthesizer's last selection while the browser was not built yet: its lists mark it when
// they come.
std::optional<std::pair<std::int64_t, std::int64_t>> &selectionBeforeTheBrowser()
{
    static std::optional<std::pair<std::int64_t, std::int64_t>> selection;
    return selection;
}

} // namespace

PRBK_cont::PRBK_cont(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PRBK"));
    resize(915, 485);
    m_catBank = new CatBankCont(this);
    m_catBank->move(-512, 522);
    m_catBank->hide();
    m_holder = new BankLista_cont(this);
    m_holder->move(4, 25);
    m_category = tab(QStringLiteral("CATEGORY"), 232, 94);
    m_user = tab(QStringLiteral("USER"), 42, 94);
    m_factory = tab(QStringLiteral("FACTORY"), 137, 94);
    m_librarian = tab(QStringLiteral("LIBRARIAN"), 327, 94);
    m_phantom = tab(QStringLiteral("PHANTOM"), 422, 94);
    m_scroller = new HorScrollClass(this);
    m_scroller->setObjectName(QStringLiteral("BankScr"));
    m_scroller->setGeometry(ScrollerLeft, StripTop, 209, 15);
    m_scroller->Orient = 1;
    m_scroller->SetMax(9);
    m_scroller->SetValue(0);
    m_search = tab(QStringLiteral("SEARCH"), 517, 94);
    m_view = tab(QStringLiteral("VIEW"), 4, 37);

    connect(m_view, &UlKBut::Changed, this, [this] { BUT_VIEW_Changed(); });
    connect(m_user, &UlKBut::Changed, this, [this] { setBanks(0); });
    connect(m_factory, &UlKBut::Changed, this, [this] { setBanks(5); });
    connect(m_category, &UlKBut::Changed, this, [this] { BUT_CT_Changed(); });
    connect(m_scroller, &HorScrollClass::Changed, this, [this] { setBanks(m_scroller->Value); });
    connect(m_search, &UlKBut::Changed, this, [] { ProgSearch::showSearch(); });
    connect(m_librarian, &UlKBut::Changed, this, [] { libraryHooks().showBankManager(); });
    connect(m_phantom, &UlKBut::Changed, this, [] { PhanSnd::showWindow(); });
    connect(m_holder, &BankLista_cont::arranged, this, [this] { keepBanksInPlace(); });
    // A list that takes the focus (Tab, Shift+Tab) comes into view.
    for (std::int64_t bank = 0; bank < 10; ++bank)
        m_holder->PgGrid(bank)->installEventFilter(this);
    // The exchange empties the store as it reads it, so a browser built later does not mark this
    // old selection again.
    if (const auto selection = std::exchange(selectionBeforeTheBrowser(), std::nullopt)) {
        m_holder->markSelection(selection->first, selection->second);
        m_catBank->markSelection(selection->first, selection->second);
    }
    theBrowser() = this;
}

PRBK_cont::~PRBK_cont()
{
    // Cleared only when this browser is the registered one; a newer browser stays registered when
    // an older one goes.
    if (theBrowser() == this)
        theBrowser() = nullptr;
}

PRBK_cont *PRBK_cont::current()
{
    return theBrowser();
}

UlKBut *PRBK_cont::tab(const QString &caption, int left, int width)
{
    auto *button = new UlKBut(this);
    button->setBounds(left, StripTop, width, 15);
    button->SetMe(caption, 9999, 202);
    return button;
}

// Banks outside 0 to 9 are ignored. The holder is placed before it is shown, so it does not appear
// at its old position first.
void PRBK_cont::setBanks(std::int64_t bank)
{
    if (bank < 0 || bank > 9)
        return;
    m_catBank->hide();
    showFromBank(bank);
    m_holder->show();
}

int PRBK_cont::holderLeft(std::int64_t bank) const
{
    // With a view 915 wide and lists ending at 3000, furthest is -2085: a list at x 2700 asks for
    // -2700 and is held at -2085. When everything fits, furthest is 0 and the holder stays at the
    // left edge.
    const int furthest = std::min(0, width() - m_holder->contentRight());
    return std::clamp(-m_holder->PgGrid(bank)->x(), furthest, 0);
}

std::int64_t PRBK_cont::lastScrollBank() const
{
    // In two rows the positions 5 to 9 show the columns of 0 to 4 again.
    if (Additions_Module::ED_Bank_Mode != 0)
        return 9;
    // Finds the first bank whose position reaches the limit. With ten lists 300 apart, ending at
    // 3000 in a view 915 wide, bank 6 stands at -1800 and bank 7 at -2100, which passes -2085, so
    // 7 is the last useful position.
    const int furthest = std::min(0, width() - m_holder->contentRight());
    for (std::int64_t bank = 0; bank < 9; ++bank)
        if (-m_holder->PgGrid(bank)->x() <= furthest)
            return bank;
    return 9;
}

bool PRBK_cont::wholeInView(std::int64_t bank) const
{
    // The list's geometry is relative to the holder, so it is shifted into the browser's
    // coordinates first. right() is the last pixel inside the list, hence the strict comparison
    // with width().
    const QRect list = m_holder->PgGrid(bank)->geometry().translated(m_holder->pos());
    return list.left() >= 0 && list.right() < width();
}

void PRBK_cont::showFromBank(std::int64_t bank)
{
    m_placed = true;
    m_holder->move(holderLeft(bank), PaneTop);
    const std::int64_t last = lastScrollBank();
    if (m_scroller->Max != last)
        m_scroller->SetMax(last);
    // Banks past the last position share its view, so the scroller stops there: bank 9 shows as 7
    // when last is 7.
    m_scroller->SetValue(std::min(bank, last));
}

void PRBK_cont::keepBanksInPlace()
{
    if (!m_placed)
        return;
    const std::int64_t value = m_scroller->Value;
    // The end must be worked out anew because the width may have changed: a scroller at its
    // maximum of 7 goes to 8 if the narrower view now needs it, and does not stay at 7.
    showFromBank(value >= m_scroller->Max ? lastScrollBank() : value);
}

bool PRBK_cont::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: the base class result is returned, so the list still handles its
    // own focus.
    if (event->type() == QEvent::FocusIn)
        for (std::int64_t bank = 0; bank < 10; ++bank)
            if (watched == m_holder->PgGrid(bank) && !wholeInView(bank))
                showFromBank(bank);
    return QWidget::eventFilter(watched, event);
}

void PRBK_cont::BUT_CT_Changed()
{
    m_holder->hide();
    m_catBank->move(0, PaneTop);
    m_catBank->show();
}

void PRBK_cont::BUT_VIEW_Changed()
{
    // The tags are the view modes that Change_View takes, not menu positions. A menu left without
    // a choice gives null and changes nothing.
    platform::MenuItem root;
    root.append("Names only ", 1);
    root.append("Names and Categories", 2);
    root.append("Expanded", 0);
    if (const platform::MenuItem *chosen = platform::popUpMenu(root))
        NewLibrary_Module::Change_List_View_Mode(chosen->tag);
}

void PRBK_cont::resizeEvent(QResizeEvent *)
{
    // The scroller takes what remains of the strip, 303 pixels at a width of 915, and is hidden
    // below 20.
    const int w = width() - ScrollerLeft;
    m_scroller->setVisible(w >= 20);
    if (w >= 20)
        m_scroller->setGeometry(ScrollerLeft, StripTop, w, 15);
    const int h = height() - m_holder->y() - 2;
    m_holder->resize(m_holder->width(), h);
    m_catBank->resize(std::max(m_catBank->width(), width()), h);
    // Comes last because the furthest holder position depends on the new width.
    keepBanksInPlace();
}

void PRBK_cont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor::fromRgb(0x202124));
}

// The hooks capture no browser and ask current() on each call, so they can be installed before it
// is built and stay valid after it is destroyed.
void PRBK_cont::installHooks()
{
    libraryHooks().changeViewMode.set([](std::int64_t mode) {
        PRBK_cont *browser = current();
        if (!browser)
            return;
        for (std::int64_t bank = 0; bank < 10; ++bank)
            browser->BankHolder()->PgGrid(bank)->Change_View(mode);
        browser->CatBank()->PrCat()->Change_View(mode);
    });
    sysexHooks().updateProgramBanks.set([](std::int64_t bank) {
        PRBK_cont *browser = current();
        if (browser && browser->isVisible())
            if (List_Box_Class *list = browser->BankHolder()->PgGrid(bank))
                list->RefreshMe();
        // A program's category may have changed: the category pane lists its choice again,
        // also while hidden, so it comes back right.
        if (browser)
            browser->CatBank()->refresh();
        // The bank manager's list shows whichever bank is current; it is simply redrawn.
        if (NewLibrary_Module::Win_Lib_prg)
            libraryHooks().displayBank();
    });
    libraryHooks().showBankSelection.set([](std::int64_t bank, std::int64_t program) {
        if (PRBK_cont *browser = current()) {
            browser->BankHolder()->markSelection(bank, program);
            browser->CatBank()->markSelection(bank, program);
        } else {
            selectionBeforeTheBrowser() = std::pair(bank, program);
        }
    });
}
