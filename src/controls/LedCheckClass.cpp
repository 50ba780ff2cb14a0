/*
 * Draws the LED picture that matches Value and, on opening, fixes the height while keeping the
 * width.
 */
#include "controls/LedCheckClass.h"

#include "controls/LedCheckDrawing.h"
#include "controls/rev_Module.h"

LedCheckClass::LedCheckClass(QWidget *parent)
    : CheckBoxBase(parent)
{}

void LedCheckClass::Event_Paint(QPainter &g)
{
    rev_Module::draw_picture(g, LedCheckDrawing::led(Value), 0, 0);
}

void LedCheckClass::Event_Open()
{
    resize(width(), 12);
}
