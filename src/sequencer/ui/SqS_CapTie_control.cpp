#include "sequencer/ui/SqS_CapTie_control.h"

#include "model/Declaration_Module.h"
#include "model/newUpdateModule.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

using EditSequence::model;

} // namespace

SqS_CapTie_control::SqS_CapTie_control(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_background = QImage(64 * StepWidth, 20, QImage::Format_RGB32);
    m_background.fill(QColor(0x0C0C0C));
}

void SqS_CapTie_control::resizeEvent(QResizeEvent *)
{
    if (m_background.height() != height() && height() > 0) {
        m_background = QImage(64 * StepWidth, height(), QImage::Format_RGB32);
        PaintMe(Sequen_Module::Cur_Track);
    }
}

std::int64_t SqS_CapTie_control::Max_HOR() const
{
    return 64 - width() / StepWidth;
}

QString SqS_CapTie_control::captionOf(std::int64_t track, std::int64_t step) const
{
    SeqPolyClass *seq = model();
    if (!seq || step > seq->SequencerLen(Layer_ID, 0))
        return {};
    if (seq->is_Tie(Layer_ID, track, step))
        return QStringLiteral("ON");
    if (seq->is_Note(Layer_ID, track, step))
        return QStringLiteral(".");
    return QStringLiteral("--");
}

void SqS_CapTie_control::Set_TieCaption(std::int64_t track, std::int64_t step, bool refresh)
{
    const int h = m_background.height();
    QImage cell(StepWidth, h, QImage::Format_RGB32);
    cell.fill(QColor(0x0C0C0C));
    const QString text = captionOf(track, step);
    if (!text.isEmpty()) {
        QPainter p(&cell);
        QFont font = p.font();
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(QColor(0xD3D3D3));
        const int w = QFontMetrics(font).horizontalAdvance(text);
        p.drawText(static_cast<int>(std::trunc((30 - w) / 2.0)), 13, text);
        p.setPen(QColor(0x4E4E4E));
        p.drawLine(29, 0, 29, h);
    }
    const int x = static_cast<int>((step - pLeft) * StepWidth);
    QPainter b(&m_background);
    b.drawImage(x, 0, cell);
    if (refresh)
        update(x, 0, StepWidth, h);
}

void SqS_CapTie_control::PaintMe(std::int64_t)
{
    for (std::int64_t s = 0; s < 64; ++s)
        Set_TieCaption(Sequen_Module::Cur_Track, s, false);
    update();
}

void SqS_CapTie_control::SetPosition(std::int64_t track, std::int64_t left)
{
    pLeft = std::max<std::int64_t>(0, std::min(left, Max_HOR()));
    PaintMe(track);
}

void SqS_CapTie_control::upDateLen(std::int64_t length)
{
    if (length == pLen)
        return;
    pLen = length;
    PaintMe(Sequen_Module::Cur_Track);
}

void SqS_CapTie_control::Set_TieValue(std::int64_t track, std::int64_t step, std::int64_t value,
                                      bool send)
{
    SeqPolyClass *seq = model();
    if (!seq || value < 0 || value > 1 || step < 0 || step > 63)
        return;
    if (send)
        seq->Send_Sequencer_Tie(Layer_ID, track, step, value);
    else
        seq->set_Value_TIE(Layer_ID, track, step, value);
    Set_TieCaption(track, step, true);
}

void SqS_CapTie_control::Make_Change_Tie(std::int64_t track, std::int64_t step, std::int64_t value)
{
    SeqPolyClass *seq = model();
    if (!seq || step == 0 || step > seq->SequencerLen(Layer_ID, 0))
        return;
    Set_TieValue(track, step, value, true);
    hasChanged(track, step);
}

void SqS_CapTie_control::mousePressEvent(QMouseEvent *event)
{
    newUpdateModule::undoHistory().Add_mParams(0, "Note Tie");
    SeqPolyClass *seq = model();
    const std::int64_t step =
        static_cast<std::int64_t>(std::trunc(event->position().x() / StepWidth)) + pLeft;
    const std::int64_t track = Sequen_Module::Cur_Track;
    if (!seq || step <= 0 || step > 63 || step > seq->SequencerLen(Layer_ID, 0))
        return;
    Set_TieValue(track, step, seq->is_Tie(Layer_ID, track, step) ? 0 : 1, true);
    hasChanged(track, step);
}

void SqS_CapTie_control::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_background);
}
