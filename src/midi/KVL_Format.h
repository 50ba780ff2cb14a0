#pragma once

#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <vector>

class ProgramStore;
class ULK_Program;

// A queue of program dumps for a whole bank, read by the bank file writer and the phantom
// bank export.
namespace KVL_Format {

// Complete 1178-byte program dumps in the order appended.
extern std::vector<platform::ByteBuffer> Q_BANK_Q;

// Appends the program dump of the program for (bank, slot) to the queue.
void Format_Program_Set(const ULK_Program &program, std::int64_t bank, std::int64_t slot);
// With reset, starts a new empty queue; then appends the dumps of slots 0..99 of the bank.
// A slot of the store that holds no program is skipped.
void Format_Program_Bank(const ProgramStore &store, std::int64_t bank, bool reset);

} // namespace KVL_Format
