#pragma once

#include "controls/DrawnControl.h"

#include <cstdint>

// A push button showing a left or right arrow on a dark face; raises Action when a press is
// released strictly inside it.
class ArrowButton : public DrawnControl
{
    Q_OBJECT
public:
    explicit ArrowButton(QWidget *parent = nullptr);

    bool Arbdowm = false;    // pressed, from the press until the release
    std::int64_t Facing = 0; // 0 left, 1 right, anything else no arrow

    void Event_Paint(QPainter &g) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void reDraw(bool erase);
    void PaintMe(QPainter &g);
    // Where the arrow picture's top-left corner goes: ((W - 28) / 2, (H - 31) / 2), unrounded.
    QPointF arrowOrigin() const;

signals:
    void Action();
};
