/*
 * Draws the global settings page and passes the mouse to its controls, which live in the
 * Global_Module_06 table. Opening creates the buffer, then collects the indices of the page's
 * controls, then fills those controls from MAIN_PAR; the order matters because the last step needs
 * both others. A press stores its control in CurControl, and drags and the release go to that
 * control. Values come back through two hooks in PGlobals_Module_G6, set by the constructor, so a
 * control can update the page without knowing it.
 */
#include "setup/ui/Glob_Con.h"

#include "controls/SimpleLabel.h"
#include "controls/rev_Module.h"
#include "keyboard/Key_Piano_Module.h"
#include "platform/gui/Declaration_Module_Windows.h"
#include "setup/Global_Module_06.h"
#include "setup/PGlobals_Module_G6.h"
#include "setup/VirMainCont.h"
#include "setup/ui/GlobalControlPainter.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

// The table slots the page looks at for its controls.
constexpr std::int64_t lastCandidate = 34;

// The QPointer turns null by itself when the page is destroyed, so current() does not return a
// dangling pointer.
QPointer<Glob_Con> &thePage()
{
    static QPointer<Glob_Con> page;
    return page;
}

VirMainCont *entry(std::int64_t index)
{
    return Global_Module_06::findEntry(index);
}

QString qText(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

Glob_Con::Glob_Con(QWidget *parent)
    : DrawnControl(parent)
{
    setObjectName(QStringLiteral("GlbC"));
    // Designer size; the view switch gives the page its real place.
    resize(891, 406);
    // Each paint covers the page with m_buff, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is down, and msX and msY, which the
    // wheel relies on, would go stale.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    CreateControls();
    thePage() = this;
    // The hooks look the page up at each call instead of capturing this, so they follow whichever
    // page is current.
    PGlobals_Module_G6::displayMain().set([] {
        if (Glob_Con *page = current())
            page->Display_Main();
    });
    PGlobals_Module_G6::parSetValue().set([](std::int64_t index, std::int64_t value) {
        if (Glob_Con *page = current())
            page->Par_SetValue(index, value);
        else if (VirMainCont *control = entry(index))
            control->setValue(value, false);
    });
    Event_Open();
}

Glob_Con::~Glob_Con()
{
    // Only the page constructed last clears the hooks; an older one destroyed after it was
    // replaced must leave its successor's in place. The QPointer still holds this page here, since
    // Qt clears it later, in the base destructors.
    if (thePage() == this) {
        PGlobals_Module_G6::displayMain().reset();
        PGlobals_Module_G6::parSetValue().reset();
    }
}

Glob_Con *Glob_Con::current()
{
    return thePage().data();
}

void Glob_Con::CreateControls()
{
    m_stat = new SimpleLabel(this);
    m_stat->setObjectName(QStringLiteral("Stat"));
    m_stat->setBounds(145, 95, 601, 15);
    m_stat->InitializeMe(QStringLiteral("---"), QStringLiteral("System"), 12, false, 0,
                         Qt::transparent, Qt::white, true);
    // Presses pass through the warning line to the control beneath it.
    m_stat->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stat->hide();
    m_timerStat.setPeriod(StatusMilliseconds);
    m_timerStat.setAction([this] { TimerStat_Action(); });
    m_timerStat.setMode(platform::Timer::Mode::Off);
}

void Glob_Con::TimerStat_Action()
{
    m_stat->hide();
}

std::string Glob_Con::lockedWarning(const std::string &caption)
{
    return "Changing " + caption +
           " may affect operation of the editor. Change this settting manually.";
}

void Glob_Con::TurnOnStat(const std::string &text)
{
    m_stat->Caption(qText(text));
    m_stat->show();
    m_stat->raise();
    m_timerStat.setMode(platform::Timer::Mode::Single);
}

void Glob_Con::setBounds(std::int64_t left, std::int64_t top, std::int64_t width,
                         std::int64_t height)
{
    if (left != x() || top != y())
        move(left != x() ? static_cast<int>(left) : x(), top != y() ? static_cast<int>(top) : y());
    if (width != this->width() || height != this->height())
        resize(static_cast<int>(width), static_cast<int>(height));
}

void Glob_Con::InitializeMe()
{
    // Cleared first because the list starts out as {0} and would otherwise keep that entry. The
    // ascending walk also sets priority: where two controls overlap, the lower index gets the
    // mouse, while the higher one is painted later and lies on top.
    m_cntNo.clear();
    for (std::int64_t i = 0; i <= lastCandidate; ++i)
        if (const VirMainCont *control = entry(i);
            control && control->Group == VirMainCont::PageGroup)
            m_cntNo.push_back(i);
}

void Glob_Con::newBuffer()
{
    // At least 1 by 1, because a QImage without width or height is null and cannot be painted on.
    m_buff = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    m_buff.fill(Qt::black);
}

void Glob_Con::Event_Open()
{
    newBuffer();
    InitializeMe();
    Display_Main();
}

void Glob_Con::Event_Resized()
{
    ++m_resizes;
    newBuffer();
}

void Glob_Con::Display_Main()
{
    // The indices end at 34, inside the 51 elements of MAIN_PAR. Before the first dump each
    // control is given 0.
    for (const std::int64_t k : m_cntNo)
        Par_SetValue(k, PGlobals_Module_G6::MAIN_PAR[static_cast<std::size_t>(k)]);
}

void Glob_Con::Par_SetValue(std::int64_t index, std::int64_t value)
{
    VirMainCont *control = entry(index);
    if (!control)
        return;
    // Not sent: the value comes from a dump or from SendGlobalChange, which does its own sending
    // afterwards.
    control->setValue(value, false);
    if (!m_buff.isNull()) {
        QPainter g(&m_buff);
        GlobalControlPainter::GetImage(g, *control);
    }
    reDrawRect(control->Left, control->Top, control->Width, control->Height, false);
}

void Glob_Con::reDrawRect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                          bool erase)
{
    // Every paint rebuilds the whole buffer, so erasing first changes nothing on screen.
    (void)erase;
    update(QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                 static_cast<int>(height)));
}

std::int64_t Glob_Con::FindControl(int x, int y) const
{
    for (const std::int64_t k : m_cntNo) {
        const VirMainCont *c = entry(k);
        // With Left 100 and Width 40, x from 101 to 139 hits the control; 100 and 140 miss.
        if (c && c->Left < x && x < c->Left + c->Width && c->Top < y && y < c->Top + c->Height)
            return k;
    }
    return -1;
}

VirMainCont *Glob_Con::changeableControlAt(int x, int y, std::int64_t &index)
{
    index = FindControl(x, y);
    if (index < 0)
        return nullptr;
    // FindControl returns an index only after finding its entry, so c is not null here.
    VirMainCont *c = entry(index);
    if (c->DontChange) {
        TurnOnStat(lockedWarning(c->Caption));
        return nullptr;
    }
    return c;
}

bool Glob_Con::Event_MouseDown(int x, int y)
{
    if (isContextualClick())
        return false;
    std::int64_t k = -1;
    VirMainCont *c = changeableControlAt(x, y, k);
    if (!c)
        return false;
    // Stored before the control answers, so a press the control declines moves CurControl as well.
    CurControl = k;
    return c->MouseDown(x - c->Left, y - c->Top);
}

void Glob_Con::Event_MouseDrag(int x, int y)
{
    // There is no new hit test, so a knob keeps turning when the pointer leaves its rectangle. The
    // lock is tested again on each move.
    VirMainCont *c = entry(CurControl);
    if (c && !c->DontChange)
        c->MouseDrag(x - c->Left, y - c->Top);
}

void Glob_Con::Event_MouseUp(int x, int y)
{
    VirMainCont *c = entry(CurControl);
    if (c && !c->DontChange)
        c->MouseUp(x - c->Left, y - c->Top);
}

bool Glob_Con::Event_MouseWheel(int, int, int, int deltaY)
{
    // The wheel acts where the pointer last hovered, not where the wheel event says.
    std::int64_t k = -1;
    VirMainCont *c = changeableControlAt(static_cast<int>(msX), static_cast<int>(msY), k);
    // MouseWheel answers false even after a step, so this returns false in every case; a locked
    // control still shows its warning.
    return c && c->MouseWheel(deltaY);
}

void Glob_Con::Event_MouseMove(int x, int y)
{
    msX = x;
    msY = y;
}

bool Glob_Con::Event_KeyDown(const std::string &key)
{
    // Typed keys play notes or run shortcuts (not the Command ones) and travel no further.
    Key_Piano_Module::isShortcut(key, false);
    return true;
}

void Glob_Con::Event_Activate()
{
    setFocus(Qt::ActiveWindowFocusReason);
}

void Glob_Con::PaintBUFF()
{
    if (m_buff.isNull())
        return;
    QPainter g(&m_buff);
    // The background goes first because it covers everything. The captions go last, from the page
    // itself, as they sit above the controls, outside the rectangle GetImage clips to.
    Declaration_Module::PaintBackground(g, width(), height());
    for (const std::int64_t k : m_cntNo)
        if (const VirMainCont *c = entry(k))
            GlobalControlPainter::GetImage(g, *c);
    PrintLabels(g);
}

void Glob_Con::PrintLabels(QPainter &g) const
{
    g.setFont(rev_Module::systemFont(12));
    g.setPen(Qt::white);
    g.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetrics metrics(g.font());
    for (const std::int64_t k : m_cntNo) {
        const VirMainCont *c = entry(k);
        if (!c || (c->CntType != VirMainCont::ValueBox && c->CntType != VirMainCont::Knob &&
                   c->CntType != VirMainCont::TwoStateSwitch))
            continue;
        const QString caption = qText(c->Caption);
        const int w = metrics.horizontalAdvance(caption);
        // A caption 40 pixels wide over a control of Width 60 starts at Left + 10. One 80 wide
        // starts at Left - 10 and hangs over both sides equally.
        const auto x = c->Left + rev_Module::trunc((static_cast<double>(c->Width) - w) / 2);
        g.drawText(QPoint(static_cast<int>(x), static_cast<int>(c->Top - 8)), caption);
    }
}

void Glob_Con::Event_Paint(QPainter &g)
{
    // The whole buffer is rebuilt even when only a small rectangle was requested, so changed
    // control fields need no more than an update() to appear.
    PaintBUFF();
    g.drawImage(QPoint(0, 0), m_buff);
}

void Glob_Con::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Event_Resized();
}

void Glob_Con::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Takes the focus on each show, so typed keys reach keyPressEvent without a click on the page
    // first.
    Event_Activate();
}

void Glob_Con::keyPressEvent(QKeyEvent *event)
{
    // An accepted key event is not passed on to the parent widget, and Event_KeyDown answers true
    // for every key.
    event->setAccepted(Event_KeyDown(event->text().toStdString()));
}
