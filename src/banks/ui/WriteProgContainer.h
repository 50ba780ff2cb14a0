#pragma once

#include "banks/ui/WritePanel.h"

class ULK_Program;

// The bank page of the write dialog: the dialog's program (the edit program, or the one the
// dialog was filled from), under the typed name and the chosen category, is written into a slot
// of one of the synthesizer's ten banks and of the program store, and that slot becomes the
// editor's current program.
class WriteProgContainer final : public WritePanel
{
    Q_OBJECT
public:
    explicit WriteProgContainer(QWidget *parent = nullptr);

    List_BoxClass *Combo_PRG() const { return programList(); }
    List_BoxClass *Combo_BNK() const { return bankList(); }

    // Lists the ten banks and lays the lists out.
    void Event_Open();
    // Lists the slots of the selected bank and keeps the slot chosen in the slot list (the
    // editor's current program number before any was chosen); nothing when no bank is selected.
    void Combo_BNK_Change();
    // Writes the program (the dialog's: the edit program, or the one the dialog was filled
    // from) into the selected slot. Refused, with nothing changed, when either list has no
    // selection or the output is closed (the user is then told); true when written.
    bool Action(const ULK_Program &program);
};
