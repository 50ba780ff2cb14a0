/*
 * Lays out the panel of voice sections above a strip of scrollers that sits on the view's bottom
 * edge. Change_ViewMode writes orientation and zoom into Group_Voice_Module and rebuilds the panel
 * through reset_ED, at once or by timer. Sideways jumps go through set_EDIT_LEFT and vertical
 * steps through set_EDIT_TOP. Changes of size, scale or vertical offset end in setBounds_ED, which
 * reads offset_TOP, so that offset must be set first.
 */
#include "editor/VoicesCont.h"

#include "controls/HorScroll_Class.h"
#include "controls/LscrollClass.h"
#include "controls/UlKBut.h"
#include "editor/EditA_Con.h"
#include "editor/EditViewModule.h"
#include "editor/Graph_Module.h"
#include "editor/Group_Voice_Module.h"
#include "editor/ParametersGroupItems.h"
#include "editor/ScrollCont.h"
#include "editor/Section_Class.h"
#include "editor/WidgetBounds.h"
#include "editor/Wood_Class.h"
#include "files/Preferences_Module.h"
#include "model/Q6_Scale_Module.h"
#include "platform/core/Errors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

VoicesCont *liveView = nullptr;

constexpr QRgb backColour = 0x202124;
constexpr int verticalStep = 20;
constexpr double horizontalHeight = 620;
constexpr double verticalHeight = 1220;

// Height of the whole panel at the current zoom: at ScaleED 1.5 it is 930 in the horizontal layout
// and 1830 in the vertical one.
double fullHeight()
{
    return (Group_Voice_Module::is_HOR ? horizontalHeight : verticalHeight) *
           static_cast<double>(Group_Voice_Module::ScaleED);
}

} // namespace

VoicesCont::VoicesCont(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("VoicesCont");
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 300, 300);
    m_panel = new EditA_Con(this);
    m_panel->setGeometry(187, 303, 342, 92);
    m_strip = new ScrollCont(this);
    m_strip->setGeometry(20, 20, 950, StripHeight);
    m_timerSc.setPeriod(100);
    m_timerSc.setAction([this] { TimerSc_Action(); });
    liveView = this;
    Event_Open();
}

VoicesCont::~VoicesCont()
{
    // The timer's action holds this view's pointer, so a pending run is called off before the view
    // goes.
    m_timerSc.setMode(platform::Timer::Mode::Off);
    // A newer view may have taken the place already; then it stays the current one.
    if (liveView == this)
        liveView = nullptr;
}

VoicesCont *VoicesCont::current()
{
    return liveView;
}

void VoicesCont::TimerSc_Action()
{
    reset_ED();
}

void VoicesCont::Event_Open()
{
    for (const std::int64_t n : EditA_Con::SectionOrder)
        m_panel->section(n)->HideMe();
    for (const std::int64_t n : EditA_Con::SectionOrder) {
        Section_Class *s = m_panel->section(n);
        // Far left of the panel's visible area; the vertical place is kept.
        s->move(-3000, s->y());
    }
}

void VoicesCont::setBounds(std::int64_t left, std::int64_t top, std::int64_t width,
                           std::int64_t height)
{
    offset_TOP = 0;
    WidgetBounds::setBounds(*this, left, top, width, height);
    setBounds_ED();
    adjust_Scroll();
}

void VoicesCont::Change_ViewMode(bool horizontal, float zoom, bool deferred)
{
    m_viewModeApplied = true;
    Group_Voice_Module::DispIndexL = 0;
    Group_Voice_Module::DispIndexT = 0;
    if (horizontal != Group_Voice_Module::is_HOR) {
        Group_Voice_Module::is_HOR = horizontal;
        Graph_Module::set_Surface();
    }
    // The button names the layout a press would lead to, not the one now shown.
    m_strip->TOGGLE_HV()->SetCaption(Group_Voice_Module::is_HOR ? QStringLiteral("VERTICAL")
                                                                : QStringLiteral("HORIZONTAL"));
    Group_Voice_Module::ScaleED = zoom;
    Group_Voice_Module::set_Group_LTWH();
    // mSC remembers the last zoom applied, so a change of orientation alone skips this step.
    if (mSC != Group_Voice_Module::ScaleED)
        Q6_Scale_Module::reset_OBX(Group_Voice_Module::ScaleED);
    mSC = Group_Voice_Module::ScaleED;
    if (deferred)
        m_timerSc.setMode(platform::Timer::Mode::Single);
    else
        reset_ED();
    // Scroller position 0 stands for the smallest zoom. Rounding matters because 1.15f * 100 is
    // slightly below 115 and truncation would give 114.
    m_strip->HorScale()->SetValue(std::lround(static_cast<double>(zoom) * 100) -
                                  Preferences_Module::SmallestZoomPercent);
    // The section scroller's range follows the layout at once, so its value never lies
    // past its end.
    m_strip->HorEScr()->Max = sectionScrollerRange();
    // Setting the old value again clamps it to the new range: position 5 of the horizontal layout
    // becomes 3 in the vertical one.
    setSectionScroller(m_strip->HorEScr()->Value);
    if (QWidget *main = window(); main && main != this) {
        try {
            ParametersGroupItems::apply(main, !Group_Voice_Module::is_HOR);
        } catch (const platform::NilObjectError &) {
            // A window without the main editor bar (a test's bare view) has no items to name.
        }
    }
}

void VoicesCont::ToggleView()
{
    setBounds_ED();
}

// Positions past the end of a table, and negative ones, give section 14. So position 6 in the
// horizontal layout and 3 in the vertical one stand for it; sectionScrollerRange and the loop in
// groupOfSection use the same two limits and must change along with the tables.
std::int64_t VoicesCont::sectionOfGroup(std::int64_t group, bool horizontal)
{
    static constexpr std::array<std::int64_t, 6> horizontalGroups{2, 3, 7, 6, 8, 11};
    static constexpr std::array<std::int64_t, 3> verticalGroups{2, 7, 6};
    if (group < 0)
        return 14;
    const auto i = static_cast<std::size_t>(group);
    if (horizontal)
        return i < horizontalGroups.size() ? horizontalGroups[i] : 14;
    return i < verticalGroups.size() ? verticalGroups[i] : 14;
}

// Reverse search of sectionOfGroup: section 7 gives 2 horizontally and 1 vertically. A section
// absent from the layout, such as 8 in the vertical one, gives 0, the same as the first group.
std::int64_t VoicesCont::groupOfSection(std::int64_t section, bool horizontal)
{
    for (std::int64_t group = 0; group <= (horizontal ? 6 : 3); ++group)
        if (sectionOfGroup(group, horizontal) == section)
            return group;
    return 0;
}

void VoicesCont::set_EDIT_LEFT(std::int64_t group)
{
    if (!m_panel->isVisible() || group == EditViewModule::mHorScr)
        return;
    // Recorded even when the panel fits whole, so a repeated call for the same group returns
    // early.
    EditViewModule::mHorScr = group;
    m_strip->HorEScr()->Max = sectionScrollerRange();
    // A panel that the view shows whole has nowhere to go sideways: it stays at its start
    // instead of hiding its left sections for empty room on the right.
    // The scroller keeps the user's position all the same.
    if (EditA_Con::wholeWidth() <= Edit_Width()) {
        m_panel->ArrangeEdit(0);
        setSectionScroller(group);
        return;
    }
    m_panel->ArrangeEdit(sectionOfGroup(group, Group_Voice_Module::is_HOR));
    // Kept within the range: the View > Parameters item 7 goes to the last group's place.
    setSectionScroller(group);
}

void VoicesCont::set_EDIT_TOP(std::int64_t step)
{
    // Step 3 puts the panel's top at -60, which moves its content up by 60 pixels.
    offset_TOP = -verticalStep * step;
    setBounds_ED();
}

// Returns true when the panel is taller than the room above the strip, and only then updates
// verticalScrollMax. With a need of 930 and a room of 500, 430 / 20 = 21.5 gives 21 steps.
bool VoicesCont::set_ScrollVertic()
{
    if (!isVisible())
        return false;
    const auto need = static_cast<std::int64_t>(std::trunc(fullHeight()));
    const std::int64_t room = height() - m_strip->height();
    if (room >= need)
        return false;
    verticalScrollMax =
        static_cast<std::int64_t>(std::trunc(static_cast<double>(need - room) / verticalStep));
    return true;
}

std::int64_t VoicesCont::sectionScrollerRange()
{
    return Group_Voice_Module::is_HOR ? 6 : 3;
}

std::int64_t VoicesCont::sectionScrollerMax() const
{
    return m_strip->HorEScr()->Max;
}

std::int64_t VoicesCont::sectionScrollerValue() const
{
    return m_strip->HorEScr()->Value;
}

std::int64_t VoicesCont::zoomScrollerValue() const
{
    return m_strip->HorScale()->Value;
}

std::string VoicesCont::toggleCaption() const
{
    return m_strip->TOGGLE_HV()->Caption.toStdString();
}

// The panel stays hidden while its offset and bounds change; setBounds_ED shows it again before
// the sections are arranged.
void VoicesCont::reset_ED()
{
    m_panel->hide();
    offset_TOP = 0;
    // Arranged from the start again, so the next jump to any group moves the panel.
    EditViewModule::mHorScr = 0;
    setBounds_ED();
    m_strip->update();
    m_panel->ArrangeEdit(0);
}

std::int64_t VoicesCont::Edit_Left() const
{
    return 0;
}

std::int64_t VoicesCont::Edit_Width() const
{
    // At least 10, so the panel and strip keep a positive width in a very narrow view.
    return std::max<std::int64_t>(width() - Edit_Left(), 10);
}

std::int64_t VoicesCont::Edit_Top_A() const
{
    return offset_TOP;
}

std::int64_t VoicesCont::Edit_Height_A() const
{
    const double full = fullHeight();
    // A negative offset adds to the height, so the lower edge stays at the strip: with a view of
    // 500, a strip of 40 and an offset of -60, the height is 520 and the panel ends at -60 + 520 =
    // 460. The full height caps the result.
    const std::int64_t available = height() - m_strip->height() - offset_TOP;
    if (static_cast<double>(available) > full)
        return static_cast<std::int64_t>(std::trunc(full));
    return available;
}

void VoicesCont::adjust_Scroll()
{
    // Only position and width change here; the strip keeps the height from the constructor.
    m_strip->setGeometry(0, height() - m_strip->height(), static_cast<int>(Edit_Width()),
                         m_strip->height());
    m_strip->ResizeS();
}

void VoicesCont::setBounds_ED()
{
    m_panel->ScaleVoice();
    m_panel->setVoiceBounds(Edit_Left(), Edit_Top_A(), Edit_Width(), Edit_Height_A());
    m_panel->show();
}

void VoicesCont::setSectionScroller(std::int64_t position)
{
    m_strip->HorEScr()->SetValue(std::clamp<std::int64_t>(position, 0, sectionScrollerRange()));
}

void VoicesCont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    // QColor::fromRgb ignores the alpha byte, which is 0 in backColour, so the bar is painted
    // opaque.
    g.fillRect(0, height() - 18, width(), 18, QColor::fromRgb(backColour));
}

void VoicesCont::resizeEvent(QResizeEvent *)
{
    // Inside the main window's place the layout sizes the view; it then places its panel and
    // strip as setBounds would.
    offset_TOP = 0;
    setBounds_ED();
    adjust_Scroll();
}
