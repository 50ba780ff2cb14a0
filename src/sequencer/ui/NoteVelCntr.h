#pragma once

#include <QWidget>

// The scale beside the velocity lane: ticks every 16 pixels from the top, long ones at 0 and
// 64 (velocities 127 and 63) and at the bottom edge.
class NoteVelCntr final : public QWidget
{
public:
    explicit NoteVelCntr(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
