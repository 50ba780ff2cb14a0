#include "platform/core/SafeFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

std::filesystem::path folderOf(const QTemporaryDir &dir)
{
    return std::filesystem::path(dir.path().toStdString());
}

TEST(SafeFile, WritesAndReadsBack)
{
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "sub" / "data.bin";
    const platform::ByteBuffer bytes{1, 2, 3, 0, 255};
    EXPECT_EQ(platform::writeFileAtomically(path, bytes), "");
    EXPECT_EQ(platform::readWholeFile(path), bytes);
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST(SafeFile, ReadingWhatIsNotAPlainFileGivesNothing)
{
    QTemporaryDir dir;
    EXPECT_EQ(platform::readWholeFile(folderOf(dir)), std::nullopt);
    EXPECT_EQ(platform::readWholeFile(folderOf(dir) / "missing"), std::nullopt);
}

TEST(SafeFile, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "data.bin";
    ASSERT_EQ(platform::writeFileAtomically(path, {7, 7}), "");
    // A target that is a folder cannot be replaced by a file.
    const auto blocked = folderOf(dir) / "blocked";
    std::filesystem::create_directories(blocked / "inner");
    EXPECT_NE(platform::writeFileAtomically(blocked, {1}), "");
    EXPECT_EQ(platform::readWholeFile(path), (platform::ByteBuffer{7, 7}));
}

TEST(SafeFile, KeepAsideNeverOverwritesAnEarlierCopy)
{
    QTemporaryDir dir;
    const auto path = folderOf(dir) / "data.bin";
    ASSERT_EQ(platform::writeFileAtomically(path, {1}), "");
    const auto first = platform::keepAside(path);
    ASSERT_EQ(platform::writeFileAtomically(path, {2}), "");
    const auto second = platform::keepAside(path);
    EXPECT_NE(first, second);
    EXPECT_EQ(platform::readWholeFile(first), platform::ByteBuffer{1});
    EXPECT_EQ(platform::readWholeFile(second), platform::ByteBuffer{2});
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
