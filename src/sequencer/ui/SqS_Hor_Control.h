#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

// The step ruler above the note surface: the step numbers 1..64 in 30-pixel columns, the steps
// after the sequence's end dimmed, and the play-position marker of the clock runner. The
// marker is painted from the step the runner last reported, so it shows at once after a new
// start and survives every repaint; a stop takes it away. It takes no mouse input.
class SqS_Hor_Control final : public QWidget
{
public:
    static constexpr int StepWidth = 30;
    static constexpr QRgb MarkerColour = 0xE2B11D;

    explicit SqS_Hor_Control(QWidget *parent = nullptr);

    std::int64_t pLeft = 0;
    std::int64_t pLen = 0;
    std::int64_t Layer_ID = 0;
    std::int64_t run_mLeft = 0;

    void SetPosition(std::int64_t left, bool redraw);
    void ResizeMe(int width);
    void upDateLen(std::int64_t length);
    void runner_Pulse(std::int64_t step);
    void runner_Stop();
    std::int64_t Max_HOR() const;
    // The step the marker stands on, or -1 while the sequencer is stopped.
    std::int64_t runnerStep() const { return m_runStep; }

    // The composed ruler as the next paint shows it.
    QImage composed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void Make_Header();
    void PaintBUFF(QImage &buffer);

    QImage m_header;
    std::int64_t m_runStep = -1;
};
