/*
 * Lays out the edit panel's eleven sections, its two envelope graphs and its segm7_Class display,
 * and scrolls among them. The constructor builds the parts and Event_Open initialises and scales
 * them; from then on setVoiceBounds calls ArrangeEdit when the rectangle or the scale has changed.
 * ArrangeEdit places the sections relative to the selected one, then the graphs and the display
 * relative to their sections. Scale and scroll position live in Group_Voice_Module, and the graph
 * values come from the shared edit buffer. A dropped single-program file is handed to
 * File_Manager.
 */
#include "editor/EditA_Con.h"

#include "editor/EnvClass.h"
#include "editor/Group_Voice_Module.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "editor/WidgetBounds.h"
#include "editor/segm7_Class.h"
#include "files/File_Manager.h"
#include "files/Migration_Module.h"
#include "files/Q6_FileTypes.h"
#include "model/Declaration_Module.h"
#include "platform/core/Errors.h"
#include "platform/core/SystemPath.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

EditA_Con *livePanel = nullptr;

constexpr int sectionMargin = 32;

// Envelope bindings: attack, decay, sustain, release of the filter (0) and amplifier (1).
constexpr std::array<std::array<std::int64_t, 4>, 2> envelopeParameters{
    {{40, 42, 44, 46}, {41, 43, 45, 47}}};

// trunc() of a double toward zero, as an integer.
std::int64_t whole(double value)
{
    return static_cast<std::int64_t>(std::trunc(value));
}

// Stored as single precision first, then truncated (graph and display coordinates).
int wholeSingle(double value)
{
    // 2.99999999 becomes 3 in single precision and stays 3, where whole would give 2.
    return static_cast<int>(std::trunc(static_cast<float>(value)));
}

std::uint8_t editByte(std::int64_t index)
{
    // With no edit buffer, or one that is not OK, every byte reads as 0 and the graphs are still
    // drawn.
    const auto &edit = Declaration_Module::EVL_EDIT;
    return edit && edit->OK() ? edit->byteAt(index) : 0;
}

} // namespace

EditA_Con::EditA_Con(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("EdPA");
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setGeometry(32, 32, 900, 700);

    struct Design
    {
        std::int64_t section;
        const char *name;
        int left, top, width, height;
    };
    // Created in this order, which is also the tab order; positions are replaced by the first
    // arrangement.
    constexpr std::array<Design, 11> designs{{
        {6, "SECTOR_06_osc", 13, 184, 181, 27},
        {3, "SECTOR_03_lfo", 13, 80, 181, 27},
        {4, "SECTOR_04_pmod", 10, 124, 184, 16},
        {5, "SECTOR_05_glideUni", 13, 151, 181, 27},
        {7, "SECTOR_07_prog", 27, 300, 150, 46},
        {8, "SECTOR_08_filter", 419, 316, 201, 68},
        {9, "SECTOR_09_amp", 337, 184, 181, 59},
        {2, "SECTOR_02_afterT", 13, 41, 188, 27},
        {14, "SECTOR_14_FXA", 33, 556, 188, 27},
        {11, "SECTOR_11_Misc", 33, 424, 188, 27},
        {15, "SECTOR_15_FXB", 33, 612, 188, 27},
    }};
    for (const Design &d : designs) {
        auto *s = new Section_Class(d.section, this);
        s->setObjectName(QString::fromLatin1(d.name));
        s->setGeometry(d.left, d.top, d.width, d.height);
        // Stored under the section number, not the creation order, which is what section() looks
        // up. The panel is the parent and so deletes the sections, graphs and display.
        m_sections[static_cast<std::size_t>(d.section)] = s;
    }
    m_seg7 = new segm7_Class(this);
    m_seg7->setObjectName("SEG7");
    m_seg7->setGeometry(604, 96, 100, 100);
    const std::array<QRect, 2> graphDesign{QRect(632, 255, 90, 36), QRect(481, 102, 90, 36)};
    for (std::size_t i = 0; i < m_env.size(); ++i) {
        m_env[i] = new EnvClass(this);
        m_env[i]->setObjectName(QStringLiteral("EnvA%1").arg(i));
        m_env[i]->setGeometry(graphDesign[i]);
        m_env[i]->hide();
    }
    // Set before Event_Open, so current() already answers with this panel while its parts are
    // initialised.
    livePanel = this;
    Event_Open();
}

EditA_Con::~EditA_Con()
{
    // A newer panel may have taken over by now; only the panel that is still current clears the
    // pointer.
    if (livePanel == this)
        livePanel = nullptr;
}

EditA_Con *EditA_Con::current()
{
    return livePanel;
}

Section_Class *EditA_Con::section(std::int64_t number) const
{
    if (number < 0 || number >= static_cast<std::int64_t>(m_sections.size()))
        return nullptr;
    return m_sections[static_cast<std::size_t>(number)];
}

Section_Class *EditA_Con::SECTOR_02_afterT() const
{
    return section(2);
}
Section_Class *EditA_Con::SECTOR_03_lfo() const
{
    return section(3);
}
Section_Class *EditA_Con::SECTOR_04_pmod() const
{
    return section(4);
}
Section_Class *EditA_Con::SECTOR_05_glideUni() const
{
    return section(5);
}
Section_Class *EditA_Con::SECTOR_06_osc() const
{
    return section(6);
}
Section_Class *EditA_Con::SECTOR_07_prog() const
{
    return section(7);
}
Section_Class *EditA_Con::SECTOR_08_filter() const
{
    return section(8);
}
Section_Class *EditA_Con::SECTOR_09_amp() const
{
    return section(9);
}
Section_Class *EditA_Con::SECTOR_11_Misc() const
{
    return section(11);
}
Section_Class *EditA_Con::SECTOR_14_FXA() const
{
    return section(14);
}
Section_Class *EditA_Con::SECTOR_15_FXB() const
{
    return section(15);
}

EnvClass *EditA_Con::EnvA(std::int64_t index) const
{
    if (index < 0 || index > 1)
        throw platform::OutOfBoundsError("EnvA: no graph " + std::to_string(index));
    return m_env[static_cast<std::size_t>(index)];
}

void EditA_Con::Event_Open()
{
    // Each pass finishes before the next: all listed sections are initialised before the first is
    // scaled, and both graphs get InitializePar before either gets InitializeNR.
    for (const std::int64_t n : SectionOrder)
        section(n)->InitializeMe();
    for (const std::int64_t n : SectionOrder)
        section(n)->Scale_Sector(Group_Voice_Module::ScaleED);
    for (std::size_t i = 0; i < m_env.size(); ++i) {
        const auto &p = envelopeParameters[i];
        m_env[i]->InitializePar(p[0], p[1], p[2], p[3]);
    }
    for (std::size_t i = 0; i < m_env.size(); ++i) {
        const auto &p = envelopeParameters[i];
        m_env[i]->InitializeNR(p[0], p[1], p[2], p[3]);
    }
    SEG7_Open(*m_seg7);
    m_seg7->ScaleMe(Group_Voice_Module::ScaleED);
}

void EditA_Con::SEG7_Open(segm7_Class &display)
{
    display.ScaleMe(1.0f);
}

bool EditA_Con::Event_MouseDown(int, int)
{
    return false;
}

bool EditA_Con::Event_DropObject(const std::string &path)
{
    if (!Migration_Module::Check_Path(path))
        return false;
    return File_Manager::Drop_File(Migration_Module::GetFolderPath(path), 0,
                                   std::string(File_Manager::DropProgEdit), 0);
}

void EditA_Con::ScaleVoice()
{
    const float z = Group_Voice_Module::ScaleED;
    m_seg7->ScaleMe(z);
    for (const std::int64_t n : SectionOrder)
        section(n)->Scale_Sector(z);
}

void EditA_Con::setVoiceBounds(std::int64_t left, std::int64_t top, std::int64_t width,
                               std::int64_t height)
{
    // The geometry goes first because ArrangeEdit reads width() to decide which sections show. The
    // scale is compared as well: the same rectangle at another scale still needs a new
    // arrangement.
    WidgetBounds::setBounds(*this, left, top, width, height);
    const float z = Group_Voice_Module::ScaleED;
    if (left == mLeft && top == mTop && width == mWidth && height == mHeight && mScale == z)
        return;
    mLeft = left;
    mTop = top;
    mWidth = width;
    mHeight = height;
    mScale = z;
    ArrangeEdit(Group_Voice_Module::DispIndexL);
}

// Scrolls the panel so that the section with this index stands at the left margin, and puts the
// graphs and the display back on their sections. The index is raised to at least 1 and stored in
// the shared DispIndexL, which later calls from setVoiceBounds reuse.
void EditA_Con::ArrangeEdit(std::int64_t index)
{
    Group_Voice_Module::DispIndexL = index < 1 ? 1 : index;
    Q6_FunctionsModule::OrganizeEdit(2);
    const float z = Group_Voice_Module::ScaleED;
    const std::int64_t L =
        whole(static_cast<double>(Group_Voice_Module::sec_left(Group_Voice_Module::DispIndexL, z)));
    const std::int64_t T = wholeSingle(static_cast<double>(Group_Voice_Module::DispIndexT) * z);

    // Both go first, since a graph comes back only if its section is visible after the move.
    m_env[0]->hide();
    m_env[1]->hide();
    const std::int64_t W = width();
    // The sections move before the graphs are placed, as the graphs depend on the position and
    // isVisible of sections 8 and 9.
    for (const std::int64_t n : SectionOrder)
        setSection(n, L, T, W);

    const double zd = z;
    const Section_Class *filter = SECTOR_08_filter();
    const Section_Class *amp = SECTOR_09_amp();
    // Offsets from the section's corner at scale 1. With the filter at x 32 and scale 1.5 the
    // graphs start at 32 + 645 = 677 and are 492 x 132. Both take their left from the filter
    // section; only the tops differ.
    const int graphLeft = wholeSingle(filter->x() + 430 * zd);
    const int graphWidth = wholeSingle(328 * zd);
    const int graphHeight = wholeSingle(88 * zd);
    if (filter->isVisible) {
        m_env[0]->setEnvBounds(graphLeft, wholeSingle(filter->y() + 146 * zd), graphWidth,
                               graphHeight);
        m_env[0]->show();
        m_env[0]->raise();
        SetEnvelopes_A();
    }
    if (amp->isVisible) {
        m_env[1]->setEnvBounds(graphLeft, wholeSingle(amp->y() + 10 * zd), graphWidth, graphHeight);
        m_env[1]->show();
        m_env[1]->raise();
        SetEnvelopes_B();
    }
    // The editor view's section scroller follows, without its change event.
    if (auto *view = dynamic_cast<VoicesCont *>(parentWidget()))
        view->setSectionScroller(
            VoicesCont::groupOfSection(Group_Voice_Module::DispIndexL, Group_Voice_Module::is_HOR));

    const Section_Class *program = SECTOR_07_prog();
    m_seg7->hide();
    // Placed from section 7 whether that section is shown or not, so it follows the section as the
    // panel scrolls.
    m_seg7->move(wholeSingle(program->x() + 84 * zd), wholeSingle(program->y() + 37 * zd));
    m_seg7->show();
    m_seg7->raise();
    update();
}

int EditA_Con::wholeWidth()
{
    const float z = Group_Voice_Module::ScaleED;
    // The furthest right edge, not a sum of widths, so the order of the sections does not matter.
    // An edge at 1499.2 gives 1500 + 32 = 1532.
    double right = 0;
    for (const std::int64_t n : SectionOrder)
        right = std::max(right, static_cast<double>(Group_Voice_Module::sec_left(n, z)) +
                                    static_cast<double>(Group_Voice_Module::sec_width(n, z)));
    return static_cast<int>(std::ceil(right)) + sectionMargin;
}

void EditA_Con::setSection(std::int64_t number, std::int64_t L, std::int64_t T, std::int64_t W)
{
    Section_Class *s = section(number);
    if (!s || number == 1 || number == 10 || number == 12 || number == 13)
        return;
    const float z = Group_Voice_Module::ScaleED;
    // Measured from the selected section: with L 300, a section at 500 lands at 500 - 300 + 32 =
    // 232, and the selected one at 32.
    const auto x = whole(static_cast<double>(Group_Voice_Module::sec_left(number, z)) -
                         static_cast<double>(L) + sectionMargin);
    const auto y =
        whole(static_cast<double>(Group_Voice_Module::sec_top(number, z)) - static_cast<double>(T));
    // In a panel 900 wide, x 901 hides the section and 0 to 900 shows it. Left of 0 it keeps the
    // visibility it had and is only moved.
    if (x > W)
        s->HideMe();
    else if (x >= 0)
        s->ShowMe();
    s->setPosition(static_cast<int>(x), static_cast<int>(y));
}

void EditA_Con::loadEnvelope(EnvClass &graph, std::int64_t attack, std::int64_t decay,
                             std::int64_t sustain, std::int64_t release)
{
    // Decay and sustain are the X and Y of the same point 2; point 3 is not set here. The redraw
    // waits until all four values are in.
    graph.SetValueX(1, editByte(attack));
    graph.SetValueX(2, editByte(decay));
    graph.SetValueY(2, editByte(sustain));
    graph.SetValueX(4, editByte(release));
    graph.PaintMeP();
    graph.reDraw(false);
}

void EditA_Con::SetEnvelopes_A()
{
    const auto &p = envelopeParameters[0];
    loadEnvelope(*m_env[0], p[0], p[1], p[2], p[3]);
}

void EditA_Con::SetEnvelopes_B()
{
    const auto &p = envelopeParameters[1];
    loadEnvelope(*m_env[1], p[0], p[1], p[2], p[3]);
}

void EditA_Con::mousePressEvent(QMouseEvent *event)
{
    // Event_MouseDown answers false, so the press is ignored and Qt passes it on to the parent
    // widget.
    if (!Event_MouseDown(static_cast<int>(event->position().x()),
                         static_cast<int>(event->position().y())))
        event->ignore();
}

namespace {

// Only single-program files are offered to the drop handler.
bool isSingleProgramFile(const QUrl &url)
{
    return url.isLocalFile() &&
           Q6_FileTypes::Q6_SingleProgram().matches(platform::localFilePath(url));
}

} // namespace

void EditA_Con::dragEnterEvent(QDragEnterEvent *event)
{
    // The same test as in dropEvent: a drag not accepted here does not turn into a drop on this
    // panel.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && isSingleProgramFile(urls.front()))
        event->acceptProposedAction();
}

void EditA_Con::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first file of a drop counts.
    if (urls.isEmpty() || !isSingleProgramFile(urls.front()))
        return;
    // The system's bytes: a folder whose name is not UTF-8 is still the one the file is in.
    if (Event_DropObject(platform::localFilePath(urls.front()).string()))
        event->acceptProposedAction();
}
