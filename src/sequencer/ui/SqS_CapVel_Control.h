#pragma once

#include "platform/core/Hook.h"
#include "sequencer/ui/SqS_CaptionStrip.h"

#include <array>
#include <cstdint>

// The velocity caption strip: the velocity of every note start of the current track as a
// number, "RST" under a rest. A click inside the sequence reports the step (its note's first
// step) to the host, which mutes the note or gives a rest back its remembered velocity.
class SqS_CapVel_Control final : public SqS_CaptionStrip
{
    Q_OBJECT
public:
    explicit SqS_CapVel_Control(QWidget *parent = nullptr);

    // The velocity a step column had when it was muted from the strip (host's memory).
    std::array<std::int64_t, 64> TAG{};

    platform::Hook<void(std::int64_t track, std::int64_t step)> ValueChanged;

    void set_VelCaption(std::int64_t track, std::int64_t step, bool show);
    void PaintMe();
    QString captionOf(std::int64_t track, std::int64_t step) const override;

protected:
    // Only a note's last step ends with a divider, so a tied note reads as one cell.
    bool closesCell(std::int64_t track, std::int64_t step) const override;
    void clickStep(std::int64_t track, std::int64_t step) override;
};
