#pragma once

#include "model/ULK_Program.h"

#include <array>
#include <cstdint>
#include <memory>

// The editor's image of the synthesizer's banks: 11 banks of 100 slots. Banks 0..4 are the
// user banks, 5..9 the factory banks, 10 holds copies of the genetics offspring (never saved
// and never written into the synthesizer). A slot holds one program or nothing.
//
// Indexing is checked: a bank outside 0..10 or a program outside 0..99 throws
// platform::OutOfBoundsError, reading an empty slot platform::NilObjectError.
class ProgramStore
{
public:
    static constexpr std::int64_t Banks = 11;
    static constexpr std::int64_t ProgramsPerBank = 100;
    // The banks the synthesizer holds and the user-bank data file carries.
    static constexpr std::int64_t SynthesizerBanks = 10;
    static constexpr std::int64_t OffspringBank = 10;

    ProgramStore();

    // The program of a slot; throws when the slot is empty or outside the store.
    ULK_Program &operator()(std::int64_t bank, std::int64_t program);
    const ULK_Program &operator()(std::int64_t bank, std::int64_t program) const;

    bool has(std::int64_t bank, std::int64_t program) const;
    // Replaces the slot's program with a fresh one holding a copy of the given program.
    void put(std::int64_t bank, std::int64_t program, const ULK_Program &source);
    // Replaces the slot's object; an empty pointer empties the slot.
    void set(std::int64_t bank, std::int64_t program, std::unique_ptr<ULK_Program> slot);
    // Empties every slot.
    void clear();

    static bool isInside(std::int64_t bank, std::int64_t program);

private:
    // Throws platform::OutOfBoundsError outside the store.
    static std::size_t slotIndex(std::int64_t bank, std::int64_t program);

    std::array<std::unique_ptr<ULK_Program>, Banks * ProgramsPerBank> m_slots;
};
