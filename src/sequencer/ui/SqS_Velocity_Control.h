#pragma once

#include "platform/core/Hook.h"
#include "sequencer/ui/SqS_StepStrip.h"

#include <cstdint>

// The velocity lane under the note surface: one bar per step of the current track, as tall as
// the velocity of the note the step belongs to; a tied note's bars join into one. A press
// inside the sequence records "Note Velocity" and sets its note's velocity from the pointer's
// height; dragging keeps setting it (pen mode 0: the pressed note; other modes: the note under
// the pointer).
class SqS_Velocity_Control final : public SqS_StepStrip
{
    Q_OBJECT
public:
    explicit SqS_Velocity_Control(QWidget *parent = nullptr);

    std::int64_t Draw_Mode = 0;
    std::int64_t CurStep = 0;
    std::int64_t mC = -1;
    std::int64_t mR = -1;

    platform::Hook<void(std::int64_t track, std::int64_t step, std::int64_t velocity)> ValueChanged;

    void PaintMe(std::int64_t track);
    void Set_Vel_Value(std::int64_t track, std::int64_t step, std::int64_t velocity, bool send);
    void SetPosition(std::int64_t left);
    void Seq_SelectPenMode(std::int64_t mode) { Draw_Mode = mode; }
    void SelectRange(std::int64_t first, std::int64_t last);
    void unSelectRange();
    std::int64_t getValue(int y) const;

    // A contextual click takes no gesture.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;

protected:
    // A bar as tall as the velocity of the note the step belongs to; a divider and narrower
    // ends where the note ends; the selection's tint over it.
    void drawCell(QPainter &p, std::int64_t track, std::int64_t step, int height) override;
};
