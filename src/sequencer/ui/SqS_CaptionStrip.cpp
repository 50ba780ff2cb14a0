#include "sequencer/ui/SqS_CaptionStrip.h"

#include "sequencer/SeqPolyClass.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"

#include <QPainter>

#include <cmath>

SqS_CaptionStrip::SqS_CaptionStrip(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_background = QImage(64 * StepWidth, 20, QImage::Format_RGB32);
    m_background.fill(QColor(0x0C0C0C));
}

void SqS_CaptionStrip::resizeEvent(QResizeEvent *)
{
    if (m_background.height() != height() && height() > 0) {
        m_background = QImage(64 * StepWidth, height(), QImage::Format_RGB32);
        paintCells();
    }
}

std::int64_t SqS_CaptionStrip::Max_HOR() const
{
    return 64 - width() / StepWidth;
}

bool SqS_CaptionStrip::inSequence(std::int64_t step) const
{
    const SeqPolyClass *seq = EditSequence::model();
    return seq && step >= 0 && step <= 63 && step <= seq->SequencerLen(Layer_ID, 0);
}

void SqS_CaptionStrip::paintCell(std::int64_t track, std::int64_t step, bool refresh)
{
    const int h = m_background.height();
    QImage cell(StepWidth, h, QImage::Format_RGB32);
    cell.fill(QColor(0x0C0C0C));
    const QString text = captionOf(track, step);
    if (!text.isEmpty()) {
        QPainter p(&cell);
        if (closesCell(track, step)) {
            p.setPen(QColor(0x4E4E4E));
            p.drawLine(StepWidth - 1, 0, StepWidth - 1, h);
        }
        QFont font = p.font();
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(QColor(0xD3D3D3));
        const int w = QFontMetrics(font).horizontalAdvance(text);
        p.drawText(static_cast<int>(std::trunc((StepWidth - w) / 2.0)), 13, text);
    }
    const int x = static_cast<int>((step - pLeft) * StepWidth);
    QPainter b(&m_background);
    b.drawImage(x, 0, cell);
    if (refresh)
        update(x, 0, StepWidth, h);
}

void SqS_CaptionStrip::paintCells()
{
    for (std::int64_t s = 0; s < 64; ++s)
        paintCell(Sequen_Module::Cur_Track, s, false);
    update();
}

void SqS_CaptionStrip::SetPosition(std::int64_t, std::int64_t left)
{
    pLeft = std::max<std::int64_t>(0, std::min(left, Max_HOR()));
    paintCells();
}

void SqS_CaptionStrip::upDateLen(std::int64_t length)
{
    if (length == pLen)
        return;
    pLen = length;
    paintCells();
}

bool SqS_CaptionStrip::Event_MouseDown(int x, int)
{
    clickStep(Sequen_Module::Cur_Track,
              static_cast<std::int64_t>(std::trunc(x / double(StepWidth))) + pLeft);
    return false;
}

void SqS_CaptionStrip::Event_Paint(QPainter &g)
{
    g.drawImage(0, 0, m_background);
}
