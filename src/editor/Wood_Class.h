#pragma once

#include "controls/DrawnControl.h"

#include <cstdint>

class LscrollClass;

// The wood-look panel at each side of the main window, full height. The right one carries a
// vertical bar that shows while the pointer is over the panel and the program editor view is
// too short for its panel; each step of the bar moves the editor panel up by 20 pixels.
class Wood_Class : public DrawnControl
{
public:
    explicit Wood_Class(QWidget *parent = nullptr);
    ~Wood_Class() override;

    // The live panel of that side (woodType 0 left, else right), or nullptr.
    static Wood_Class *panel(bool right);

    // 0 the left panel, anything else the right one.
    std::int64_t woodType = 0;

    LscrollClass *LS() const { return m_ls; }

    // Top 0 at its side of the main window, 22 wide, the window's height.
    void ScaleMe();
    void reDraw(bool erase);

    void Event_Resized();
    void Event_Paint(QPainter &g) override;
    void Event_MouseEnter() override;
    // Qt sends the panel no leave when the pointer moves onto its own bar, so the bar stays.
    void Event_MouseExit() override;
    void LS_Changed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    LscrollClass *m_ls = nullptr;
};
