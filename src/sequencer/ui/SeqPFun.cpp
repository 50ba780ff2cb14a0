/*
 * Offers sequence functions and riffs in a single dialog, with a step range and a choice of
 * tracks. A click on a list row passes the row's text to PolySeq_Functions_Module, then redraws
 * the surface of the open sequencer window and shows a short warning if nothing was done. The
 * range and the track marks live in the sequencer model: the scrollers and lamps write to it, and
 * SetFunRange reads the range back. ShowMe must set Layer_ID before ActivateMe, which resets the
 * range for that layer.
 */
#include "sequencer/ui/SeqPFun.h"

#include "controls/GF_CheckClass.h"
#include "controls/HorScrollClass.h"
#include "controls/SimpleLabel.h"
#include "controls/UlKBut.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "model/Declaration_Module.h"
#include "model/newUpdateModule.h"
#include "sequencer/PolySeq_Functions_Module.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/ui/EditSequence.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/Sequen_Module_Paint.h"
#include "sequencer/ui/SqS_Surface_Control.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

namespace {

SeqPFun *g_dialog = nullptr;

// The row text is also the name passed to ApplyFunction, so rewording a row changes which function
// is asked for. The two shift names are compared there as well.
const QStringList functionRows{
    "Reset Track", "Transpose Up", "Transpose Dn", "Transpose Oct. Up", "Transpose Oct. Dn",
    "Randomize",   "Shift Left",   "Shift Right",  "Cycle Left",        "Cycle Right"};
const QStringList riffRows{"Basic",       "Major",   "Minor",    "Major(2)",
                           "Minor(2)",    "Major 7", "Minor 7",  "Major 7 (2)",
                           "Minor 7 (2)", "Roll Up", "Roll Down"};

using EditSequence::model;

// Gives null while no sequencer window exists, so callers test the result and the functions still
// run without a redraw.
SqS_Surface_Control *surface()
{
    SeqGP *window = SeqGP::existing();
    return window ? window->SeqPE()->SqS_Surf() : nullptr;
}

QListWidget *makeList(QWidget *parent, const QStringList &rows, QRect bounds)
{
    auto *list = new QListWidget(parent);
    list->addItems(rows);
    list->setGeometry(bounds);
    // With both scroll bars off, a row that does not fit cannot be reached. Eleven rows of 18
    // pixels take 198, and the two border lines make up the 200; a twelfth riff needs a taller
    // list.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without the focus no row becomes current when the dialog opens: none is highlighted
    // until the user clicks one.
    list->setFocusPolicy(Qt::NoFocus);
    // Dark cells, white text, black text on the selected row. A row is 18 pixels with its grid
    // line, so the eleven riffs fit the 200-pixel list inside its one-pixel border.
    list->setFrameShape(QFrame::Box);
    list->setLineWidth(1);
    list->setStyleSheet(
        QStringLiteral("QListWidget { background: #3D3D3D; color: #FFFFFF; font-size: 11px;"
                       " border: 1px solid #1A1A1A; padding: 0px; }"
                       "QListWidget::item { height: 17px; padding: 0px; margin: 0px;"
                       " border-bottom: 1px solid #2A2A2A; }"
                       "QListWidget::item:selected { background: #A0A0A0; color: #000000; }"));
    return list;
}

} // namespace

SeqPFun *SeqPFun::existing()
{
    return g_dialog;
}

// Only a newly made dialog is shown here; one that already exists is returned as it is, and ShowMe
// brings it to the front.
SeqPFun *SeqPFun::instance()
{
    if (!g_dialog) {
        new SeqPFun();
        g_dialog->show();
    }
    return g_dialog;
}

// The sequencer window becomes the parent, so Qt deletes the dialog along with it if it is still
// there.
SeqPFun::SeqPFun()
    : QDialog(SeqGP::existing())
{
    g_dialog = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sequencer Functions"));
    setFixedSize(654, 353);
    buildLists();
    for (int i = 0; i < 6; ++i) {
        auto *lamp = new GF_CheckClass(this);
        lamp->setGeometry(27, 40 + 30 * i, 79, 13);
        const SeqPolyClass *seq = model();
        // Each lamp starts from the mark held in the model, and stays off when there is no model.
        lamp->SetValue(seq && seq->Track_E[static_cast<std::size_t>(i)]);
        // The index is captured by value, since i changes with the loop while the connection lives
        // on.
        QObject::connect(lamp, &GF_CheckClass::Clicked, this, [this, i] { TrE_Clicked(i); });
        m_lamps[static_cast<std::size_t>(i)] = lamp;
    }
    m_ok = new UlKBut(this);
    m_ok->setGeometry(529, 315, 64, 18);
    m_ok->SetMe(QString(), UlKBut::OwnCommand, 202);
    m_ok->SetCaption(QStringLiteral("OK"));
    QObject::connect(m_ok, &UlKBut::Changed, this, [this] { close(); });
    buildRange();
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(2000);
    QObject::connect(&m_timer1, &QTimer::timeout, this, [this] {
        m_stat->setVisible(false);
        m_stat->Caption(QString());
        // At -20 the 16-pixel label ends above the top edge, out of sight even apart from being
        // hidden.
        m_stat->move(m_stat->x(), -20);
    });
    newUpdateModule::SeqPFun_Win = true;
}

// Only the dialog recorded in g_dialog clears the shared state.
SeqPFun::~SeqPFun()
{
    if (g_dialog == this) {
        g_dialog = nullptr;
        newUpdateModule::SeqPFun_Win = false;
    }
}

void SeqPFun::buildLists()
{
    m_functions = makeList(this, functionRows, {502, 20, 119, 200});
    auto *heading = new QLabel(QStringLiteral("Functions"), this);
    heading->setGeometry(502, 0, 100, 20);
    m_riffs = makeList(this, riffRows, {382, 20, 108, 200});
    auto *riffHeading = new QLabel(QStringLiteral("Riffs:"), this);
    riffHeading->setGeometry(382, 0, 100, 20);
    // Light like the other texts on the dark window face; black would vanish on it.
    for (QLabel *l : {heading, riffHeading}) {
        QFont font = l->font();
        font.setPixelSize(12);
        l->setFont(font);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF));
        l->setPalette(palette);
    }
    // Typed note and shortcut keys play even while a list has the focus; the lists keep the
    // arrow keys.
    m_functions->installEventFilter(this);
    m_riffs->installEventFilter(this);
    QObject::connect(m_functions, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem *item) { List2_CellClick(m_functions->row(item)); });
    QObject::connect(m_riffs, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem *item) { List11_CellClick(m_riffs->row(item)); });
}

// Both scrollers count steps from 0, so 63 is the last of 64. These limits hold until ActivateMe
// narrows them to the actual length.
void SeqPFun::buildRange()
{
    m_start = new HorScrollClass(this);
    m_start->Orient = 1;
    m_start->setGeometry(27, 242, 536, 15);
    m_start->Max = 63;
    m_start->LargeChange = 2;
    m_end = new HorScrollClass(this);
    m_end->Orient = 1;
    m_end->setGeometry(27, 279, 536, 15);
    m_end->Max = 63;
    m_end->LargeChange = 2;
    QObject::connect(m_start, &DrawnScrollBar::Changed, this, [this] { ScrStart_Changed(); });
    QObject::connect(m_end, &DrawnScrollBar::Changed, this, [this] { ScrEnd_Changed(); });
    auto caption = [this](QRect bounds, bool transparent) {
        auto *l = new SimpleLabel(this);
        l->setGeometry(bounds);
        l->InitializeMe(QString(), QStringLiteral("System"), 12, true, 1, QColor(QRgb(0x000000)),
                        QColor(0xF3F3F3), transparent);
        return l;
    };
    m_startCap = caption({575, 242, 46, 16}, false);
    m_endCap = caption({575, 278, 46, 16}, false);
    // The message label waits hidden above the dialog; Warning moves it into view and the timer
    // takes it out again.
    m_stat = caption({27, -51, 328, 16}, true);
    m_stat->setVisible(false);
}

void SeqPFun::ShowMe(std::int64_t layer)
{
    Layer_ID = layer;
    ActivateMe();
    show();
    raise();
    activateWindow();
}

// Fits the scrollers to the current length and selects the whole sequence. With a last step of 15,
// the end scroller reaches 15 and the start scroller 14. The limits are set before SetFunRange
// places the scrollers, so the new values fit within them.
void SeqPFun::ActivateMe()
{
    SeqPolyClass *seq = model();
    if (!seq)
        return;
    const std::int64_t last = seq->SequencerLen(Layer_ID, 0);
    // A sequence of one step (or none) leaves the start scroller nowhere to go.
    m_end->SetMax(std::max<std::int64_t>(last, 0));
    m_start->SetMax(std::max<std::int64_t>(last - 1, 0));
    seq->Fun_set_Range_L(Layer_ID, 0);
    seq->Fun_set_Range_R(Layer_ID, last);
    SetFunRange();
}

// Shows the range the model holds, not what the scrollers ask for. Steps count from 0 inside and
// from 1 on screen: a range of 0 to 15 reads 1 and 16.
void SeqPFun::SetFunRange()
{
    const SeqPolyClass *seq = model();
    if (!seq)
        return;
    m_startCap->Caption(QString::number(seq->SeqFunStart + 1));
    m_endCap->Caption(QString::number(seq->SeqFunEnd + 1));
    m_end->SetValue(seq->SeqFunEnd);
    m_start->SetValue(seq->SeqFunStart);
}

void SeqPFun::ScrStart_Changed()
{
    if (SeqPolyClass *seq = model()) {
        seq->Fun_set_Range_L(Layer_ID, m_start->Value);
        // Both ends are read back, so any adjustment the model made to the range becomes visible.
        SetFunRange();
    }
}

void SeqPFun::ScrEnd_Changed()
{
    SeqPolyClass *seq = model();
    // An end past the last step is not passed on: with a last step of 15, a Value of 20 leaves the
    // model's range unchanged.
    if (!seq || m_end->Value > seq->SequencerLen(Layer_ID, 0))
        return;
    seq->Fun_set_Range_R(Layer_ID, m_end->Value);
    SetFunRange();
}

void SeqPFun::TrE_Clicked(int index)
{
    SeqPolyClass *seq = model();
    if (!seq || index < 0 || index > 5)
        return;
    // A reference, so the flip changes the model's own mark; the lamp is then set from it and
    // cannot disagree.
    auto &mark = seq->Track_E[static_cast<std::size_t>(index)];
    mark = !mark;
    TrE(index)->SetValue(mark);
}

// The argument tells whether the function or riff did something; the message appears only when it
// is false.
void SeqPFun::Warning(bool any)
{
    if (any)
        return;
    m_stat->setVisible(true);
    m_stat->Caption(QString::fromLatin1(WarningText));
    // Starting a running timer begins its two seconds again, so a repeated warning stays up for
    // the full time.
    m_timer1.start();
    m_stat->move(m_stat->x(), 310);
}

void SeqPFun::ApplyFunction(const QString &name)
{
    const std::string text = name.toStdString();
    const bool any = PolySeq_Functions_Module::ApplyFunction(Layer_ID, text);
    // After a shift that did something, the captions and scrollers are read again from the model's
    // range; the other functions leave them as shown.
    if (any && (text == "Shift Left" || text == "Shift Right"))
        SetFunRange();
    Warning(any);
}

void SeqPFun::List2_CellClick(int row)
{
    // The highlight is removed before the function runs, so the rows behave like push buttons and
    // not like a lasting choice.
    m_functions->setCurrentRow(-1);
    m_functions->clearSelection();
    if (row >= 0 && row < m_functions->count())
        ApplyFunction(m_functions->item(row)->text());
    if (SqS_Surface_Control *s = surface())
        s->SET_SURFACE();
}

void SeqPFun::List11_CellClick(int row)
{
    m_functions->setCurrentRow(-1);
    m_functions->clearSelection();
    if (row < 0 || row >= m_riffs->count())
        return;
    const bool any =
        PolySeq_Functions_Module::ApplyRiffs(Layer_ID, m_riffs->item(row)->text().toStdString());
    // The surface is redrawn only when the riff was applied, whereas List2_CellClick redraws after
    // every click.
    if (any)
        if (SqS_Surface_Control *s = surface())
            s->SET_SURFACE();
    Warning(any);
}

// Texts are placed from the positions of the lamps and scrollers, so they follow if those are
// moved. The first lamp at 27, 40 puts its "Track: 1" at 57, 50.
void SeqPFun::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Sequen_Module::MakeBackGround(g, width(), height());
    g.setPen(Qt::white);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(11);
    font.setBold(true);
    g.setFont(font);
    g.drawText(10, 20, QStringLiteral("Include Tracks:"));
    font.setBold(false);
    g.setFont(font);
    for (int i = 0; i < 6; ++i)
        g.drawText(TrE(i)->x() + 30, TrE(i)->y() + 10, QStringLiteral("Track: %1").arg(i + 1));
    g.drawText(m_start->x(), m_start->y() - 8, QStringLiteral("From Step: "));
    g.drawText(m_start->x(), m_end->y() - 8, QStringLiteral("To Step: "));
}

void SeqPFun::changeEvent(QEvent *event)
{
    // Losing activation stops the range marking at the surface's next drawing.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        if (SqS_Surface_Control *s = surface())
            s->HasStepsSelected = false;
    QDialog::changeEvent(event);
}

// A true result means the key was used as a shortcut and must go no further.
bool SeqPFun::Event_KeyDown(const std::string &key)
{
    return Key_Piano_Module::isShortcut(key, true);
}

void SeqPFun::keyPressEvent(QKeyEvent *event)
{
    // Keys that are not shortcuts go on to QDialog, which keeps its usual handling of keys such as
    // Escape.
    if (Event_KeyDown(VirtualKeyboard::typedKey(*event)))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

bool SeqPFun::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast to QKeyEvent is valid only for key events.
    // Returning true keeps a used key from the list; the others, such as the arrows, reach it as
    // usual.
    if (event->type() == QEvent::KeyPress &&
        Event_KeyDown(VirtualKeyboard::typedKey(static_cast<QKeyEvent &>(*event))))
        return true;
    return QDialog::eventFilter(watched, event);
}

void SeqPFun::closeEvent(QCloseEvent *event)
{
    // The range marking belongs to the open dialog, so it is switched off here; the surface itself
    // is not redrawn at this point.
    if (SqS_Surface_Control *s = surface())
        s->HasStepsSelected = false;
    // Cleared at once, because the destructor runs only when Qt carries out the deferred deletion.
    newUpdateModule::SeqPFun_Win = false;
    event->accept();
}
