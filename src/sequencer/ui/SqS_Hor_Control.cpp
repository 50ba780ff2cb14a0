/*
 * Composes the step ruler from a header painted once for all 64 steps. PaintBUFF copies the part
 * starting at pLeft, dims what lies after the last step and puts the runner marker on top. The
 * other methods change the scroll position, length or runner step and request a repaint. The
 * dimming reads the length from the sequence itself; pLen serves upDateLen to skip needless
 * repaints.
 */
#include "sequencer/ui/SqS_Hor_Control.h"

#include "model/Declaration_Module.h"
#include "sequencer/SeqPolyClass.h"

#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

SqS_Hor_Control::SqS_Hor_Control(QWidget *parent)
    : QWidget(parent)
{
    // Qt then no longer erases the background, so paintEvent has to supply the ruler's pixels
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Make_Header();
}

void SqS_Hor_Control::Make_Header()
{
    m_header = QImage(64 * StepWidth, 19, QImage::Format_RGB32);
    m_header.fill(QColor(0x423E44));
    QPainter p(&m_header);
    p.setPen(QColor(0x2D2B26));
    for (int i = 0; i < 64; ++i)
        p.drawLine(StepWidth * i, 0, StepWidth * i, 19);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(QColor(0xF4F4F4));
    const QFontMetrics metrics(font);
    for (int i = 0; i < 64; ++i) {
        const QString text = QString::number(i + 1);
        const int w = metrics.horizontalAdvance(text);
        p.drawText(StepWidth * i + (StepWidth - w) / 2, 12, text);
    }
}

std::int64_t SqS_Hor_Control::Max_HOR() const
{
    // The furthest first step that still fills the view: 600 pixels show 20 steps, so the limit is
    // 44.
    return 64 - width() / StepWidth;
}

void SqS_Hor_Control::SetPosition(std::int64_t left, bool redraw)
{
    // Zero is applied last, so it wins when the ruler is wider than 64 steps and Max_HOR is
    // negative.
    pLeft = std::max<std::int64_t>(0, std::min(left, Max_HOR()));
    if (redraw)
        update();
}

void SqS_Hor_Control::ResizeMe(int width)
{
    // The ruler keeps its step under the surface's: only a range that shrank moves it.
    resize(width / StepWidth * StepWidth, height());
    SetPosition(pLeft, true);
}

void SqS_Hor_Control::upDateLen(std::int64_t length)
{
    if (length == pLen)
        return;
    pLen = length;
    update();
}

void SqS_Hor_Control::runner_Pulse(std::int64_t step)
{
    // The old marker's area is invalidated as well as the new one, or the previous marker would
    // stay on screen.
    const QRect old(static_cast<int>(run_mLeft), 10, 2, 20);
    m_runStep = step;
    run_mLeft = StepWidth * (step - pLeft);
    update(old);
    update(QRect(static_cast<int>(run_mLeft), 10, 2, 20));
}

void SqS_Hor_Control::runner_Stop()
{
    m_runStep = -1;
    update(QRect(static_cast<int>(run_mLeft), 10, 2, 20));
}

void SqS_Hor_Control::PaintBUFF(QImage &buffer)
{
    QPainter p(&buffer);
    p.drawImage(QPoint(0, 0), m_header,
                QRect(static_cast<int>(StepWidth * pLeft), 0, buffer.width(), buffer.height()));
    const SeqPolyClass *seq = Declaration_Module::EVL_SEQ.get();
    const std::int64_t len = seq ? seq->SequencerLen(Layer_ID, 0) : -1;
    // First pixel after the last step, in view coordinates: length 15 scrolled to step 4 gives 30
    // * 16 - 120 = 360. Without a sequence the length is -1, x is never positive and the whole
    // ruler is dimmed.
    const std::int64_t x = StepWidth * (len + 1) - StepWidth * pLeft;
    if (x < buffer.width())
        p.fillRect(QRect(static_cast<int>(std::max<std::int64_t>(x, 0)), 0,
                         buffer.width() - static_cast<int>(std::max<std::int64_t>(x, 0)),
                         buffer.height()),
                   QColor(0, 0, 0, 63));
    if (m_runStep >= 0) {
        // Always at the runner's current step, whatever scrolled since the last pulse.
        const int markerX = static_cast<int>(StepWidth * (m_runStep - pLeft));
        p.fillRect(markerX, 10, 2, 20, QColor(MarkerColour));
    }
}

QImage SqS_Hor_Control::composed()
{
    QImage buffer(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    PaintBUFF(buffer);
    return buffer;
}

void SqS_Hor_Control::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    p.drawImage(0, 0, composed());
}

void SqS_Hor_Control::mousePressEvent(QMouseEvent *event)
{
    // An ignored press is passed on by Qt to the parent widget.
    event->ignore();
}
