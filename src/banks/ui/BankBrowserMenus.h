#pragma once

class MenuHandlers;

// The main window's menu commands of the librarian: copy and paste of programs (bank view:
// the current bank program; otherwise the edit program) and the snapshot commands.
namespace BankBrowserMenus {

void addHandlers(MenuHandlers &table);

} // namespace BankBrowserMenus
