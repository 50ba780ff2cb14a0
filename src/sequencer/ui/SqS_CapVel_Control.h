#pragma once

#include "platform/core/Hook.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>

// The velocity caption strip: the velocity of every note start of the current track as a
// number, "RST" under a rest. A click inside the sequence reports the step (its note's first
// step) to the host, which mutes the note or gives a rest back its remembered velocity.
class SqS_CapVel_Control final : public QWidget
{
public:
    static constexpr int StepWidth = 30;

    explicit SqS_CapVel_Control(QWidget *parent = nullptr);

    std::int64_t Layer_ID = 0;
    std::int64_t pLeft = 0;
    std::int64_t pLen = 0;
    // The velocity a step column had when it was muted from the strip (host's memory).
    std::array<std::int64_t, 64> TAG{};

    platform::Hook<void(std::int64_t track, std::int64_t step)> ValueChanged;

    void set_VelCaption(std::int64_t track, std::int64_t step, bool show);
    void PaintMe();
    void SetPosition(std::int64_t track, std::int64_t left);
    void upDateLen(std::int64_t length);
    QString captionOf(std::int64_t track, std::int64_t step) const;
    std::int64_t Max_HOR() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_background;
};
