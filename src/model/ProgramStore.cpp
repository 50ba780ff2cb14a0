/*
 * Owns the programs in one run of slots, bank after bank, each slot empty or holding one program.
 * Access goes through slotIndex, which throws for a place outside the store; has tests the bounds
 * first and answers false instead. Reading an empty slot throws too, so callers that may meet one
 * ask has beforehand.
 */
#include "model/ProgramStore.h"

#include "platform/core/Errors.h"

#include <string>

namespace {

std::string slotText(std::int64_t bank, std::int64_t program)
{
    return "bank " + std::to_string(bank) + ", program " + std::to_string(program);
}

} // namespace

ProgramStore::ProgramStore() = default;

bool ProgramStore::isInside(std::int64_t bank, std::int64_t program)
{
    return bank >= 0 && bank < Banks && program >= 0 && program < ProgramsPerBank;
}

std::size_t ProgramStore::slotIndex(std::int64_t bank, std::int64_t program)
{
    if (!isInside(bank, program))
        throw platform::OutOfBoundsError(slotText(bank, program)
                                         + " is outside the program store");
    // With 100 programs per bank, bank 2, program 5 lands at 2 * 100 + 5 = 205.
    return static_cast<std::size_t>(bank * ProgramsPerBank + program);
}

ULK_Program &ProgramStore::operator()(std::int64_t bank, std::int64_t program)
{
    auto &held = m_slots[slotIndex(bank, program)];
    if (!held)
        throw platform::NilObjectError(slotText(bank, program) + " holds no program");
    return *held;
}

const ULK_Program &ProgramStore::operator()(std::int64_t bank, std::int64_t program) const
{
    const auto &held = m_slots[slotIndex(bank, program)];
    if (!held)
        throw platform::NilObjectError(slotText(bank, program) + " holds no program");
    return *held;
}

bool ProgramStore::has(std::int64_t bank, std::int64_t program) const
{
    return isInside(bank, program) && m_slots[slotIndex(bank, program)] != nullptr;
}

void ProgramStore::put(std::int64_t bank, std::int64_t program, const ULK_Program &source)
{
    auto copy = std::make_unique<ULK_Program>();
    copy->CopyFrom(source);
    // The old program is freed only here, after the copy is complete, so source may be the program
    // in this very slot.
    m_slots[slotIndex(bank, program)] = std::move(copy);
}

void ProgramStore::set(std::int64_t bank, std::int64_t program, std::unique_ptr<ULK_Program> held)
{
    // The slot takes ownership and frees what it held, which ends earlier references to that
    // program; a null pointer empties it.
    m_slots[slotIndex(bank, program)] = std::move(held);
}

void ProgramStore::clear()
{
    for (auto &held : m_slots)
        held.reset();
}
