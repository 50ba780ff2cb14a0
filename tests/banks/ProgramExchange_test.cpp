#include "banks/Bank_Module.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/SysexHooks.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

ULK_Program numbered(int seed)
{
    platform::ByteBuffer bytes(1024, static_cast<std::uint8_t>(seed & 0x7F));
    ULK_Program program;
    program.SetData(bytes);
    return program;
}

class ProgramExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 100; ++slot)
                Declaration_Module::X_PROG.put(bank, slot, numbered(bank * 10 + slot));
        Bank_Module::registerHooks();
    }
    void TearDown() override
    {
        sysexHooks().takeExchangeFlag.reset();
        Bank_Module::EXCH_ENA = false;
        Bank_Module::TimerEX().setMode(platform::Timer::Mode::Off);
    }
    static platform::ByteBuffer dumpFor(int bank, int slot)
    {
        return ZZZZZ::Format_ULK_Program(numbered(1), bank, slot);
    }
    ManualClock clock;
};

TEST_F(ProgramExchangeTest, SwapsTwoSlotsAndDiscardsOnlyTheirDumpsForHalfASecond)
{
    const auto a = Declaration_Module::X_PROG(0, 3).GetData();
    const auto b = Declaration_Module::X_PROG(6, 40).GetData();
    Bank_Module::Exchange_SetSource_A(0, 3);
    Bank_Module::Exchange_SetSource_B(6, 40);
    Bank_Module::Exchange_Execute();
    EXPECT_EQ(Declaration_Module::X_PROG(0, 3).GetData(), b);
    EXPECT_EQ(Declaration_Module::X_PROG(6, 40).GetData(), a);
    EXPECT_EQ(Bank_Module::Exch_Bn_A, -1);

    auto &take = sysexHooks().takeExchangeFlag;
    EXPECT_FALSE(take(dumpFor(1, 1)));                               // another slot: dispatched
    EXPECT_FALSE(take(ZZZZZ::Format_ULK_Program_Edit(numbered(2)))); // an edit-buffer dump
    EXPECT_TRUE(take(dumpFor(6, 40)));
    EXPECT_TRUE(take(dumpFor(0, 3)));
    EXPECT_FALSE(take(dumpFor(0, 3))); // at most two

    Bank_Module::Exchange_SetSource_A(2, 2);
    Bank_Module::Exchange_SetSource_B(3, 3);
    Bank_Module::Exchange_Execute();
    EXPECT_TRUE(Bank_Module::EXCH_ENA);
    clock.advance(500);
    EXPECT_FALSE(Bank_Module::EXCH_ENA);
    EXPECT_FALSE(take(dumpFor(2, 2)));
}

TEST_F(ProgramExchangeTest, NumbersOutsideTheStoreOrTheSameSlotSwapNothing)
{
    const struct
    {
        int bankA, progA, bankB, progB;
    } cases[] = {{-1, 0, 1, 1}, {0, 0, 12, 5}, {0, 150, 1, 1}, {0, -2, 1, 1}, {4, 4, 4, 4}};
    for (const auto &item : cases) {
        SCOPED_TRACE(testing::Message()
                     << item.bankA << "," << item.progA << " " << item.bankB << "," << item.progB);
        Bank_Module::Exchange_SetSource_A(item.bankA, item.progA);
        Bank_Module::Exchange_SetSource_B(item.bankB, item.progB);
        EXPECT_FALSE(Bank_Module::is_Exchange_Ready());
        Bank_Module::Exchange_Execute();
        EXPECT_FALSE(Bank_Module::EXCH_ENA);
        EXPECT_EQ(Declaration_Module::X_PROG(1, 1).GetData(), numbered(11).GetData());
    }
}

} // namespace
