/*
 * Runs the save and load functions against the program store itself instead of a function that
 * makes up records. The fixture fills the store, and a hook catches what a load hands over, so a
 * loaded file can be compared with the store's bytes while the store stays unchanged.
 */
#include "FilesFixture.h"

#include "files/File_Manager.h"
#include "files/KVL_FileL_Module.h"
#include "model/Declaration_Module.h"
#include "platform/core/SafeFile.h"

namespace {

using namespace KVL_FileL_Module;
using platform::ByteBuffer;

// The real program store filled with records that differ from slot to slot.
class StoreFiles : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        fillStore();
        files::fileHooks().Load_BanksToBanks.set(
            [this](const ByteBuffer &records, const std::string &, int bank) {
                loaded = records;
                destination = bank;
            });
    }

    // The store is global, so it is emptied here, before the base class finishes, and later tests
    // do not see these records.
    void TearDown() override
    {
        Declaration_Module::X_PROG.clear();
        FilesTest::TearDown();
    }

    ByteBuffer loaded;
    // Starts at a value that no load here hands over: -1 stands for all banks, and 0 or more for
    // one bank.
    int destination = -2;
};

TEST_F(StoreFiles, AllDataFileCarriesTheUserBanksAndLeavesTheStoreAlone)
{
    const auto before = storeBytes(0, 10);
    const auto file = Save_Synth_All_Banks();
    ASSERT_TRUE(Load_Synth_All(file));
    // The store has ten banks, but the file carries only the first five, the user banks.
    EXPECT_EQ(loaded, storeBytes(0, 5));
    EXPECT_EQ(destination, -1);
    EXPECT_EQ(storeBytes(0, 10), before);
}

TEST_F(StoreFiles, AllBanksSysexFileCarriesTheUserBanks)
{
    ASSERT_EQ(SortSysexFile(SaveAllBanksasSysexFile()), 500);
    ByteBuffer fromFile;
    for (const auto &message : SysexCol) {
        const auto found = Program_Dump_Of(message);
        ASSERT_TRUE(found);
        fromFile.insert(fromFile.end(), found->record.begin(), found->record.end());
    }
    EXPECT_EQ(fromFile, storeBytes(0, 5));
}

TEST_F(StoreFiles, BankFileOfAFactoryBankRoundTrips)
{
    const auto path = (folder() / "F3.q6_b").string();
    // Both dialogs answer with the same path, so the load reads the file just saved. The hooks
    // hold path by reference, so it must outlive both calls.
    files::fileHooks().chooseFileToSave.set(
        [&](const std::string &, const std::string &, const std::string &) { return path; });
    files::fileHooks().chooseFileToOpen.set(
        [&](const std::string &, const std::string &, const std::string &) { return path; });
    ASSERT_TRUE(File_Manager::Save_Single_Bank_As(7, "Orvane-6 Bank F3"));
    ASSERT_TRUE(File_Manager::Load_Single_Bank_As(2, ""));
    EXPECT_EQ(loaded, storeBytes(7, 1));
    EXPECT_EQ(destination, 2);
    File_Manager::FILEMAN_FileName.clear();
}

TEST_F(StoreFiles, EmptySlotMakesTheBankIncomplete)
{
    Declaration_Module::X_PROG(1, 40).SetData({});
    EXPECT_TRUE(Format_Bank_File(1).empty());
    EXPECT_TRUE(Save_Synth_All_Banks().empty());
    // Both saves above refuse and report once each; bank 2 below has no gap and still formats.
    EXPECT_EQ(told.size(), 2u);
    EXPECT_FALSE(Format_Bank_File(2).empty());
}

} // namespace
