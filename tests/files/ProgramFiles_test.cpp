/*
 * Checks loading and saving of single programs and whole banks, from the dialog's answer to the
 * bytes on disk or the records handed on. Files enter through File_Manager or directly through
 * KVL_FileL_Module, and a record of 1024 bytes may lie bare in the file or be wrapped in a
 * synthesizer message. Most tests run on a fixture whose hooks answer the dialogs and record what
 * would be sent. The last test installs the model's own hooks instead and uses SynthLink to take
 * the output away and bring it back.
 */
#include "FilesFixture.h"

#include "banks/WinPrgSend_supportModule.h"
#include "files/File_Manager.h"
#include "files/KVL_FileL_Module.h"
#include "midi/SysexMessage.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "support/SynthLink.h"

namespace {

using namespace KVL_FileL_Module;
using platform::ByteBuffer;

// Dialogs answered with a fixed path, the programs sent to the synthesizer caught, and an
// initial program of our own in a private resources folder.
class ProgramFiles : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        files::fileHooks().chooseFileToOpen.set(
            [this](const std::string &, const std::string &, const std::string &) {
                return openPath;
            });
        files::fileHooks().chooseFileToSave.set(
            [this](const std::string &title, const std::string &, const std::string &suggested) {
                saveTitle = title;
                saveSuggestion = suggested;
                return savePath;
            });
        modelHooks().sendEditProgram.set([this](const ULK_Program &program, bool show) {
            sentToEdit.push_back(program.GetData());
            EXPECT_TRUE(show);
        });
        modelHooks().sendWriteProgram.set(
            [this](const ULK_Program &program, std::int64_t bank, std::int64_t slot, bool) {
                written.push_back({program.GetData(), bank, slot});
                return true;
            });
        std::filesystem::create_directories(folder() / "resources");
        ASSERT_EQ(platform::writeFileAtomically(folder() / "resources" / "Basic Program_Q6.q6_p",
                                                initialProgram()),
                  "");
        platform::setResourcesFolder(folder() / "resources");
        // A copy of the initial program may still be held from an earlier test, so it is dropped
        // once the resources folder points here. TearDown does the same after taking the folder
        // away.
        ULK_Program::forgetInitialProgram();
    }

    void TearDown() override
    {
        // These two hooks hold this, so they must be gone before the fixture is. The file hooks,
        // which hold it too, are emptied by FilesTest::TearDown.
        modelHooks().sendEditProgram.reset();
        modelHooks().sendWriteProgram.reset();
        platform::setResourcesFolder({});
        ULK_Program::forgetInitialProgram();
        File_Manager::FILEMAN_FileName.clear();
        FilesTest::TearDown();
    }

    static ByteBuffer initialProgram() { return ByteBuffer(1024, 0x11); }

    // Writes a file for the open dialog to choose.
    void offer(const ByteBuffer &bytes, const std::string &name = "chosen")
    {
        openPath = (folder() / name).string();
        ASSERT_EQ(platform::writeFileAtomically(openPath, bytes), "");
    }

    struct Written
    {
        ByteBuffer record;
        std::int64_t bank;
        std::int64_t slot;
    };

    // What the two dialog hooks return. Both start empty, which the loading and saving code takes
    // for a cancelled dialog.
    std::string openPath;
    std::string savePath;
    std::string saveTitle;
    std::string saveSuggestion;
    std::vector<ByteBuffer> sentToEdit;
    std::vector<Written> written;
};

ULK_Program programWith(const ByteBuffer &record, const std::string &name = "Warm Pad")
{
    ULK_Program program;
    program.SetData(record);
    program.SetNameA(name);
    return program;
}

TEST_F(ProgramFiles, SavedProgramLoadsBackInEitherForm)
{
    const auto program = programWith(record(1), "  Warm/Pad  ");
    // The ending picks the form, in capitals too: SYX writes an edit-buffer dump, q6_p the bare
    // bytes. The suggested name is cleaned either way: the slash becomes a blank and the outer
    // blanks go.
    for (const char *name : {"Warm.q6_p", "Warm.SYX"}) {
        SCOPED_TRACE(name);
        savePath = (folder() / name).string();
        ASSERT_TRUE(File_Manager::Save_Single_Program_As(program));
        EXPECT_EQ(saveTitle, "Save Orvane-6 Program");
        EXPECT_EQ(saveSuggestion, "Warm Pad");
        const auto file = platform::readWholeFile(savePath);
        ASSERT_TRUE(file);
        if (std::string(name).ends_with("SYX"))
            EXPECT_EQ(*file, SysexMessage::editBufferDump(program.Data));
        else
            EXPECT_EQ(*file, program.Data);

        openPath = savePath;
        sentToEdit.clear();
        EXPECT_TRUE(File_Manager::Load_RAM_Program_As(""));
        EXPECT_EQ(sentToEdit, std::vector<ByteBuffer>{program.Data});
    }
    EXPECT_TRUE(told.empty());
}

TEST_F(ProgramFiles, AcceptedSingleProgramForms)
{
    const auto dump = SysexMessage::programDump(record(2), 7, 42);
    const auto edit = SysexMessage::editBufferDump(record(2));
    struct Case
    {
        const char *what;
        ByteBuffer file;
    };
    // In the 1025-byte case the record is the last 1024 bytes, so the leading 0x55 is skipped.
    // Behind a dump one trailing byte is ignored instead, and the address 7, 42 inside the program
    // dump does not matter here.
    const Case cases[] = {
        {"bare record", record(2)},
        {"record behind one byte", join({ByteBuffer{0x55}, record(2)})},
        {"edit-buffer dump", edit},
        {"edit-buffer dump and a trailing byte", join({edit, ByteBuffer{0}})},
        {"program dump", dump},
        {"program dump and a trailing byte", join({dump, ByteBuffer{0}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Program_Of_Single_File(c.file), record(2));
    }
}

TEST_F(ProgramFiles, FilesWithoutAProgramAreReportedAndSendNothing)
{
    auto foreign = SysexMessage::editBufferDump(record(3));
    foreign[1] = 0x00;
    auto wrongType = SysexMessage::programDump(record(3), 1, 1);
    wrongType[3] = 0x0F;
    // The dump itself is well formed, but its own bank 12 lies outside the store, so it is refused
    // even when the caller names a good slot.
    auto outsideStore = SysexMessage::programDump(record(3), 12, 1);
    // An edit-buffer dump has 1176 bytes, so 1177 is the size of one with a trailing byte. Here,
    // though, the end mark 0xF7 sits in the very last byte, so a fitting size must not be enough.
    // The 1176 zero bytes probe the same rule.
    ByteBuffer oneLongMessage(1177, 0x10);
    oneLongMessage.front() = 0xF0;
    oneLongMessage.back() = 0xF7;
    const ByteBuffer cases[] = {ByteBuffer{1, 2, 3, 4, 5}, ByteBuffer(2000, 0),
                                ByteBuffer(1176, 0), foreign, wrongType, outsideStore,
                                oneLongMessage};
    for (const auto &file : cases) {
        SCOPED_TRACE(file.size());
        told.clear();
        offer(file);
        EXPECT_FALSE(File_Manager::Load_RAM_Program_As(""));
        EXPECT_FALSE(File_Manager::Load_ROM_Program_As("", 2, 5));
        EXPECT_EQ(told.size(), 2u);
    }
    EXPECT_TRUE(sentToEdit.empty());
    EXPECT_TRUE(written.empty());
}

TEST_F(ProgramFiles, ProgramDumpLandsInTheChosenSlot)
{
    offer(SysexMessage::programDump(record(4), 7, 42));
    // The dump names bank 7, program 42, but the slot asked for by the caller decides.
    EXPECT_TRUE(File_Manager::Load_ROM_Program_As("", 2, 5));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].record, record(4));
    EXPECT_EQ(written[0].bank, 2);
    EXPECT_EQ(written[0].slot, 5);
    // 10 and 100 are the first values past the last bank and slot, and neither load may send
    // anything.
    EXPECT_FALSE(File_Manager::Load_ROM_Program_As("", 10, 5));
    EXPECT_FALSE(File_Manager::Load_ROM_Program_As("", 2, 100));
    EXPECT_EQ(written.size(), 1u);
}

TEST_F(ProgramFiles, CancelledDialogsDoNothingAndSayNothing)
{
    openPath.clear();
    savePath.clear();
    EXPECT_FALSE(File_Manager::Load_RAM_Program_As(""));
    EXPECT_FALSE(File_Manager::Load_Single_Bank_As(0, ""));
    EXPECT_FALSE(File_Manager::Save_Single_Program_As(programWith(record(5))));
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(filesIn(folder()).size() == 1u); // the resources folder alone
}

TEST_F(ProgramFiles, IncompleteProgramIsNotSaved)
{
    savePath = (folder() / "Empty.q6_p").string();
    EXPECT_FALSE(File_Manager::Save_Single_Program_As(ULK_Program{}));
    EXPECT_EQ(told, std::vector<std::string>{"Nothing to save."});
    EXPECT_FALSE(std::filesystem::exists(savePath));
}

TEST_F(ProgramFiles, FailedSaveIsReported)
{
    // A plain file where the target's folder should be: the write cannot happen.
    ASSERT_EQ(platform::writeFileAtomically(folder() / "not-a-folder", {1}), "");
    savePath = (folder() / "not-a-folder" / "Pad.q6_p").string();
    EXPECT_FALSE(File_Manager::Save_Single_Program_As(programWith(record(6))));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(platform::readWholeFile(folder() / "not-a-folder"), ByteBuffer{1});
}

TEST(SuggestedNames, NeverCarryPathSeparators)
{
    EXPECT_EQ(File_Manager::checkFileName("A/B.C"), "A B C");
    // Characters unfit for a file name give way to blanks and the ends are trimmed, so a name made
    // of separators alone leaves nothing.
    EXPECT_EQ(File_Manager::checkFileName(" ..\\x|y:z;w, "), "x y z w");
    EXPECT_EQ(File_Manager::checkFileName("///"), "");
    // A name as a synthesizer may send it: blanks, then 0x00 padding; control bytes too.
    EXPECT_EQ(File_Manager::checkFileName(std::string("Glass Pad   ") + std::string(8, '\0')),
              "Glass Pad");
    // The literal is split because \x01 followed directly by B would be read as the one escape
    // \x1B. Inner blanks are not merged: 0x7F and the tab give two, while 0xE9 is kept.
    EXPECT_EQ(File_Manager::checkFileName(std::string("A\x01"
                                                      "B\x7F"
                                                      "\tC\xE9")),
              "A B  C\xE9");
}

// Bank files.

ProgramData store()
{
    // The start value (bank * 100 + program) * 3 differs, modulo 256, for the 100 programs of one
    // bank, so a swapped slot shows. Unlike those of record(), the bytes go past 0x7F, which a
    // MIDI data byte cannot hold directly, so their packing is tested as well.
    return [](int bank, int program) {
        ByteBuffer bytes(1024);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>((bank * 100 + program) * 3 + i);
        return bytes;
    };
}

TEST_F(ProgramFiles, SavedBankLoadsBackAsTheSameBank)
{
    savePath = (folder() / "Orvane-6 Bank U1.q6_b").string();
    ASSERT_TRUE(File_Manager::Save_Single_Bank_As(3, "Orvane-6 Bank U1", store()));
    EXPECT_EQ(saveTitle, "Save Orvane-6 Program Bank");
    const auto file = platform::readWholeFile(savePath);
    ASSERT_TRUE(file);
    // 100 dumps of 1178 bytes. Byte 4 of a dump is the bank and byte 5 the program, so the number
    // of the last program is at 99 * 1178 + 5.
    ASSERT_EQ(file->size(), 117800u);
    EXPECT_EQ((*file)[4], 3);
    EXPECT_EQ((*file)[5], 0);
    EXPECT_EQ((*file)[99 * 1178 + 5], 99);

    ByteBuffer received;
    std::string caption;
    int destination = -1;
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &records, const std::string &name, int bank) {
            received = records;
            caption = name;
            destination = bank;
        });
    openPath = savePath;
    EXPECT_TRUE(File_Manager::Load_Single_Bank_As(1, ""));
    ByteBuffer expected;
    for (int p = 0; p < 100; ++p) {
        const auto bytes = store()(3, p);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(received, expected);
    EXPECT_EQ(caption, savePath);
    // The bank asked for, not the 3 stored in the file, is the destination.
    EXPECT_EQ(destination, 1);
    EXPECT_TRUE(told.empty());
}

TEST_F(ProgramFiles, IncompleteBankIsNotSaved)
{
    savePath = (folder() / "Bank.q6_b").string();
    // One empty record among a hundred is enough to refuse the whole bank, and no partial file may
    // be left.
    auto holes = [](int bank, int program) {
        return program == 17 ? ByteBuffer{} : store()(bank, program);
    };
    EXPECT_FALSE(File_Manager::Save_Single_Bank_As(0, "Bank", holes));
    EXPECT_EQ(told, std::vector<std::string>{"Program Bank not complete!"});
    EXPECT_FALSE(std::filesystem::exists(savePath));
}

ByteBuffer bankFile(int count)
{
    ByteBuffer file;
    for (int p = 0; p < count; ++p) {
        const auto dump = SysexMessage::programDump(store()(0, p), 0, p);
        file.insert(file.end(), dump.begin(), dump.end());
    }
    return file;
}

TEST_F(ProgramFiles, BankSlotsThatAreNoProgramsGetTheInitialProgramInPlace)
{
    auto file = bankFile(100);
    // Slot 5 becomes an edit-buffer dump, slot 60 a foreign message: both keep their place.
    const auto edit = SysexMessage::editBufferDump(store()(0, 5));
    file.erase(file.begin() + 5 * 1178, file.begin() + 6 * 1178);
    file.insert(file.begin() + 5 * 1178, edit.begin(), edit.end());
    // The edit-buffer dump is two bytes shorter than the program dump it replaces, 1176 against
    // 1178, so later messages start two bytes earlier. Slots must therefore be counted by message
    // and not by a fixed distance.
    const auto at60 = 60 * 1178 - 2;
    file[static_cast<std::size_t>(at60) + 1] = 0x40;

    ByteBuffer received;
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &records, const std::string &, int) { received = records; });
    EXPECT_TRUE(Load_Bank_File(file, 0, "x"));
    // 100 records of 1024 bytes: bad slots are filled, not left out, so program p stays at p *
    // 1024.
    ASSERT_EQ(received.size(), 102400u);
    for (int p = 0; p < 100; ++p) {
        SCOPED_TRACE(p);
        const auto at = received.begin() + p * 1024;
        EXPECT_EQ(ByteBuffer(at, at + 1024),
                  p == 5 || p == 60 ? initialProgram() : store()(0, p));
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(": 5, 60."), std::string::npos);
}

TEST_F(ProgramFiles, RefusedBankFilesAreReported)
{
    int calls = 0;
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &, const std::string &, int) { ++calls; });
    // A hundred complete messages, yet none is a program. The right count must not lead to a bank
    // made of nothing but initial programs.
    ByteBuffer foreignBank;
    for (int p = 0; p < 100; ++p)
        foreignBank.insert(foreignBank.end(), {0xF0, 0x43, 0x10, 0xF7});
    auto truncated = bankFile(100);
    truncated.resize(truncated.size() - 1);
    for (const auto &file : {bankFile(99), bankFile(101), ByteBuffer{}, foreignBank, truncated}) {
        told.clear();
        EXPECT_FALSE(Load_Bank_File(file, 0, "x"));
        EXPECT_EQ(told.size(), 1u);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(ProgramFiles, BankFileWithoutInitialProgramIsRefusedNotShifted)
{
    std::filesystem::remove(folder() / "resources" / "Basic Program_Q6.q6_p");
    // Removing the file is not enough, since a copy may already be held in memory.
    ULK_Program::forgetInitialProgram();
    auto file = bankFile(100);
    // Spoils the dump in slot 3, which then needs the initial program. With none to be had the
    // whole file is refused, because leaving the slot out would move programs 4 to 99 down by one.
    file[1178 * 3 + 2] = 0x00;
    int calls = 0;
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &, const std::string &, int) { ++calls; });
    EXPECT_FALSE(Load_Bank_File(file, 0, "x"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(told.size(), 1u);
}

// A program file loaded into a bank slot with the output closed, or open to the port of a
// synthesizer switched off after it was chosen, is not stored and the user is told; once the
// output is back the same file is.
TEST(ProgramFileIntoASlot, ThatCannotGoOutIsNotStoredAndTheUserIsTold)
{
    SynthLink link;
    // The model's own hooks are needed here: the fixture's recording ones report success whatever
    // the state of the output.
    ZZZZZ::registerModelHooks();
    std::vector<std::string> told;
    platform::userNotice().tell.set([&told](const std::string &text) { told.push_back(text); });
    const platform::ByteBuffer file(1024, 0x22);
    const platform::ByteBuffer before = Declaration_Module::X_PROG(2, 5).Data;
    for (const SynthLink::Loss loss : SynthLink::Losses) {
        SCOPED_TRACE(SynthLink::lossName(loss));
        // The round before ended with file stored in this slot, so the old bytes are put back;
        // otherwise the check that nothing was stored would fail.
        Declaration_Module::X_PROG(2, 5).SetData(before);
        told.clear();
        link.loseOutput(loss);
        EXPECT_FALSE(KVL_FileL_Module::Load_Program_Single_File(file, 2, 5, true));
        EXPECT_EQ(Declaration_Module::X_PROG(2, 5).Data, before);
        EXPECT_EQ(told, std::vector<std::string>{WinPrgSend_supportModule::Output_Closed_Text(0)});

        link.restoreOutput();
        told.clear();
        EXPECT_TRUE(KVL_FileL_Module::Load_Program_Single_File(file, 2, 5, true));
        EXPECT_EQ(Declaration_Module::X_PROG(2, 5).Data, file);
        EXPECT_TRUE(told.empty());
    }
    // told is a local of this test and no fixture clears up, so the hook that refers to it must go
    // before it does.
    modelHooks() = ModelHooks{};
    platform::userNotice() = platform::UserNoticeHooks{};
}

} // namespace
