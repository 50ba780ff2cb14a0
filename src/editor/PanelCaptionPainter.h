#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

class QPainter;
class UlKVirCont;

// The texts of the panel: fonts by the names the panel asks for, control captions at their
// places under or beside a control, and the captions of the effect parameter knobs.
namespace PanelCaptionPainter {

enum class Family { System, Eurostile, Arial };

// A font of the family at `size` panel points (one point a pixel at zoom 1) for painting on g.
// Families that are not installed fall back to a condensed sans.
QFont panelFont(const QPainter &g, Family family, double size);
// The width of a text in a font as drawn on g.
double textWidth(const QPainter &g, const QFont &font, const QString &text);
// Draws a text with its baseline start at (x, y).
void drawText(QPainter &g, const QFont &font, const QColor &colour, double x, double y,
              const QString &text);

// Caption size at zoom S: 12 x S, never below 6.
double captionSize(float scale);

// Control captions ("Eurostile", white). Centred: over the control's unscaled box; gap n: the
// baseline n points under the box, scaled.
void make_Caption_KnobCnt(QPainter &g, const UlKVirCont &control);
void make_Caption_LEDCnt(QPainter &g, const UlKVirCont &control);
void make_Caption_LabelCnt(QPainter &g, const UlKVirCont &control, std::int64_t dy);
void make_Caption_SwCnt(QPainter &g, const UlKVirCont &control);
void make_Caption_At(QPainter &g, const UlKVirCont &control, std::int64_t dx, std::int64_t dy);
void make_String_At(QPainter &g, const UlKVirCont &control, const QString &text, std::int64_t dx,
                    std::int64_t dy);

// The caption a section prints under one of its controls, chosen by control type. The section
// pictures carry no control captions, so the sections lay these over their background.
void printControlCaption(QPainter &g, const UlKVirCont &control);

// Effect knobs: the caption under the knob, the caption as a cell of "FX_Labels", and the
// two-line mix captions.
void make_Label_FX(QPainter &g, const UlKVirCont &control);
void print_Label_FX(QPainter &g, const UlKVirCont &control);
void make_Caption_LED_FXA(QPainter &g, const UlKVirCont &control);
void make_Caption_LED_FXB(QPainter &g, const UlKVirCont &control);

} // namespace PanelCaptionPainter
