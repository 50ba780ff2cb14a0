#include "editor/TopFrame.h"

#include "controls/rev_Module.h"
#include "editor/Group_Voice_Module.h"
#include "editor/MIDIIndicator.h"
#include "editor/OLEDClass.h"
#include "editor/OnLineClass.h"
#include "editor/ParBar.h"
#include "editor/ProgramRowPainter.h"
#include "editor/Section_Class.h"
#include "editor/StatusLabel.h"
#include "editor/WidgetBounds.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Errors.h"
#include "platform/gui/Pictures.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

TopFrame *live = nullptr;

constexpr std::int64_t masterType = 1;
constexpr std::int64_t clockType = 10;
constexpr std::int64_t arpType = 12;
constexpr std::int64_t seqPRType = 13;
constexpr float sectionTop = 24;
constexpr int offScreen = -500;
constexpr int onLinePeriod = 500;

// Right of the MIDI lamps, along the top row; the sections below begin at y 24.
const QRect midiStatusPlace(630, 3, 360, 14);
constexpr int midiStatusRowHeight = 24;
constexpr int midiStatusMargin = 6;
// Narrower than this, two lines right of the lamps hold too little to be worth it.
constexpr int leastWrappedWidth = 120;

const QColor ground(0x23, 0x23, 0x23);
const QColor separator(0xD1, 0xD1, 0xD1);

std::size_t slot(std::int64_t type)
{
    return static_cast<std::size_t>(type);
}

// A section's rectangle takes the size of its picture (0 x 0 when the picture is missing,
// which leaves that section empty instead of failing the whole frame).
void takePictureSize(std::int64_t type)
{
    const QPixmap &picture = platform::Pictures::get(QStringLiteral("section_%1").arg(type));
    Group_Voice_Module::GR_W[slot(type)] = static_cast<float>(picture.width());
    Group_Voice_Module::GR_H[slot(type)] = static_cast<float>(picture.height());
}

} // namespace

TopFrame::TopFrame(QWidget *parent)
    : QWidget(parent)
{
    setGeometry(6, 0, 992, ToolBarHeight);
    m_oled = new OLEDClass(this);
    m_paramBar = new ParBar(this);
    m_indicator = new MIDIIndicator(this);
    m_statT = new StatusLabel(this);
    m_statT->setGeometry(924, 43, 260, 28);
    m_statT->hide();
    m_statR = new StatusLabel(this);
    m_statR->setGeometry(924, 3, 260, 28);
    m_master = makeSection(masterType, 10, 20, 96, 96);
    m_clock = makeSection(clockType, 364, 67, 30, 37);
    m_arp = makeSection(arpType, 425, 67, 71, 37);
    m_seqPR = makeSection(seqPRType, 535, 67, 52, 35);
    m_timerOnLine.setPeriod(onLinePeriod);
    m_timerOnLine.setAction([this] { TimerONLINE_Action(); });
    m_onLine = new OnLineClass(this);
    m_midiStatus = new QLabel(this);
    m_midiStatus->setObjectName("MidiStatus");
    m_midiStatus->setGeometry(midiStatusPlace);
    m_midiStatus->setFont(rev_Module::systemFont(10, true));
    m_midiStatus->setStyleSheet(QStringLiteral("color: #FFB040; background: #232323"));
    // MIDI may have failed before the frame existed: start from what is known now.
    showMidiStatus(QString::fromStdString(MIDI_Port_Module::problemText()));
    live = this;
    Event_Open();
}

TopFrame::~TopFrame()
{
    if (live == this)
        live = nullptr;
}

TopFrame *TopFrame::current()
{
    return live;
}

Section_Class *TopFrame::makeSection(std::int64_t type, int left, int top, int width, int height)
{
    auto *section = new Section_Class(type, this);
    section->setGeometry(left, top, width, height);
    section->ScaleSEC = SectionScale;
    section->isVisible = false;
    return section;
}

void TopFrame::TimerONLINE_Action()
{
    m_onLine->Status();
    // A request the synthesizer left unanswered shows it off line here: MIDI Setup says the same.
    if (!TransferLink::isOnLine())
        midiHooks().synthesizerUnreachable();
}

void TopFrame::Event_Open()
{
    using namespace Group_Voice_Module;
    GR_T[slot(masterType)] = sectionTop;
    takePictureSize(masterType);
    for (const std::int64_t type : {clockType, arpType, seqPRType}) {
        GR_T[slot(type)] = GR_T[slot(masterType)];
        takePictureSize(type);
    }
    const float s = SectionScale;
    const std::array<Section_Class *, 4> sections{m_master, m_clock, m_arp, m_seqPR};
    for (Section_Class *section : sections)
        section->InitializeMe();
    for (Section_Class *section : sections)
        section->Scale_Sector(s);

    // One row: master at the left edge, clock 10 pixels right of the display, arpeggiator and
    // sequencer each after the previous one's scaled width and a scaled 6-pixel gap. The
    // running sum keeps its fraction; only the placing truncates.
    GR_L[slot(masterType)] = 10;
    GR_L[slot(clockType)] = static_cast<float>(m_oled->x() + m_oled->width() + 10);
    GR_L[slot(arpType)] = static_cast<float>(static_cast<double>(GR_L[slot(clockType)]) +
                                             (static_cast<double>(GR_W[slot(clockType)]) + 6) * s);
    GR_L[slot(seqPRType)] = static_cast<float>(static_cast<double>(GR_L[slot(arpType)]) +
                                               (static_cast<double>(GR_W[slot(arpType)]) + 6) * s);
    for (Section_Class *section : sections)
        section->setPosition(static_cast<int>(GR_L[slot(section->GroupType)]),
                             static_cast<int>(GR_T[slot(section->GroupType)]));
    for (Section_Class *section : sections)
        section->ShowMe();

    ScaleMe(1.0f);

    m_statR->move(m_statR->x(), offScreen);
    m_statT->move(m_statT->x(), offScreen);
    m_statR->hide();
    m_statT->hide();
}

void TopFrame::Event_Paint(QPainter &g)
{
    g.fillRect(QRect(0, 0, width(), height()), ground);
    for (const Section_Class *section : {m_clock, m_arp})
        g.fillRect(QRect(section->x() + section->width(), section->y(), 2, section->height()),
                   separator);
}

void TopFrame::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void TopFrame::ScaleMe(float scale)
{
    if (scale == ScaleWN)
        return;
    ScaleWN = scale;
    m_oled->ScaleMe(scale);
}

void TopFrame::setBounds(std::int64_t left, std::int64_t top, std::int64_t width,
                         std::int64_t height)
{
    WidgetBounds::setBounds(*this, left, top, width, height);
}

void TopFrame::showProgram(ULK_Program &program)
{
    for (Section_Class *section : {m_seqPR, m_arp, m_clock})
        section->ParamS_SetValueA();
    if (!program.OK())
        return;
    QString category;
    try {
        category = QString::fromStdString(program.Category());
    } catch (const platform::NilObjectError &) {
        // No library yet (early start-up, tests): the display shows no category.
    }
    m_oled->setLCD(ProgramRowPainter::shownName(program.Name()), category,
                   QString::fromStdString(Declaration_Module::FormatPrg(Program_Module::Cur_SBn,
                                                                        Program_Module::Cur_SPr)));
}

void TopFrame::showMidiStatus(const QString &text)
{
    m_midiStatusText = text;
    m_midiStatus->setToolTip(text);
    placeMidiStatus();
}

void TopFrame::placeMidiStatus()
{
    // The status keeps to the free place right of the lamps, at any length: it covers no
    // control and not the ON-LINE word. What does not fit there is shortened, its whole text
    // one hover away; where the frame leaves no place at all, the frame's ground holds it.
    const QString &text = m_midiStatusText;
    const QFontMetrics metrics(m_midiStatus->font());
    const int right = width() - midiStatusMargin;
    const int room = right - midiStatusPlace.left();
    const int lineHeight = midiStatusPlace.height();
    const bool placed = !text.isEmpty() && room >= 3 * metrics.horizontalAdvance(QChar(0x2026));
    setToolTip(placed ? QString() : text);
    m_midiStatus->setVisible(placed);
    if (!placed) {
        m_midiStatus->setText(text);
        return;
    }
    const auto oneLine = [&](const QString &shown) {
        m_midiStatus->setWordWrap(false);
        m_midiStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_midiStatus->setText(shown);
        m_midiStatus->setGeometry(midiStatusPlace.left(), midiStatusPlace.top(), room, lineHeight);
    };
    const auto wrapped = [&](const QString &shown) {
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, room, 10 * lineHeight), Qt::TextWordWrap, shown);
        if (room < leastWrappedWidth || needed.height() > midiStatusRowHeight)
            return false;
        m_midiStatus->setWordWrap(true);
        m_midiStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_midiStatus->setText(shown);
        m_midiStatus->setGeometry(midiStatusPlace.left(), 0, room, midiStatusRowHeight);
        return true;
    };
    if (metrics.horizontalAdvance(text) <= room) {
        oneLine(text);
        return;
    }
    if (wrapped(text))
        return;
    // Two lines: the words that fit the first, the rest shortened to the second.
    const QStringList words = text.split(QLatin1Char(' '));
    QString first;
    qsizetype taken = 0;
    while (taken < words.size()) {
        const QString longer = taken == 0 ? words[0] : first + QLatin1Char(' ') + words[taken];
        if (metrics.horizontalAdvance(longer) > room)
            break;
        first = longer;
        ++taken;
    }
    // One pixel less than the room, or the wrap could take the shortened rest for two lines.
    const QString rest = words.mid(taken).join(QLatin1Char(' '));
    if (taken > 0 && wrapped(first + QLatin1Char(' ') +
                             metrics.elidedText(rest, Qt::ElideRight, room - 1)))
        return;
    oneLine(metrics.elidedText(text, Qt::ElideRight, room));
}

void TopFrame::resizeEvent(QResizeEvent *)
{
    placeMidiStatus();
}

void TopFrame::installHooks()
{
    midiHooks().midiStatus.set([](const std::string &text) {
        if (TopFrame *frame = current())
            frame->showMidiStatus(QString::fromStdString(text));
    });
    midiHooks().lampIn.set([] {
        if (TopFrame *frame = current())
            frame->M_INDI()->Trigger_IN();
    });
    midiHooks().lampOut.set([] {
        if (TopFrame *frame = current())
            frame->M_INDI()->Trigger_OUT();
    });
    midiHooks().lampKeyboard.set([] {
        if (TopFrame *frame = current())
            frame->M_INDI()->Trigger_KBD();
    });
    midiHooks().startOnLineTimer.set([] {
        if (TopFrame *frame = current())
            frame->TimerONLINE().setMode(platform::Timer::Mode::Single);
    });
    midiHooks().onLineChanged.set([] {
        if (TopFrame *frame = current())
            frame->STAT_OnLine()->Status();
    });
}
