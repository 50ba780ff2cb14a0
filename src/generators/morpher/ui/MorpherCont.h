#pragma once

#include "platform/core/Timer.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class GenFilters_cont;
class LedCheckClass;
class LscrollClass;
class MorphScreenClass;
class PadControl;
class UlkGridCont;
class QLabel;
class UlKBut;

// The morpher view of the main window: programs A and B are picked in the two grids, the
// engine of the exclusion pane computes the 101 steps between them, and the step under the
// slider goes to the synthesizer's edit buffer and becomes the edit program. Excluded
// parameters keep A's value in every step. The graph shows where A, B and the step stand.
//
// Each gesture records one undo snapshot "Morph" before its first send: a press on the slider
// (however far it is dragged), a row chosen, an exclusion changed, the start preset. While the
// slider is dragged at most one dump leaves every 50 ms, and the value under the slider when
// the drag ends is always sent.
class MorpherCont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1000;
    static constexpr int DesignHeight = 632;
    // The least time between two dumps of one drag, in milliseconds.
    static constexpr int DragSendInterval = 50;

    explicit MorpherCont(QWidget *parent = nullptr);
    ~MorpherCont() override;

    // The main window's morpher view, made hidden in the editor's place on first use.
    static MorpherCont *current();
    static MorpherCont &create(QWidget *place);

    GenFilters_cont *GFT() const { return m_gft; }
    LscrollClass *SCR() const { return m_scr; }
    UlKBut *BUT_A(int index) const { return m_butA[static_cast<std::size_t>(index)]; }
    UlKBut *BUT_B(int index) const { return m_butB[static_cast<std::size_t>(index)]; }
    UlkGridCont *PrGA() const { return m_prgA; }
    UlkGridCont *PrGB() const { return m_prgB; }
    PadControl *PadC() const { return m_pad; }
    LedCheckClass *ResetMBut() const { return m_resetM; }
    LedCheckClass *ResetDBut() const { return m_resetD; }
    QLabel *mLabelT() const { return m_labelT; }
    QLabel *mLabelM() const { return m_labelM; }
    QLabel *mLabelB() const { return m_labelB; }
    MorphScreenClass *Morph_Screen() const { return m_screen; }
    platform::Timer &DragSend() { return m_dragSend; }

    std::int64_t SlidTag = 0;
    bool Loaded = false;

    // First showing: both grids on user bank 0, then the start pair 450 and 493 at 41 %.
    void OpenMe();
    // Rebuilds the steps for the selected A and B and sends the step at start (0..100).
    void SetPrograms(std::int64_t start);
    void SetMorphPreset(std::int64_t bankA, std::int64_t progA, std::int64_t bankB,
                        std::int64_t progB, std::int64_t percent, std::int64_t padPreset);
    void setBounds(int left, int top, int width, int height);
    // Flips the use flag of slot index (0..10; others are ignored) and rebuilds the steps;
    // sends and redraws nothing.
    void Q_A_Click(std::int64_t index);
    static inline std::array<std::int64_t, 11> UseCurMph{};
    // Fits the grids and the exclusion pane to the panel's height.
    void setSize();

    // The view switch: the first showing prepares the panel and reads the stored settings
    // once per run; hiding writes them (once read) and keeps every other state.
    void ShowMorpher();
    void hideMorpher();
    // Writes the exclusions and the pad record while the view is shown, and at quit also when
    // the write at the last hiding failed; a failure is told.
    void saveSettings();

    // Handlers of the children, named after the control and its event.
    void SCR_Changed();
    QString SCR_GetCaption() const;
    void BUT_A_Changed(int index);
    void BUT_B_Changed(int index);
    void PrGA_ValueChanged();
    void PrGB_ValueChanged();
    // The text of a grid cell: number, name as stored, category name; other columns empty.
    static QString PrG_GetCaption(const UlkGridCont &grid, std::int64_t row, std::int64_t column);
    void GFT_Changed();
    bool Event_KeyDown(const std::string &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createButtons(std::array<UlKBut *, 12> &buttons, int left, bool programA);
    void fillFrom(UlkGridCont &grid, int index);
    UlkGridCont *createGrid(const char *name, int left);
    // Sends the step under the slider unless it was the one sent last.
    void qSv_Change();
    void redrawGraph();
    // A new gesture: its first send records the undo snapshot.
    void startGesture();
    void releaseSlider();

    GenFilters_cont *m_gft = nullptr;
    LscrollClass *m_scr = nullptr;
    std::array<UlKBut *, 12> m_butA{};
    std::array<UlKBut *, 12> m_butB{};
    UlkGridCont *m_prgA = nullptr;
    UlkGridCont *m_prgB = nullptr;
    PadControl *m_pad = nullptr;
    LedCheckClass *m_resetM = nullptr;
    LedCheckClass *m_resetD = nullptr;
    QLabel *m_labelT = nullptr;
    QLabel *m_labelM = nullptr;
    QLabel *m_labelB = nullptr;
    MorphScreenClass *m_screen = nullptr;
    platform::Timer m_dragSend;
    bool m_pressed = false;
    bool m_snapshotTaken = false;
    std::int64_t m_lastSendAt = -1;
    // The last write of the settings file failed: what it held is still unsaved.
};
