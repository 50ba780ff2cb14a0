/*
 * Checks the text and range helpers, the program store with its offspring bank, and the category
 * menu. X_PROG, EVL_EDIT, MW_Kid, TopKids and the hooks belong to the whole process, so the
 * fixtures fill what a test needs and clear it afterwards. For the menu, a hook stands in for the
 * pop-up and picks an item by its text, while other hooks note what the model asks for. One test
 * registers the program's own hooks instead and follows a category as far as the SysEx output.
 */
#include "model/Declaration_Module.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/ModelHooks.h"
#include "platform/core/Errors.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/UserNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Declaration_Module;

TEST(DeclarationModuleTexts, ProgramNumbersHaveAtLeastThreeDigits)
{
    // The bank number is followed by the program in two digits, so bank 10 needs four: 10 and 3
    // give "1003", while 0 and 42 give "042".
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> cases{
        {0, 0, "000"},   {0, 7, "007"},    {5, 7, "507"}, {9, 99, "999"},
        {10, 3, "1003"}, {10, 99, "1099"}, {0, 42, "042"}};
    for (const auto &[bank, program, text] : cases)
        EXPECT_EQ(FormatPrg(bank, program), text) << bank << "/" << program;
}

TEST(DeclarationModuleTexts, BankNames)
{
    // Banks 0 to 4 are the user's and 5 to 9 the factory's, numbered from 1 within their group, so
    // bank 5 is "FACTORY 1". Bank 10 and numbers outside the range give an empty text instead of
    // failing.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "USER 1"}, {4, "USER 5"}, {5, "FACTORY 1"}, {9, "FACTORY 5"},
        {10, ""},      {-1, ""},      {100, ""}};
    for (const auto &[bank, text] : cases)
        EXPECT_EQ(FormatBank(bank), text) << bank;
}

TEST(DeclarationModuleTexts, AssertSizeTestsTheLowBoundFirst)
{
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>> cases{
        {5, 0, 3, 3},
        {-2, -1, 10, -1},
        {7, 0, 10, 7},
        {0, 0, 10, 0},
        {10, 0, 10, 10},
        // low above high: below low gives low, anything else high
        {1, 5, 2, 5},
        {6, 5, 2, 2}};
    for (const auto &[value, low, high, result] : cases)
        EXPECT_EQ(AssertSize(value, low, high), result) << value << " in " << low << ".." << high;
}

TEST(DeclarationModuleTexts, AssertStringCutsOrPads)
{
    // The result has exactly the length asked for: "abc" at 5 gains two spaces and "abcdef" at 4
    // loses two letters. A negative length counts as zero.
    EXPECT_EQ(AssertString("abc", 5), "abc  ");
    EXPECT_EQ(AssertString("abcdef", 4), "abcd");
    EXPECT_EQ(AssertString("", 0), "");
    EXPECT_EQ(AssertString("same", 4), "same");
    EXPECT_EQ(AssertString("abc", -1), "");
}

TEST(DeclarationModuleTexts, FileNames)
{
    EXPECT_EQ(INI_File_Name(), "qvn6pro.ini");
    EXPECT_EQ(Data_User_File_Name(), "qv6_user.dat");
    EXPECT_EQ(MIDI_File_Name(), "ulkkvlqvn6.ini");
    EXPECT_EQ(PREF_File_Name(), "qvn6rf.ini");
    EXPECT_EQ(Wood_Width, 22);
}

TEST(ProgramStoreTest, IndexingIsCheckedAndSlotsOwnTheirCopies)
{
    // Banks run from 0 to 10 and programs from 0 to 99. Reading an empty slot and using an index
    // outside the store raise different errors, while has() answers false in both cases and can be
    // asked beforehand.
    ProgramStore store;
    EXPECT_FALSE(store.has(0, 0));
    EXPECT_THROW(store(0, 0), platform::NilObjectError);
    EXPECT_THROW(store(11, 0), platform::OutOfBoundsError);
    EXPECT_THROW(store(0, 100), platform::OutOfBoundsError);
    EXPECT_THROW(store(-1, 0), platform::OutOfBoundsError);
    EXPECT_THROW(store.put(0, -1, ULK_Program{}), platform::OutOfBoundsError);
    EXPECT_FALSE(store.has(11, 0));

    ULK_Program source;
    source.SetData(platform::ByteBuffer(1024, 3));
    store.put(10, 99, source);
    // The source is changed after it was stored; the slot must still hold 3.
    source.Data[0] = 9;
    EXPECT_EQ(store(10, 99).Data[0], 3);

    // Storing a null pointer empties the slot.
    store.set(10, 99, nullptr);
    EXPECT_FALSE(store.has(10, 99));
}

class OffspringTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        X_PROG.clear();
        for (auto &kid : MW_Kid)
            kid.reset();
        for (auto &kid : TopKids)
            kid.reset();
        // addTopKid stores at this count, so it has to return to 0 together with the emptied
        // slots.
        TopKidsCount = 0;
    }
    static void breed(std::uint8_t generation)
    {
        // Makes new objects instead of overwriting the old ones, so a bank that merely pointed at
        // the offspring would be left with destroyed programs. Each byte carries the generation,
        // and Data[0] is enough to tell which one a program came from.
        for (auto &kid : MW_Kid) {
            kid = std::make_unique<ULK_Program>();
            kid->SetData(platform::ByteBuffer(1024, generation));
        }
    }
};

TEST_F(OffspringTest, BankTenTakesCopiesOnlyWhenThereAreOffspring)
{
    ULK_Program earlier;
    earlier.SetData(platform::ByteBuffer(1024, 9));
    X_PROG.put(10, 5, earlier);
    // MW_Kid is empty here, so the bank is left as it was: program 5 keeps its 9 and slot 6 stays
    // empty.
    fillOffspringBank();
    EXPECT_EQ(X_PROG(10, 5).Data[0], 9);
    EXPECT_FALSE(X_PROG.has(10, 6));

    breed(1);
    fillOffspringBank();
    ULK_Program taken;
    // Taken from generation 1 before the bank is filled again, this copy must still read 1 when
    // the bank reads 2.
    taken.CopyFrom(X_PROG(10, 99));
    breed(2);
    fillOffspringBank();
    for (std::int64_t program = 0; program < 100; ++program)
        ASSERT_EQ(X_PROG(10, program).Data[0], 2);
    EXPECT_EQ(taken.Data[0], 1);
    // A change to the offspring after the fill must not show in the bank, which holds its own
    // copy.
    MW_Kid[3]->Data[0] = 7;
    EXPECT_EQ(X_PROG(10, 3).Data[0], 2);
}

TEST_F(OffspringTest, TopOffspringStopWhenFull)
{
    ULK_Program kid;
    kid.SetData(platform::ByteBuffer(1024, 4));
    EXPECT_TRUE(addTopKid(kid));
    EXPECT_EQ(TopKidsCount, 1);
    EXPECT_EQ(TopKids[0]->Data[0], 4);
    // Moving the count to one below the capacity spares filling the array: the next program takes
    // the last place, and the one after it is refused with the count unchanged.
    TopKidsCount = static_cast<std::int64_t>(TopKidsCapacity) - 1;
    EXPECT_TRUE(addTopKid(kid));
    EXPECT_FALSE(addTopKid(kid));
    EXPECT_EQ(TopKidsCount, static_cast<std::int64_t>(TopKidsCapacity));
}

class PopCatMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The menu takes its labels from PLIB, and the mode "ED" works on EVL_EDIT, so both must
        // exist before PopCatMenu is called.
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        EVL_EDIT = std::make_unique<ULK_Program>();
        EVL_EDIT->SetData(platform::ByteBuffer(1024, 0));
        // Only slot 3/12 holds a program, whatever earlier tests left in the store.
        X_PROG.clear();
        ULK_Program slot;
        slot.SetData(platform::ByteBuffer(1024, 0));
        X_PROG.put(3, 12, slot);

        modelHooks().renameCategoryChosen.set(
            [this](std::int64_t c) { m_events.push_back("RN " + std::to_string(c)); });
        modelHooks().writeCategoryChosen.set(
            [this](std::int64_t c) { m_events.push_back("WR " + std::to_string(c)); });
        // Byte 115 of a program holds its category, which is why the events read it directly.
        modelHooks().sendEditProgram.set([this](const ULK_Program &p, bool show) {
            m_events.push_back("edit cat " + std::to_string(p.Data[115]) + (show ? " shown" : ""));
        });
        // Like the real writer, the slot takes the program once it went out.
        const auto write = [this](const ULK_Program &p, std::int64_t bank, std::int64_t slotIndex,
                                  bool refresh) {
            m_events.push_back("write cat " + std::to_string(p.Data[115]) + " to " +
                               std::to_string(bank) + "/" + std::to_string(slotIndex) +
                               (refresh ? " refresh" : ""));
            X_PROG.put(bank, slotIndex, p);
            return true;
        };
        // Both hooks get the same recorder, so the event reads the same whichever of them the menu
        // uses.
        modelHooks().sendWriteProgram.set(write);
        modelHooks().rewriteProgram.set(write);
        // Chooses the item with m_choice as its text; an empty choice dismisses the menu.
        platform::popUpMenuHook().set(
            [this](const platform::MenuItem &root) -> const platform::MenuItem * {
                ++m_shown;
                // The menu is copied for later checks, but the item returned must point into the
                // caller's own menu.
                m_lastMenu = root;
                for (const auto &item : root.children)
                    if (!m_choice.empty() && item.text == m_choice)
                        return &item;
                return nullptr;
            });
    }
    void TearDown() override
    {
        // The hooks capture the fixture and must be gone before it is destroyed.
        platform::popUpMenuHook().reset();
        modelHooks() = ModelHooks{};
        X_PROG.clear();
        EVL_EDIT.reset();
        NewLibrary_Module::PLIB.reset();
    }

    std::vector<std::string> m_events;
    std::string m_choice;
    int m_shown = 0;
    platform::MenuItem m_lastMenu;
};

// A category chosen for a bank slot while the output is closed (no MIDI, or the synthesizer
// unplugged) goes nowhere: the slot keeps its category, so quit does not save a category the
// synthesizer never got, and the user is told.
TEST_F(PopCatMenuTest, ABankSlotsCategoryIsStoredOnlyWhenItWentOut)
{
    // Replaces the recorders from SetUp, so that the choice travels all the way to sendSysex
    // below.
    ZZZZZ::registerModelHooks();
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    bool outputOpen = false;
    std::vector<platform::ByteBuffer> sent;
    TransferLink::services().sendSysex.set([&](const platform::ByteBuffer &message) {
        if (outputOpen)
            sent.push_back(message);
        // The answer tells whether the message went out, and the slot's category depends on it.
        return outputOpen;
    });
    X_PROG(3, 12).SetCat(4);
    // The whole record is kept for the comparison, so a change to any byte would show, not just
    // one to the category.
    const platform::ByteBuffer before = X_PROG(3, 12).Data;
    m_choice = "Brass";
    PopCatMenu("BN", 3, 12);
    EXPECT_EQ(X_PROG(3, 12).Data, before);
    EXPECT_EQ(X_PROG(3, 12).Cat(), 4);
    EXPECT_EQ(told, std::vector<std::string>{WinPrgSend_supportModule::Output_Closed_Text(0)});

    told.clear();
    outputOpen = true;
    // The same choice again, now with the output open: "Brass" is category 12, and the message
    // names bank 3 and program 12 in its fifth and sixth bytes.
    PopCatMenu("BN", 3, 12);
    EXPECT_EQ(X_PROG(3, 12).Cat(), 12);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4], 3);
    EXPECT_EQ(sent[0][5], 12);
    EXPECT_TRUE(told.empty());

    // These hooks refer to local variables of this test, so they are replaced before those go out
    // of scope.
    TransferLink::services() = TransferLink::Services{};
    platform::userNotice() = platform::UserNoticeHooks{};
}

TEST_F(PopCatMenuTest, ListsTheTwentySixLibraryCategoriesInOrder)
{
    // A label changed just before the call must appear in the menu, which shows that the texts are
    // read from the library when the menu is built. With m_choice empty the menu is then
    // dismissed.
    NewLibrary_Module::PLIB->Cat_Label[7] = "Hard Sync";
    PopCatMenu("RN", 0, 0);
    ASSERT_EQ(m_lastMenu.children.size(), 26u);
    for (std::size_t c = 0; c < 26; ++c) {
        EXPECT_EQ(m_lastMenu.children[c].tag, static_cast<std::int64_t>(c));
        EXPECT_EQ(m_lastMenu.children[c].text, NewLibrary_Module::PLIB->Cat_Label[c]);
    }
    EXPECT_EQ(m_lastMenu.children[7].text, "Hard Sync");
    EXPECT_EQ(BaseMenu.children.size(), 26u);
}

TEST_F(PopCatMenuTest, ChoiceGoesWhereTheModeSays)
{
    struct Case
    {
        std::string mode;
        std::string choice;
        std::vector<std::string> events;
    };
    // The event carries the number of the chosen label: Keys 1, Brass 12, Pads 24, Arpeggiator 25.
    // "RN" and "WR" hand that number on, "ED" puts it into the edit program and "BN" into the slot
    // 3/12. The mode is case-sensitive, so "rn" does nothing, like an empty one.
    const std::vector<Case> cases{
        {"RN", "Keys", {"RN 1"}},
        {"WR", "Arpeggiator", {"WR 25"}},
        {"ED", "Pads", {"edit cat 24 shown"}},
        {"BN", "Brass", {"write cat 12 to 3/12 refresh"}},
        {"rn", "Keys", {}},
        {"", "Keys", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        m_events.clear();
        m_choice = c.choice;
        PopCatMenu(c.mode, 3, 12);
        EXPECT_EQ(m_events, c.events);
    }
    EXPECT_EQ(EVL_EDIT->Data[115], 24);
    EXPECT_EQ(X_PROG(3, 12).Data[115], 12);
}

TEST_F(PopCatMenuTest, DismissingChangesNothingInAnyMode)
{
    m_choice.clear();
    for (const std::string mode : {"RN", "WR", "ED", "BN"}) {
        PopCatMenu(mode, 3, 12);
        EXPECT_TRUE(m_events.empty()) << mode;
    }
    // The menu did open in all four modes, so the missing events come from the dismissal.
    EXPECT_EQ(m_shown, 4);
    EXPECT_EQ(EVL_EDIT->Data[115], 0);
    EXPECT_EQ(X_PROG(3, 12).Data[115], 0);
}

TEST_F(PopCatMenuTest, SlotWithoutAProgramShowsNoMenu)
{
    m_choice = "Keys";
    // An empty slot, a bank beyond 10 and a negative program all return before the menu opens,
    // without the errors that reading the store there would raise.
    ASSERT_FALSE(X_PROG.has(4, 0));
    PopCatMenu("BN", 4, 0);
    PopCatMenu("BN", 11, 0);
    PopCatMenu("BN", 0, -1);
    EXPECT_EQ(m_shown, 0);
    EXPECT_TRUE(m_events.empty());
}

} // namespace
