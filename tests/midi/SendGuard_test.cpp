/*
 * Checks that the send guard is lifted on every tested way out of its scope, exceptions included,
 * and that a pop-up menu's answer counts in the caller's list. The guard is one static flag, so a
 * flag left up would outlast the test that raised it.
 */
#include "midi/Declarations.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/SendGuard.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "platform/core/PopUpMenu.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using platform::ByteBuffer;

TEST(SendGuard, IsAPlainFlagClearedAlsoOnExceptions)
{
    {
        const SendGuard outer;
        {
            const SendGuard inner;
            EXPECT_TRUE(Declarations::GONOT);
        }
        // Not a counter: the inner guard ended it for the rest of the outer one.
        EXPECT_FALSE(Declarations::GONOT);
    }
    try {
        const SendGuard guard;
        // Unwinding destroys the guard before the handler runs, which clears the flag.
        throw std::runtime_error("receiver failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(Declarations::GONOT);
}

TEST(SendGuard, AFailingReceiverLeavesTheGuardDown)
{
    SynthLink link;
    // The display hook runs inside MIDIExclRec while the guard is up; its exception must reach the
    // caller with the flag cleared.
    sysexHooks().displaySound.set([](ULK_Program &) {
        EXPECT_TRUE(Declarations::GONOT);
        throw std::runtime_error("panel");
    });
    EXPECT_THROW(KVL_MIDI_Module::MIDIExclRec(
                     SysexMessage::editBufferDump(SimulatedSynth::makeProgram(0, 4))),
                 std::runtime_error);
    EXPECT_FALSE(Declarations::GONOT);
}

TEST(PopMenu, SeparatorsAndEmptyEntriesKeepTheIndexes)
{
    std::vector<std::string> shown;
    std::string choose;
    // Plays the user: records the offered texts and returns the entry matching choose, or null for
    // a dismissed menu.
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            shown.clear();
            const platform::MenuItem *chosen = nullptr;
            for (const auto &item : root.children) {
                shown.push_back(item.text);
                if (!choose.empty() && item.text == choose)
                    chosen = &item;
            }
            return chosen;
        });
    // The empty entry is not offered but keeps its place, so "second" answers 3, not 2. A chosen
    // separator answers -1, like no choice.
    const std::vector<std::string> items{"first", "-", "", "second"};
    choose = "second";
    EXPECT_EQ(Program_Module::PopMenu(items, 10, 10), 3);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "-", "second"}));
    choose = "first";
    EXPECT_EQ(Program_Module::PopMenu(items, 10, 10), 0);
    choose = "-";
    EXPECT_EQ(Program_Module::PopMenu(items, 10, 10), -1);
    choose.clear();
    EXPECT_EQ(Program_Module::PopMenu(items, 10, 10), -1);
    // The hook refers to this test's locals, so it must go before they do.
    platform::popUpMenuHook().reset();
}

} // namespace
