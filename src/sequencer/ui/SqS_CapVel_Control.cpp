#include "sequencer/ui/SqS_CapVel_Control.h"

#include "model/Declaration_Module.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

using EditSequence::model;

} // namespace

SqS_CapVel_Control::SqS_CapVel_Control(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_background = QImage(64 * StepWidth, 20, QImage::Format_RGB32);
    m_background.fill(QColor(0x0C0C0C));
}

void SqS_CapVel_Control::resizeEvent(QResizeEvent *)
{
    if (m_background.height() != height() && height() > 0) {
        m_background = QImage(64 * StepWidth, height(), QImage::Format_RGB32);
        PaintMe();
    }
}

std::int64_t SqS_CapVel_Control::Max_HOR() const
{
    return 64 - width() / StepWidth;
}

QString SqS_CapVel_Control::captionOf(std::int64_t track, std::int64_t step) const
{
    SeqPolyClass *seq = model();
    if (!seq || step > seq->SequencerLen(Layer_ID, 0))
        return {};
    // A tied step belongs to the note whose number stands at its first step: left blank.
    if (seq->is_Tie(Layer_ID, track, step))
        return QStringLiteral(" ");
    const std::int64_t v = seq->get_Value_Vel(Layer_ID, track, step);
    return v == 0 ? QStringLiteral("RST") : QString::number(v);
}

void SqS_CapVel_Control::set_VelCaption(std::int64_t track, std::int64_t step, bool show)
{
    SeqPolyClass *seq = model();
    const int h = m_background.height();
    QImage cell(StepWidth, h, QImage::Format_RGB32);
    cell.fill(QColor(0x0C0C0C));
    const QString text = captionOf(track, step);
    if (!text.isEmpty()) {
        QPainter p(&cell);
        const bool ends = step >= 63 || !seq->is_Tie(Layer_ID, track, step + 1);
        if (ends) {
            p.setPen(QColor(0x4E4E4E));
            p.drawLine(29, 0, 29, h);
        }
        QFont font = p.font();
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(QColor(0xD3D3D3));
        const int w = QFontMetrics(font).horizontalAdvance(text);
        p.drawText(static_cast<int>(std::trunc((30 - w) / 2.0)), 13, text);
    }
    const int x = static_cast<int>((step - pLeft) * StepWidth);
    QPainter b(&m_background);
    b.drawImage(x, 0, cell);
    if (show)
        update(x, 0, StepWidth, h);
}

void SqS_CapVel_Control::PaintMe()
{
    for (std::int64_t s = 0; s < 64; ++s)
        set_VelCaption(Sequen_Module::Cur_Track, s, false);
    update();
}

void SqS_CapVel_Control::SetPosition(std::int64_t, std::int64_t left)
{
    pLeft = std::max<std::int64_t>(0, std::min(left, Max_HOR()));
    PaintMe();
}

void SqS_CapVel_Control::upDateLen(std::int64_t length)
{
    if (length == pLen)
        return;
    pLen = length;
    PaintMe();
}

void SqS_CapVel_Control::mousePressEvent(QMouseEvent *event)
{
    SeqPolyClass *seq = model();
    std::int64_t step =
        static_cast<std::int64_t>(std::trunc(event->position().x() / StepWidth)) + pLeft;
    const std::int64_t track = Sequen_Module::Cur_Track;
    if (!seq || step < 0 || step > 63 || step > seq->SequencerLen(Layer_ID, 0))
        return;
    if (seq->is_Tie(Layer_ID, track, step))
        step = seq->find_TieRoot(Layer_ID, track, step);
    ValueChanged(track, step);
}

void SqS_CapVel_Control::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_background);
}
