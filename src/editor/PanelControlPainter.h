#pragma once

#include <string>

class QPainter;
class UlKVirCont;

// Draws a panel control into the graphics of the section canvas that holds it, from the
// shared pictures (knob strip, LEDs, switches, value box, seven-segment digits) and its value
// text, scaled by the control's zoom. Drawing never sends anything.
namespace PanelControlPainter {

// The control as its fields stand: the strips and effect caption rules some indices carry,
// then the control by its type. A hidden control or one without a type draws nothing.
void GetImage(QPainter &g, UlKVirCont &control);
// Takes the edit program's value first (without sending), then draws.
void GetImageWithValue(QPainter &g, UlKVirCont &control);

// Store the caption or the visibility, then draw the control.
void setCaption(QPainter &g, UlKVirCont &control, const std::string &text);
void setVisible(QPainter &g, UlKVirCont &control, bool visible);

void Print_cnt_LedSq(QPainter &g, const UlKVirCont &control);
void Print_cnt_LedRec(QPainter &g, const UlKVirCont &control);
void Print_cnt_Switch(QPainter &g, const UlKVirCont &control);
void Print_cnt_Knob(QPainter &g, const UlKVirCont &control);
void Print_Cnt_BlankKnob(QPainter &g, const UlKVirCont &control);
void Print_cnt_Label(QPainter &g, const UlKVirCont &control);
void Print_cnt_7SEG(QPainter &g, const UlKVirCont &control);

} // namespace PanelControlPainter
