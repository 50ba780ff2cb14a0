/*
 * Makes the shared template grid a sequencer list by passing its kind to TemplateGridCont, and
 * supplies only the layout and colours this list needs.
 */
#include "sequencer/ui/SeqGridCont.h"

SeqGridCont::SeqGridCont(QWidget *parent)
    : TemplateGridCont(Templates_Module::Kind::Sequencer, parent)
{}

void SeqGridCont::Set_Style()
{
    const QColor text(0xEF, 0xEF, 0xEF);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor category(0x61, 0xD0, 0xDA);
    applyStyle({{6, 6, 116, 150, 184},
                {13, 27, 41, 13, 16},
                {text, text, category, QColor(0xF0, 0xD6, 0xB3), QColor(0xE8, 0x57, 0x57)},
                {white, white, category, white, QColor(0xE8, 0x57, 0x57)}});
}
