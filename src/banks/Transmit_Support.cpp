#include "banks/Transmit_Support.h"

#include "files/FileHooks.h"
#include "files/KVL_FileL_Module.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"

#include <cstdio>
#include <map>
#include <optional>

namespace Transmit_Support {

std::array<std::unique_ptr<BankClass>, LoaderBanks + 1> G5_Bank;

BankClass &Bank(std::int64_t bank)
{
    auto &slot = G5_Bank.at(static_cast<std::size_t>(bank));
    if (!slot)
        slot = std::make_unique<BankClass>(bank);
    return *slot;
}

BankClass &New_Bank(std::int64_t bank)
{
    auto &slot = G5_Bank.at(static_cast<std::size_t>(bank));
    slot = std::make_unique<BankClass>(bank);
    return *slot;
}

namespace {

void freshBanks()
{
    for (std::int64_t bank = 0; bank < LoaderBanks; ++bank)
        New_Bank(bank);
}

} // namespace

int LoadSysexColection()
{
    freshBanks();
    // Only messages of a dump's length were kept by the split; the others are skipped too.
    int skipped =
        KVL_FileL_Module::SysexCount - static_cast<int>(KVL_FileL_Module::SysexCol.size());
    for (const auto &message : KVL_FileL_Module::SysexCol) {
        // The header is checked too: a message of the right length from another device must
        // not land in a bank, nor a dump damaged on its way (a status byte in its data).
        const auto found = KVL_FileL_Module::Program_Dump_Of(message);
        if (!found) {
            ++skipped;
            continue;
        }
        BankClass &bank = Bank(found->bank);
        bank.PRG[static_cast<std::size_t>(found->program)].SetData(found->record);
        bank.Bank_OK = true;
        ++bank.NumberOfProg;
    }
    return skipped;
}

void LoadBankColection(const platform::ByteBuffer &data)
{
    freshBanks();
    const std::size_t whole = std::min<std::size_t>(data.size() / BankDataSize, LoaderBanks);
    for (std::size_t index = 0; index < whole; ++index) {
        BankClass &bank = Bank(static_cast<std::int64_t>(index));
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(index * BankDataSize);
        for (std::size_t k = 0; k < static_cast<std::size_t>(BankClass::Programs); ++k) {
            const auto record = first + static_cast<std::ptrdiff_t>(k * RecordSize);
            bank.PRG[k].SetData(platform::ByteBuffer(record, record + RecordSize));
            bank.Bank_OK = true;
            ++bank.NumberOfProg;
        }
    }
}

int Banks_Loaded()
{
    int loaded = 0;
    for (std::int64_t bank = 0; bank < LoaderBanks; ++bank)
        if (G5_Bank[static_cast<std::size_t>(bank)] &&
            G5_Bank[static_cast<std::size_t>(bank)]->Bank_OK)
            ++loaded;
    return loaded;
}

std::string get_BankDest_Format(std::int64_t bank)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s %03lld-%03lld", bank < 5 ? "U" : "F",
                  static_cast<long long>(bank * 100), static_cast<long long>(bank * 100 + 99));
    return text;
}

std::string get_BankDest_Format_sm(std::int64_t bank)
{
    return get_BankDest_Format(bank);
}

std::string get_BankDest_Format_Ext(std::int64_t bank)
{
    return get_BankDest_Format(bank);
}

platform::ByteBuffer Factory_Presets(bool categorized)
{
    // Read once per run, as the library keeps them; a missing file is tried again next time.
    static std::map<bool, platform::ByteBuffer> cache;
    if (const auto found = cache.find(categorized); found != cache.end())
        return found->second;
    const auto path = platform::resourcesFolder() /
                      std::string(categorized ? CategorizedPresetsFile : FactoryPresetsFile);
    const auto bytes = platform::readWholeFile(path);
    if (!bytes)
        return {};
    // Ten whole banks are expected; a name that spells the end tag must not cut them short.
    auto data = KVL_FileL_Module::Payload_Of_Size(KVL_FileL_Module::AllDataTags, *bytes,
                                                  BankDataSize * LoaderBanks);
    if (data.empty())
        data = KVL_FileL_Module::GET_DATA_FROM_FILE(KVL_FileL_Module::AllDataTags, *bytes);
    cache[categorized] = data;
    return data;
}

void Load_Factory_Presets(bool categorized)
{
    files::fileHooks().Load_BanksToBanks(Factory_Presets(categorized),
                                         std::string(FactoryPresetsCaption), 5);
}

} // namespace Transmit_Support
