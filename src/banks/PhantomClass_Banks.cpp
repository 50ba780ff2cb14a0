// Whole banks in and out of the phantom collection: the collection files of the File menu, the
// bank imports, the export and the dump into the synthesizer, and the factory banks.

#include "banks/PhantomClass.h"

#include "banks/BankClass.h"
#include "banks/FileH.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomHooks.h"
#include "banks/PhantomList.h"
#include "banks/Transmit_Support.h"
#include "files/File_Manager.h"
#include "files/KVL_FileL_Module.h"
#include "files/Q6_FileTypes.h"
#include "midi/Declarations.h"
#include "midi/KVL_Format.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"

#include <cstdio>
#include <system_error>

namespace {

// A bank file of dumps is 1178 * 100 = 117,800 bytes. readBankFile and Import_Bank_File compare
// against this total, and the import also steps through the file in strides of DumpBytes, so both
// constants must change together.
constexpr std::size_t DumpBytes = 1178;
constexpr std::size_t SysexBankBytes = DumpBytes * ProgramStore::ProgramsPerBank;
constexpr std::int64_t FactoryBankCount = 5;

std::string collectionFilter()
{
    return Q6_FileTypes::filter({&Q6_FileTypes::Orvane6BanksCollection()});
}

// Puts a comma before each digit that has a multiple of three digits from itself to the end. For
// 102400 the test holds at i = 0 and i = 3; the check for i > 0 drops the first, which gives
// "102,400" and not ",102,400".
std::string withThousands(std::uintmax_t n)
{
    // Appended digit by digit: inserting into the string makes GCC 12 at -O3 warn of a copy
    // beyond any object's size inside the standard library (a false report).
    const std::string digits = std::to_string(n);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

// A file chosen for a bank import: only the two bank sizes are read at all; any other is
// refused before a byte of it is read, and `problem` says why.
platform::ByteBuffer readBankFile(const std::filesystem::path &path, std::string &problem)
{
    // The error_code overload reports a missing or unreadable file through `error` instead of
    // throwing, so the failure becomes text for the user.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        problem = "it could not be read (" + error.message() + ")";
        return {};
    }
    if (size != PhantomClass::BankBytes && size != SysexBankBytes) {
        problem = "a bank file holds 102,400 bytes (100 programs) or 117,800 bytes (100 program "
                  "dumps), and this file holds " +
                  withThousands(size) + " bytes";
        return {};
    }
    std::string unread;
    auto bytes = platform::readWholeFile(path, &unread);
    if (!bytes)
        problem = unread;
    // A failed read gives an empty buffer with `problem` set. Callers must test `problem` and not
    // the buffer.
    return bytes.value_or(platform::ByteBuffer{});
}

} // namespace

void PhantomClass::File_Save_Set()
{
    if (!ACTIVE)
        return;
    const std::string path =
        FileH::Dialog_Save("Save Program Banks Collection", collectionFilter(), "");
    if (path.empty())
        return;
    // PreSave_PHANTOM counts an empty collection as a success although it writes nothing. Without
    // this test the user would believe that a file had been written.
    if (uCount < 0) {
        platform::tellUser("The collection holds no bank; nothing was saved.");
        return;
    }
    const std::string problem = PreSave_PHANTOM(path);
    if (!problem.empty())
        platform::tellUser("The bank collection could not be saved (" + problem + ").");
}

void PhantomClass::menu_FileSaveBankCollectionFile()
{
    File_Save_Set();
}

void PhantomClass::menu_FileLoadBankCollectionFile()
{
    if (!ACTIVE)
        return;
    const std::string path =
        FileH::Dialog_Load("Load Program Banks Collection", collectionFilter(), "");
    if (path.empty())
        return;
    // A refused file is told to the user and leaves the collection and its lists as they were.
    if (Load_Chosen_File(path))
        populate(LIST_BANK, LIST_PROG);
}

void PhantomClass::menu_EditNewCollection()
{
    const int answer = platform::askUser("Save Current Collection?", true, true, true);
    if (answer == platform::UserAnswer::Cancel)
        return;
    if (answer == platform::UserAnswer::OK)
        File_Save_Set();
    // Banks exist only up to uCount, so -1 alone empties the collection; whatever DATA and
    // BANK_NAME still hold past that index no longer counts. The recorded selection goes with it,
    // so that populate does not try to restore a row of the old collection.
    uCount = -1;
    phan_BANK = -1;
    phan_PROG = -1;
    if (LIST_BANK)
        LIST_BANK->DeleteAllRows();
    if (LIST_PROG)
        LIST_PROG->DeleteAllRows();
    // A new collection starts with one initial bank, so the lists have something to select when
    // populate fills them.
    EXE_AddInitializedBank();
    populate(LIST_BANK, LIST_PROG);
}

// Takes both file forms to the same result, 102,400 raw bytes for add_Bank. Raw files go there
// directly, while SysEx files are decoded dump by dump into a local buffer first. A bad dump at
// any position therefore leaves the collection untouched.
bool PhantomClass::Import_Bank_File(const platform::ByteBuffer &bytes, const std::string &name,
                                    std::string *problem)
{
    auto refuse = [problem](const std::string &why) {
        if (problem)
            *problem = why;
        return false;
    };
    // uCount is the last index, so uCount + 1 is the number of banks. At uCount = 1000 there are
    // 1001 banks and the next one is refused. Testing this first gives the user the true reason,
    // since add_Bank itself only returns false.
    if (uCount + 1 >= Capacity)
        return refuse("the collection is full (" + std::to_string(Capacity) + " banks)");
    if (bytes.size() == BankBytes)
        return add_Bank(bytes, name);
    // The size is tested again here although readBankFile has tested it, because the bytes can
    // come from another caller and the loop below reads exactly 100 dumps without further bounds
    // checks.
    if (bytes.size() != SysexBankBytes)
        return refuse("a bank file holds 102,400 or 117,800 bytes, and this one holds " +
                      withThousands(bytes.size()));
    // A dump's place in the file alone decides its program number; each must be a whole,
    // undamaged program dump of this synthesizer.
    platform::ByteBuffer bank;
    bank.reserve(BankBytes);
    for (std::size_t n = 0; n < static_cast<std::size_t>(ProgramStore::ProgramsPerBank); ++n) {
        // Dump n covers bytes n * 1178 up to (n + 1) * 1178; program 2, for example, starts at
        // byte 2356. The size test above guarantees that the last one ends exactly at the end of
        // the buffer.
        const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(n * DumpBytes);
        const auto found =
            KVL_FileL_Module::Program_Dump_Of(platform::ByteBuffer(start, start + DumpBytes));
        if (!found)
            return refuse("its program " + std::to_string(n + 1) +
                          " is not an Orvane-6 program dump (a bank file of 117,800 bytes holds "
                          "100 of them, one after another)");
        // Only the decoded record is kept, not the dump's framing. One hundred records of 1024
        // bytes make up the length that add_Bank insists on.
        bank.insert(bank.end(), found->record.begin(), found->record.end());
    }
    return add_Bank(bank, name);
}

void PhantomClass::menu_LoadBankFromFromFile()
{
    if (!ACTIVE)
        return;
    const std::string path =
        FileH::Dialog_Load("Load " + NewLibrary_Module::SYNTH_NAME + " Program Banks",
                           Q6_FileTypes::filter({&Q6_FileTypes::Orvane6Banks()}), "");
    if (path.empty())
        return;
    const std::filesystem::path chosen(path);
    std::string problem;
    const auto bytes = readBankFile(chosen, problem);
    // The import runs only when the read left `problem` empty. Both steps write their reason into
    // the same text, so the one message below serves either failure.
    if (problem.empty() && Import_Bank_File(bytes, chosen.filename().string(), &problem))
        return;
    platform::tellUser("\"" + chosen.filename().string() +
                       "\" was not loaded as a bank: " + problem + ".");
}

void PhantomClass::menu_LoadFromProgramBank(std::int64_t bank)
{
    if (!ACTIVE || bank < 0 || bank > 9)
        return;
    platform::ByteBuffer data;
    data.reserve(BankBytes);
    for (std::int64_t p = 0; p < ProgramStore::ProgramsPerBank; ++p) {
        // A bank is taken whole or not at all. One missing program ends the command before
        // add_Bank is reached, because a shorter block could not keep the later programs at their
        // numbers.
        if (!Declaration_Module::X_PROG.has(bank, p))
            return;
        const auto &record = Declaration_Module::X_PROG(bank, p).Data;
        data.insert(data.end(), record.begin(), record.end());
    }
    add_Bank(data, NewLibrary_Module::SYNTH_NAME + " Bank " + Declaration_Module::FormatBank(bank));
}

// Packs the usable offspring into as many banks as they need and fills the last one up with
// initial programs. With 250 usable kids this adds three banks: two full ones, then 50 kids
// followed by 50 initial programs. With none, it adds a single bank of initial programs.
void PhantomClass::menu_LoadFromGeneticsTopOffSpring()
{
    if (!ACTIVE)
        return;
    platform::ByteBuffer bank;
    int counter = 1;
    // TopKidsCount may not run past the array, so the loop is held to the capacity.
    const auto count = std::min<std::int64_t>(Declaration_Module::TopKidsCount,
                                              Declaration_Module::TopKidsCapacity);
    for (std::int64_t i = 0; i < count; ++i) {
        const auto &kid = Declaration_Module::TopKids[static_cast<std::size_t>(i)];
        if (!kid || !kid->OK())
            continue;
        // A full bank is stored only when another kid is waiting. Exactly 100 kids thus end in one
        // bank, stored after the loop, and not in a full bank followed by one of initial programs
        // only.
        if (bank.size() >= BankBytes) {
            add_Bank(bank, "Top Offspring " + std::to_string(counter));
            ++counter;
            bank.clear();
        }
        bank.insert(bank.end(), kid->Data.begin(), kid->Data.end());
    }
    ULK_Program initial;
    initial.INITIALIZE();
    // The loop reaches exactly BankBytes only if each record appended so far is ProgramBytes long;
    // any other total would be refused by add_Bank.
    while (bank.size() < BankBytes)
        bank.insert(bank.end(), initial.Data.begin(), initial.Data.end());
    add_Bank(bank, "Top Offspring " + std::to_string(counter));
}

// Formats the programs on display from PHAN_P, so it serves factory banks as well as phantom
// banks. The method is const, yet it changes the shared queue Q_BANK_Q; with `fresh` false,
// whatever the queue already holds stays in it.
void PhantomClass::Format_PhProgram_Bank(std::int64_t target, bool fresh) const
{
    if (fresh)
        KVL_Format::Q_BANK_Q.clear();
    for (std::int64_t i = 0; i < ProgramStore::ProgramsPerBank; ++i)
        KVL_Format::Format_Program_Set(PHAN_P[static_cast<std::size_t>(i)], target, i);
}

void PhantomClass::menu_ExportBank(std::int64_t target)
{
    if (target < 0 || target > 9)
        return;
    const std::string shortName = NewLibrary_Module::Bank_Name_Short(target);
    std::string suggested = NewLibrary_Module::SYNTH_NAME + " Bank " + shortName;
    if (!ACTIVE) {
        const std::string caption = phantomHooks().factoryCaption();
        if (!caption.empty())
            suggested = caption;
    } else if (uCount >= 0 && phan_BANK >= 0 && phan_BANK <= uCount) {
        suggested = BANK_NAME[static_cast<std::size_t>(phan_BANK)] + " (" + shortName + ")";
    }
    // A program without its record makes the collected bank shorter than 102,400 bytes. The test
    // must come before formatting, which reads all 100 entries of PHAN_P.
    if (collectPhantomBank().size() != BankBytes) {
        platform::tellUser("Program Bank not complete!");
        return;
    }
    // The queue has to start empty, because everything in it is written to the file; dumps left
    // from an earlier job would end up in the export.
    Format_PhProgram_Bank(target, true);
    platform::ByteBuffer file;
    file.reserve(SysexBankBytes);
    for (const auto &dump : KVL_Format::Q_BANK_Q)
        file.insert(file.end(), dump.begin(), dump.end());
    File_Manager::File_Save_As(
        file, "Save " + NewLibrary_Module::SYNTH_NAME + " Program Bank",
        Q6_FileTypes::filter({&Q6_FileTypes::RawSysex(), &Q6_FileTypes::Q6_ProgramBank()}),
        suggested);
}

void PhantomClass::menu_MIDIDumpBanktoBank(std::int64_t target)
{
    if (target < 0 || target > 9)
        return;
    // The bank writer copies PHAN_P through its hook and paces the dumps on its spool timer.
    Transmit_Support::New_Bank(target).Write_Bank_Phantom(target, false);
}

const platform::ByteBuffer &PhantomClass::factoryBanks()
{
    if (m_factoryRead)
        return m_factoryBanks;
    // Set before the read, so a failure is also remembered: later calls return the empty buffer
    // without reading the file or telling the user again.
    m_factoryRead = true;
    const auto path = platform::resourcesFolder() / FactoryBanksFile;
    std::string problem;
    const auto image = platform::readWholeFile(path, &problem);
    // All five banks must be there together, 5 * 102,400 = 512,000 bytes. When the file was read
    // but gives no such payload, `problem` is still empty, and the message below then calls the
    // file damaged.
    if (image)
        m_factoryBanks = KVL_FileL_Module::Payload_Of_Size(
            KVL_FileL_Module::AllDataTags, *image,
            static_cast<std::size_t>(FactoryBankCount) * BankBytes);
    if (m_factoryBanks.empty())
        platform::tellUser("The factory banks could not be read from \"" + path.string() + "\"" +
                           (problem.empty() ? " (the file is damaged)." : ": " + problem) +
                           " The factory bank list stays empty.");
    return m_factoryBanks;
}

// Fills PHAN_P with factory programs, the same array that holds a phantom bank otherwise. That is
// why the methods that write to the collection test ACTIVE first: without it, a factory program
// could be stored into a phantom bank.
void PhantomClass::Change_FactoryList(std::int64_t k)
{
    if (Declarations::GONOT || k < 0 || k >= FactoryBankCount || !LIST_PROG)
        return;
    const platform::ByteBuffer &banks = factoryBanks();
    m_factoryShown = k;
    // Bank k ends at (k + 1) * 102,400, so k = 4 needs all 512,000 bytes. With no factory data the
    // list is emptied, but k still counts as the bank shown.
    if (banks.size() < static_cast<std::size_t>(k + 1) * BankBytes) {
        LIST_PROG->DeleteAllRows();
        return;
    }
    LIST_PROG->DeleteAllRows();
    // Bank 2, for example, starts at byte 204,800, and its program 3 another 3072 bytes further
    // on.
    const auto bankStart =
        banks.begin() + static_cast<std::ptrdiff_t>(k) * static_cast<std::ptrdiff_t>(BankBytes);
    for (std::int64_t n = 0; n < ProgramStore::ProgramsPerBank; ++n) {
        ULK_Program program;
        const auto start =
            bankStart + static_cast<std::ptrdiff_t>(n) * static_cast<std::ptrdiff_t>(ProgramBytes);
        program.SetData(platform::ByteBuffer(start, start + ProgramBytes));
        char number[8];
        std::snprintf(number, sizeof number, "%03d", static_cast<int>(n));
        std::string category = NewLibrary_Module::PLIB ? program.Category() : std::string();
        LIST_PROG->AddRow({number, program.Name(), category});
        // The move comes last because the row above still needs the program's name and category.
        PHAN_P[static_cast<std::size_t>(n)] = std::move(program);
    }
    LIST_PROG->SetListIndex(0);
    phan_BANK = LIST_BANK ? LIST_BANK->ListIndex() : -1;
    phan_PROG = LIST_PROG->ListIndex();
}
