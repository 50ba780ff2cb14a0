#pragma once

#include "model/ULK_Program.h"
#include "platform/core/ByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

    // The whole file image of the collection (empty when the collection is empty).
    platform::ByteBuffer Collect_File() const;
    // The reader on its own: fills `banks` and `names` from a file image, or returns why not.
    static std::string Parse_File(const platform::ByteBuffer &image,
                                  std::vector<platform::ByteBuffer> &banks,
                                  std::vector<std::string> &names);

private:
    // Set when a damaged default file stays in place: saving to it is then refused.
    bool m_keepDefaultFile = false;
};
