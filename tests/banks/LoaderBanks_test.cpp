/*
 * Exercises the ten loader banks through two kinds of input: a stream of SysEx program dumps, and
 * raw bank data cut into 1024-byte records. For SysEx, messages are built with dump, joined into
 * one file, split by SortSysexFile and placed by LoadSysexColection, after which the skipped count
 * and the program count of each bank are compared. Raw data carries no addresses, so its position
 * alone decides the bank and slot. The banks and the split messages are static state that outlives
 * a test, so the fixture clears both, and the factory preset test, which has no fixture, resets
 * the banks itself.
 */
#include "banks/BankClass.h"
#include "banks/Transmit_Support.h"
#include "files/KVL_FileL_Module.h"
#include "midi/SysexMessage.h"
#include "platform/core/ByteBuffer.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;

// The modulo applies only to the program contents; the dump's address gets bank and program
// unchanged.
Bytes dump(int bank, int program)
{
    return SysexMessage::programDump(SimulatedSynth::makeProgram(bank % 10, program % 100), bank,
                                     program);
}

Bytes join(const std::vector<Bytes> &messages)
{
    Bytes file;
    for (const auto &m : messages)
        file.insert(file.end(), m.begin(), m.end());
    return file;
}

// Splits a file as the raw SysEx reader does and places its dumps; returns the skipped count.
int loadSysexFile(const Bytes &file)
{
    // Splitting has to come first: the loader takes no argument and works on the messages the
    // split left in shared state.
    KVL_FileL_Module::SortSysexFile(file);
    return Transmit_Support::LoadSysexColection();
}

std::vector<std::int64_t> counts()
{
    std::vector<std::int64_t> result;
    // All ten banks are counted, so a program placed in the wrong bank shows up as well as a
    // missing one.
    for (std::int64_t b = 0; b < 10; ++b)
        result.push_back(Transmit_Support::Bank(b).NumberOfProg);
    return result;
}

class LoaderBanksTest : public ::testing::Test
{
protected:
    // Without this, banks and split messages from one test would still be there when the next one
    // starts.
    void TearDown() override
    {
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        KVL_FileL_Module::SysexCol.clear();
    }
};

TEST_F(LoaderBanksTest, SysexFilesPlaceOnlyWholeProgramDumpsOfThisSynthesizer)
{
    Bytes foreign = dump(2, 4);
    foreign[1] = 0x43; // another maker
    // Right maker, but the type byte at index 3 is changed, so it is no longer a program dump.
    Bytes otherType = dump(2, 5);
    otherType[3] = 0x03;
    // Byte 5 is the program number, and 120 lies past the last slot, 99.
    Bytes badSlot = dump(2, 6);
    badSlot[5] = 120;
    // Byte 4 is the bank number, and 12 lies past the last bank, 9.
    Bytes badBank = dump(2, 7);
    badBank[4] = 12;
    Bytes truncated = dump(2, 8);
    // Keeps the first 600 bytes and the closing one, 601 in all, so the splitter still sees a
    // finished message and the loader has to refuse it.
    truncated.erase(truncated.begin() + 600, truncated.end() - 1); // still ends in F7
    // This comes from the right synthesizer but addresses no bank slot, so it counts as skipped
    // too.
    const Bytes edit = SysexMessage::editBufferDump(SimulatedSynth::makeProgram(0, 0));
    struct Case
    {
        const char *what;
        Bytes file;
        int skipped;
        std::vector<std::int64_t> counts;
    };
    const std::vector<Case> cases{
        {"good: three dumps of bank 3",
         join({dump(3, 0), dump(3, 1), dump(3, 99)}),
         0,
         {0, 0, 0, 3, 0, 0, 0, 0, 0, 0}},
        {"mixed: good dumps among foreign, edit, wrong type and out-of-range ones",
         join({dump(5, 0), foreign, edit, otherType, badSlot, badBank, dump(9, 99)}),
         5,
         {0, 0, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"foreign only", join({foreign, foreign}), 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"truncated dumps only", join({truncated, truncated}), 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a file cut in the middle of its last dump",
         [] {
             // The 500 bytes cut off include the closing F7 of the second dump. What remains is
             // not a finished message, so it is neither placed nor counted as skipped, and bank 1
             // receives one program.
             Bytes file = join({dump(1, 1), dump(1, 2)});
             file.resize(file.size() - 500);
             return file;
         }(),
         0,
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the same slot twice counts twice",
         join({dump(0, 7), dump(4, 7)}),
         0,
         {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"empty", {}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture does not clean up between cases, so each load must itself drop the previous
        // one: the first case leaves three programs in bank 3, and the second expects none there.
        EXPECT_EQ(loadSysexFile(c.file), c.skipped);
        EXPECT_EQ(counts(), c.counts);
        for (std::int64_t b = 0; b < 10; ++b)
            EXPECT_EQ(Transmit_Support::Bank(b).Bank_OK, c.counts[static_cast<std::size_t>(b)] > 0);
    }
}

TEST_F(LoaderBanksTest, ALaterDumpForASlotReplacesTheEarlierOne)
{
    // Addressed to bank 0, program 7, like the dump before it, but with the contents of
    // makeProgram(6, 6), so the stored data tells which of the two won.
    Bytes second = SysexMessage::programDump(SimulatedSynth::makeProgram(6, 6), 0, 7);
    loadSysexFile(join({dump(0, 7), second}));
    const BankClass &bank = Transmit_Support::Bank(0);
    // NumberOfProg counts dumps placed, not slots filled: two dumps for slot 7 give 2, while the
    // loop below finds just one program present.
    EXPECT_EQ(bank.NumberOfProg, 2);
    EXPECT_EQ(bank.PRG[7].Data, SimulatedSynth::makeProgram(6, 6));
    int present = 0;
    for (const auto &program : bank.PRG)
        present += program.OK() ? 1 : 0;
    EXPECT_EQ(present, 1);
}

Bytes banksOfData(std::size_t size)
{
    Bytes data(size);
    // Each 1024-byte record is filled with its own running number, modulo 256: record 207 holds
    // 207 and record 256 holds 0 again.
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(i / 1024);
    return data;
}

TEST_F(LoaderBanksTest, BankDataFillsWholeBanksFromBankZero)
{
    struct Case
    {
        std::size_t size;
        int banks;
    };
    // A bank is 100 records of 1024 bytes, 102,400 in all, and an incomplete bank counts for
    // nothing. So 150,000 bytes give one bank, while 101,376 bytes, which are 99 records, give
    // none.
    const Case cases[] = {{512000, 5}, {102400 + 500, 1}, {101376, 0},   {150000, 1}, {102399, 0},
                          {0, 0},      {1024000, 10},     {1126400, 10}, // an eleventh bank has no
                                                                         // place and is ignored
                          {204800, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // An earlier load never survives.
        Transmit_Support::LoadBankColection(banksOfData(1024000));
        // Loaded over ten full banks, so every bank from c.banks upwards has to be emptied.
        Transmit_Support::LoadBankColection(banksOfData(c.size));
        EXPECT_EQ(Transmit_Support::Banks_Loaded(), c.banks);
        for (int b = 0; b < 10; ++b) {
            const BankClass &bank = Transmit_Support::Bank(b);
            EXPECT_EQ(bank.bank_Index, b);
            EXPECT_EQ(bank.NumberOfProg, b < c.banks ? 100 : 0);
            EXPECT_EQ(bank.PRG[99].OK(), b < c.banks);
        }
    }
    Transmit_Support::LoadBankColection(banksOfData(512000));
    // Record k of bank i is program k of loader bank i.
    EXPECT_EQ(Transmit_Support::Bank(2).PRG[7].Data, Bytes(1024, static_cast<std::uint8_t>(207)));
}

TEST_F(LoaderBanksTest, ABankFileOfFactoryBankSevenLandsInLoaderBankZero)
{
    Bytes records;
    for (int p = 0; p < 100; ++p) {
        const auto program = SimulatedSynth::makeProgram(7, p);
        records.insert(records.end(), program.begin(), program.end());
    }
    Transmit_Support::LoadBankColection(records);
    EXPECT_TRUE(Transmit_Support::Bank(0).Bank_OK);
    EXPECT_FALSE(Transmit_Support::Bank(7).Bank_OK);
    // The text is the bank digit followed by the program in two digits. It depends on position
    // alone: bank 9 holds no programs here and still answers.
    EXPECT_EQ(Transmit_Support::Bank(0).get_Prog_Format(7), "007");
    EXPECT_EQ(Transmit_Support::Bank(9).get_Prog_Format(99), "999");
}

TEST(BankDestinationText, NamesTheRangeOfEveryBank)
{
    // Banks 0 to 4 carry the letter U and 5 to 9 the letter F; all three formatters must give the
    // same text.
    const char *texts[] = {"U 000-099", "U 100-199", "U 200-299", "U 300-399", "U 400-499",
                           "F 500-599", "F 600-699", "F 700-799", "F 800-899", "F 900-999"};
    for (int b = 0; b < 10; ++b) {
        EXPECT_EQ(Transmit_Support::get_BankDest_Format(b), texts[b]);
        EXPECT_EQ(Transmit_Support::get_BankDest_Format_sm(b), texts[b]);
        EXPECT_EQ(Transmit_Support::get_BankDest_Format_Ext(b), texts[b]);
    }
}

TEST(FactoryPresets, BothShippedSetsHoldTenBanks)
{
    for (const bool categorized : {false, true}) {
        SCOPED_TRACE(categorized);
        const auto data = Transmit_Support::Factory_Presets(categorized);
        // Ten banks of 100 programs of 1024 bytes.
        EXPECT_EQ(data.size(), 1024000u);
        Transmit_Support::LoadBankColection(data);
        EXPECT_EQ(Transmit_Support::Banks_Loaded(), 10);
    }
    // The categorized set is sorted by category: bank 0 starts with category 0's sounds and
    // the category bytes never go down.
    Transmit_Support::LoadBankColection(Transmit_Support::Factory_Presets(true));
    // Carried over from bank to bank, so the order is checked across bank borders as well.
    std::int64_t last = 0;
    for (std::int64_t b = 0; b < 10; ++b)
        for (auto &program : Transmit_Support::Bank(b).PRG) {
            EXPECT_GE(program.Cat(), last);
            last = program.Cat();
        }
    for (auto &bank : Transmit_Support::G5_Bank)
        bank.reset();
}

} // namespace
