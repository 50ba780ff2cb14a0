/*
 * Checks how settings files in the preferences folder are loaded, saved and set aside, and how a
 * file is saved to a path of the caller's choice. The tests run on FilesTest, whose temporary
 * folder takes the place of the real one and whose told list collects the messages meant for the
 * user. A typical test saves or plants something, loads it back, then looks at told and at the
 * disk, so that a return value, a message and the files left behind have to agree.
 */
#include "FilesFixture.h"

#include "files/Migration_Module.h"
#include "files/NewRejModule.h"
#include "platform/core/SafeFile.h"

namespace {

using SettingsFolder = FilesTest;

TEST_F(SettingsFolder, PathsEndWithTheSeparator)
{
    EXPECT_EQ(NewRejModule::FILE_SEP(), "/");
    EXPECT_EQ(NewRejModule::app_Pref_Path(), folder().string() + "/");
    EXPECT_EQ(NewRejModule::app_App_Path(), NewRejModule::app_Pref_Path());
    // The closing separator lets a file name be appended directly, as PREFER_FOLDER() +
    // "empty.ini" does below.
    EXPECT_EQ(NewRejModule::PREFER_FOLDER(), folder().string() + "/Orvane6 Editor/");
}

TEST_F(SettingsFolder, MissingOrEmptyFilesLoadAsNothingWithoutCreatingTheFolder)
{
    EXPECT_TRUE(NewRejModule::Load_PREFER("qv6_user.dat").empty());
    EXPECT_FALSE(std::filesystem::exists(NewRejModule::PREFER_FOLDER()));

    std::filesystem::create_directories(NewRejModule::PREFER_FOLDER());
    ASSERT_EQ(platform::writeFileAtomically(NewRejModule::PREFER_FOLDER() + "empty.ini", {}), "");
    EXPECT_TRUE(NewRejModule::Load_PREFER("empty.ini").empty());
    EXPECT_TRUE(told.empty());
}

TEST_F(SettingsFolder, SaveCreatesTheFolderAndReplacesTheWholeFile)
{
    ASSERT_TRUE(NewRejModule::Save_PREFER("orvane6_lib.ini", record(1, 1000)));
    EXPECT_EQ(NewRejModule::Load_PREFER("orvane6_lib.ini"), record(1, 1000));

    // Ten bytes over a thousand: a save that wrote into the old file without cutting it would
    // leave 990 stale bytes behind the new ones.
    ASSERT_TRUE(NewRejModule::Save_PREFER("orvane6_lib.ini", record(2, 10)));
    EXPECT_EQ(NewRejModule::Load_PREFER("orvane6_lib.ini"), record(2, 10));
    EXPECT_EQ(filesIn(NewRejModule::PREFER_FOLDER()), std::vector<std::string>{"orvane6_lib.ini"});
    EXPECT_TRUE(told.empty());
}

TEST_F(SettingsFolder, FailedSaveTellsTheUserAndKeepsTheOldFile)
{
    ASSERT_TRUE(NewRejModule::Save_PREFER("Q6seqlib.ini", record(3, 50)));
    // The sub-folder cannot be written when a plain file stands in the way of the target.
    std::filesystem::create_directories(NewRejModule::PREFER_FOLDER() + "blocked/inner");
    EXPECT_FALSE(NewRejModule::Save_PREFER("blocked", record(4, 50)));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("blocked"), std::string::npos);
    EXPECT_EQ(NewRejModule::Load_PREFER("Q6seqlib.ini"), record(3, 50));
}

TEST_F(SettingsFolder, UnreadableFileIsKeptAsideNotLost)
{
    // Something that exists but cannot be read as a file: the owner would go on with defaults
    // and overwrite it at the next save, so it is moved out of the way first.
    std::filesystem::create_directories(NewRejModule::PREFER_FOLDER() + "qv6_user.dat");
    EXPECT_TRUE(NewRejModule::Load_PREFER("qv6_user.dat").empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("qv6_user.dat.damaged"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(NewRejModule::PREFER_FOLDER() + "qv6_user.dat.damaged"));
    EXPECT_FALSE(std::filesystem::exists(NewRejModule::PREFER_FOLDER() + "qv6_user.dat"));
}

TEST_F(SettingsFolder, OwnersKeepAsideWhatTheyCannotUse)
{
    ASSERT_TRUE(NewRejModule::Save_PREFER("qv6_user.dat", record(5, 99)));
    const auto aside = NewRejModule::Keep_Aside_PREFER("qv6_user.dat", "user banks");
    // Keep_Aside_PREFER returns the path the file was moved to. The old name is free afterwards,
    // so loading it gives nothing.
    EXPECT_EQ(platform::readWholeFile(aside), record(5, 99));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("user banks"), std::string::npos);
    EXPECT_TRUE(NewRejModule::Load_PREFER("qv6_user.dat").empty());
}

TEST_F(SettingsFolder, SaveToAnyPath)
{
    EXPECT_TRUE(Migration_Module::Check_Path(folder() / "x.q6_p"));
    EXPECT_FALSE(Migration_Module::Check_Path({}));
    EXPECT_EQ(Migration_Module::GetFolderPath(folder() / "x.q6_p"), folder().string() + "/x.q6_p");

    const auto path = (folder() / "Bank.q6_b").string();
    ASSERT_TRUE(Migration_Module::Save_File(path, record(6, 1000)));
    ASSERT_TRUE(Migration_Module::Save_File(path, record(7, 10)));
    EXPECT_EQ(platform::readWholeFile(path), record(7, 10));

    // A folder with content cannot be replaced by a file, and an empty path names no target. Each
    // refusal tells the user once, which makes the two messages counted below, and Bank.q6_b keeps
    // its ten bytes.
    std::filesystem::create_directories(folder() / "Dir.q6_b" / "inner");
    EXPECT_FALSE(Migration_Module::Save_File((folder() / "Dir.q6_b").string(), record(8, 5)));
    EXPECT_FALSE(Migration_Module::Save_File("", record(8, 5)));
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(platform::readWholeFile(path), record(7, 10));
    EXPECT_FALSE(Migration_Module::DIMMER_PRX);
}

} // namespace
