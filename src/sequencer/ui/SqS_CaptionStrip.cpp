/*
 * Draws caption cells and routes clicks for the strips derived from it. The base class calls
 * drawCell for a cell, which takes the text from captionOf and the divider from closesCell; a
 * press is turned into a step and goes to clickStep.
 */
#include "sequencer/ui/SqS_CaptionStrip.h"

#include "sequencer/SeqPolyClass.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/EditSequence.h"

#include <QPainter>

#include <cmath>

SqS_CaptionStrip::SqS_CaptionStrip(QWidget *parent)
    : SqS_StepStrip(20, parent)
{}

bool SqS_CaptionStrip::inSequence(std::int64_t step) const
{
    const SeqPolyClass *seq = EditSequence::model();
    return seq && step >= 0 && step <= 63 && step <= seq->SequencerLen(Layer_ID, 0);
}

void SqS_CaptionStrip::drawCell(QPainter &p, std::int64_t track, std::int64_t step, int height)
{
    const QString text = captionOf(track, step);
    // Returning here also keeps closesCell from running without a model, since captionOf gives
    // empty text then.
    if (text.isEmpty())
        return;
    if (closesCell(track, step)) {
        p.setPen(QColor(0x4E4E4E));
        p.drawLine(StepWidth - 1, 0, StepWidth - 1, height);
    }
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(0xD3D3D3));
    const int w = QFontMetrics(font).horizontalAdvance(text);
    // The text is centred in the cell: 20 pixels of text start at x 5.
    p.drawText(static_cast<int>(std::trunc((StepWidth - w) / 2.0)), 13, text);
}

void SqS_CaptionStrip::SetPosition(std::int64_t, std::int64_t left)
{
    scrollTo(left);
}

bool SqS_CaptionStrip::Event_MouseDown(int x, int)
{
    clickStep(Sequen_Module::Cur_Track, getCol(x));
    return false;
}
