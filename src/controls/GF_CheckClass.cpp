/*
 * Draws the LED with a black caption through the shared painting, and repaints on SetCaption,
 * which a direct write to Caption does not.
 */
#include "controls/GF_CheckClass.h"

GF_CheckClass::GF_CheckClass(QWidget *parent)
    : CaptionedCheckBox(QColor(0x00, 0x00, 0x00), parent)
{}

void GF_CheckClass::Event_Paint(QPainter &g)
{
    PaintMe(g);
}

void GF_CheckClass::PaintMe(QPainter &g)
{
    paintLedAndCaption(g);
}

void GF_CheckClass::SetCaption(const QString &text)
{
    Caption = text;
    reDraw(false);
}
