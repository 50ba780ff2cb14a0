#pragma once

#include "controls/DrawnControl.h"

#include <QPixmap>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;
class ULK_Program;
class UlKVirCont;

// One panel section: a canvas that shows the controls of one section type (1 Master ..
// 15 Effect B) over its part of the panel background, passes the mouse and the wheel to the
// control under the pointer, mirrors values set elsewhere onto its controls, and offers the
// copy, paste and reset menu of its section.
//
// The section owns no controls: they are entries of the parameter table, which place and
// scale them (Q6_Scale_Module); the section holds only the list of indices it shows. It is
// created hidden; its container scales it (Scale_Sector), places it (setPosition) and shows
// it (ShowMe). The latest section created for a type is the one the edit program's
// parameter changes reach (PanelSections).
class Section_Class : public DrawnControl
{
public:
    explicit Section_Class(std::int64_t groupType, QWidget *parent = nullptr);
    ~Section_Class() override;

    // Canvas events in canvas coordinates. A press answers whether it claims the gesture.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    // Never consumed.
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_MouseMove(int x, int y) override;
    void Event_Paint(QPainter &g) override;
    bool Event_KeyDown(int key);

    // The parameter index of the first visible control strictly containing the point, or -1.
    std::int64_t FindControl(int x, int y) const;
    // Sets a control of this section from outside (send false: nothing leaves) and marks it,
    // with the effect knobs whose captions follow it, for repaint.
    void Par_SetValue(std::int64_t index, std::int64_t value, bool send);
    void Scale_Sector(float scale);
    void setPosition(int x, int y);
    // Builds the section's list of parameter indices from its type.
    void InitializeMe();
    void ShowMe();
    void setSize();
    void HideMe();
    void reDraw(bool erase);
    // Marks one control's rectangle, with the margins of LEDs it draws around itself.
    void reDraw_Rect(std::int64_t index);
    void punch_indi(std::int64_t a, std::int64_t b, std::int64_t c);

    // Section menu and section-wide values.
    void PopParMenu(int x, int y);
    // Refreshes the controls from the edit program without sending and marks them.
    void ParamS_SetValueA();
    void ParamS_Other(std::int64_t id);
    void ParamS_Other_noReDraw(std::int64_t id);
    // Shows a bank and program on the Program section's displays and digit buttons.
    void setBankGroup(std::int64_t bank, std::int64_t program);
    std::int64_t get_Par_Width(std::int64_t index) const;
    // One "ParV(n).setLT(left, top)//caption" line per control, handed to the layout dump
    // window (PanelSections hooks) and returned.
    std::string book_LT() const;

    // Background of each section type.
    void draw_01_Master(QPainter &g);
    void draw_02_afterT(QPainter &g);
    void draw_03_LFO(QPainter &g);
    void draw_04_pmod(QPainter &g);
    void draw_05_glideUni(QPainter &g);
    void draw_06_OSC(QPainter &g);
    void draw_07_prog(QPainter &g);
    void draw_08_filter(QPainter &g);
    void draw_09_amp(QPainter &g);
    void draw_10_clock(QPainter &g);
    void draw_11_misc(QPainter &g);
    void draw_12_arp(QPainter &g);
    void draw_13_seqPR(QPainter &g);
    void draw_14_FXA(QPainter &g);
    void draw_15_FXB(QPainter &g);
    // Section captions are carried by the pictures; this hands them to Sector_Caption only.
    void print_Sector_labels(QPainter &g);

    // Fields, as the panel's containers know them.
    std::vector<std::int64_t> CntNo;
    std::int64_t CurControl = 0;
    std::int64_t ParEnd = 0;
    std::int64_t GroupType = 0;
    // Group types 0..lastSectionType are panel sections; none is above lastKnownType.
    static constexpr std::int64_t lastKnownType = 16;
    static constexpr std::int64_t lastSectionType = 15;
    int mLeft = 0;
    int mTop = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool isVisible = false;
    std::int64_t SliderINX = 0;
    int msX = 0;
    int msY = 0;
    std::int64_t capofs = 0;
    std::int64_t m_L = 0;
    std::int64_t m_T = 0;
    float ScaleSEC = 0.75f;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    UlKVirCont &control(std::int64_t index) const;
    // The section's part of the composed panel, or its own picture, scaled to the canvas.
    void drawComposedBackground(QPainter &g);
    void drawOwnPicture(QPainter &g);
    // Draws the source rectangle of a picture (sourceKey names the picture) scaled to the
    // section's rectangle at its zoom, with the control captions over it.
    void drawScaled(QPainter &g, std::uint64_t sourceKey, const QRectF &sourceRect,
                    const std::function<void(QPainter &, const QRectF &)> &drawSource);
    void printControlCaptions(QPainter &g);
    void effectRefresh(QPainter &g, std::initializer_list<std::int64_t> indices);
    // The section's background at its zoom with the control captions over it, and the key of
    // what it was made from.
    QPixmap m_background;
    std::uint64_t m_backgroundKey = 0;
};
