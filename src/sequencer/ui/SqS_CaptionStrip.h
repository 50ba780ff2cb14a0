#pragma once

#include "sequencer/ui/SqS_StepStrip.h"

#include <cstdint>

// A caption strip under the sequencer's lanes: each step's cell of the current track shows a
// short text (light grey, centred) and may end with a divider. A strip says only what a cell
// shows, where a divider closes it and what a click on a step does.
class SqS_CaptionStrip : public SqS_StepStrip
{
    Q_OBJECT
public:
    explicit SqS_CaptionStrip(QWidget *parent = nullptr);

    void SetPosition(std::int64_t track, std::int64_t left);
    // The text a cell shows, empty past the sequence's end.
    virtual QString captionOf(std::int64_t track, std::int64_t step) const = 0;

    // A click reaches clickStep with the step under the pointer; it claims no gesture.
    bool Event_MouseDown(int x, int y) override;

protected:
    // Whether a cell with text ends with a divider.
    virtual bool closesCell(std::int64_t track, std::int64_t step) const = 0;
    // A click on the strip over the step (not checked against the sequence) of the current
    // track.
    virtual void clickStep(std::int64_t track, std::int64_t step) = 0;
    // Whether the step lies inside the edit model's sequence.
    bool inSequence(std::int64_t step) const;

    void drawCell(QPainter &p, std::int64_t track, std::int64_t step, int height) override;
};
