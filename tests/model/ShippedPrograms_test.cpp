#include "model/ULK_Program.h"

#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// What every program we ship must be: a valid record the synthesizer accepts, named, in a
// program category, with the sequencer not playing, and a sequence length it can show.
void expectShippable(ULK_Program &program, const std::string &what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(program.OK());
    EXPECT_FALSE(program.trimName().empty());
    for (char c : program.Name())
        EXPECT_TRUE(c >= 32 && c <= 126) << int(c);
    EXPECT_LE(program.get_PARM(115), 25);
    EXPECT_GE(program.get_PARM(98), 30);
    EXPECT_LE(program.get_PARM(98), 250);
    EXPECT_LE(program.get_PARM(3), 1400);
    EXPECT_LE(program.get_PARM(4), 1400);
    EXPECT_LE(program.get_PARM(103), 9);
    EXPECT_EQ(program.get_PARM(105), 0);
    EXPECT_EQ(program.get_PARM(106), 0);
    EXPECT_GT(program.get_PARM(34), 0); // program volume
    // Track 1 carries the sequence length: a run of in-sequence bits from step 0.
    bool inSequence = true;
    for (int step = 0; step < 64; ++step) {
        const bool bit = program.get_PARM(201 + step) >= 128;
        EXPECT_TRUE(inSequence || !bit) << "step " << step;
        inSequence = inSequence && bit;
    }
    EXPECT_GE(program.get_PARM(201), 128) << "the sequence is at least one step long";

    // Every byte lies inside the range of its entry in the parameter table.
    if (!Q_6_Control_Module::isLoaded())
        Q_6_Control_Module::Load_G6_Parameters();
    for (std::int64_t index = 0; index < 1024; ++index) {
        const UlKVirCont *entry = Q_6_Control_Module::findEntry(index);
        if (!entry)
            continue;
        const std::int64_t value = program.get_PARM(index);
        EXPECT_GE(value, entry->Min) << "parameter " << index;
        EXPECT_LE(value, entry->Max) << "parameter " << index;
    }
}

TEST(ShippedPrograms, InitialProgramIsAPlainUsableSound)
{
    ULK_Program::forgetInitialProgram();
    ULK_Program program;
    program.INITIALIZE();
    expectShippable(program, "initial program");
    EXPECT_EQ(program.Name(), "Basic Program       ");
}

TEST(ShippedPrograms, BankImageHoldsAThousandNamedPrograms)
{
    const auto image = platform::readWholeFile(platform::resourcesFolder() / "qv6_user.dat");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), 1'024'026u);
    std::set<std::string> names;
    std::set<std::int64_t> categories;
    for (std::size_t slot = 0; slot < 1000; ++slot) {
        const auto start = image->begin() + static_cast<std::ptrdiff_t>(13 + slot * 1024);
        ULK_Program program;
        program.SetData(platform::ByteBuffer(start, start + 1024));
        expectShippable(program, "slot " + std::to_string(slot));
        names.insert(program.trimName());
        categories.insert(program.Cat());
    }
    EXPECT_EQ(names.size(), 1000u) << "every shipped program has a name of its own";
    EXPECT_GE(categories.size(), 8u);
}

} // namespace
