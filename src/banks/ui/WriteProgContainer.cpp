#include "banks/ui/WriteProgContainer.h"

#include "banks/NewLibrary_Module.h"
#include "banks/WinPrgSend_supportModule.h"
#include "controls/List_BoxClass.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "model/ULK_Program.h"

namespace {

constexpr WritePanel::Look bankLook{0xF5F5F5, 0x0C0C0C, 61, 165, 327, {60, 170}};

} // namespace

WriteProgContainer::WriteProgContainer(QWidget *parent)
    : WritePanel(parent, bankLook)
{
    connect(Combo_BNK(), &QTableWidget::itemSelectionChanged, this,
            &WriteProgContainer::Combo_BNK_Change);
    Event_Open();
}

void WriteProgContainer::Event_Open()
{
    std::vector<std::vector<std::string>> rows;
    for (std::int64_t r = 0; r < ProgramStore::SynthesizerBanks; ++r)
        rows.push_back({std::to_string(r + 1), "BANK " + Declaration_Module::FormatBank(r)});
    fillRows(*Combo_BNK(), 2, rows);
    resizeMe();
}

void WriteProgContainer::Combo_BNK_Change()
{
    const std::int64_t b = Combo_BNK()->firstSelectedRow();
    if (b < 0)
        return;
    std::vector<std::vector<std::string>> rows;
    for (std::int64_t p = 0; p < ProgramStore::ProgramsPerBank; ++p) {
        std::vector<std::string> row{Declaration_Module::FormatPrg(b, p)};
        if (Declaration_Module::X_PROG.has(b, p)) {
            ULK_Program &stored = Declaration_Module::X_PROG(b, p);
            row.push_back(NewLibrary_Module::Display_Name(stored.Name()));
            row.push_back(stored.Category());
        }
        rows.push_back(std::move(row));
    }
    // A slot already chosen stays chosen: a keyboard user reaches the slot list before the
    // bank list. Before any choice the current slot's number is offered.
    const std::int64_t chosen = Combo_PRG()->firstSelectedRow();
    fillRows(*Combo_PRG(), 3, rows);
    selectRow(*Combo_PRG(), chosen >= 0 ? chosen : Program_Module::Cur_SPr);
}

bool WriteProgContainer::Action(const ULK_Program &program)
{
    const std::int64_t b = Combo_BNK()->firstSelectedRow();
    const std::int64_t p = Combo_PRG()->firstSelectedRow();
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    // Without a destination nothing is renamed, stored or sent.
    if (b < 0 || p < 0 || !edit)
        return false;
    // The name and category go out on a copy: a write that cannot go out leaves the edit
    // program, the slot and the current slot as they were (the user is told).
    ULK_Program written;
    written.CopyFrom(program);
    written.SetNameA(nameToStore());
    written.SetCat(categX);
    // Refreshes bank b's lists as it stores the copy. The slot holds what was written once its
    // dump has left (at once unless an earlier dump's pause holds it): selecting it then makes
    // that the edit program, also where another program had taken the panel's place meanwhile.
    // The synthesizer selects it too, once it had the time to store the dump: its edit buffer
    // still holds the sound under its old name (or the other program), and the main window
    // asks for that buffer when it comes back. A dump dropped while it waited selects nothing:
    // the panel keeps the edit, and the user is told.
    return ZZZZZ::Send_Write_Program_Told(written, b, p, true, [b, p] {
        Q6_Select_Module::Select_After_Write(b, p, WinPrgSend_supportModule::Write_Pause());
        if (ULK_Program *shown = Declaration_Module::EVL_EDIT.get())
            sysexHooks().displaySound(*shown);
    });
}
