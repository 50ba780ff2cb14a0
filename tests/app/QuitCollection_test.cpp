#include "app/Additions_Module.h"
#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A bank collection that cannot be saved at quit asks first; answering No keeps the editor
// running with its collection.
TEST(QuitWithTheBankCollection, AFailedSaveAsksAndNoKeepsTheEditorOpen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::setPreferencesFolder(folder.path().toStdString());
    std::vector<std::string> asked;
    platform::userNotice().askYesNo.set([&asked](const std::string &text) {
        asked.push_back(text);
        return asked.size() == 1; // yes to "exit?", no to quitting without the collection
    });
    FileH::PhC = std::make_unique<PhantomClass>();
    // A folder where the file should go makes the save fail.
    std::filesystem::create_directories(PhantomClass::Path_PhantomData() / "blocker");

    EXPECT_TRUE(Additions_Module::QuitApp());
    EXPECT_FALSE(Additions_Module::QUITED);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].find("bank collection could not be saved"), std::string::npos) << asked[1];
    EXPECT_EQ(FileH::PhC->uCount, 0);

    FileH::PhC.reset();
    platform::userNotice().askYesNo.reset();
    platform::setPreferencesFolder({});
}

} // namespace
