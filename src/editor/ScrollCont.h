#pragma once

#include <QWidget>

#include <cstdint>

class HorScroll_Class;
class UlKBut;

// The editor strip along the bottom of the program editor view: the section scroller, the
// orientation toggle and the zoom scroller. It keeps no state and paints nothing itself; every
// change goes to the view that holds it, and the view puts values and captions back silently.
class ScrollCont : public QWidget
{
public:
    static constexpr int ZoomWidth = 156;
    static constexpr int ToggleWidth = 80;

    explicit ScrollCont(QWidget *parent = nullptr);

    HorScroll_Class *HorEScr() const { return m_horEScr; }
    HorScroll_Class *HorScale() const { return m_horScale; }
    UlKBut *TOGGLE_HV() const { return m_toggle; }

    // Lays the three controls out across the strip's width: the section scroller takes what
    // the toggle and the flush-right zoom scroller leave, with 1-pixel margins and gaps.
    void ResizeS();

    void HorEScr_Changed(std::int64_t value);
    QString HorEScr_GetCaption() const;
    void HorScale_Changed(std::int64_t value);
    QString HorScale_GetCaption() const;
    void TOGGLE_HV_Changed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    HorScroll_Class *m_horEScr = nullptr;
    HorScroll_Class *m_horScale = nullptr;
    UlKBut *m_toggle = nullptr;
};
