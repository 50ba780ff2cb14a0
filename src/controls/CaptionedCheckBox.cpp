/*
 * Passes the first showing on to the owner as a signal and hands the stored fields to the shared
 * LED drawing, so a directly written field shows at the next paint.
 */
#include "controls/CaptionedCheckBox.h"

#include "controls/LedCheckDrawing.h"

CaptionedCheckBox::CaptionedCheckBox(QColor captionColour, QWidget *parent)
    : CheckBoxBase(parent)
    , fcolor(captionColour)
{}

void CaptionedCheckBox::Event_Open()
{
    emit OpenMe();
}

void CaptionedCheckBox::paintLedAndCaption(QPainter &g)
{
    LedCheckDrawing::paintCaptioned(g, Value, Caption, fcolor, tSize, height());
}
