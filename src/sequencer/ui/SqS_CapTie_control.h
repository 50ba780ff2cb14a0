#pragma once

#include "platform/core/Hook.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

// The tie caption strip: per step of the current track "ON" (tied to the step before), "."
// (a note starts) or "--" (a rest). A click records "Note Tie" and switches the step's tie.
// Every tie change of the editor, the note surface's included, is written here.
class SqS_CapTie_control final : public QWidget
{
public:
    static constexpr int StepWidth = 30;

    explicit SqS_CapTie_control(QWidget *parent = nullptr);

    std::int64_t Layer_ID = 0;
    std::int64_t pLeft = 0;
    std::int64_t pLen = 0;

    platform::Hook<void(std::int64_t track, std::int64_t step)> hasChanged;

    void PaintMe(std::int64_t track);
    void SetPosition(std::int64_t track, std::int64_t left);
    void upDateLen(std::int64_t length);
    void Set_TieValue(std::int64_t track, std::int64_t step, std::int64_t value, bool send);
    void Set_TieCaption(std::int64_t track, std::int64_t step, bool refresh);
    void Make_Change_Tie(std::int64_t track, std::int64_t step, std::int64_t value);
    // The text a cell shows, empty past the sequence's end.
    QString captionOf(std::int64_t track, std::int64_t step) const;
    std::int64_t Max_HOR() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_background;
};
