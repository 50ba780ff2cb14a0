#pragma once

#include "controls/DrawnControl.h"

#include <QImage>

#include <cstdint>

// A caption strip under the sequencer's lanes: one 30-pixel cell per step of the current track,
// scrolled with the note surface. The strip draws each cell's text (light grey, centred) and its
// right-hand divider over its own 64-step picture; a strip says only what a cell shows, where a
// divider closes it and what a click on a step does.
class SqS_CaptionStrip : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int StepWidth = 30;

    explicit SqS_CaptionStrip(QWidget *parent = nullptr);

    std::int64_t Layer_ID = 0;
    std::int64_t pLeft = 0;
    std::int64_t pLen = 0;

    void SetPosition(std::int64_t track, std::int64_t left);
    void upDateLen(std::int64_t length);
    // The text a cell shows, empty past the sequence's end.
    virtual QString captionOf(std::int64_t track, std::int64_t step) const = 0;
    std::int64_t Max_HOR() const;

    // A click reaches clickStep with the step under the pointer; it claims no gesture.
    bool Event_MouseDown(int x, int y) override;
    void Event_Paint(QPainter &g) override;

protected:
    // Whether a cell with text ends with a divider.
    virtual bool closesCell(std::int64_t track, std::int64_t step) const = 0;
    // A click on the strip over the step (not checked against the sequence) of the current
    // track.
    virtual void clickStep(std::int64_t track, std::int64_t step) = 0;
    // Redraws a step's cell of the strip's picture, and on screen when refresh is true.
    void paintCell(std::int64_t track, std::int64_t step, bool refresh);
    // Redraws every cell of the current track.
    void paintCells();
    // Whether the step lies inside the edit model's sequence.
    bool inSequence(std::int64_t step) const;

    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_background;
};
