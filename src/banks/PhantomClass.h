#pragma once

#include "model/ULK_Program.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/SafeFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class PhantomList;

// The phantom collection: banks of 100 programs that the editor keeps for itself beside the
// synthesizer's ten banks, until one is dumped into the synthesizer or exported. Its single
// instance is FileH::PhC. Banks are numbered from 0 here and from 1 wherever the user sees them.
//
// The collection file is the banks written whole, the marker "endofbanks", then one name per
// bank, each followed by CR LF.
class PhantomClass
{
public:
    static constexpr std::size_t ProgramBytes = 1024;
    static constexpr std::size_t BankBytes = 100 * ProgramBytes;
    static constexpr std::int64_t Capacity = 1001;
    static constexpr const char *Marker = "endofbanks";
    static constexpr const char *DefaultFileName = "q6phantombanks.dat";
    // The largest collection file read back: a full collection (about 98 MB) and its names.
    // A larger one is not written, so the next start never finds a file it cannot read.
    static constexpr std::uintmax_t LargestFile = platform::LargestCollectionFile;

    // Loads the default collection file; when there is none, or it cannot be read, the
    // collection is one bank of initial programs. A default file that is there but cannot be
    // read is moved aside (".damaged") and the user is told, so quitting never replaces it.
    PhantomClass();

    // Index of the last bank; -1 when the collection is empty.
    std::int64_t uCount = -1;
    // DATA[i] is bank i: 100 program records of 1024 bytes, program 0 first.
    std::vector<platform::ByteBuffer> DATA;
    std::vector<std::string> BANK_NAME;
    std::string NEW_LINE = "\r\n";
    // True while the panel shows the phantom banks rather than the factory banks.
    bool ACTIVE = false;
    // The programs of the bank on display, each its own copy (entries 0..99).
    std::vector<ULK_Program> PHAN_P;
    // The write dialog's last destination: true = a phantom bank.
    bool WRITE_TYPE = false;
    std::int64_t phan_BANK = -1;
    std::int64_t phan_PROG = -1;

    // Appends a bank of exactly 102400 bytes; any other length, or a full collection, is
    // ignored (returns false). A name shorter than 3 bytes is replaced by the bank's number.
    bool add_Bank(const platform::ByteBuffer &data, const std::string &name);
    // Appends a bank of 100 initial programs named "INITIAL PROGRAMS".
    void EXE_AddInitializedBank();

    platform::ByteBuffer get_prgData(std::int64_t bank, std::int64_t program) const;
    // Copies the first 1024 bytes of the block into the slot; a shorter block is ignored.
    void set_prgData(std::int64_t bank, std::int64_t program, const platform::ByteBuffer &block);
    platform::ByteBuffer export_Str(std::int64_t bank) const;
    platform::ByteBuffer &export_Mem(std::int64_t bank);
    // n + 1 as decimal text.
    static std::string FormatPhan(std::int64_t n);

    // Writes the collection atomically. An empty collection writes nothing (and succeeds).
    // Returns an empty text on success, else a message fit for the user; the old file is then
    // untouched. The default file is never written over while a damaged copy of it could not
    // be moved aside.
    std::string PreSave_PHANTOM(const std::filesystem::path &path) const;
    // Replaces the collection by the file's content. A refused file leaves the collection as
    // it was; `problem` then says why.
    bool PreLoad_PHANTOM(const std::filesystem::path &path, std::string *problem = nullptr);
    // Loads a file the user chose; a refused file is told to the user and changes nothing.
    bool Load_Chosen_File(const std::filesystem::path &path);
    static std::filesystem::path Path_PhantomData();

    // The list pair the collection fills and reads: the pair passed to populate last. Not
    // owned; a window that goes away unbinds its lists first.
    PhantomList *LIST_BANK = nullptr;
    PhantomList *LIST_PROG = nullptr;

    // Binds the pair, refills the bank list and restores the selection (bank 0 when the
    // selected bank no longer exists).
    void populate(PhantomList *bankList, PhantomList *programList);
    // Forgets the bound pair when either list is one of the window's going away.
    void unbind(const PhantomList *list);
    // Loads the bank selected in the bound bank list into PHAN_P and the program list.
    void Select_Bank();
    // Reads both selections back; true when a bank and a program row are selected.
    bool assert_BP();

    // Program operations on the bank on display.
    void Update_Row(std::int64_t row);
    // Stores the program, under the name and category, into the selected slot: the edit
    // program when none is given, which then takes that name and category too. Another
    // program is stored as a renamed copy, and the edit program stays as it is.
    bool EXE_AddCurrentProg(const std::string &name, std::int64_t category, bool ask,
                            const ULK_Program *program = nullptr);
    void EXE_CopyFromPhantom();
    void EXE_PasteToPhantom();
    // Asks first, then sets the selected programs to the initial program.
    void EXE_InitializePhantom();
    void EXE_renamePhantomRow(std::int64_t row);
    void EXE_ChangeCategory();
    std::vector<std::int64_t> get_Selected();
    std::string String_PhantomRange(std::int64_t first, std::int64_t last) const;
    void Send_and_edit();
    platform::ByteBuffer collectPhantomBank() const;
    void EXE_renamePhantomBank(std::int64_t bankRow);

    // The program pop-up menu at a screen position, and its commands by code (1 copy, 2 paste,
    // 4 initialize, 5 add the synthesizer's edit buffer).
    void construct_PROG_Popmenu(std::int64_t x, std::int64_t y);
    void EXE_PROG_menu(std::int64_t code);

    // Menu commands of the phantom banks window.
    void menu_EditAddCurrentProgram();
    void menu_EditAddIntializedbank();
    // Asks first, then removes the selected bank.
    void menu_EditClearBank();
    void menu_EditCopyX();
    void menu_EditPaste();
    void menu_EditInitialize();
    void menu_EditRename();
    void menu_EditNewCollection();
    void menu_FileLoadBankCollectionFile();
    void menu_FileSaveBankCollectionFile();
    void File_Save_Set();
    void menu_LoadBankFromFromFile();
    void menu_LoadFromProgramBank(std::int64_t bank);
    void menu_LoadFromGeneticsTopOffSpring();
    void menu_ExportBank(std::int64_t target);
    void Format_PhProgram_Bank(std::int64_t target, bool fresh) const;
    void menu_MIDIDumpBanktoBank(std::int64_t target);
    bool _EditAddCurrentProgram_Action() { return false; }

    // Adds a bank read from a bank file of 102400 raw or 117800 SysEx bytes (100 whole program
    // dumps of this synthesizer); anything else, or a full collection, adds nothing (false)
    // and `problem` says why.
    bool Import_Bank_File(const platform::ByteBuffer &bytes, const std::string &name,
                          std::string *problem = nullptr);

    // Factory-bank mode: shows factory bank k (0..4) of the shipped categorized banks.
    void Change_FactoryList(std::int64_t k);
    // The factory bank that Change_FactoryList showed last (0..4), -1 before the first.
    std::int64_t factoryBankShown() const { return m_factoryShown; }
    static constexpr const char *FactoryBanksFile = "orvane_categorized.orvane_6";

    // The whole file image of the collection (empty when the collection is empty).
    platform::ByteBuffer Collect_File() const;
    // The reader on its own: fills `banks` and `names` from a file image, or returns why not.
    static std::string Parse_File(const platform::ByteBuffer &image,
                                  std::vector<platform::ByteBuffer> &banks,
                                  std::vector<std::string> &names);

private:
    // The shipped factory banks between the data tags, read on first use; empty when the
    // file is missing or damaged (the user is told once).
    const platform::ByteBuffer &factoryBanks();
    void selectOnly(std::int64_t row, std::int64_t count);

    platform::ByteBuffer m_factoryBanks;
    bool m_factoryRead = false;
    std::int64_t m_factoryShown = -1;
    // Set when a damaged default file stays in place: saving to it is then refused.
    bool m_keepDefaultFile = false;
};
