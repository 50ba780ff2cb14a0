#include "banks/Window_Menus.h"

#include "banks/BankClass.h"
#include "banks/Transmit_Support.h"
#include "platform/core/UserNotice.h"

#include <cstdio>
#include <string>

namespace Window_Menus {

void Menu_Transmit_Bank(std::int64_t bank)
{
    if (bank < 0 || bank >= Transmit_Support::LoaderBanks)
        return;
    char question[96];
    std::snprintf(question, sizeof question,
                  "This will replace Bank %s: %03lld...%03lld. Are you sure?", bank < 5 ? "U" : "F",
                  static_cast<long long>(bank * 100), static_cast<long long>(bank * 100 + 99));
    if (!platform::askUserYesNo(question))
        return;
    Transmit_Support::New_Bank(bank).Write_Bank(bank, false);
}

void Menu_Transmit_All_user()
{
    Transmit_Support::New_Bank(0).Write_Banks_USER(false);
}

void Menu_Transmit_All_Factory_Banks_Categorized()
{
    platform::tellUser("There are no Orvane banks yet");
}

} // namespace Window_Menus
