#pragma once

#include "model/ULK_Program.h"
#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The data side of the two template libraries (sequencer and filter): their collections in
// Seq_Module, deleting and clearing, the library files read when a window first opens and
// written at quit, sending a template into the edit program, and the other synthesizer's
// pattern banks for the sequencer import. The windows (sequencer/ui) only draw and dispatch.
namespace Templates_Module {

enum class Kind { Sequencer, Filter };

// The panel section the filter library sends: cutoff, resonance, the filter's amounts and
// its envelope.
inline constexpr std::int64_t FilterSection = 8;
// The undo label of a template send; the Undo item then reads "Undo Template".
inline constexpr const char *SendLabel = "Template";
inline constexpr const char *SequencerLibraryFile = "Q6seqlib.ini";
inline constexpr const char *FilterLibraryFile = "Gv6fltlib.ini";
// A library shorter than this is taken as empty (the writer's 26 bytes of an empty library).
inline constexpr std::size_t SmallestLibrary = 100;

std::vector<ULK_Program> &collection(Kind kind);
std::int64_t &count(Kind kind);
const char *libraryFile(Kind kind);

// Removes the template at row: the later ones move up by one and the count drops; a row that
// designates no template changes nothing. Returns whether one was removed.
bool Delete_Template(Kind kind, std::int64_t row);
// Empties the collection (a single empty slot, count 0).
void Reset_Templates(Kind kind);

// Sends template row into the edit program: the sequencer part (plays the sequencer) or the
// filter section, the whole edit program going out as one edit-buffer dump with one undo
// step under SendLabel that gives back the edit program as it was. False, and nothing sent,
// when row designates no template or the edit program or the template is not whole.
bool Send_Template(Kind kind, std::int64_t row);

// Reads the library file and appends its templates through add (the window's grid). A file
// that is there but is not a whole library (foreign, cut short, tags missing) is moved aside
// so that the save at quit cannot overwrite it, and the user is told; the whole records it
// holds are still loaded. Marks the library as opened in this run. Returns how many were added.
int PreLoad_Lib(Kind kind, const std::function<void(const platform::ByteBuffer &)> &add);
// Writes the library file (through a temporary file); the user is told when it fails or when
// the file would be larger than PreLoad_Lib reads (platform::LargestCollectionFile), and the old
// file stays. Returns whether it was written.
bool PreSave_Lib(Kind kind);
// Whether PreLoad_Lib ran in this run: only such a library is written at quit.
bool opened(Kind kind);
// Writes every library opened in this run; the quit sequence's step.
void PreSave_Opened();
// Forgets which libraries were opened and empties both collections (tests).
void resetForTests();

// The other synthesizer's pattern banks: the resource "gv6k_user.dat", read once per run.
// The 100 templates of bank (0..9), each with the name moved from bytes 107..126 into the
// name field; empty when the file does not hold that bank whole.
std::vector<platform::ByteBuffer> Galevor6_Bank(std::int64_t bank);
// The number of whole banks the payload holds (0 when the file is missing or damaged).
std::int64_t Galevor6_Banks(const platform::ByteBuffer &fileText);
std::vector<platform::ByteBuffer> Galevor6_Bank(const platform::ByteBuffer &fileText,
                                                std::int64_t bank);
// Forgets the file read (tests that change the resources folder).
void forgetGalevor6();

} // namespace Templates_Module
