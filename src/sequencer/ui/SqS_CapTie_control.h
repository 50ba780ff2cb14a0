#pragma once

#include "platform/core/Hook.h"
#include "sequencer/ui/SqS_CaptionStrip.h"

#include <cstdint>

// The tie caption strip: per step of the current track "ON" (tied to the step before), "."
// (a note starts) or "--" (a rest). A click records "Note Tie" and switches the step's tie.
// Every tie change of the editor, the note surface's included, is written here.
class SqS_CapTie_control final : public SqS_CaptionStrip
{
    Q_OBJECT
public:
    explicit SqS_CapTie_control(QWidget *parent = nullptr);

    platform::Hook<void(std::int64_t track, std::int64_t step)> hasChanged;

    void PaintMe(std::int64_t track);
    void Set_TieValue(std::int64_t track, std::int64_t step, std::int64_t value, bool send);
    void Set_TieCaption(std::int64_t track, std::int64_t step, bool refresh);
    void Make_Change_Tie(std::int64_t track, std::int64_t step, std::int64_t value);
    QString captionOf(std::int64_t track, std::int64_t step) const override;

protected:
    // Every cell with text ends with a divider.
    bool closesCell(std::int64_t track, std::int64_t step) const override;
    void clickStep(std::int64_t track, std::int64_t step) override;
};
