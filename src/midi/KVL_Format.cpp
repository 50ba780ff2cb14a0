/*
 * Queues program dumps: a bank is walked in slot order, so its dumps are queued by ascending slot
 * number.
 */
#include "midi/KVL_Format.h"

#include "midi/ZZZZZ.h"
#include "model/ProgramStore.h"

namespace KVL_Format {

std::vector<platform::ByteBuffer> Q_BANK_Q;

void Format_Program_Set(const ULK_Program &program, std::int64_t bank, std::int64_t slot)
{
    Q_BANK_Q.push_back(ZZZZZ::Format_ULK_Program(program, bank, slot));
}

void Format_Program_Bank(const ProgramStore &store, std::int64_t bank, bool reset)
{
    // Without reset the dumps land behind those already queued.
    if (reset)
        Q_BANK_Q.clear();
    for (std::int64_t slot = 0; slot < ProgramStore::ProgramsPerBank; ++slot) {
        if (store.has(bank, slot))
            Format_Program_Set(store(bank, slot), bank, slot);
    }
}

} // namespace KVL_Format
