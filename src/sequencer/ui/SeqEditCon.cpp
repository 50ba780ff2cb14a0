/*
 * Assembles the sequencer editor from its note surface, lanes, scales, scroll bars and buttons,
 * and lays them out again on every resize. The constructor builds the children, wires them, and
 * only then runs Event_Open, which sets the fixed corner positions and calls ResizeMe. There the
 * surface gets its size first, and the lanes, scales and bars are placed from the result. The
 * track choice goes through Sequen_Module, and painting only copies a cached background.
 */
#include "sequencer/ui/SeqEditCon.h"

#include "controls/LedCheckClassLb.h"
#include "controls/UlKBut.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "model/Declaration_Module.h"
#include "platform/gui/MainWindowHooks.h"
#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/NoteVelCntr.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/Scroll_Timer.h"
#include "sequencer/ui/Sequen_Module_Paint.h"
#include "sequencer/ui/SqS_CapTie_control.h"
#include "sequencer/ui/SqS_CapVel_Control.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Mode_Control.h"
#include "sequencer/ui/SqS_Surface_Control.h"
#include "sequencer/ui/SqS_Velocity_Control.h"
#include "sequencer/ui/SqS_Ver_Control.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

// The surface starts where the mode control ends, which Event_Open puts at 16, 24 with a size of
// 60 by 20: 16 + 60 = 76 and 24 + 20 = 44. Change both places together.
constexpr int SurfaceLeft = 76;
constexpr int SurfaceTop = 44;
constexpr int Gap = 2;
// The top row as laid out for a window wide enough: the length bar, then "FUNCTIONS" and "Play
// Notes" right of it.
constexpr int LengthBarWidth = 453;
constexpr int FunctionsLeft = 680;
constexpr int PlayNotesLeft = 759;
constexpr int PlayNotesWidth = 85;
constexpr int RightMargin = 16;

QLabel *label(QWidget *parent, const QString &text, QRgb colour, Qt::Alignment align, int size,
              QRect bounds)
{
    auto *l = new QLabel(text, parent);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    l->setPalette(palette);
    l->setAlignment(align | Qt::AlignVCenter);
    // A size of 0 keeps the inherited font, as the message line does.
    if (size > 0) {
        QFont font = l->font();
        font.setPixelSize(size);
        l->setFont(font);
    }
    l->setGeometry(bounds);
    return l;
}

SQ_ScrollClass *bar(QWidget *parent, int orient, QRect bounds)
{
    auto *b = new SQ_ScrollClass(parent);
    b->Orient = orient;
    // A bar starts with the range 0..63, the indices of 64 steps, and a press beside its thumb
    // moves it by 2.
    b->Max = 63;
    b->LargeChange = 2;
    b->setGeometry(bounds);
    return b;
}

} // namespace

SeqEditCon::SeqEditCon(QWidget *parent)
    : QWidget(parent)
{
    // The widget is still hidden here, so Qt delays the resize event and ResizeMe does not run
    // before the children exist. Event_Open's own ResizeMe call then works with this size.
    resize(1000, 600);
    buildLanes();
    buildBars();
    buildButtons();
    wireLanes();
    wireBars();
    // Empties the message line once, 7 s after the editor is made.
    m_timer2.setSingleShot(true);
    m_timer2.setInterval(7000);
    QObject::connect(&m_timer2, &QTimer::timeout, this, [this] { m_info->clear(); });
    m_timer2.start();
    // Focus by click as well as by Tab, so that keyPressEvent gets the typed keys.
    setFocusPolicy(Qt::StrongFocus);
    Event_Open();
}

SeqEditCon::~SeqEditCon() = default;

void SeqEditCon::buildLanes()
{
    // Most positions and widths given here are provisional, as Event_Open and ResizeMe replace
    // them. The heights of the velocity, caption and tie lanes stay, and ResizeMe subtracts them
    // from the window's height.
    m_surf = new SqS_Surface_Control(this);
    m_surf->setGeometry(15, 22, 684, 325);
    m_vel = new SqS_Velocity_Control(this);
    m_vel->setGeometry(119, 311, 736, 127);
    m_capV = new SqS_CapVel_Control(this);
    m_capV->setGeometry(119, 450, 736, 20);
    m_nvc = new NoteVelCntr(this);
    m_nvc->setGeometry(-7, 370, 100, 121);
    m_labVel = label(this, QStringLiteral("Vel:"), 0xDADADA, Qt::AlignRight, 12, {44, 514, 24, 20});
    m_staticText1 = label(this, QStringLiteral("Sequencer Length:"), 0xE0E0E0, Qt::AlignLeft, 11,
                          {116, 3, 99, 15});
    // Widens the caption beyond 99 pixels where the font in use needs more room for the text.
    m_staticText1->resize(std::max(99, m_staticText1->sizeHint().width()), 15);
    m_scrLen = bar(this, 1, {220, 2, LengthBarWidth, 18});
    m_svc = new SqS_Ver_Control(this);
    m_shc = new SqS_Hor_Control(this);
    m_shc->setGeometry(-25, 46, 20, 19);
    m_smc = new SqS_Mode_Control(this);
    m_labTie = label(this, QStringLiteral("Tie:"), 0xDADADA, Qt::AlignRight, 12, {44, 539, 24, 20});
    m_capT = new SqS_CapTie_control(this);
    m_capT->setGeometry(119, 514, 736, 20);
}

void SeqEditCon::buildBars()
{
    m_sliderT = bar(this, 0, {858, 22, 18, 325});
    m_sliderL = bar(this, 1, {137, 476, 536, 18});
    // Made before wireBars runs; the arrows of the bars share this one timer.
    m_scrollTm = new Scroll_Timer(this);
}

void SeqEditCon::buildButtons()
{
    m_functions = new UlKBut(this);
    m_functions->setGeometry(FunctionsLeft, 3, 69, 17);
    m_functions->SetMe(QStringLiteral("FUNCTIONS"), UlKBut::OwnCommand, 202);
    QObject::connect(m_functions, &UlKBut::Changed, this, [this] { SeqFunctions_Changed(); });
    for (int i = 0; i < 6; ++i) {
        auto *button = new UlKBut(this);
        button->Index = i;
        button->setGeometry(-25, 377 + 18 * i, 28, 14);
        button->SetMe(QString::number(i + 1), UlKBut::OwnCommand, 77);
        // The button shows 1..6 while the track passed on is 0..5. The index is captured by value
        // because the loop variable is gone when a click arrives.
        QObject::connect(button, &UlKBut::Changed, this, [i] { Sequen_Module::SetCurTrack(i); });
        m_tracks[static_cast<std::size_t>(i)] = button;
    }
    m_labTrack =
        label(this, QStringLiteral("Track"), 0xDADADA, Qt::AlignLeft, 12, {-25, 353, 42, 20});
    m_info = label(this, QString(), 0xC0C0C0, Qt::AlignLeft, 0, {192, 560, 755, 20});
    m_autoNote = new LedCheckClassLb(this);
    m_autoNote->setGeometry(PlayNotesLeft, 4, PlayNotesWidth, 14);
    m_autoNote->Caption = QStringLiteral("Play Notes");
    m_autoNote->tSize = 10;
    m_autoNote->setToolTip(QStringLiteral("If enabled, a  selected note will be played."));
    QObject::connect(m_autoNote, &LedCheckClassLb::Clicked, this, [this] {
        // Without an edit view the click changes only the box itself; nothing is passed on later
        // when a view appears.
        if (SeqX_Module::SEQ_EDIT)
            SeqX_Module::SEQ_EDIT->PlayNotes_Enabled = m_autoNote->Value;
    });
    m_reqst = new UlKBut(this);
    m_reqst->setGeometry(29, 3, 69, 17);
    m_reqst->setToolTip(QStringLiteral("Request surrent program"));
    m_reqst->SetMe(QStringLiteral("REFRESH"), UlKBut::OwnCommand, 202);
    QObject::connect(m_reqst, &UlKBut::Changed, this, [this] { Reqst_Changed(); });
    // A diagnostic opener for the developer: laid out hidden, and nothing shows it.
    m_seqDeb = new UlKBut(this);
    m_seqDeb->setGeometry(102, 3, 69, 17);
    m_seqDeb->SetMe(QStringLiteral("DEBUG"), UlKBut::OwnCommand, 202);
    m_seqDeb->hide();
    QObject::connect(m_seqDeb, &UlKBut::Changed, this, [] { SeqDeb_Changed(); });
}

void SeqEditCon::SeqDeb_Changed()
{
    mainWindowHooks().showSequencerDebug();
}

void SeqEditCon::Event_Open()
{
    // Qt skips erasing the background, which works because paintEvent covers the whole widget with
    // m_buff.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_smc->setGeometry(16, 24, 60, 20);
    m_shc->setGeometry(SurfaceLeft, 24, m_shc->width(), 19);
    m_svc->setGeometry(16, SurfaceTop, 60, m_svc->height());
    m_surf->move(SurfaceLeft, SurfaceTop);
    // Has to follow the moves above: ResizeMe reads the surface's corner and the note column's
    // left edge back from the widgets.
    ResizeMe();
    Sequen_Module::SetCurTrack(0);
    SetCurTrackButtons();
    m_surf->VisibleTracks({true, true, true, true, true, true});
}

void SeqEditCon::ResizeMe()
{
    const int W = width();
    const int H = height();
    const int x0 = m_surf->x();
    const int y0 = m_surf->y();
    // The surface gets the height the fixed rows leave. In the 600-pixel editor that is 600 - 44 -
    // 127 - 20 - 20 - 18 - 8 - 10 = 353, of which ResizeSurf is given 333.
    int h = H - y0 - m_vel->height() - m_capV->height() - m_capT->height() - m_sliderL->height() -
            4 * Gap - 10;
    if (h < 10)
        h = 20;
    // No wider than the 64 steps: past them there is nothing to show.
    m_surf->ResizeSurf(std::min(W - x0 - 20, 64 * SqS_Surface_Control::StepWidth), h - 20);
    // Read back from the surface instead of reusing the requested numbers, so the ruler, lanes and
    // bars line up with the size it really took.
    const int sw = m_surf->width();
    const int sh = m_surf->height();
    m_shc->ResizeMe(sw);
    m_svc->ResizeVerCnt(60, sh);
    m_sliderT->move(x0 + sw + 3, y0);
    m_sliderT->setSize(sh);
    // The velocity scale is made 26 pixels wide further down, so this left edge of 16 + 60 - 26 =
    // 50 lets it end at 76, where the lanes begin.
    m_nvc->move(m_svc->x() + 60 - 26, m_nvc->y());
    m_vel->move(x0, m_vel->y());
    m_capV->move(x0, m_capV->y());
    m_sliderL->move(x0, m_sliderL->y());
    // Each row starts Gap pixels below the one before. With a surface 333 high, y1 is 379, y2 is
    // 379 + 127 + 2 = 508, y3 is 530 and y4 is 552, and the message line ends at 588.
    const int y1 = y0 + sh + Gap;
    m_vel->move(m_vel->x(), y1);
    m_nvc->move(m_nvc->x(), y1);
    m_labTrack->move(10, y1);
    for (int i = 0; i < 6; ++i)
        m_tracks[static_cast<std::size_t>(i)]->move(12, y1 + 20 + 18 * i);
    const int y2 = y1 + m_vel->height() + Gap;
    m_nvc->resize(m_nvc->width(), m_vel->height());
    m_capV->move(m_capV->x(), y2);
    m_labVel->move(m_labVel->x(), y2);
    const int y3 = y2 + m_capV->height() + Gap;
    m_capT->setGeometry(x0, y3, sw, m_capT->height());
    m_labTie->move(m_labTie->x(), y3);
    const int y4 = y3 + m_capT->height() + Gap;
    m_sliderL->move(m_sliderL->x(), y4);
    m_capV->resize(sw, m_capV->height());
    m_vel->resize(sw, m_vel->height());
    m_sliderL->setSize(sw);
    m_nvc->resize(26, m_nvc->height());
    m_info->move(50, y4 + 16);
    // A message standing in the line does not survive a resize.
    m_info->clear();
    // A narrower window moves "FUNCTIONS" and "Play Notes" in from the right edge; the length
    // bar gives up what they need.
    const int shift = std::min(0, W - RightMargin - (PlayNotesLeft + PlayNotesWidth));
    // Shifting starts below a width of 859 + 1 = 860. At 800 the shift is -60: the bar shrinks to
    // 393 and ends at 613, "FUNCTIONS" moves to 620, and "Play Notes" ends at 784, 16 short of the
    // edge.
    m_scrLen->setSize(LengthBarWidth + shift);
    m_functions->move(FunctionsLeft + shift, m_functions->y());
    m_autoNote->move(PlayNotesLeft + shift, m_autoNote->y());
    // A new size changes how far the steps and rows reach (the first showing lays out a surface
    // that was scrolled at its smaller, made size): the surface takes its position back into
    // range, and the lanes, the ruler, the note names, which the new size starts at row 0, and
    // both bars follow it.
    m_surf->SetPosition(Sequen_Module::Cur_Track, m_surf->pLeft, m_surf->pTop, true);
    m_svc->SetPosition(Sequen_Module::Cur_Track, m_surf->pTop, true);
    // Notify is false, so the bars take the surface's position without raising Changed as a user's
    // scroll would.
    m_sliderT->SetPosition(m_surf->pTop, false);
    m_sliderL->SetPosition(m_surf->pLeft, false);
}

void SeqEditCon::init_BUFF()
{
    // Called from both the resize and the paint; an unchanged size keeps the picture, so the
    // background is drawn once per size. Anything else that should alter it must also discard
    // m_buff.
    if (m_buff.width() == width() && m_buff.height() == height())
        return;
    m_buff = QImage(width(), height(), QImage::Format_RGB32);
    m_buff.fill(Qt::black);
    QPainter g(&m_buff);
    Sequen_Module::MakeBackGround(g, width(), height());
}

void SeqEditCon::paintEvent(QPaintEvent *)
{
    init_BUFF();
    QPainter p(this);
    p.drawImage(0, 0, m_buff);
}

void SeqEditCon::resizeEvent(QResizeEvent *)
{
    ResizeMe();
    // The background is made for the new size here, not in the paint that follows.
    init_BUFF();
}

// Ignores its argument and works on the layer in Layer_ID, where 0 is the first and any other
// value the second. Does nothing while there is no edit view.
void SeqEditCon::Center_This(std::int64_t)
{
    PolySeqClass *view = SeqX_Module::SEQ_EDIT.get();
    if (!view || !view->Seq_S[0])
        return;
    const std::int64_t length = view->SequencerLen(Layer_ID, 0);
    const std::size_t layer = Layer_ID == 0 ? 0 : 1;
    const std::int64_t top = view->Seq_S[layer]->Center_it(length);
    // The surface scrolls to the mirrored value: a result of 72 from Center_it becomes position
    // 55.
    ScrollSurf(127 - top);
}

void SeqEditCon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The track buttons open (and clear their state) with the first showing, after the
    // editor's own opening has chosen the track.
    if (!m_shown) {
        // Qt sends a show event each time the editor reappears; later ones leave the buttons as
        // they are.
        m_shown = true;
        SetCurTrackButtons();
    }
}

bool SeqEditCon::Event_KeyDown(const std::string &key)
{
    return mainWindowHooks().isShortcut(key);
}

void SeqEditCon::keyPressEvent(QKeyEvent *event)
{
    // A key the hook claims ends here, since Qt delivers key events as accepted. The base handler
    // ignores other keys, which lets Qt offer them to the parent widget.
    if (!Event_KeyDown(VirtualKeyboard::typedKey(*event)))
        QWidget::keyPressEvent(event);
}
