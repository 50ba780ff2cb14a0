#pragma once

#include "platform/core/Timer.h"

#include <QWidget>

#include <cstdint>
#include <string>

class EditA_Con;
class ScrollCont;

// The program editor view: the editor panel EdPA and, along the bottom edge, the 16-pixel
// editor strip ScrollC. It applies the editor orientation and zoom (Change_ViewMode), scrolls
// the panel sideways to a section group and vertically in 20-pixel steps, and re-lays the
// panel out after each change. One instance, in the main window's VOC place.
// The strip's scrollers and toggle are set from here without raising their events.
class VoicesCont : public QWidget
{
public:
    explicit VoicesCont(QWidget *parent = nullptr);
    ~VoicesCont() override;

    // The view that exists, or nullptr.
    static VoicesCont *current();

    EditA_Con *EdPA() const { return m_panel; }
    ScrollCont *ScrollC() const { return m_strip; }
    platform::Timer &TimerSc() { return m_timerSc; }

    void TimerSc_Action();
    void Event_Open();
    // Resets the vertical scroll, takes the bounds (each edge only when it differs), places the
    // panel and the strip.
    void setBounds(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);
    // Orientation (true horizontal) and zoom; deferred re-lays out 100 ms later.
    void Change_ViewMode(bool horizontal, float zoom, bool deferred);
    void ToggleView();
    // Scrolls sideways to section group i (the View > Parameters item or scroller position).
    void set_EDIT_LEFT(std::int64_t group);
    // Scrolls vertically to -20 * step.
    void set_EDIT_TOP(std::int64_t step);
    // Whether the panel needs vertical scrolling; if so, sets verticalScrollMax and the right
    // side panel's bar range.
    bool set_ScrollVertic();
    void reset_ED();

    std::int64_t Edit_Left() const;
    std::int64_t Edit_Width() const;
    std::int64_t Edit_Top_A() const;
    std::int64_t Edit_Height_A() const;
    void adjust_Scroll();
    void setBounds_ED();

    // The section of group i in the current layout.
    static std::int64_t sectionOfGroup(std::int64_t group, bool horizontal);
    // The first group that arranges from the section (0 for the start).
    static std::int64_t groupOfSection(std::int64_t section, bool horizontal);
    // The section scroller's position (clamped to its range), without a change event.
    // The section scroller's range for the current layout: groups 0..6 or 0..3.
    static std::int64_t sectionScrollerRange();
    void setSectionScroller(std::int64_t position);

    // True once an orientation and zoom have been asked for, also when applying them failed.
    bool viewModeApplied() const { return m_viewModeApplied; }

    std::int64_t offset_TOP = 0;
    float mSC = 0;

    // What the strip shows (read from its controls).
    std::int64_t sectionScrollerMax() const;
    std::int64_t sectionScrollerValue() const;
    std::int64_t zoomScrollerValue() const;
    std::string toggleCaption() const;
    // The right side panel's bar range from the last set_ScrollVertic.
    std::int64_t verticalScrollMax = 0;

    static constexpr int StripHeight = 16;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    EditA_Con *m_panel = nullptr;
    ScrollCont *m_strip = nullptr;
    platform::Timer m_timerSc;
    bool m_viewModeApplied = false;
};
