#pragma once

#include "controls/DrawnControl.h"

#include <QImage>

#include <cstdint>

// A strip under the sequencer's note surface with one 30-pixel cell per step, scrolled with the
// surface: the velocity lane and the caption strips. The strip keeps all 64 cells in one picture
// and shows the part from the first visible step; a strip says only what a cell shows.
class SqS_StepStrip : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int StepWidth = 30;

    // The strip's picture starts at the given height and follows the strip's own.
    explicit SqS_StepStrip(int height, QWidget *parent = nullptr);

    std::int64_t Layer_ID = 0;
    std::int64_t pLeft = 0;
    std::int64_t pLen = 0;

    void upDateLen(std::int64_t length);
    std::int64_t Max_HOR() const;
    // The step under a strip x (not checked against the sequence).
    std::int64_t getCol(int x) const;
    void Event_Paint(QPainter &g) override;
    const QImage &picture() const { return m_background; }

protected:
    // Draws a step's cell on a near-black cell picture of the strip's height.
    virtual void drawCell(QPainter &p, std::int64_t track, std::int64_t step, int height) = 0;
    // Redraws a step's cell of the strip's picture, and on screen when refresh is true.
    void paintCell(std::int64_t track, std::int64_t step, bool refresh);
    // Redraws every cell for the track and shows the strip.
    void paintCells(std::int64_t track);
    // Scrolls to a first visible step, kept within the steps, and redraws.
    void scrollTo(std::int64_t left);

    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_background;
};
