/*
 * Fills the whole box with dark grey first, because the inherited LED and caption painting has to
 * lie on top.
 */
#include "controls/LedCheckClassLb.h"

#include <QPainter>

LedCheckClassLb::LedCheckClassLb(QWidget *parent)
    : CaptionedCheckBox(QColor(0xff, 0xff, 0xff), parent)
{}

void LedCheckClassLb::Event_Paint(QPainter &g)
{
    Paint_Me(g);
}

void LedCheckClassLb::Paint_Me(QPainter &g)
{
    g.fillRect(rect(), QColor(0x28, 0x28, 0x28));
    paintLedAndCaption(g);
}
