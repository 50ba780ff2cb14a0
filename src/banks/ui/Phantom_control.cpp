/*
 * Builds the panel's lists, labels and buttons and ties them to the shared collection FileH::PhC.
 * A selection in either bank list makes the collection load a bank, and the programs go to the
 * lists that its LIST_BANK and LIST_PROG point to. Another window may have pointed them elsewhere,
 * so SwitchPhan, bindLists and the factory list's handler bind this panel's lists before they ask
 * for a load. The two bank lists take turns in one place: the one not in use is hidden and moved
 * far to the left. ResizeMe lays out everything from the bank label down.
 */
#include "banks/ui/Phantom_control.h"

#include "banks/FileH.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomClass.h"
#include "banks/ui/PhantomBankListClass.h"
#include "banks/ui/PhantomProgListClass.h"
#include "banks/ui/drag_Class_Prg.h"
#include "controls/UlKBut.h"
#include "controls/rev_Module.h"
#include "platform/gui/Additions_Module_Windows.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int ListWidth = 445;
// The x of the bank list that is not in use; factoryCaption tests for this very value.
constexpr int OutOfSight = -2000;

QLabel *label(QWidget *parent, const QString &text, const QRect &place)
{
    auto *shown = new QLabel(text, parent);
    shown->setGeometry(place);
    shown->setFont(rev_Module::pixelFont("Helvetica", 12));
    shown->setStyleSheet(QStringLiteral("color: #f7f7f7; background: transparent;"));
    return shown;
}

UlKBut *button(QWidget *parent, const QString &caption, const QRect &place)
{
    auto *made = new UlKBut(parent);
    made->setGeometry(place);
    made->setFocusPolicy(Qt::NoFocus);
    QObject::connect(made, &UlKBut::OpenMe, made, [made, caption] {
        made->SetMe(QString(), UlKBut::OwnCommand, 202);
        made->SetCaption(caption);
    });
    return made;
}

// The const_cast serves only to take the address, as list() is not a const method; nothing is
// changed through it. Without a collection the answer is false.
bool bound(const PhantomBankListClass *list)
{
    return FileH::PhC && FileH::PhC->LIST_BANK == &const_cast<PhantomBankListClass *>(list)->list();
}

} // namespace

Phantom_control::Phantom_control(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PCON"));
    setFocusPolicy(Qt::NoFocus);
    resize(DesignWidth, DesignHeight);
    // ResizeMe uses the labels and lists without a null check, so they must exist before the first
    // resize event, which Qt holds back until the widget is shown.
    CreateControls();
}

void Phantom_control::CreateControls()
{
    // The timer's action empties the status line; Combo_Prog_updateStatus puts the timer in single
    // mode with each new text.
    m_timerStat.setPeriod(1000);
    m_timerStat.setAction([this] { m_stat->setText(QString()); });

    m_prog = new PhantomProgListClass(this);
    m_prog->setObjectName(QStringLiteral("Combo_Prog"));
    m_prog->setGeometry(10, 203, ListWidth, 254);
    m_bank = new PhantomBankListClass(this);
    m_bank->setObjectName(QStringLiteral("Combo_Bank"));
    m_bank->setGeometry(10, 64, ListWidth, 106);
    m_stat = new QLabel(QStringLiteral("-"), this);
    m_stat->setGeometry(10, 25, 543, 16);
    m_stat->setFont(rev_Module::systemFont(11));
    m_stat->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_facList = new PhantomBankListClass(this);
    m_facList->setObjectName(QStringLiteral("FacList"));
    // Starts outside the panel: x 565 lies beyond the width of 465, and the list ends at y -9.
    // SwitchPhan and ResizeMe give it its real place.
    m_facList->setGeometry(565, -115, ListWidth, 106);
    m_facList->setRenames(false);
    m_butPhantom = button(this, QStringLiteral("PHANTOM BANKS"), QRect(8, 3, 120, 18));
    m_butFactory = button(this, QStringLiteral("FACTORY BANKS"), QRect(132, 3, 120, 18));
    m_butEdit = button(this, QStringLiteral("EDIT"), QRect(414, 3, 41, 18));
    m_butEdit->setToolTip(QStringLiteral("Edit Current Program"));
    m_labelB = label(this, QStringLiteral("Banks:"), QRect(10, 50, 106, 20));
    m_labelP = label(this, QStringLiteral("Programs:"), QRect(10, 176, 106, 20));

    connect(m_prog, &PhantomProgListClass::updateStatus, this,
            &Phantom_control::Combo_Prog_updateStatus);
    // The list asks through a signal that returns a value. The question is passed on as the
    // panel's own signal, and its answer goes back to the list.
    connect(m_prog, &PhantomProgListClass::GetParentleft, this,
            [this] { return static_cast<std::int64_t>(emit getParentLeft()); });
    connect(m_prog, &PhantomProgListClass::GetParenttop, this,
            [this] { return static_cast<std::int64_t>(emit getParentTop()); });
    // While another window's list is bound, LIST_BANK is not the list clicked here, so the
    // selection loads nothing.
    connect(m_bank, &QTableWidget::itemSelectionChanged, this, [this] {
        if (bound(m_bank))
            FileH::PhC->Select_Bank();
    });
    connect(m_facList, &QTableWidget::itemSelectionChanged, this, [this] {
        // A selection change that arrives while code writes the rows is not a choice of a bank.
        if (!FileH::PhC || m_facList->list().filling())
            return;
        // The factory programs go into this panel's program list, whichever window bound
        // the collection last (the write dialog unbinds its lists when it closes).
        FileH::PhC->LIST_BANK = &m_bank->list();
        FileH::PhC->LIST_PROG = &m_prog->list();
        FileH::PhC->Change_FactoryList(m_facList->list().ListIndex());
    });
    // Programs dragged out of the list, or dropped on it, are those of the bank shown here.
    drag_Class_Prg::wirePhantomList(*m_prog, [this] { bindLists(); });
    connect(m_butPhantom, &UlKBut::Changed, this, [this] { SwitchPhan(true); });
    connect(m_butFactory, &UlKBut::Changed, this, [this] { SwitchPhan(false); });
    connect(m_butEdit, &UlKBut::Changed, this, [] {
        if (FileH::PhC)
            FileH::PhC->Send_and_edit();
    });
    FacList_Open();
}

void Phantom_control::FacList_Open()
{
    // Factory banks follow the first five in the numbering: row 0 takes the name of bank 5, row 4
    // that of bank 9.
    for (int i = 0; i < 5; ++i)
        m_facList->list().AddRow(
            {"", "Factory Bank " + NewLibrary_Module::Bank_Name_Buttons(i + 5)});
}

void Phantom_control::Event_Open()
{
    if (FileH::PhC)
        FileH::PhC->populate(&m_bank->list(), &m_prog->list());
    // Without a collection SwitchPhan returns before its own layout step; the ResizeMe below lays
    // out the panel in that case too.
    SwitchPhan(true);
    ResizeMe();
}

void Phantom_control::SwitchPhan(bool phantom)
{
    if (!FileH::PhC)
        return;
    PhantomClass &collection = *FileH::PhC;
    // bindLists reads this flag later to decide which kind of bank to load again.
    collection.ACTIVE = phantom;
    const int top = m_labelB->y() + m_labelB->height();
    PhantomBankListClass *shown = phantom ? m_bank : m_facList;
    PhantomBankListClass *hidden = phantom ? m_facList : m_bank;
    hidden->hide();
    hidden->move(OutOfSight, hidden->y());
    shown->move(m_prog->x(), top);
    shown->show();
    if (phantom) {
        // The panel's pair is the collection's again (the write dialog may have bound its own).
        if (!bound(m_bank))
            collection.populate(&m_bank->list(), &m_prog->list());
        collection.Select_Bank();
    } else {
        collection.LIST_PROG = &m_prog->list();
        collection.LIST_BANK = &m_bank->list();
        collection.Change_FactoryList(0);
    }
    m_prog->show();
    emit Switch_Panels();
    ResizeMe();
}

void Phantom_control::bindLists()
{
    if (!FileH::PhC)
        return;
    PhantomClass &collection = *FileH::PhC;
    if (collection.LIST_BANK == &m_bank->list() && collection.LIST_PROG == &m_prog->list())
        return;
    // The write dialog showed its own bank meanwhile: the collection's bank on display may not
    // be the one this list shows.
    const std::vector<std::int64_t> rows = m_prog->selectedRows();
    // The selected rows were copied before the reload, which fills the program list anew. Bank and
    // program are set from this panel's rows before Select_Bank, so the collection returns to what
    // is on view here.
    if (collection.ACTIVE) {
        collection.phan_BANK = m_bank->list().ListIndex();
        collection.phan_PROG = rows.empty() ? -1 : rows.front();
        collection.populate(&m_bank->list(), &m_prog->list());
        collection.Select_Bank();
    } else {
        // The factory bank on display, which FACTORY BANKS chose without selecting its row.
        collection.LIST_BANK = &m_bank->list();
        collection.LIST_PROG = &m_prog->list();
        // A negative answer means that no factory bank is on display, and the first one is taken
        // instead: max(-1, 0) is 0.
        collection.Change_FactoryList(std::max<std::int64_t>(collection.factoryBankShown(), 0));
    }
    // SetListIndex drops the old selection and makes the top row current, then the loop adds the
    // others. With rows 2 and 5, row 2 is first selected alone, then both are. The call comes
    // first because it would clear whatever the loop had added.
    m_prog->list().SetListIndex(rows.empty() ? -1 : rows.front());
    for (const std::int64_t row : rows)
        m_prog->list().SetSelected(row, true);
    // Read back from the list, so it matches the selection just restored: the lowest row, or -1
    // for none.
    collection.phan_PROG = m_prog->list().ListIndex();
}

void Phantom_control::ResizeMe()
{
    m_labelB->move(m_labelB->x(), 50);
    const int rowHeight = PhantomProgListClass::RowHeight;
    const int bankTop = m_labelB->y() + m_labelB->height();
    const int bankHeight = 4 * rowHeight + 2;
    // Both bank lists keep their x here, so the one out of sight stays there while it takes the
    // same height.
    m_bank->setGeometry(m_bank->x(), bankTop, m_bank->width(), bankHeight);
    m_facList->setGeometry(m_facList->x(), bankTop, m_facList->width(), bankHeight);
    m_labelP->move(m_labelP->x(), bankTop + bankHeight);
    const int progTop = m_labelP->y() + m_labelP->height();
    // Whole rows only: at height 476 the programs start at y 180, (476 - 180 - 6) / 22 gives 13
    // rows, and the list becomes 288 high. A panel too low for one row gives 0, not a negative
    // count.
    const int rows = std::max(0, (height() - progTop - 6) / rowHeight);
    m_prog->setGeometry(m_prog->x(), progTop, m_prog->width(), rows * rowHeight + 2);
}

void Phantom_control::Combo_Prog_updateStatus(const QString &text)
{
    m_timerStat.setMode(platform::Timer::Mode::Single);
    m_stat->setText(text);
}

std::string Phantom_control::factoryCaption() const
{
    // isVisible is also false while the whole window is hidden, so the x decides whether the
    // factory list was really switched away.
    if (!m_facList->isVisible() && m_facList->x() == OutOfSight)
        return {};
    // The bank on display: FACTORY BANKS shows the first without selecting its row.
    const std::int64_t row = FileH::PhC ? FileH::PhC->factoryBankShown() : -1;
    return row < 0 ? std::string() : m_facList->list().Cell(row, 1);
}

void Phantom_control::paintEvent(QPaintEvent *)
{
    // In dark mode the window's own background shows through.
    if (Additions_Module::isDarkMode())
        return;
    QPainter g(this);
    g.fillRect(rect(), QColor(11, 11, 11));
}

void Phantom_control::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeMe();
}
