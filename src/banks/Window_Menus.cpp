#include "banks/Window_Menus.h"

#include "banks/BankClass.h"
#include "banks/NewLibrary_Module.h"
#include "banks/SlotWrites.h"
#include "banks/Transmit_Support.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "platform/core/UserNotice.h"

#include <cstdio>
#include <string>

namespace Window_Menus {

namespace {

// The store takes a write only once it has left: a bank staged from the store while a write into
// one of its slots still waits to leave would write the program before it again and undo it.
// Tells the user what is being written where a slot is busy; true where none is.
bool storeHoldsEveryWrite(std::int64_t first, std::int64_t last)
{
    for (std::int64_t bank = first; bank <= last; ++bank)
        for (std::int64_t slot = 0; slot < ProgramStore::ProgramsPerBank; ++slot)
            if (SlotWrites::busy(bank, slot)) {
                platform::tellUser(SlotWrites::busyText(bank, slot));
                return false;
            }
    return true;
}

} // namespace

std::string Replace_Banks_Question(const std::vector<std::int64_t> &banks)
{
    std::string list;
    for (std::size_t i = 0; i < banks.size(); ++i) {
        if (i > 0)
            list += i + 1 == banks.size() ? " and " : ", ";
        char range[32];
        std::snprintf(range, sizeof range, "%s: %03lld...%03lld", banks[i] < 5 ? "U" : "F",
                      static_cast<long long>(banks[i] * 100),
                      static_cast<long long>(banks[i] * 100 + 99));
        list += range;
    }
    return std::string("This will replace ") + (banks.size() == 1 ? "Bank " : "Banks ") + list +
           ". Are you sure?";
}

void Menu_Transmit_Bank(std::int64_t bank)
{
    if (bank < 0 || bank >= Transmit_Support::LoaderBanks || !storeHoldsEveryWrite(bank, bank))
        return;
    // Replacing a bank of the synthesizer cannot be taken back: Return must not do it.
    if (!platform::askUserYesNoDefaultNo(Replace_Banks_Question({bank})))
        return;
    Transmit_Support::New_Bank(bank).Write_Bank(bank, false);
}

void Menu_Transmit_All_user()
{
    if (!storeHoldsEveryWrite(0, 4))
        return;
    Transmit_Support::New_Bank(0).Write_Banks_USER(false);
}

void Menu_Transmit_All_Factory_Banks_Categorized()
{
    platform::tellUser("There are no Orvane banks yet");
}

std::string String_ProgramRange(std::int64_t bank1, std::int64_t program1, std::int64_t bank2,
                                std::int64_t program2)
{
    bank1 = Declaration_Module::AssertSize(bank1, 0, 9);
    bank2 = Declaration_Module::AssertSize(bank2, 0, 9);
    program1 = Declaration_Module::AssertSize(program1, 0, 99);
    program2 = Declaration_Module::AssertSize(program2, 0, 99);
    const auto end = [](std::int64_t bank, std::int64_t program) {
        std::string name;
        if (Declaration_Module::X_PROG.has(bank, program) &&
            Declaration_Module::X_PROG(bank, program).OK())
            name = NewLibrary_Module::Display_Name_Trimmed(
                Declaration_Module::X_PROG(bank, program).Name());
        return Declaration_Module::FormatPrg(bank, program) + "  " + name;
    };
    if (bank1 == bank2 && program1 == program2)
        return end(bank1, program1);
    const bool neighbours = program2 == program1 + 1;
    return end(bank1, program1) + (neighbours ? " and " : "... to ") + end(bank2, program2);
}

} // namespace Window_Menus
