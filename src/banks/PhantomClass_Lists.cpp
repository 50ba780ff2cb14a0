// The phantom collection's list pair and the operations on the programs of the bank on display.

#include "banks/PhantomClass.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomHooks.h"
#include "banks/PhantomList.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/ModuleNew.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Pads with zeros to three places, so 7 becomes "007". The buffer has room for seven characters,
// and snprintf cuts off anything longer.
std::string threeDigits(std::int64_t n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(n));
    return text;
}

std::string trimmed(const std::string &text)
{
    // A text of nothing but white space has no first character to keep; without the early return,
    // the npos value would go into the length computed below.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Works on its own copy of the text. The cast to unsigned char matters because std::tolower is
// undefined for the negative values that a plain char can have with bytes above 127.
std::string lowered(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The category name of a program, or an empty text when it cannot be named (no record or no
// library yet), so that filling a list never fails on one bad slot.
std::string categoryOf(ULK_Program &program)
{
    if (!program.OK() || !NewLibrary_Module::PLIB)
        return {};
    return program.Category();
}

std::string nameOf(const ULK_Program &program)
{
    return program.OK() ? program.Name() : std::string();
}

} // namespace

// Binds first, so that even a call with a null list replaces the old pair. It then rebuilds the
// bank rows in index order, which makes a row number equal to its bank's index; Select_Bank and
// the rename and remove commands rely on that.
void PhantomClass::populate(PhantomList *bankList, PhantomList *programList)
{
    LIST_BANK = bankList;
    LIST_PROG = programList;
    if (!LIST_BANK || !LIST_PROG)
        return;
    // The lists' own handling may read their emptied selection while they are refilled; the
    // selection to restore is the one recorded before.
    const std::int64_t bank = phan_BANK;
    const std::int64_t program = phan_PROG;
    LIST_BANK->DeleteAllRows();
    // Emptying the list may have let its handler overwrite the recorded selection, so it is put
    // back before the rows are added.
    phan_BANK = bank;
    phan_PROG = program;
    for (std::int64_t i = 0; i <= uCount; ++i)
        LIST_BANK->AddRow({FormatPhan(i) + ".", BANK_NAME[static_cast<std::size_t>(i)]});
    // A recorded bank of -1 passes this test too and selects nothing here; the last step of the
    // method then falls back to bank 0. A bank past the end goes to the other branch, where the
    // program rows are dropped as well, since they belong to a bank that is gone.
    if (bank < LIST_BANK->RowCount()) {
        LIST_BANK->SetListIndex(bank);
    } else {
        LIST_BANK->SetListIndex(-1);
        LIST_PROG->DeleteAllRows();
        LIST_PROG->SetListIndex(-1);
        phan_PROG = -1;
    }
    // The program can only be selected once its rows exist. When the program list is shorter than
    // the recorded row, its selection is left alone.
    if (phan_PROG < LIST_PROG->RowCount())
        LIST_PROG->SetListIndex(phan_PROG);
    // The lists have the final word: what they really accepted is recorded, not what was asked
    // for.
    phan_BANK = LIST_BANK->ListIndex();
    phan_PROG = LIST_PROG->ListIndex();
    if (phan_BANK < 0 && LIST_BANK->RowCount() > 0) {
        LIST_BANK->SetListIndex(0);
        phan_BANK = LIST_BANK->ListIndex();
        phan_PROG = LIST_PROG->ListIndex();
    }
}

// Drops both pointers even when only one list goes away, because most operations here need the two
// together and test for null before using them.
void PhantomClass::unbind(const PhantomList *list)
{
    if (list && (LIST_BANK == list || LIST_PROG == list)) {
        LIST_BANK = nullptr;
        LIST_PROG = nullptr;
    }
}

// Copies the selected bank from DATA into PHAN_P and shows it. PHAN_P is a working copy: changes
// to it reach the collection only through set_prgData, and this method overwrites any that were
// not stored.
void PhantomClass::Select_Bank()
{
    if (!LIST_BANK || !LIST_PROG || LIST_BANK->RowCount() == 0)
        return;
    const std::int64_t bank = LIST_BANK->ListIndex();
    phan_BANK = bank;
    // phan_BANK is already updated at this point, but for an index outside the collection, or a
    // bank that is not 102,400 bytes long, the program rows and PHAN_P stay as they were.
    if (bank < 0 || bank > uCount || DATA[static_cast<std::size_t>(bank)].size() != BankBytes)
        return;
    // Kept aside because emptying the list may change phan_PROG. The same row number is selected
    // again afterwards, so moving from bank to bank stays on program 12, say.
    const std::int64_t program = phan_PROG;
    LIST_PROG->DeleteAllRows();
    for (std::int64_t p = 0; p < ProgramStore::ProgramsPerBank; ++p) {
        ULK_Program &slot = PHAN_P[static_cast<std::size_t>(p)];
        slot.SetData(get_prgData(bank, p));
        LIST_PROG->AddRow({threeDigits(p), nameOf(slot), categoryOf(slot)});
    }
    LIST_PROG->SetListIndex(program < ProgramStore::ProgramsPerBank ? program : -1);
    phan_BANK = LIST_BANK->ListIndex();
    phan_PROG = LIST_PROG->ListIndex();
}

// Overwrites the recorded selection with what the lists show now, even when it returns false. Code
// that needs the old row after calling this, directly or through Update_Row, must copy phan_PROG
// first.
bool PhantomClass::assert_BP()
{
    if (!LIST_BANK || !LIST_PROG)
        return false;
    phan_BANK = LIST_BANK->ListIndex();
    phan_PROG = LIST_PROG->ListIndex();
    return phan_BANK >= 0 && phan_PROG >= 0 && phan_BANK <= uCount &&
           phan_PROG < ProgramStore::ProgramsPerBank;
}

// Selects `count` rows from `row` on and records the result; a count of 0 or 1 selects just the
// one row. Rows past the end are left out: row 98 with a count of 5 selects 98 and 99 in a list of
// 100. Both lists must be bound.
void PhantomClass::selectOnly(std::int64_t row, std::int64_t count)
{
    LIST_PROG->SetListIndex(row);
    for (std::int64_t r = row + 1; r < row + count && r < LIST_PROG->RowCount(); ++r)
        LIST_PROG->SetSelected(r, true);
    phan_BANK = LIST_BANK->ListIndex();
    phan_PROG = LIST_PROG->ListIndex();
}

// Carries one changed entry of PHAN_P to the list and into the collection. The target is the bank
// selected in the list at this moment, so PHAN_P must still hold that bank when this is called.
void PhantomClass::Update_Row(std::int64_t row)
{
    if (row < 0 || row >= ProgramStore::ProgramsPerBank || !assert_BP())
        return;
    ULK_Program &program = PHAN_P[static_cast<std::size_t>(row)];
    if (row < LIST_PROG->RowCount()) {
        LIST_PROG->SetCell(row, 1, nameOf(program));
        LIST_PROG->SetCell(row, 2, categoryOf(program));
    }
    // Without this step the change would be lost as soon as Select_Bank reads the bank again. An
    // entry without a record is not stored.
    if (program.OK())
        set_prgData(phan_BANK, row, program.Data);
}

// Uses the recorded destination, phan_BANK and phan_PROG, and does not call assert_BP, so the
// lists are not read back first. With `ask` set, a missing destination is told to the user and a
// replacement may have to be confirmed; without it, the method just returns false.
bool PhantomClass::EXE_AddCurrentProg(const std::string &name, std::int64_t category, bool ask,
                                      const ULK_Program *program)
{
    if (!ACTIVE)
        return false;
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    const ULK_Program *source = program ? program : edit;
    if (!source || !source->OK())
        return false;
    if (ask) {
        if (!LIST_BANK || LIST_BANK->RowCount() == 0) {
            // With no window showing the collection there is no destination to pick.
            platform::tellUser(LIST_BANK ? "No banks avaiable!" : "Select program destination.");
            return false;
        }
        if (phan_BANK < 0 || phan_PROG < 0) {
            platform::tellUser("Select program destination.");
            return false;
        }
    } else if (phan_BANK < 0 || phan_PROG < 0 || !LIST_BANK || !LIST_PROG) {
        return false;
    }
    // The recorded numbers can be older than the collection, for example after banks were removed,
    // so they are checked before they index anything.
    if (phan_BANK > uCount || phan_PROG >= ProgramStore::ProgramsPerBank)
        return false;
    ULK_Program &slot = PHAN_P[static_cast<std::size_t>(phan_PROG)];
    if (ask) {
        ULK_Program initial;
        initial.INITIALIZE();
        const std::string used = slot.OK() ? slot.trimName() : std::string();
        const std::string shown =
            slot.OK() ? NewLibrary_Module::Display_Name_Trimmed(slot.Name()) : std::string();
        // A slot that still bears the initial program's name counts as free and is replaced
        // without a question. The comparison ignores case and the surrounding blanks; the name
        // alone decides, not the rest of the record.
        if (lowered(initial.trimName()) != lowered(used) &&
            platform::askUser("Replace " + shown + "?", true, true, true) !=
                platform::UserAnswer::OK)
            return false;
    }
    // Also taken when the caller passes the edit program itself. The name and category go into the
    // edit program before its data is copied, so the editor and the slot end up the same.
    if (source == edit) {
        edit->SetNameA(name);
        edit->SetCat(category);
        slot.SetData(edit->Data);
    } else {
        // The copy comes before the renaming, because it would otherwise replace the new name and
        // category with those of the source.
        slot.CopyFrom(*source);
        slot.SetNameA(name);
        slot.SetCat(category);
    }
    // The destination is the one recorded, whatever the lists show by now.
    const std::int64_t row = phan_PROG;
    set_prgData(phan_BANK, row, slot.Data);
    if (row < LIST_PROG->RowCount()) {
        LIST_PROG->SetCell(row, 1, nameOf(slot));
        LIST_PROG->SetCell(row, 2, categoryOf(slot));
    }
    selectOnly(row, 1);
    return true;
}

// Has no test of ACTIVE, since copying changes nothing in the collection; factory programs can be
// copied too. The programs are collected by value, so they do not depend on PHAN_P once another
// bank is shown.
void PhantomClass::EXE_CopyFromPhantom()
{
    if (!assert_BP() || !NewLibrary_Module::PLIB)
        return;
    std::vector<ULK_Program> programs;
    for (std::int64_t r = 0; r < LIST_PROG->RowCount() && r < ProgramStore::ProgramsPerBank; ++r)
        if (LIST_PROG->Selected(r) && PHAN_P[static_cast<std::size_t>(r)].OK())
            programs.push_back(PHAN_P[static_cast<std::size_t>(r)]);
    if (!programs.empty())
        NewLibrary_Module::PLIB->copy_Add_Programs(programs, true);
}

void PhantomClass::EXE_PasteToPhantom()
{
    if (!ACTIVE || !assert_BP() || !NewLibrary_Module::PLIB)
        return;
    Library_Class &library = *NewLibrary_Module::PLIB;
    if (library.COPY_COUNT <= 0)
        return;
    // Update_Row reads the selection back on each pass, so the first row is kept here for the
    // final selection.
    const std::int64_t start = phan_PROG;
    std::int64_t next = start;
    // k runs over the copied programs and `next` over the slots. An unusable source advances only
    // k and leaves no gap, and the paste stops at the end of the bank: five programs pasted at row
    // 98 fill 98 and 99, and the other three are dropped.
    for (std::int64_t k = 0; k < library.COPY_COUNT && next < ProgramStore::ProgramsPerBank; ++k) {
        const ULK_Program &source = library.COPY[static_cast<std::size_t>(k)];
        if (!source.OK())
            continue;
        PHAN_P[static_cast<std::size_t>(next)].CopyFrom(source);
        Update_Row(next);
        ++next;
    }
    selectOnly(start, next - start);
}

void PhantomClass::EXE_InitializePhantom()
{
    if (!ACTIVE || !assert_BP())
        return;
    const std::int64_t start = phan_PROG;
    // The rows are gathered before the question is asked, so exactly the programs named in it are
    // replaced. They are in rising order, which makes front() and back() the ends of the range
    // shown.
    std::vector<std::int64_t> rows;
    for (std::int64_t r = 0; r < ProgramStore::ProgramsPerBank && r < LIST_PROG->RowCount(); ++r)
        if (LIST_PROG->Selected(r))
            rows.push_back(r);
    if (rows.empty())
        return;
    // There is no undo: the programs are gone once replaced.
    const std::string what = rows.size() == 1
                                 ? "\"" +
                                       NewLibrary_Module::Display_Name_Trimmed(
                                           PHAN_P[static_cast<std::size_t>(rows[0])].Name()) +
                                       "\""
                                 : "the " + std::to_string(rows.size()) + " selected programs (" +
                                       String_PhantomRange(rows.front(), rows.back()) + ")";
    if (!platform::askUserYesNoDefaultNo("Initialize " + what + "? This cannot be undone."))
        return;
    for (std::int64_t r : rows) {
        PHAN_P[static_cast<std::size_t>(r)].INITIALIZE();
        Update_Row(r);
    }
    selectOnly(start, static_cast<std::int64_t>(rows.size()));
}

void PhantomClass::EXE_renamePhantomRow(std::int64_t row)
{
    if (row < 0 || row >= ProgramStore::ProgramsPerBank || !LIST_PROG ||
        row >= LIST_PROG->RowCount())
        return;
    ULK_Program &program = PHAN_P[static_cast<std::size_t>(row)];
    if (!program.OK())
        return;
    // The cell gives the stored bytes back until the user edits it: those stay as they are.
    const std::string cell = LIST_PROG->Cell(row, 1);
    if (cell == program.Name())
        return;
    // The name changes in PHAN_P in either mode, but it is stored only for a phantom bank. In
    // factory mode it lasts until the list is filled again, because the factory data itself is
    // never written.
    program.SetNameA(NewLibrary_Module::Typed_Name(cell));
    if (ACTIVE && LIST_BANK && LIST_BANK->ListIndex() >= 0)
        Update_Row(row);
}

void PhantomClass::EXE_ChangeCategory()
{
    if (!ACTIVE || !assert_BP() || !NewLibrary_Module::PLIB)
        return;
    // The category is asked for before the program is picked out; a negative answer means that
    // none was chosen and leaves the program as it is.
    const std::int64_t chosen = NewLibrary_Module::PLIB->pop_Category();
    if (chosen < 0)
        return;
    const std::int64_t row = phan_PROG;
    ULK_Program &program = PHAN_P[static_cast<std::size_t>(row)];
    if (!program.OK())
        return;
    program.SetCat(chosen);
    Update_Row(row);
    selectOnly(row, 1);
}

// Returns the rows in rising order, and an empty list when assert_BP finds no valid selection;
// callers have to test for that before using front() or back().
std::vector<std::int64_t> PhantomClass::get_Selected()
{
    std::vector<std::int64_t> rows;
    if (!assert_BP())
        return rows;
    for (std::int64_t r = 0; r < LIST_PROG->RowCount(); ++r)
        if (LIST_PROG->Selected(r))
            rows.push_back(r);
    return rows;
}

// Builds the text for menus and questions, counting programs from 1. Rows 4 and 5 named Bell and
// Pad give "5  Bell and 6  Pad"; rows 4 and 8 give "5  Bell... to 9  Pad". Equal rows give one
// label, and rows outside 0..99 are moved to the nearest end.
std::string PhantomClass::String_PhantomRange(std::int64_t first, std::int64_t last) const
{
    first = std::clamp<std::int64_t>(first, 0, ProgramStore::ProgramsPerBank - 1);
    last = std::clamp<std::int64_t>(last, 0, ProgramStore::ProgramsPerBank - 1);
    const auto label = [this](std::int64_t row) {
        const ULK_Program &program = PHAN_P[static_cast<std::size_t>(row)];
        return std::to_string(row + 1) + "  " +
               (program.OK() ? NewLibrary_Module::Display_Name_Trimmed(program.Name()) : "");
    };
    const std::string a = label(first);
    if (first == last)
        return a;
    // A program without a record has a label that ends in blanks after its number; trimming keeps
    // those out of the joined text.
    return trimmed(a) + (last == first + 1 ? " and " : "... to ") + trimmed(label(last));
}

void PhantomClass::Send_and_edit()
{
    if (!assert_BP())
        return;
    const ULK_Program &program = PHAN_P[static_cast<std::size_t>(phan_PROG)];
    if (!program.OK())
        return;
    ModuleNew::SendCommandMessage(0, 1000, 0, 0);
    ZZZZZ::Send_Edit_Program(program, true);
    phantomHooks().showEditor();
}

// Joins the records in PHAN_P, not those in DATA, so the result is the bank on display in either
// mode. A missing record is not padded, and the export recognizes an incomplete bank by the
// shorter length.
platform::ByteBuffer PhantomClass::collectPhantomBank() const
{
    platform::ByteBuffer bank;
    for (std::int64_t p = 0; p < ProgramStore::ProgramsPerBank; ++p) {
        const auto &data = PHAN_P[static_cast<std::size_t>(p)].Data;
        bank.insert(bank.end(), data.begin(), data.end());
    }
    return bank;
}

// The row serves directly as the bank's index, as populate lists the banks in order. The cell
// already holds the new name, so only BANK_NAME has to follow.
void PhantomClass::EXE_renamePhantomBank(std::int64_t bankRow)
{
    if (!ACTIVE || !LIST_BANK || LIST_BANK->ListIndex() < 0 || bankRow < 0 || bankRow > uCount ||
        bankRow >= LIST_BANK->RowCount())
        return;
    BANK_NAME[static_cast<std::size_t>(bankRow)] = LIST_BANK->Cell(bankRow, 1);
}

void PhantomClass::construct_PROG_Popmenu(std::int64_t, std::int64_t)
{
    if (!assert_BP() || !NewLibrary_Module::PLIB)
        return;
    const std::vector<std::int64_t> rows = get_Selected();
    if (rows.empty())
        return;
    const bool several = rows.size() > 1;
    const std::string name =
        NewLibrary_Module::Display_Name(nameOf(PHAN_P[static_cast<std::size_t>(phan_PROG)]));
    const std::string range = String_PhantomRange(rows.front(), rows.back());
    const Library_Class &library = *NewLibrary_Module::PLIB;

    platform::MenuItem root;
    // A factory bank gets the copy command alone, because the other commands would write to the
    // bank. The tags given here are the codes that EXE_PROG_menu switches on, so the two must be
    // kept in step.
    if (ACTIVE)
        root.append("Add Current Program ", 5);
    root.append(several ? "Copy: " + range : "Copy " + name, 1);
    if (ACTIVE) {
        // Names the single copied program, or the first and last of several. With nothing copied
        // there is no paste command at all.
        if (library.COPY_COUNT == 1)
            root.append("Paste " + NewLibrary_Module::Display_Name(library.COPY[0].Name()), 2);
        else if (library.COPY_COUNT >= 2)
            root.append(
                "Paste " + NewLibrary_Module::Display_Name(library.COPY[0].Name()) + "..." +
                    NewLibrary_Module::Display_Name(
                        library.COPY[static_cast<std::size_t>(library.COPY_COUNT - 1)].Name()),
                2);
        root.appendSeparator();
        root.append(several ? "Initialize: " + range : "Initialize " + name, 4);
    }
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    if (!chosen || chosen->tag <= 0)
        return;
    EXE_PROG_menu(chosen->tag);
}

void PhantomClass::EXE_PROG_menu(std::int64_t code)
{
    // The selection is read back once more before a command runs, as the codes can also arrive
    // without the pop-up menu having checked it. Unknown codes do nothing.
    if (!assert_BP())
        return;
    switch (code) {
    case 1:
        EXE_CopyFromPhantom();
        break;
    case 2:
        EXE_PasteToPhantom();
        break;
    case 4:
        EXE_InitializePhantom();
        break;
    case 5:
        KVL_MIDI_Module::req_DUMP_toPHAN();
        break;
    default:
        break;
    }
}

void PhantomClass::menu_EditAddCurrentProgram()
{
    // Takes the same path as code 5 of the pop-up menu.
    KVL_MIDI_Module::req_DUMP_toPHAN();
}

void PhantomClass::menu_EditAddIntializedbank()
{
    if (ACTIVE)
        EXE_AddInitializedBank();
}

void PhantomClass::menu_EditClearBank()
{
    if (!ACTIVE || !LIST_BANK || !LIST_PROG)
        return;
    const std::int64_t bank = LIST_BANK->ListIndex();
    if (bank < 0 || bank > uCount)
        return;
    if (!platform::askUserYesNoDefaultNo("Remove bank " + FormatPhan(bank) + ". \"" +
                                         BANK_NAME[static_cast<std::size_t>(bank)] +
                                         "\" from the collection? This cannot be undone."))
        return;
    // Moves each later bank down one place together with its name, so the two arrays keep matching
    // indexes. Removing bank 2 while uCount is 4 moves 3 to 2 and 4 to 3, clears entry 4 and
    // leaves uCount at 3.
    for (std::int64_t i = bank; i < uCount; ++i) {
        DATA[static_cast<std::size_t>(i)] = std::move(DATA[static_cast<std::size_t>(i + 1)]);
        BANK_NAME[static_cast<std::size_t>(i)] = BANK_NAME[static_cast<std::size_t>(i + 1)];
    }
    DATA[static_cast<std::size_t>(uCount)].clear();
    BANK_NAME[static_cast<std::size_t>(uCount)].clear();
    --uCount;
    populate(LIST_BANK, LIST_PROG);
    // The same index may now stand for a different bank, so the programs are loaded again;
    // otherwise PHAN_P would keep those of the removed bank, and an edit would store them into its
    // successor.
    Select_Bank();
    // With no bank left, Select_Bank returns before it touches the program list, so the old rows
    // and the recorded selection are cleared here.
    if (uCount < 0) {
        LIST_PROG->DeleteAllRows();
        phan_BANK = -1;
        phan_PROG = -1;
    }
}

void PhantomClass::menu_EditCopyX()
{
    EXE_CopyFromPhantom();
}

void PhantomClass::menu_EditPaste()
{
    EXE_PasteToPhantom();
}

void PhantomClass::menu_EditInitialize()
{
    EXE_InitializePhantom();
}

void PhantomClass::menu_EditRename() {}
