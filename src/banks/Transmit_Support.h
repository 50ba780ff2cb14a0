#pragma once

#include "banks/BankClass.h"
#include "platform/core/ByteBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The ten loader banks that the preset loader shows and the bank writer writes, and their
// loaders. A loader replaces all ten with fresh banks; a write command replaces the banks it
// writes with copies staged from the program store.
namespace Transmit_Support {

inline constexpr std::int64_t LoaderBanks = 10;
inline constexpr std::size_t RecordSize = 1024;
inline constexpr std::size_t BankDataSize = RecordSize * BankClass::Programs;

// Index = bank number 0..9 (0..4 user, 5..9 factory); empty until a loader or a write command
// creates the bank. Element 10 stays empty.
extern std::array<std::unique_ptr<BankClass>, LoaderBanks + 1> G5_Bank;

// The bank of that number, created empty when it does not exist yet.
BankClass &Bank(std::int64_t bank);
// Puts a fresh, empty bank at that number and returns it.
BankClass &New_Bank(std::int64_t bank);

// Fills the ten banks from the program dumps of KVL_FileL_Module::SysexCol, each placed at
// the bank and program it names. Only whole 1178-byte program dumps of this synthesizer
// (F0 01 39 02, bank 0..9, program 0..99, F7) are placed; the result is the number of other
// messages, which were skipped. A later dump for a slot replaces the earlier one, and both
// count in NumberOfProg.
int LoadSysexColection();
// Fills banks 0, 1, ... from consecutive whole banks of 102,400 bytes (100 records of 1024);
// bytes after the last whole bank, and banks beyond the tenth, are ignored.
void LoadBankColection(const platform::ByteBuffer &data);
// The number of banks that received a program.
int Banks_Loaded();

// "U 000-099" for bank 0 .. "F 900-999" for bank 9. The three serve different captions and
// always agree.
std::string get_BankDest_Format(std::int64_t bank);
std::string get_BankDest_Format_sm(std::int64_t bank);
std::string get_BankDest_Format_Ext(std::int64_t bank);

// The shipped factory presets: ten banks each, made by our own generator, so loader bank i is
// synthesizer bank i. The first release is the shipped bank image; the categorized set holds
// the same kinds of sounds sorted by category.
inline constexpr std::string_view FactoryPresetsFile = "qv6_user.dat";
inline constexpr std::string_view CategorizedPresetsFile = "qv6_factory_categorized.dat";
inline constexpr std::string_view FactoryPresetsCaption = "Factory Presets";
// The bank data between the data tags of the resource, read once per run; empty when the file
// is missing or damaged (the preset loader then reports that it found no programs).
platform::ByteBuffer Factory_Presets(bool categorized);
// Opens the factory presets in the preset loader with bank 5 proposed as destination.
void Load_Factory_Presets(bool categorized);

} // namespace Transmit_Support
