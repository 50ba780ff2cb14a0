#pragma once

#include "controls/DrawnControl.h"

// The patch maker's lock toggle, 12 x 12 pixels: a press flips it between unlocked and
// locked. It raises nothing; the window reads ON when it sends.
class PM_lock_Class : public DrawnControl
{
    Q_OBJECT
public:
    explicit PM_lock_Class(QWidget *parent = nullptr);

    bool ON() const { return mON; }
    // Stores the state and repaints, also when it is unchanged.
    void setON(bool on);
    void reDraw(bool erase);
    // Flips the state wherever the press lands; the press is not kept.
    bool Event_MouseDown(int x, int y) override;
    void Event_Paint(QPainter &g) override;

private:
    bool mON = false;
};
