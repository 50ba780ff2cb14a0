#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class LedCheckClassLb;
class NoteVelCntr;
class QLabel;
class SQ_ScrollClass;
class Scroll_Timer;
class SqS_CapTie_control;
class SqS_CapVel_Control;
class SqS_Hor_Control;
class SqS_Mode_Control;
class SqS_Surface_Control;
class SqS_Velocity_Control;
class SqS_Ver_Control;
class UlKBut;

// The poly sequencer editor: the note surface with its step ruler and note-name column, the
// velocity lane with its scale and the velocity and tie caption strips, the scroll bars, the
// track buttons, the sequence length and the "FUNCTIONS", "Play Notes" and "REFRESH"
// controls. It keeps no sequence data: it keeps the lanes at one position, one length and one
// current track, and glues their events together. Every edit goes through the sequencer model.
class SeqEditCon final : public QWidget
{
public:
    explicit SeqEditCon(QWidget *parent = nullptr);
    ~SeqEditCon() override;

    // The smallest size at which every control is inside and the surface shows some steps
    // and rows.
    static constexpr int MinimumWidth = 540;
    static constexpr int MinimumHeight = 360;

    std::int64_t Layer_ID = 0;

    // The children, by their names.
    SqS_Surface_Control *SqS_Surf() const { return m_surf; }
    SqS_Velocity_Control *SqS_Vel() const { return m_vel; }
    SqS_CapVel_Control *SqS_CapV() const { return m_capV; }
    NoteVelCntr *NVC() const { return m_nvc; }
    SQ_ScrollClass *Scr_Len() const { return m_scrLen; }
    SqS_Ver_Control *SVC() const { return m_svc; }
    SqS_Hor_Control *SHC() const { return m_shc; }
    SqS_Mode_Control *SMC() const { return m_smc; }
    SqS_CapTie_control *SqS_CapT() const { return m_capT; }
    UlKBut *SeqFunctions() const { return m_functions; }
    UlKBut *TRKcap(int index) const { return m_tracks.at(static_cast<std::size_t>(index)); }
    QLabel *InfoText() const { return m_info; }
    SQ_ScrollClass *Slider_T() const { return m_sliderT; }
    SQ_ScrollClass *Slider_L() const { return m_sliderL; }
    Scroll_Timer *Scroll_Tm() const { return m_scrollTm; }
    LedCheckClassLb *AutoNOTE() const { return m_autoNote; }
    UlKBut *Reqst() const { return m_reqst; }
    UlKBut *SeqDeb() const { return m_seqDeb; }
    QTimer &Timer2() { return m_timer2; }

    void Event_Open();
    void ResizeMe();
    void Center_This(std::int64_t layer);
    bool Event_KeyDown(const std::string &key);

    void Sequencer_SetValue_PS(std::int64_t layer);
    void ScrollSurf(std::int64_t row);
    void SetCurTrackButtons();
    void SetTracks();
    void Update_SeqLength(std::int64_t layer);
    void Update_Poly(std::int64_t layer, std::int64_t track);

    // Child event handlers.
    void SqS_Surf_SetMaxArea(std::int64_t h, std::int64_t v);
    void SqS_Surf_PositionChanged(std::int64_t track, std::int64_t left, std::int64_t top);
    void SqS_Surf_WheelScroll(int d);
    void SqS_Surf_TieHasChanged(std::int64_t track, std::int64_t step, std::int64_t value);
    void SqS_Vel_ValueChanged(std::int64_t track, std::int64_t step, std::int64_t value);
    void SqS_CapV_ValueChanged(std::int64_t track, std::int64_t step);
    void SqS_CapT_hasChanged(std::int64_t track, std::int64_t step);
    void Scr_Len_Changed();
    void Scr_Len_GestureEnd();
    void Slider_L_Changed();
    void Slider_T_Changed();
    void SeqFunctions_Changed();
    void Reqst_Changed();
    // Opens the sequencer debug window on the edit program.
    static void SeqDeb_Changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Offers "Step Inspector" (command 5030) wherever a right click has no meaning of its own,
    // and for the Menu key.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildLanes();
    void buildBars();
    void buildButtons();
    void wireLanes();
    void wireBars();
    void init_BUFF();
    // A step and the steps tied onto it, redrawn on the note surface.
    void repaintNote(std::int64_t track, std::int64_t step);

    SqS_Surface_Control *m_surf = nullptr;
    SqS_Velocity_Control *m_vel = nullptr;
    SqS_CapVel_Control *m_capV = nullptr;
    NoteVelCntr *m_nvc = nullptr;
    QLabel *m_labVel = nullptr;
    QLabel *m_staticText1 = nullptr;
    SQ_ScrollClass *m_scrLen = nullptr;
    SqS_Ver_Control *m_svc = nullptr;
    SqS_Hor_Control *m_shc = nullptr;
    SqS_Mode_Control *m_smc = nullptr;
    QLabel *m_labTie = nullptr;
    SqS_CapTie_control *m_capT = nullptr;
    UlKBut *m_functions = nullptr;
    std::array<UlKBut *, 6> m_tracks{};
    QLabel *m_labTrack = nullptr;
    QLabel *m_info = nullptr;
    QTimer m_timer2;
    SQ_ScrollClass *m_sliderT = nullptr;
    SQ_ScrollClass *m_sliderL = nullptr;
    Scroll_Timer *m_scrollTm = nullptr;
    LedCheckClassLb *m_autoNote = nullptr;
    UlKBut *m_reqst = nullptr;
    UlKBut *m_seqDeb = nullptr;

    QImage m_buff;
    bool m_shown = false;
};
