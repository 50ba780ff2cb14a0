// The shared program menus and commands, and the bank listing window, offscreen.

#include "ProgramListsFixture.h"

#include "app/ModPop.h"
#include "banks/ui/BankPreview.h"
#include "platform/core/UserNotice.h"
#include "support/Pointer.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Drives the program menus, the commands behind them and the bank listing window, then checks the
// labels offered, the store and the messages sent. A test sets menuChoice before calling a menu,
// since the menu call reads it, and looks at offered afterwards. An empty menuChoice picks nothing
// but still refreshes offered. takeSent() hands over the messages gathered so far and empties the
// list, so a call with its result dropped clears earlier traffic.
class ProgramMenusTest : public ProgramListsFixture
{
};

TEST_F(ProgramMenusTest, RowMenuOffersPasteOnlyWithABufferAndRunsTheCommands)
{
    ModPop::ProgBankMenu("Lead", 2, 5);
    EXPECT_EQ(offered, (std::vector<std::string>{"Copy Lead", "Rename Lead", "-", "Save Lead",
                                                 "Load Program", "-", "Initialize "}));
    // Part of a label is enough to pick an entry: this picks "Copy Lead", and the program in slot
    // 5 of bank 2 becomes the first in the copy buffer.
    menuChoice = "Copy ";
    ModPop::ProgBankMenu("Lead", 2, 5);
    ASSERT_EQ(lib().COPY_COUNT, 1);
    EXPECT_EQ(lib().COPY[0].trimName(), slotName(2, 5));
    menuChoice = "";
    ModPop::ProgBankMenu("Lead", 2, 5);
    // With something in the buffer, Paste appears at index 1, between Copy and Rename. Its label
    // names the buffered programs, not the "Lead" passed in.
    EXPECT_EQ(offered[1], "Paste " + slotName(2, 5));
    lib().copy_Add_OneProgram(Declaration_Module::X_PROG(2, 6), false);
    ModPop::ProgBankMenu("Lead", 2, 5);
    EXPECT_EQ(offered[1], "Paste " + slotName(2, 5) + " and " + slotName(2, 6));
    lib().copy_Add_OneProgram(Declaration_Module::X_PROG(2, 7), false);
    ModPop::ProgBankMenu("Lead", 2, 5);
    // From three programs on, the label gives just the first and the last: slots 5, 6 and 7 read
    // as 5 ... 7.
    EXPECT_EQ(offered[1], "Paste " + slotName(2, 5) + " ... " + slotName(2, 7));
}

TEST_F(ProgramMenusTest, RowMenuInitializeAsksNamingTheSlotAndOnlyYesWrites)
{
    std::vector<std::string> asked;
    bool answerYes = false;
    // The lambda holds asked and answerYes by reference, so changing answerYes later changes the
    // reply without setting the hook again.
    platform::userNotice().askYesNoDefaultNo.set([&](const std::string &text) {
        asked.push_back(text);
        return answerYes;
    });
    // A copy, not a reference: X_PROG gives access to the stored program itself, which would
    // always compare equal to itself.
    const ULK_Program before = Declaration_Module::X_PROG(2, 5);
    takeSent();
    menuChoice = "Initialize";
    ModPop::ProgBankMenu("Lead", 2, 5);
    EXPECT_EQ(asked, std::vector<std::string>{"Initialize U-205  B2S5? The initial program will "
                                              "replace it in the synthesizer and in the bank."});
    EXPECT_EQ(Declaration_Module::X_PROG(2, 5).GetData(), before.GetData());
    EXPECT_TRUE(takeSent().empty());

    // Yes writes a fresh initial program into the slot, never one from the store.
    answerYes = true;
    ModPop::ProgBankMenu("Lead", 2, 5);
    EXPECT_EQ(asked.size(), 2u);
    ULK_Program initial;
    initial.INITIALIZE();
    EXPECT_EQ(Declaration_Module::X_PROG(2, 5).GetData(), initial.GetData());
    // The neighbouring slot still holds its fixture program, so the write touched slot 5 alone.
    EXPECT_EQ(Declaration_Module::X_PROG(2, 6).GetData(),
              programOf(6, slotName(2, 6), 26).GetData());
    const auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    // Bytes 4 and 5 of the message carry the target bank and slot, here 2 and 5.
    EXPECT_EQ(sent[0][4], 2);
    EXPECT_EQ(sent[0][5], 5);
    // The hook refers to locals of this test, so it must not outlive them.
    platform::userNotice() = platform::UserNoticeHooks{};
}

TEST_F(ProgramMenusTest, EditCurrentSendsTheCurrentStoreProgramWhateverTheArguments)
{
    // The current position differs from the arguments 1, 1 below, so the program that arrives
    // shows which of the two was used.
    Program_Module::Cur_SBn = 6;
    Program_Module::Cur_SPr = 44;
    takeSent();
    ModPop::ProgramListMenu(ModPop::EditCurrent, 1, 1);
    const auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 1176u);
    // The message holds the program packed; unpacking it must give back the stored bytes. The edit
    // program EVL_EDIT receives the same data.
    EXPECT_EQ(KVL_Zip::UnPackData(sent[0]), Declaration_Module::X_PROG(6, 44).GetData());
    EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), Declaration_Module::X_PROG(6, 44).GetData());
    ModPop::ProgramListMenu(10, 1, 1);
    ModPop::ProgramListMenu(14, 1, 1);
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(ProgramMenusTest, CategoryChooserOffersTheTwentySixNames)
{
    // Index 25 is the last of the 26 labels, so this also checks the upper end of the returned
    // index. No choice gives -1, which is not a valid index.
    lib().Cat_Label[25] = "Last One";
    menuChoice = "Last One";
    EXPECT_EQ(ModPop::SetCategory(), 25);
    EXPECT_EQ(offered.size(), 26u);
    EXPECT_EQ(offered[0], lib().Cat_Label[0]);
    menuChoice = "";
    EXPECT_EQ(ModPop::SetCategory(), -1);
}

class BankPreviewTest : public ProgramListsFixture
{
protected:
    void TearDown() override
    {
        // The window is reached through instance() and outlives the test body, so it is deleted
        // here, before the fixture it was used with is torn down.
        delete BankPreview::existing();
        ProgramListsFixture::TearDown();
    }
};

TEST_F(BankPreviewTest, ListsNamesNumbersAndCategoriesWithoutChangingTheStore)
{
    BankPreview &window = BankPreview::instance();
    ULK_Program &odd = Declaration_Module::X_PROG(2, 5);
    // The control character \x01 must be listed as a space, while the stored name keeps it.
    Bytes data = record(24, "Pad\x01Name");
    data[115] = 24;
    odd.SetData(data);
    Bytes high = record(40, "High");
    Declaration_Module::X_PROG(2, 6).SetData(high);
    lib().Cat_Label[24] = "Pads";

    window.CheckB_cat()->setChecked(true);
    const std::string listing = window.PrintBank(2);
    EXPECT_EQ(listing.substr(0, 6), "U- 2\n\n");
    // The name is padded to 20 characters, 8 for "Pad Name" plus 12 spaces; four more spaces
    // precede the category label.
    const std::string line5 = "205 Pad Name" + std::string(12, ' ') + "    Pads\n";
    EXPECT_NE(listing.find(line5), std::string::npos);
    EXPECT_NE(listing.find("206 High" + std::string(16, ' ') + "\n"), std::string::npos)
        << "a category above 25 lists none";
    EXPECT_EQ(Declaration_Module::X_PROG(2, 5).GetData(), data) << "the store is not changed";
    EXPECT_EQ(Declaration_Module::X_PROG(2, 6).GetData(), high);

    window.CheckB_num()->setChecked(false);
    window.CheckB_cat()->setChecked(false);
    const std::string plain = window.PrintBank(7);
    EXPECT_EQ(plain.substr(0, 6), "F- 7\n\n");
    // With both boxes off a row is the padded name alone: the newline right before it rules out a
    // number, the one after it a category.
    EXPECT_NE(plain.find("\n" + std::string("B7S0") + std::string(16, ' ') + "\n"),
              std::string::npos);

    QApplication::clipboard()->setText("something");
    // PrintBank has run twice by now, yet the copy is empty: it returns its text without filling
    // Result, which is what the copy button reads.
    Pointer::clickOn(*window.scl());
    EXPECT_EQ(QApplication::clipboard()->text(), "") << "before any listing: empty text";
    Pointer::clickOn(*window.UlKButU());
    EXPECT_EQ(std::count(window.Result.begin(), window.Result.end(), '\n'), 1040);
    // Text typed into the field must not reach the clipboard, because the copy comes from Result.
    window.EditField1()->setPlainText("edited");
    Pointer::clickOn(*window.scl());
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), window.Result);

    window.show();
    window.resize(700, 500);
    QCoreApplication::processEvents();
    // The field follows the window's height less a fixed 91 pixels: 500 gives 409.
    EXPECT_EQ(window.EditField1()->height(), 500 - 71 - 20);
}

} // namespace
