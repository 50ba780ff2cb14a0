/*
 * Builds three controls and wires each in two directions: its change signal runs a handler that
 * forwards the new setting to the current VoicesCont, and the caption callbacks of the two
 * scrollers turn their values into text. The view is looked up on each change, so a change made
 * while there is none is dropped. Orientation and zoom live in Group_Voice_Module and are read
 * from there when needed.
 */
#include "editor/ScrollCont.h"

#include "controls/HorScroll_Class.h"
#include "controls/UlKBut.h"
#include "editor/Group_Voice_Module.h"
#include "editor/VoicesCont.h"
#include "files/Preferences_Module.h"
#include "model/Q6_Scale_Module.h"

ScrollCont::ScrollCont(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("ScrollC");
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // A hidden widget gets its resize event just before it is first shown, so resizeEvent does not
    // run here, where the child pointers are still null.
    setGeometry(20, 20, 950, 16);

    m_horEScr = new HorScroll_Class(this);
    m_horEScr->setObjectName("HorEScr");
    m_horEScr->setGeometry(1, 0, 301, 15);
    m_horEScr->Orient = 1;
    m_horEScr->Max = 13;
    m_horEScr->LargeChange = 1;
    m_horEScr->slidSize = 120;
    m_horEScr->GetCaption.set([this] { return HorEScr_GetCaption(); });
    connect(m_horEScr, &HorScroll_Class::ChangedTo, this,
            [this](std::int64_t value) { HorEScr_Changed(value); });

    m_horScale = new HorScroll_Class(this);
    m_horScale->setObjectName("HorScale");
    m_horScale->setGeometry(595, 0, ZoomWidth, 15);
    m_horScale->Orient = 1;
    // The scroller counts from 0, so value 0 stands for SmallestZoomPercent and Max for
    // LargestZoomPercent. The handler and the caption both add the smallest percent back.
    m_horScale->Max =
        Preferences_Module::LargestZoomPercent - Preferences_Module::SmallestZoomPercent;
    // One percent per click beside the thumb as on the arrows.
    m_horScale->LargeChange = 1;
    m_horScale->slidSize = 40;
    m_horScale->GetCaption.set([this] { return HorScale_GetCaption(); });
    connect(m_horScale, &HorScroll_Class::ChangedTo, this,
            [this](std::int64_t value) { HorScale_Changed(value); });

    m_toggle = new UlKBut(this);
    m_toggle->setObjectName("TOGGLE_HV");
    m_toggle->setBounds(460, 0, ToggleWidth, 15);
    m_toggle->SetMe(QStringLiteral("VERTICAL"), UlKBut::OwnCommand, 202);
    connect(m_toggle, &UlKBut::Changed, this, [this] { TOGGLE_HV_Changed(); });
}

// With a width of 950 the section scroller gets 950 - 156 - 80 - 4 = 710 pixels from x = 1, the
// toggle starts at 712 and the zoom scroller at 793, ending one pixel before the right edge. The 4
// covers two margins and two gaps.
void ScrollCont::ResizeS()
{
    const int w = width();
    m_horEScr->move(1, m_horEScr->y());
    m_toggle->setVisible(true);
    m_horEScr->resize(w - m_horScale->width() - m_toggle->width() - 4, m_horEScr->height());
    m_toggle->move(m_horEScr->x() + m_horEScr->width() + 1, m_toggle->y());
    m_horScale->move(w - m_horScale->width() - 1, m_horScale->y());
}

void ScrollCont::HorEScr_Changed(std::int64_t value)
{
    if (VoicesCont *view = VoicesCont::current())
        view->set_EDIT_LEFT(value);
}

QString ScrollCont::HorEScr_GetCaption() const
{
    // The orientation takes part in the lookup, so the caption is worked out from the scroll value
    // and is_HOR together.
    const std::int64_t section =
        VoicesCont::sectionOfGroup(m_horEScr->Value, Group_Voice_Module::is_HOR);
    return QString::fromStdString(Q6_Scale_Module::SectionName(section));
}

void ScrollCont::HorScale_Changed(std::int64_t value)
{
    const float zoom = Preferences_Module::zoomOfPercent(static_cast<int>(value) +
                                                         Preferences_Module::SmallestZoomPercent);
    if (VoicesCont *view = VoicesCont::current())
        view->Change_ViewMode(Group_Voice_Module::is_HOR, zoom, true);
}

QString ScrollCont::HorScale_GetCaption() const
{
    return QString::number(m_horScale->Value + Preferences_Module::SmallestZoomPercent) +
           QLatin1Char('%');
}

// Flips the orientation and passes the current ScaleED along, so the zoom asked for stays as it
// is.
void ScrollCont::TOGGLE_HV_Changed()
{
    if (VoicesCont *view = VoicesCont::current())
        view->Change_ViewMode(!Group_Voice_Module::is_HOR, Group_Voice_Module::ScaleED, false);
}

void ScrollCont::resizeEvent(QResizeEvent *)
{
    ResizeS();
}
