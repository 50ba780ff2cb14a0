#pragma once

#include "midi/SendTicket.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserQuestion.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class ULK_Program;

// How a program goes into the synthesizer (written into a bank slot, or played into the edit
// buffer), the program dumps they send, and small shared routines for questions and files.
namespace ZZZZZ {

// Buttons of the modal message box, as left in Declaration_Module::OKSelect.
enum Answer : int {
    Cancel = platform::UserAnswer::Cancel,
    OK = platform::UserAnswer::OK,
    No = platform::UserAnswer::NO
};

// Program dump for a bank slot: header, 02, bank, slot, packed data, F7.
platform::ByteBuffer Format_ULK_Program(const ULK_Program &program, std::int64_t bank,
                                        std::int64_t slot);
// Edit-buffer dump: header, 03, packed data, F7.
platform::ByteBuffer Format_ULK_Program_Edit(const ULK_Program &program);

// Writes the program into the slot, in the synthesizer and in the store (refresh redraws
// that bank's lists). False when its dump could not be handed to an open output: nothing is
// sent or stored. The store takes the program only once its dump has left the output's queue
// (at once where nothing waits), so it never shows a program the synthesizer did not get: a
// dump dropped while it waited leaves the slot as it was, and the user is told which slot was
// not written. A slot outside the store sends and stores nothing.
// stored runs once the slot holds the program (at once where nothing waits), never where the
// dump was dropped.
bool Send_Write_Program(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                        bool refresh, std::function<void()> stored = {});
// The two halves of Send_Write_Program for a run of writes, which stores each program only
// once its dump has left the output's queue (TransferLink::whenSent with the dump's ticket).
// handWriteProgram sends the dump: false when no open output took it (nothing sent), or the
// slot is outside the store.
bool handWriteProgram(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                      const SendTicketPtr &ticket);
// When the ticket's dump left the editor (now where no queue recorded it).
std::chrono::steady_clock::time_point leftAt(const SendTicket &ticket);
void storeWrittenProgram(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                         bool refresh);
// Send_Write_Program for a write the user asked for: when the output is closed the user is
// told that nothing was written, in the words of the program spool; a slot another writer has
// still to write (an exchange under way, a step a spool or a transmit has yet to make) is not
// written either, and the user is told what is being written there. False when not written.
bool Send_Write_Program_Told(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                             bool refresh, std::function<void()> stored = {});
// Send_Write_Program_Told for the slot's own program written again with a change (a new name,
// a category), made from the store's copy. The store takes a write only once it has left, so
// while an earlier write into the slot waits to leave the copy lacks it, and writing it again
// would undo that write in the synthesizer and the store: such a rewrite is refused as busy,
// the user told what is being written there. False when not written.
bool Send_Rewrite_Program_Told(const ULK_Program &program, std::int64_t bank, std::int64_t slot,
                               bool refresh);
// Plays the program into the synthesizer's edit buffer; with show it also becomes the edit
// program on the panel.
void Send_Edit_Program(const ULK_Program &program, bool show);
// Plays the edit program into the synthesizer's edit buffer as it is, undo history and panel
// untouched: the changes made while nothing could reach the synthesizer. False when it did
// not go out.
bool Send_Panel_Program();
// The store's slot takes a new program holding a copy of the given one.
void PUSHpr(const ULK_Program &program, std::int64_t bank, std::int64_t slot);

// Asks in the modal message box with the chosen buttons; the answer is left in
// Declaration_Module::OKSelect and returned. question, where given, takes the question's number
// as it is shown, so that the asker can withdraw it (platform::withdrawQuestion).
int MOKBox(const std::string &text, bool showCancel, bool showOK, bool showNo,
           std::uint64_t *question = nullptr);

// The whole file, or nothing when it is missing, empty, larger than `largest` or cannot be
// read; `problem`, when given, then takes a sentence for the user that names the file and says
// why (it stays empty for a file that was read, however short).
platform::ByteBuffer Open_File(const std::string &path, std::string *problem = nullptr,
                               std::uintmax_t largest = platform::LargestFileRead);
// Replaces the file's content with the data (through a temporary file, so the old content
// survives a failure). Throws platform::FileError when it cannot be written.
bool Save_Settings(const std::string &path, const platform::ByteBuffer &data);

// Hands these operations to the program record's hooks, so model code that sends programs
// reaches them; a write through the hook tells the user when it could not go out.
void registerModelHooks();

} // namespace ZZZZZ
