/*
 * Drives a PhantomClass through its menu commands, row edits and file commands, with two in-memory
 * lists in place of windows. The fixture replaces the message, question, pop-up and file-choosing
 * hooks with lambdas that record what was said and return a scripted answer. Most tests start from
 * banks A, B and C, act through a selection, then compare the list cells with the stored bank
 * bytes, since an edit has to reach both. Hooks and several objects are global, so SetUp installs
 * them and TearDown takes them away again.
 */
#include "banks/FileH.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomClass.h"
#include "banks/PhantomList.h"
#include "files/FileHooks.h"
#include "midi/Declarations.h"
#include "midi/KVL_Format.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Folders.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::ByteBuffer;
// 102,400 bytes, which is 100 programs of 1,024 bytes each; the size tests go one byte under and
// over it.
constexpr std::size_t OneBank = PhantomClass::BankBytes;

// A list as the windows give one: rows of cells and a selection. A bank list runs the
// collection's Select_Bank whenever its selection changes, as the windows' handlers do.
class FakeList final : public PhantomList
{
public:
    std::vector<std::vector<std::string>> rows;
    // Runs parallel to rows: AddRow and DeleteAllRows change both, so the two lengths stay equal
    // and a row index is good for either.
    std::vector<bool> selected;
    // May be empty, as it is for the program list, so callers test it first. SetListIndex and
    // DeleteAllRows run it; SetSelected does not.
    std::function<void()> onChange;

    std::int64_t RowCount() const override { return static_cast<std::int64_t>(rows.size()); }
    void DeleteAllRows() override
    {
        // Read before the clearing below, because ListIndex looks at the flags that are about to
        // go.
        const bool had = ListIndex() >= 0;
        rows.clear();
        selected.clear();
        // Runs after the rows are gone, so the handler sees an empty list with index -1. Clearing
        // a list that had no selection is silent.
        if (had && onChange)
            onChange();
    }
    void AddRow(const std::vector<std::string> &cells) override
    {
        rows.push_back(cells);
        // Every row gets exactly four cells, so columns 0 to 3 can be read and written even when
        // the caller supplied fewer.
        rows.back().resize(4);
        selected.push_back(false);
    }
    std::string Cell(std::int64_t row, std::int64_t column) const override
    {
        // at() throws on a bad row or column, which makes the test fail instead of reading stray
        // memory.
        return rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
    void SetCell(std::int64_t row, std::int64_t column, const std::string &text) override
    {
        rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = text;
    }
    // With several rows selected the lowest one counts: 3, 7 and 8 give 3. With none it is -1.
    std::int64_t ListIndex() const override
    {
        for (std::size_t r = 0; r < selected.size(); ++r)
            if (selected[r])
                return static_cast<std::int64_t>(r);
        return -1;
    }
    void SetListIndex(std::int64_t row) override
    {
        // Kept for the comparison below: choosing the row that is already the sole selection must
        // not run the handler again.
        const std::vector<bool> before = selected;
        // All flags are cleared first, so an index out of range, such as -1, simply leaves nothing
        // selected.
        std::fill(selected.begin(), selected.end(), false);
        if (row >= 0 && row < RowCount())
            selected[static_cast<std::size_t>(row)] = true;
        // The new flags are in place by now, so a handler that asks for ListIndex gets the new
        // row.
        if (before != selected && onChange)
            onChange();
    }
    bool Selected(std::int64_t row) const override
    {
        return row >= 0 && row < RowCount() && selected[static_cast<std::size_t>(row)];
    }
    // Changes one flag and leaves the others, which is how the tests build a selection of several
    // rows. It runs no handler.
    void SetSelected(std::int64_t row, bool on) override
    {
        if (row >= 0 && row < RowCount())
            selected[static_cast<std::size_t>(row)] = on;
    }
    // Gives the selected rows in ascending order, so tests can compare against a plain list such
    // as 97, 98, 99.
    std::vector<std::int64_t> selection() const
    {
        std::vector<std::int64_t> found;
        for (std::size_t r = 0; r < selected.size(); ++r)
            if (selected[r])
                found.push_back(static_cast<std::int64_t>(r));
        return found;
    }
};

// Builds a recognisable program. The first 100 data bytes count upwards from fill and wrap below
// 100: with fill 7, byte 0 is 7, byte 92 is 99 and byte 93 is 0. Name and category are set after
// the pattern so that it cannot overwrite them.
ULK_Program named(const std::string &name, std::int64_t category, std::uint8_t fill = 7)
{
    ULK_Program program;
    program.INITIALIZE();
    for (std::size_t i = 0; i < 100; ++i)
        program.Data[i] = static_cast<std::uint8_t>((fill + i) % 100);
    program.SetNameA(name);
    program.SetCat(category);
    return program;
}

// Fills a name up to the 20 characters that lists and menus show; "A 4" gets 17 blanks. The name
// must not be longer than 20, as the subtraction is unsigned.
std::string padded(const std::string &name)
{
    return name + std::string(20 - name.size(), ' ');
}

// Makes a raw bank whose programs are called "A 0" to "A 99" for stem "A". Categories run through
// 0 to 19 five times, and fill moves on by one per program, so a program that lands in the wrong
// slot shows up in its bytes as well as its name.
ByteBuffer bankOf(const std::string &stem, std::uint8_t fill = 7)
{
    ByteBuffer bank;
    for (int p = 0; p < 100; ++p) {
        const ULK_Program program =
            named(stem + " " + std::to_string(p), p % 20, static_cast<std::uint8_t>(fill + p));
        bank.insert(bank.end(), program.Data.begin(), program.Data.end());
    }
    return bank;
}

// GoogleTest builds a new fixture for each test, so the members start fresh; the global hooks and
// objects do not, and need SetUp and TearDown.
class PhantomOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Comes before the objects below are built, so that anything looking up the preferences
        // folder finds the temporary one and not the user's own.
        platform::setPreferencesFolder(m_folder.path().toStdString());
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        // The lambda reads yes when the question is asked, not when the hook is set, so a test can
        // change its answer between two calls.
        platform::userNotice().askYesNo.set([this](const std::string &text) {
            asked.push_back(text);
            return yes;
        });
        platform::userQuestion().ask.set([this](const std::string &text, bool, bool, bool) {
            asked.push_back(text);
            return answer;
        });
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        Declaration_Module::EVL_EDIT->INITIALIZE();
        collection = std::make_unique<PhantomClass>();
        // Only the bank list has a handler. Tests that pick a program row by hand call assert_BP
        // when the collection has to take note of it.
        banks.onChange = [this] { collection->Select_Bank(); };
    }
    void TearDown() override
    {
        // The hooks outlive the fixture while their lambdas point into it, and some into a test's
        // local variables, so each one is dropped here.
        platform::userNotice().tell.reset();
        platform::userNotice().askYesNo.reset();
        platform::userQuestion().ask.reset();
        platform::popUpMenuHook().reset();
        files::fileHooks().chooseFileToOpen.reset();
        files::fileHooks().chooseFileToSave.reset();
        Declaration_Module::EVL_EDIT.reset();
        NewLibrary_Module::PLIB.reset();
        Declaration_Module::TopKidsCount = 0;
        platform::setPreferencesFolder({});
    }

    // Gives a path inside the temporary folder, which QTemporaryDir deletes with its contents when
    // the fixture goes.
    std::filesystem::path fileNamed(const std::string &name) const
    {
        return std::filesystem::path(m_folder.path().toStdString()) / name;
    }

    // Three banks A, B, C bound to the lists, in phantom-bank mode.
    void threeBanks()
    {
        // uCount is the index of the last bank, not a count: -1 means none, and after the three
        // additions it is 2.
        collection->uCount = -1;
        ASSERT_TRUE(collection->add_Bank(bankOf("A", 1), "Bank A"));
        ASSERT_TRUE(collection->add_Bank(bankOf("B", 2), "Bank B"));
        ASSERT_TRUE(collection->add_Bank(bankOf("C", 3), "Bank C"));
        collection->ACTIVE = true;
        // The lists are handed over only now, after the banks exist and ACTIVE is set, so this one
        // call fills them.
        collection->populate(&banks, &programs);
    }

    // Decodes the name from the bytes get_prgData returns and not from PHAN_P, so a test using it
    // sees what the bank holds and not just what is on display.
    std::string programName(std::int64_t bank, std::int64_t program) const
    {
        ULK_Program p;
        p.SetData(collection->get_prgData(bank, program));
        return p.trimName();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<PhantomClass> collection;
    FakeList banks;
    FakeList programs;
    // Messages and questions pile up in order through a test; one that counts them clears the
    // vector first or relies on nothing having been said.
    std::vector<std::string> told;
    std::vector<std::string> asked;
    // These two defaults accept whatever is asked; a test that wants a refusal changes them.
    bool yes = true;
    int answer = platform::UserAnswer::OK;
};

TEST_F(PhantomOperationsTest, PopulateRestoresTheSelectionOrFallsBackToBankZero)
{
    threeBanks();
    // First opening: bank 0 shown, no program row.
    EXPECT_EQ(banks.RowCount(), 3);
    // Bank numbers on screen start at 1, so index 1 reads "2.", while program numbers start at
    // 000.
    EXPECT_EQ(banks.Cell(1, 0), "2.");
    EXPECT_EQ(banks.Cell(1, 1), "Bank B");
    EXPECT_EQ(collection->phan_BANK, 0);
    EXPECT_EQ(collection->phan_PROG, -1);
    ASSERT_EQ(programs.RowCount(), 100);
    EXPECT_EQ(programs.Cell(0, 0), "000");
    EXPECT_EQ(programs.Cell(99, 0), "099");
    EXPECT_EQ(programs.Cell(5, 1), "A 5                 ") << "names keep their blanks";

    // Bank 2, program 17, then bound again (another window had the lists meanwhile).
    banks.SetListIndex(2);
    programs.SetListIndex(17);
    // The program list has no handler, so this call lets the collection take in row 17 before it
    // is bound to other lists.
    ASSERT_TRUE(collection->assert_BP());
    FakeList otherBanks, otherPrograms;
    otherBanks.onChange = [this] { collection->Select_Bank(); };
    collection->populate(&otherBanks, &otherPrograms);
    EXPECT_EQ(otherPrograms.ListIndex(), 17);
    // Binding back to the fixture's lists also means the collection no longer points at the two
    // local ones when they go out of scope.
    collection->populate(&banks, &programs);
    EXPECT_EQ(banks.ListIndex(), 2);
    EXPECT_EQ(programs.ListIndex(), 17);
    EXPECT_EQ(programs.Cell(17, 1).substr(0, 4), "C 17");

    // Selecting another bank keeps the program row.
    banks.SetListIndex(1);
    // The bank list's handler has run Select_Bank, which refilled the program list; the row has to
    // survive that refill.
    EXPECT_EQ(programs.ListIndex(), 17);
    EXPECT_EQ(programs.Cell(17, 1).substr(0, 4), "B 17");

    // The selected bank no longer exists: bank 0, no program row.
    collection->uCount = 0;
    // phan_BANK is still 1, but the last bank is now index 0, so the remembered selection lies
    // past the end.
    collection->populate(&banks, &programs);
    EXPECT_EQ(collection->phan_BANK, 0);
    EXPECT_EQ(collection->phan_PROG, -1);
    EXPECT_EQ(banks.RowCount(), 1);
}

TEST_F(PhantomOperationsTest, AddedBankIsShownAndSelectedAndBadSizesChangeNothing)
{
    threeBanks();
    // One byte short, one byte long and empty: a bank is accepted at its exact size or not at all.
    for (std::size_t size : {OneBank - 1, OneBank + 1, std::size_t{0}})
        EXPECT_FALSE(collection->add_Bank(ByteBuffer(size, 1), "Wrong"));
    EXPECT_EQ(banks.RowCount(), 3);
    ASSERT_TRUE(collection->add_Bank(bankOf("D", 4), "xy"));
    EXPECT_EQ(banks.RowCount(), 4);
    EXPECT_EQ(banks.Cell(3, 0), "4.");
    EXPECT_EQ(banks.Cell(3, 1), "4") << "a name under three bytes becomes the number";
    EXPECT_EQ(collection->phan_BANK, 3);
    // A newly added bank opens on program 0, unlike the first populate, which leaves no program
    // selected.
    EXPECT_EQ(collection->phan_PROG, 0);
    EXPECT_EQ(programs.Cell(0, 1).substr(0, 3), "D 0");
}

TEST_F(PhantomOperationsTest, AddingTheEditProgramAsksBeforeReplacingAUsedSlot)
{
    threeBanks();
    ULK_Program &edit = *Declaration_Module::EVL_EDIT;

    // No program row selected.
    EXPECT_FALSE(collection->EXE_AddCurrentProg(edit.Name(), 3, true));
    EXPECT_EQ(told, std::vector<std::string>{"Select program destination."});

    // A used slot: the question names it; No and Cancel change nothing.
    programs.SetListIndex(4);
    collection->assert_BP();
    // A copy of the whole bank, so a refusal that disturbed a neighbouring slot would be noticed
    // too.
    const ByteBuffer before = collection->export_Str(0);
    for (int refusal : {platform::UserAnswer::NO, platform::UserAnswer::Cancel}) {
        answer = refusal;
        asked.clear();
        EXPECT_FALSE(collection->EXE_AddCurrentProg("Fresh", 3, true));
        EXPECT_EQ(asked, std::vector<std::string>{"Replace A 4?"});
        EXPECT_EQ(collection->export_Str(0), before);
    }
    answer = platform::UserAnswer::OK;
    // With rows 4 and 6 selected, the program goes to the first of them, and afterwards only row 4
    // remains selected.
    programs.SetSelected(6, true);
    ASSERT_TRUE(collection->EXE_AddCurrentProg("Fresh", 30, true));
    EXPECT_EQ(programName(0, 4), "Fresh");
    EXPECT_EQ(collection->PHAN_P[4].Cat(), 0) << "a category above 25 is stored as 0";
    EXPECT_EQ(programs.selection(), std::vector<std::int64_t>{4});
    EXPECT_EQ(programs.Cell(4, 1), "Fresh               ");
    // The name given for the slot is written to the edit program as well, so the two agree.
    EXPECT_EQ(edit.trimName(), "Fresh");

    // A slot holding the initial program is taken without a question, in any letter case.
    ULK_Program initial;
    initial.INITIALIZE();
    collection->PHAN_P[9].CopyFrom(initial);
    std::string shouted = initial.trimName();
    for (char &c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    collection->PHAN_P[9].SetNameA(shouted);
    programs.SetListIndex(9);
    collection->assert_BP();
    // Slot 9 was changed directly in PHAN_P, so its row is brought up to date before the program
    // is added.
    collection->Update_Row(9);
    asked.clear();
    EXPECT_TRUE(collection->EXE_AddCurrentProg("Second", 1, true));
    EXPECT_TRUE(asked.empty());

    // Factory-bank mode stores nothing and says nothing; so does an empty collection.
    collection->ACTIVE = false;
    told.clear();
    EXPECT_FALSE(collection->EXE_AddCurrentProg("Third", 1, true));
    collection->ACTIVE = true;
    FakeList noBanks, noPrograms;
    // The empty bank list is what counts here: uCount is still 2, yet the call reports that there
    // are no banks.
    collection->LIST_BANK = &noBanks;
    collection->LIST_PROG = &noPrograms;
    EXPECT_FALSE(collection->EXE_AddCurrentProg("Third", 1, true));
    // told was cleared before both refused calls, so together they produced this one message.
    EXPECT_EQ(told, std::vector<std::string>{"No banks avaiable!"});
}

TEST_F(PhantomOperationsTest, CopyPasteAndInitializeWorkOnTheSelectedRows)
{
    threeBanks();
    Library_Class &library = *NewLibrary_Module::PLIB;
    programs.SetListIndex(3);
    programs.SetSelected(7, true);
    programs.SetSelected(8, true);
    collection->EXE_CopyFromPhantom();
    // Rows are copied in list order whatever the gaps between them: COPY[0] to COPY[2] hold A 3, A
    // 7 and A 8.
    ASSERT_EQ(library.COPY_COUNT, 3);
    EXPECT_EQ(library.COPY[0].trimName(), "A 3");
    EXPECT_EQ(library.COPY[2].trimName(), "A 8");

    // Two more, then paste at row 97 of bank 1: rows 97..99 written, the rest dropped.
    library.copy_Add_OneProgram(named("Extra 1", 2), false);
    // Passing false adds to the buffer, which now holds A 3, A 7, A 8, Extra 1 and Extra 2. Five
    // programs from row 97 would reach row 101, so the two extras find no room.
    library.copy_Add_OneProgram(named("Extra 2", 2), false);
    banks.SetListIndex(1);
    programs.SetListIndex(97);
    collection->EXE_PasteToPhantom();
    EXPECT_EQ(programName(1, 96), "B 96");
    EXPECT_EQ(programName(1, 97), "A 3");
    EXPECT_EQ(programName(1, 99), "A 8");
    EXPECT_EQ(programs.selection(), (std::vector<std::int64_t>{97, 98, 99}));

    // Initialize asks first; refused, nothing changes; accepted, rows 2 and 5 become the
    // initial program and rows 2 and 3 end up selected.
    programs.SetListIndex(2);
    programs.SetSelected(5, true);
    yes = false;
    collection->EXE_InitializePhantom();
    // The only question so far, which also shows that copying and pasting asked none.
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(programName(1, 2), "B 2");
    yes = true;
    collection->EXE_InitializePhantom();
    ULK_Program initial;
    initial.INITIALIZE();
    EXPECT_EQ(collection->get_prgData(1, 2), initial.Data);
    EXPECT_EQ(collection->get_prgData(1, 5), initial.Data);
    EXPECT_EQ(programName(1, 3), "B 3");
    // The selection becomes a block of two rows starting at the first, although the rows written
    // were 2 and 5. Row 3 is selected but, as checked above, unchanged.
    EXPECT_EQ(programs.selection(), (std::vector<std::int64_t>{2, 3}));

    // Paste and initialize do nothing in factory-bank mode; copy still works.
    collection->ACTIVE = false;
    const ByteBuffer before = collection->export_Str(1);
    collection->EXE_PasteToPhantom();
    collection->EXE_InitializePhantom();
    EXPECT_EQ(collection->export_Str(1), before);
}

TEST_F(PhantomOperationsTest, RenamesCategoriesAndRangesReachTheBankBytes)
{
    threeBanks();
    programs.SetListIndex(6);
    // Imitates a user typing into the list: the cell changes first, then the rename takes the text
    // from it and writes it back padded to 20 characters.
    programs.SetCell(6, 1, "Renamed in place");
    collection->EXE_renamePhantomRow(6);
    EXPECT_EQ(programName(0, 6), "Renamed in place");
    EXPECT_EQ(programs.Cell(6, 1), "Renamed in place    ");

    banks.SetCell(2, 1, "");
    collection->EXE_renamePhantomBank(2);
    // This differs from add_Bank, where a name that is too short is replaced by the bank number.
    EXPECT_EQ(collection->BANK_NAME[2], "") << "an emptied name stays empty";

    // Returns a pointer into the menu it was given, as if the user had picked the fourth entry.
    // Program 6 starts with category 6, so storing 3 is a real change.
    platform::popUpMenuHook().set([](const platform::MenuItem &root) { return &root.children[3]; });
    collection->EXE_ChangeCategory();
    EXPECT_EQ(collection->PHAN_P[6].Cat(), 3);
    ULK_Program stored;
    stored.SetData(collection->get_prgData(0, 6));
    EXPECT_EQ(stored.Cat(), 3);

    // Numbers in the text start at 1. Two programs are joined with "and", a longer run with "...
    // to".
    EXPECT_EQ(collection->String_PhantomRange(0, 1), "1  A 0 and 2  A 1");
    EXPECT_EQ(collection->String_PhantomRange(0, 2), "1  A 0... to 3  A 2");
    // Both ends are pulled into the bank: -5 becomes 0 and 150 becomes 99, shown as 1 and 100.
    EXPECT_EQ(collection->String_PhantomRange(-5, 150), "1  A 0... to 100  A 99");
}

TEST_F(PhantomOperationsTest, RemoveBankAsksFirstAndShiftsTheLaterBanks)
{
    threeBanks();
    yes = false;
    collection->menu_EditClearBank();
    EXPECT_EQ(collection->uCount, 2);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_NE(asked[0].find("Bank A"), std::string::npos) << asked[0];

    yes = true;
    collection->menu_EditClearBank();
    // Two banks are left. B has moved to index 0 along with its name, and the selection stays at
    // index 0, so the list now shows B.
    EXPECT_EQ(collection->uCount, 1);
    EXPECT_EQ(collection->BANK_NAME[0], "Bank B");
    EXPECT_EQ(banks.Cell(0, 1), "Bank B");
    EXPECT_EQ(collection->phan_BANK, 0);
    EXPECT_EQ(programs.Cell(0, 1).substr(0, 3), "B 0");

    banks.SetListIndex(1);
    collection->menu_EditClearBank();
    EXPECT_EQ(collection->phan_BANK, 0) << "removing the last bank selects bank 0";
    collection->menu_EditClearBank();
    // Removing the only bank left is allowed and leads to the empty state: no rows, and -1 for all
    // three indexes.
    EXPECT_EQ(collection->uCount, -1);
    EXPECT_EQ(banks.RowCount(), 0);
    EXPECT_EQ(programs.RowCount(), 0);
    EXPECT_EQ(collection->phan_BANK, -1);
    EXPECT_EQ(collection->phan_PROG, -1);
}

TEST_F(PhantomOperationsTest, PopUpMenuNamesWhatItActsOn)
{
    threeBanks();
    std::vector<std::string> texts;
    // No entry is chosen while this is -1, so the hook returns null, as when a menu is dismissed.
    std::int64_t choose = -1;
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            texts.clear();
            const platform::MenuItem *chosen = nullptr;
            for (const auto &item : root.children) {
                texts.push_back(item.text);
                if (item.tag == choose)
                    chosen = &item;
            }
            return chosen;
        });
    programs.SetListIndex(4);
    collection->construct_PROG_Popmenu(0, 0);
    // There is no Paste entry because the copy buffer is still empty; it appears below once a
    // program has been put there.
    EXPECT_EQ(texts, (std::vector<std::string>{"Add Current Program ", "Copy " + padded("A 4"), "-",
                                               "Initialize " + padded("A 4")}));

    programs.SetSelected(5, true);
    NewLibrary_Module::PLIB->copy_Add_OneProgram(named("Buffered", 1), true);
    collection->construct_PROG_Popmenu(0, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"Add Current Program ", "Copy: 5  A 4 and 6  A 5",
                                               "Paste " + padded("Buffered"), "-",
                                               "Initialize: 5  A 4 and 6  A 5"}));

    // Factory-bank mode offers copy alone; choosing it fills the copy buffer.
    collection->ACTIVE = false;
    programs.SetListIndex(9);
    choose = 1;
    collection->construct_PROG_Popmenu(0, 0);
    EXPECT_EQ(texts, std::vector<std::string>{"Copy " + padded("A 9")});
    // The buffer held "Buffered" before, so a count of 1 shows that copying replaces the contents
    // instead of adding to them.
    EXPECT_EQ(NewLibrary_Module::PLIB->COPY_COUNT, 1);
    EXPECT_EQ(NewLibrary_Module::PLIB->COPY[0].trimName(), "A 9");

    // Nothing selected: no menu.
    texts = {"untouched"};
    programs.SetListIndex(-1);
    collection->construct_PROG_Popmenu(0, 0);
    EXPECT_EQ(texts, std::vector<std::string>{"untouched"});
}

TEST_F(PhantomOperationsTest, ExportedBankImportsBackProgramForProgram)
{
    threeBanks();
    banks.SetListIndex(1);
    programs.SetListIndex(0);
    const auto saved = fileNamed("export.syx");
    std::string suggested;
    files::fileHooks().chooseFileToSave.set(
        [&](const std::string &, const std::string &, const std::string &name) {
            suggested = name;
            return saved.string();
        });
    collection->menu_ExportBank(2);
    // Bank index 1 is counted from 1 for the user, hence the 2 in the suggested name and in byte 4
    // of each dump.
    EXPECT_EQ(suggested, "Bank B (U-2)");
    const auto file = platform::readWholeFile(saved);
    ASSERT_TRUE(file);
    // 100 dumps of 1,178 bytes each; the loop below uses that length to step from one dump to the
    // next.
    ASSERT_EQ(file->size(), 117800U);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ((*file)[i * 1178 + 4], 2) << i;
        EXPECT_EQ((*file)[i * 1178 + 5], i) << i;
    }

    // The file comes back as a bank named after it; the dumps' own numbers are not read.
    files::fileHooks().chooseFileToOpen.set([&](const std::string &, const std::string &,
                                                const std::string &) { return saved.string(); });
    collection->menu_LoadBankFromFromFile();
    ASSERT_EQ(collection->uCount, 3);
    EXPECT_EQ(collection->BANK_NAME[3], "export.syx");
    // Compares all 102,400 raw bytes, so the way through the dump format and back must lose
    // nothing.
    EXPECT_EQ(collection->export_Str(3), collection->export_Str(1));
    EXPECT_EQ(collection->phan_BANK, 3);

    // Raw 102400-byte files are taken as they are; anything else adds nothing, and the user
    // is told what was refused and why.
    ByteBuffer text;
    while (text.size() < 117800) {
        const std::string line = "Plain text, not a bank of program dumps.\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    // The loop stops at the first whole line past the limit; cutting to the exact size makes the
    // file pass the size check, so only its contents can get it refused.
    text.resize(117800);
    auto statusInside = *file;
    // Offset 47,720 lies inside the dump at index 40, reported as program 41. In MIDI a byte with
    // its top bit set is a status byte and cannot be data within a dump.
    statusInside[40 * 1178 + 600] = 0x90;
    struct Case
    {
        const char *what;
        std::uintmax_t size;
        ByteBuffer bytes; // empty: a sparse file of that size
        bool added;
        const char *reason;
    };
    const Case cases[] = {
        {"raw bank", OneBank, bankOf("Raw", 9), true, ""},
        {"a byte short", OneBank - 1, ByteBuffer(OneBank - 1, 1), false, "holds 102,399 bytes"},
        {"a byte long", 117801, ByteBuffer(117801, 1), false, "holds 117,801 bytes"},
        {"plain text of a dump bank's size", 117800, text, false,
         "program 1 is not an Orvane-6 program dump"},
        {"a dump with a status byte inside", 117800, statusInside, false,
         "program 41 is not an Orvane-6 program dump"},
        {"1 GiB", 1ULL << 30, {}, false, "holds 1,073,741,824 bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = fileNamed("Pads.q6_b");
        std::filesystem::remove(path);
        if (c.bytes.empty()) {
            {
                // The inner block closes the new empty file before it is resized.
                std::ofstream create(path);
            }
            // Sets the length without writing a gigabyte of data, at least where the file system
            // supports sparse files.
            std::filesystem::resize_file(path, c.size);
        } else {
            ASSERT_EQ(platform::writeFileAtomically(path, c.bytes), "");
        }
        // The lambda refers to this pass's own path, so the hook has to be set again for each
        // case.
        files::fileHooks().chooseFileToOpen.set([&](const std::string &, const std::string &,
                                                    const std::string &) { return path.string(); });
        const auto count = collection->uCount;
        told.clear();
        collection->menu_LoadBankFromFromFile();
        EXPECT_EQ(collection->uCount, count + (c.added ? 1 : 0));
        if (c.added) {
            EXPECT_EQ(collection->BANK_NAME[static_cast<std::size_t>(collection->uCount)],
                      "Pads.q6_b");
            // The streamed part is evaluated only when the check fails, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(told.empty()) << told.front();
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(told[0].rfind("\"Pads.q6_b\" was not loaded as a bank: ", 0), 0u) << told[0];
        EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
    }
    std::filesystem::remove(fileNamed("Pads.q6_b"));

    // An incomplete bank on display is refused with a message, nothing written.
    collection->PHAN_P[50] = ULK_Program();
    // The earlier export is deleted first; otherwise the file would exist whether or not this one
    // wrote it.
    std::filesystem::remove(saved);
    collection->menu_ExportBank(0);
    EXPECT_EQ(told.back(), "Program Bank not complete!");
    EXPECT_FALSE(std::filesystem::exists(saved));
}

TEST_F(PhantomOperationsTest, TopOffspringFillWholeBanksAndTheLastWithInitialPrograms)
{
    threeBanks();
    ULK_Program initial;
    initial.INITIALIZE();
    // All 250 are created once; TopKidsCount then decides how many of them each case uses.
    for (std::size_t i = 0; i < 250; ++i)
        Declaration_Module::TopKids[i] =
            std::make_unique<ULK_Program>(named("Kid " + std::to_string(i), 1));
    struct Case
    {
        std::int64_t kids;
        std::int64_t banksAdded;
    };
    // No offspring still gives one bank, filled with initial programs; 100 fit one bank exactly,
    // and 101 need a second. Banks from earlier cases stay, so uCount goes from 2 to 3, 4, 6 and
    // 9.
    for (const Case c : {Case{0, 1}, Case{100, 1}, Case{101, 2}, Case{250, 3}}) {
        SCOPED_TRACE(c.kids);
        Declaration_Module::TopKidsCount = c.kids;
        const auto first = collection->uCount + 1;
        collection->menu_LoadFromGeneticsTopOffSpring();
        ASSERT_EQ(collection->uCount + 1 - first, c.banksAdded);
        const auto last = collection->uCount;
        EXPECT_EQ(collection->BANK_NAME[static_cast<std::size_t>(last)],
                  "Top Offspring " + std::to_string(c.banksAdded));
        // Programs that fall into the last bank: 250 offspring in three banks leave 50, so Kid 249
        // sits in row 49; 101 in two banks leave 1, Kid 100 in row 0.
        const std::int64_t inLast = c.kids - (c.banksAdded - 1) * 100;
        if (inLast > 0) {
            EXPECT_EQ(programName(last, inLast - 1), "Kid " + std::to_string(c.kids - 1));
        }
        if (inLast < 100) {
            EXPECT_EQ(collection->get_prgData(last, 99), initial.Data);
        }
    }
    // The programs are global and TearDown resets only their count, so they are released here.
    for (std::size_t i = 0; i < 250; ++i)
        Declaration_Module::TopKids[i].reset();
}

TEST_F(PhantomOperationsTest, ARefusedCollectionFileLeavesCollectionAndListsAsTheyWere)
{
    threeBanks();
    banks.SetListIndex(1);
    programs.SetListIndex(12);
    const auto damaged = fileNamed("damaged.q6_bankcol");
    ByteBuffer image = bankOf("X", 5);
    image.resize(OneBank + 300, 0); // no marker: refused
    ASSERT_EQ(platform::writeFileAtomically(damaged, image), "");
    files::fileHooks().chooseFileToOpen.set([&](const std::string &, const std::string &,
                                                const std::string &) { return damaged.string(); });
    // Bank B's bytes as they were before the failed load, to show that nothing was overwritten on
    // the way to the refusal.
    const ByteBuffer bankB = collection->export_Str(1);
    collection->menu_FileLoadBankCollectionFile();
    EXPECT_EQ(collection->uCount, 2);
    EXPECT_EQ(collection->export_Str(1), bankB);
    EXPECT_EQ(banks.RowCount(), 3);
    EXPECT_EQ(banks.ListIndex(), 1);
    EXPECT_EQ(programs.ListIndex(), 12);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told[0].find("unchanged"), std::string::npos) << told[0];

    // Saved under a name of the user's, and loaded back: the same banks, names and lists.
    const auto chosen = fileNamed("mine.q6_bankcol");
    files::fileHooks().chooseFileToSave.set([&](const std::string &, const std::string &,
                                                const std::string &) { return chosen.string(); });
    collection->menu_FileSaveBankCollectionFile();
    // A second collection with no lists bound and nothing in it, so whatever it holds afterwards
    // came from the saved file.
    PhantomClass other;
    ASSERT_TRUE(other.PreLoad_PHANTOM(chosen));
    ASSERT_EQ(other.uCount, 2);
    for (std::int64_t b = 0; b <= 2; ++b) {
        EXPECT_EQ(other.export_Str(b), collection->export_Str(b));
        EXPECT_EQ(other.BANK_NAME[static_cast<std::size_t>(b)],
                  collection->BANK_NAME[static_cast<std::size_t>(b)]);
    }

    // In factory-bank mode the File commands do nothing.
    collection->ACTIVE = false;
    // The file from the earlier save is removed, so finding it again would mean the command had
    // written something.
    std::filesystem::remove(chosen);
    collection->menu_FileSaveBankCollectionFile();
    EXPECT_FALSE(std::filesystem::exists(chosen));
}

TEST_F(PhantomOperationsTest, NewCollectionCancelKeepsEverythingAndNoStartsAfresh)
{
    threeBanks();
    answer = platform::UserAnswer::Cancel;
    collection->menu_EditNewCollection();
    EXPECT_EQ(collection->uCount, 2);
    answer = platform::UserAnswer::NO;
    collection->menu_EditNewCollection();
    // Starting afresh does not leave the collection empty: there is one bank of initial programs,
    // with its first program selected.
    EXPECT_EQ(collection->uCount, 0);
    EXPECT_EQ(collection->BANK_NAME[0], "INITIAL PROGRAMS");
    EXPECT_EQ(banks.RowCount(), 1);
    EXPECT_EQ(collection->phan_BANK, 0);
    EXPECT_EQ(collection->phan_PROG, 0);
}

TEST_F(PhantomOperationsTest, FactoryBanksComeFromTheShippedFileAndLeaveTheCollectionAlone)
{
    threeBanks();
    collection->ACTIVE = false;
    // Factory programs are shown through the same PHAN_P array, so the user's own bank A is
    // compared before and after.
    const ByteBuffer bankA = collection->export_Str(0);
    collection->Change_FactoryList(2);
    ASSERT_TRUE(told.empty()) << told[0];
    ASSERT_EQ(programs.RowCount(), 100);
    EXPECT_EQ(programs.ListIndex(), 0);
    EXPECT_EQ(collection->phan_PROG, 0);
    EXPECT_EQ(programs.Cell(0, 0), "000");
    for (std::size_t p = 0; p < 100; ++p) {
        ASSERT_TRUE(collection->PHAN_P[p].OK());
        EXPECT_FALSE(collection->PHAN_P[p].trimName().empty());
    }
    EXPECT_EQ(programs.Cell(7, 2), collection->PHAN_P[7].Category());
    // Kept to tell whether a later choice changed the display; this works because the two factory
    // banks used here begin with differently named programs.
    const std::string shown = programs.Cell(0, 1);
    EXPECT_EQ(collection->uCount, 2);
    EXPECT_EQ(collection->export_Str(0), bankA);

    // While received data is applied, a choice changes nothing.
    Declarations::GONOT = true;
    collection->Change_FactoryList(4);
    // GONOT is a global that TearDown does not reset, so it must be cleared here or it would block
    // later tests too.
    Declarations::GONOT = false;
    EXPECT_EQ(programs.Cell(0, 1), shown);
    collection->Change_FactoryList(4);
    EXPECT_NE(programs.Cell(0, 1), shown);
}

TEST_F(PhantomOperationsTest, UnboundListsAreNeverTouched)
{
    threeBanks();
    programs.SetListIndex(3);
    collection->assert_BP();
    FakeList other;
    collection->unbind(&other);
    // unbind ignores a list that is not one of its own, so a window closing elsewhere does not cut
    // off the current one. Passing either bound list, here the program list, releases both.
    EXPECT_EQ(collection->LIST_BANK, &banks);
    collection->unbind(&programs);
    EXPECT_EQ(collection->LIST_BANK, nullptr);
    EXPECT_EQ(collection->LIST_PROG, nullptr);
    // A reply that arrives now stores nothing and asks the user for a destination.
    EXPECT_FALSE(collection->EXE_AddCurrentProg("Late", 1, true));
    EXPECT_EQ(told, std::vector<std::string>{"Select program destination."});
    collection->menu_EditClearBank();
    collection->EXE_AddInitializedBank();
    // From 2 to 3: with no lists bound, clearing removed no bank even though yes is true, while
    // adding an initialized bank still worked.
    EXPECT_EQ(collection->uCount, 3);
}

} // namespace
