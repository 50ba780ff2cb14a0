/*
 * Binds the shared template grid to the filter kind and hands its base four lists of five entries
 * each, two of numbers and two of colours.
 */
#include "sequencer/ui/FltGridCont.h"

FltGridCont::FltGridCont(QWidget *parent)
    : TemplateGridCont(Templates_Module::Kind::Filter, parent)
{}

void FltGridCont::Set_Style()
{
    const QColor text(0xEF, 0xEF, 0xEF);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor category(0x61, 0xD0, 0xDA);
    const QColor note(0xF0, 0xD6, 0xB3);
    applyStyle({{6, 6, 100, 180, 180},
                {13, 27, 41, 17, 32},
                {text, text, category, note, note},
                {white, white, category, white, white}});
}
