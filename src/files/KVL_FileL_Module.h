#pragma once

#include "model/DataFileTags.h"
#include "platform/core/ByteBuffer.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers and writers of the editor's files, whole files held in memory as bytes.
//
// Tagged data files: each section of data stands between a 13-byte start tag (12-byte body and
// ">") and its end tag ("<" and the same body). Payloads are raw 1024-byte program records, no
// length field, no packing.
namespace KVL_FileL_Module {

using TagPair = DataFileTags::TagPair;

inline constexpr TagPair AllDataTags = DataFileTags::AllDataTags;
inline constexpr TagPair LibraryTags{"Orvane6 Libr>", "<Orvane6 Libr"};
inline constexpr TagPair SequencerTemplateTags{"QV 6SeqTempl>", "<QV 6SeqTempl"};
inline constexpr TagPair ArpTemplateTags{"QV 6ArpTempl>", "<QV 6ArpTempl"};
inline constexpr TagPair FilterTemplateTags{"QV 6FltTempl>", "<QV 6FltTempl"};
inline constexpr TagPair OtherSynthDataTags{"Galev12 Data>", "<Galev12 Data"};

inline constexpr std::size_t RecordSize = 1024;
inline constexpr int ProgramsPerBank = 100;
inline constexpr int UserBanks = 5;
inline constexpr std::size_t AllDataPayloadSize = RecordSize * ProgramsPerBank * UserBanks;

// The text shown when a file holds nothing the editor can use as programs.
inline constexpr std::string_view NoProgramsMessage =
    "No Orvane-6 Programs Data found in this file!";

inline constexpr std::string_view BankNotCompleteMessage = "Program Bank not complete!";

// The data block of the program at (bank, program) of the store.
using ProgramData = std::function<platform::ByteBuffer(int bank, int program)>;

// The data blocks of the program store Declaration_Module::X_PROG (empty for an empty slot).
ProgramData Store_Data();

// The path of the file chosen in the last file dialog or dropped last; the readers hand it to
// the preset loader as its caption.
inline std::string FILEMANFileName;
// The title and the default extension of the last kind-driven dialog (Files_Module).
inline std::string FILEMANDialogTitle;
inline std::string FILEMANDefaultExt;

// Shows the operating-system update window modally (through FileHooks::OSUPDATER).
void OSUPDATER();

platform::ByteBuffer toBytes(std::string_view text);

// The bytes strictly between the first start tag and the first end tag that begins at the
// 15th byte or later; empty unless that end tag lies after the start tag. Matching is byte
// for byte.
platform::ByteBuffer GET_DATA_FROM_FILE(const platform::ByteBuffer &startTag,
                                        const platform::ByteBuffer &endTag,
                                        const platform::ByteBuffer &data);
platform::ByteBuffer GET_DATA_FROM_FILE(TagPair tags, const platform::ByteBuffer &data);

// The payload of a section whose payload has a known size. When the tag reader's payload has
// another size but the data holds the start tag followed, exactly that many bytes later, by
// the end tag, that payload is taken: a program name that spells the end tag must not make a
// file of the user's banks unreadable. Empty when neither fits.
platform::ByteBuffer Payload_Of_Size(TagPair tags, const platform::ByteBuffer &data,
                                     std::size_t size);

// The payload of a section of 1024-byte records: the end tag counts only where a whole
// number of records after the start tag ends; where several such places hold it (a name
// spelling the end tag), the one the file ends with wins, else the first. A file without the
// end tag at a record edge gives what GET_DATA_FROM_FILE gives.
platform::ByteBuffer Records_Payload(TagPair tags, const platform::ByteBuffer &data);

// start tag + payload + end tag.
platform::ByteBuffer Tagged_Section(TagPair tags, const platform::ByteBuffer &payload);

// The all-data file: the records of user banks 0..4, programs 0..99 each, in that order.
platform::ByteBuffer FormatTavik(const ProgramData &programData = Store_Data());
// The whole file, or empty (and the user is told "Program Bank not complete!") when a program
// of the user banks holds no complete record, since such a file could never be read back.
platform::ByteBuffer Save_Synth_All_Banks(const ProgramData &programData = Store_Data());

// Hands the 500 records of an all-data file to the preset loader; never touches the program
// store. A file without a whole payload of 512,000 bytes is refused and the user is told.
// Returns whether the records were handed on.
bool Load_Synth_All(const platform::ByteBuffer &data);

// Raw SysEx files: messages exactly as they travel on the wire, one after another.

// The messages of the file split last that a reader can take as a program (1176 or 1178
// bytes, F0 to F7 both included), in file order. The preset loader reads them after
// LoadSysexFileToBanks. Other messages are only counted, so that a file of millions of tiny
// messages costs no more than what is kept.
inline std::vector<platform::ByteBuffer> SysexCol;
// The place of each message of SysexCol among all whole messages of the file (0 = first).
inline std::vector<int> SysexColPlace;
// The number of whole messages of the last split, kept or not.
inline int SysexCount = 0;
// The messages of the last split that were cut short: an F0 followed by another F0 before
// its F7, or by the end of the file.
inline int SysexIncomplete = 0;

// Splits data into SysexCol and returns the number of whole messages. Bytes outside messages
// are passed over; an F0 that meets another F0 before its F7 was cut short and the message
// starts again there, and an F0 without a later F7 ends the split; both are counted in
// SysexIncomplete.
int SortSysexFile(const platform::ByteBuffer &data);

// "2 messages of this file are incomplete (cut short) and were skipped.", or empty when
// the last split found none.
std::string Incomplete_Text();

// A program found in a message, with the bank and program bytes it carried (0 for an
// edit-buffer dump).
struct FoundProgram
{
    int bank = 0;
    int program = 0;
    platform::ByteBuffer record;
};

// A 1178-byte program dump with the header F0 01 39, type 02, bank 0..9, program 0..99 and F7
// at its end, unpacked. Anything else is not a program.
std::optional<FoundProgram> Program_Dump_Of(const platform::ByteBuffer &message);
// The same, or a 1176-byte edit-buffer dump (type 03), unpacked.
std::optional<FoundProgram> Program_Of(const platform::ByteBuffer &message);

// Splits the file and, when it holds at least one program dump, has the preset loader place
// them by their bank and program bytes (it reads SysexCol; Program_Dump_Of tells which are
// programs). Otherwise the user is told that the file holds no programs. Returns whether the
// preset loader was called.
bool LoadSysexFileToBanks(const platform::ByteBuffer &data);

// The program dumps of a SysEx file chosen for the librarian, handed to the library. A file
// without programs is reported. Returns whether programs were handed on.
bool LoadSysexFileToLibrary(const platform::ByteBuffer &data);

// 500 program dumps of user banks 0..4, programs 0..99, nothing between them. Empty (and the
// user is told "Program Bank not complete!") when a program holds no complete record.
platform::ByteBuffer SaveAllBanksasSysexFile(const ProgramData &programData = Store_Data());

// Single-program files: the bare 1024-byte record (also 1025 bytes, the first skipped), or one
// edit-buffer or program dump of 1176 to 1179 bytes. The record, or nothing when the bytes
// hold no program.
std::optional<platform::ByteBuffer> Program_Of_Single_File(const platform::ByteBuffer &data);

// Sends the program of a single-program file to the edit buffer (and the panel), or with
// toBank writes it into that slot of the synthesizer and of the store. A file without a
// program, or a slot outside the store, is reported and sends nothing; the result tells.
bool Load_Program_Single_File(const platform::ByteBuffer &data, int bank, int program, bool toBank);

// Bank files: the 100 program dumps of one bank (program 0..99 in order), 117,800 bytes.
// Empty (and the user is told "Program Bank not complete!") when a program of the bank holds
// no complete record.
platform::ByteBuffer Format_Bank_File(int bank, const ProgramData &programData = Store_Data());

// Reads a bank file of exactly 100 SysEx messages and hands the preset loader a whole bank:
// the program of each good dump goes to the slot of its position, and a slot whose message is
// no program dump gets the initial program so that nothing after it shifts; the user is told
// which slots were filled so. A file of another number of messages, or without any program,
// is refused and reported. Returns whether the bank was handed on.
bool Load_Bank_File(const platform::ByteBuffer &data, int bank, const std::string &caption);

// Template files: the collection's records between the kind's tags. The writers give the
// whole file (the two tags alone, 26 bytes, for an empty collection); templates without a
// complete record are left out so that every record read back is whole.
platform::ByteBuffer Save_Sequencer_Templates();
platform::ByteBuffer Save_Arp_Templates();
platform::ByteBuffer Save_Flt_Templates();

// The readers append the records of the file to the collection, through the template grid
// when its window has set the hook. They return the number added; a file without the kind's
// tags or without a whole record is reported, and bytes after the last whole record are
// reported as ignored. The _Data forms take a payload and report nothing (the template
// windows read their libraries with them).
int Load_Sequencer_Templates(const platform::ByteBuffer &data);
int Load_Sequencer_Templates_Data(const platform::ByteBuffer &payload);
int Load_Arp_Templates(const platform::ByteBuffer &data);
int Load_Flt_Templates(const platform::ByteBuffer &data);
int Load_Flt_Templates_Data(const platform::ByteBuffer &payload);

// Snapshot files (the library file format): appends each whole record between the library
// tags to the snapshot list. A file without them, or without a whole record, is reported and
// gives false; bytes after the last whole record are reported as ignored.
bool Load_Snap_File(const platform::ByteBuffer &data);

} // namespace KVL_FileL_Module
