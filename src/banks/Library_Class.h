#pragma once

#include "banks/LibraryRecords.h"
#include "model/ULK_Program.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/SafeFile.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The program library: programs kept outside the synthesizer's banks, sorted into numbered
// categories whose names the user may edit. Its single instance is NewLibrary_Module::PLIB.
//
// Category c (0..30) keeps its records back to back in DATAS, 1024 bytes each, in the order
// they were added. Byte 115 of a record holds its category, bytes 116..135 its name. Every
// operation that takes a category refuses one outside 0..30 with platform::OutOfBoundsError
// before it changes anything.
class Library_Class
{
public:
    static constexpr std::int64_t Categories = 31; // 0..30; menus offer 0..25
    static constexpr std::int64_t MenuCategories = 26;
    static constexpr std::int64_t CopyCapacity = 10001;
    static constexpr std::string_view OpenTag = "Orvane6 Libr>";
    static constexpr std::string_view CloseTag = "<Orvane6 Libr";
    // The automatic library file in the preferences sub-folder (a byte image despite its name).
    static constexpr const char *AutoFileName = "orvane6_lib.ini";
    // The largest library file read back (about 131,000 programs); the writers refuse a
    // larger one, so that no file is written that the next start could not read.
    static constexpr std::uintmax_t LargestFile = platform::LargestCollectionFile;

    Library_Class();

    // Category names 0..30 (slot 31 stays empty). Entries 0..25 are the program categories
    // whose number a program carries in its byte 115; lists, menus and the program's own
    // category text read them directly, and renaming a category writes them.
    std::array<std::string, 32> Cat_Label;
    // The category the bank manager's library list shows.
    std::int64_t Current_Cat = 0;

    // The copy buffer: entries 0..COPY_COUNT - 1, each an independent copy of its source.
    std::vector<ULK_Program> COPY;
    std::int64_t COPY_COUNT = 0;

    // Records. AddItem writes the category into byte 115 of the caller's record (after checking
    // the category) and appends a copy of its first 1024 bytes; a shorter one is not added.
    void AddItem(platform::ByteBuffer &record, std::int64_t category);
    void DeleteItem(std::int64_t index, std::int64_t category);
    void DeleteItemS(const std::vector<std::int64_t> &indexes, std::int64_t category);
    // A copy of record `index` of the category, or an empty block when there is none.
    platform::ByteBuffer getItem(std::int64_t index, std::int64_t category) const;
    // The 20 name bytes as stored (trailing blanks included), or empty when there is no record.
    std::string get_Name(std::int64_t category, std::int64_t index) const;
    // Stores typed text as a name: ASCII 32..126 (others become "?"), cut or padded to 20.
    // No such record: OutOfBoundsError, nothing written.
    void set_Name(std::int64_t category, std::int64_t index, const std::string &name);
    void ReplaceItem(std::int64_t category, std::int64_t index, const platform::ByteBuffer &record);
    std::int64_t get_Cat(std::int64_t category, std::int64_t index) const;
    std::int64_t getCatSize(std::int64_t category) const;
    void ClearCat(std::int64_t category);
    void ClearAll();
    // Some category 0..25 holds a record.
    bool hasData() const;
    // The 26 menu categories at the mouse; the chosen one, or -1.
    std::int64_t pop_Category() const;
    // Plays the record into the synthesizer's edit buffer (and the panel when LIVEEDIT is set).
    void SEND_Item(std::int64_t index, std::int64_t category) const;
    // The 1024 bytes of a record in place, or nothing; for drawing rows without copying.
    const std::uint8_t *recordAt(std::int64_t category, std::int64_t index) const;

    // Read-outs of a record for the expanded row; false or empty when there is no record.
    bool getPar_Arp(std::int64_t category, std::int64_t index) const;
    bool getPar_Uni(std::int64_t category, std::int64_t index) const;
    std::string get_BPM(std::int64_t category, std::int64_t index) const;
    std::string getPar_FXA(std::int64_t category, std::int64_t index) const;
    std::string getPar_FXB(std::int64_t category, std::int64_t index) const;

    // The library file image: the opening tag, every record of categories 0..30, the closing
    // tag, then "CATEGORYnn" followed by the name for nn = 00..30.
    platform::ByteBuffer file_Collect() const;
    platform::ByteBuffer cat_getCategories() const;
    std::string cat_FormatHeader(std::int64_t category) const;
    // The bytes between the first opening text and the first closing text after it.
    static std::string GET_DATA_FROM_BLOCK(const std::string &opening, const std::string &closing,
                                           const std::string &data);

    enum class ImageCheck {
        Readable, // the tags stand where records allow; there may be no record
        Damaged,  // no closing tag at 13 + 1024 x k, or a name section cut short (it
                  // starts with "CATEGORY00" but lacks a later header): never read, never
                  // saved over
    };
    static ImageCheck checkImage(std::span<const std::uint8_t> image);
    // Why checkImage finds the image damaged, in words for the user; empty when it is readable.
    static std::string damageOf(std::span<const std::uint8_t> image);
    // The image begins with the library's opening tag: it is a library file, whole or not.
    static bool isLibraryImage(std::span<const std::uint8_t> image);
    // How many records file_Load would take from the image; 0 for a damaged one.
    static std::size_t recordCountOf(std::span<const std::uint8_t> image);

    // Merges an image: each record is appended to the category of its byte 115 (one above 30
    // goes to category 0 with byte 115 set to 0 and is counted in remapped); the names of
    // categories 0..25 are read whenever the name section is there. True when records were
    // added. A damaged image (checkImage) adds nothing and changes no name.
    bool file_Load(std::span<const std::uint8_t> image);
    std::int64_t lastRemapped() const { return m_remapped; }

    bool file_Save_Library_As(const std::string &suggested);
    bool file_Load_Library_As();
    // The automatic file: written at quit, read once at start. A damaged file is kept aside
    // (the user is told) and never saved over. PreSave_Lib is false when nothing was written.
    bool PreSave_Lib();
    void PreLoad_Lib();
    // The category names of the automatic file, read from its end alone (the defaults where it
    // has none): the main window shows the edit program's category before anything needs the
    // library's records. PreLoad_Lib reads them again with the records.
    static std::array<std::string, 32> PreLoad_Cat_Labels();

    // Copy buffer. Every entry is a copy; an add that would pass CopyCapacity is refused with a
    // message and leaves the buffer as it was (false).
    bool copy_Add_Programs(const std::vector<ULK_Program> &programs, bool restart);
    bool copy_Add_ProgramsFromLib(const std::vector<std::int64_t> &indexes, std::int64_t category,
                                  bool restart);
    bool copy_Add_OneProgram(const ULK_Program &program, bool restart);
    void copy_Add_EditProgram();
    void copy_PasteToBank(std::int64_t bank, std::int64_t program);
    void copy_PasteToEdit();
    std::string Copy_RangeString(bool all) const;
    // Empties the copy buffer and fills it, in the given (row) order, with copies of those
    // program slots of loader bank `bank`. Slots outside 0..99 and empty slots are passed over.
    void copy_Add_ProgramsFromPstLoader(std::int64_t bank, const std::vector<std::int64_t> &rows);
    // Snapshots: the buffer becomes copies of the given snapshots; or every buffer entry is
    // appended to the snapshot list.
    void copy_Add_ProgramsFromSnap(const std::vector<std::int64_t> &snapshots);
    void copy_PasteToSnaps() const;

    // Adds programs (e.g. of a SysEx file) to the library: into their own categories, or all
    // into `category`. Programs without a whole record are passed over. Returns how many were
    // added; remapped counts those whose category byte was above 30 and went to category 0.
    std::int64_t importPrograms(const std::vector<ULK_Program> &programs, bool ownCategories,
                                std::int64_t category, std::int64_t &remapped);

private:
    static void checkCategory(std::int64_t category);
    // Why an image of that many bytes is not written; empty when it may be.
    static std::string tooLargeText(std::size_t bytes);
    std::int64_t recordCount(std::int64_t category) const;
    // Copies a whole record to the end of a checked category, which it names in its byte 115.
    void appendRecord(const std::uint8_t *record, std::int64_t category);
    bool file_Load_Data(std::span<const std::uint8_t> image, std::size_t closeAt);
    void file_Load_LibCaps(std::span<const std::uint8_t> image, std::size_t namesAt);
    bool copyHasRoomFor(std::size_t adding, bool restart) const;
    void copyRestart(bool restart);

    LibraryRecords DATAS;
    std::int64_t m_remapped = 0;
    // The automatic file was damaged and could not be moved aside: it stays, unsaved over.
    bool m_keepAutoFile = false;
};
