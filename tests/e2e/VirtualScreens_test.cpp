// The virtual X screens that tests start leave the temporary folder as they found it, however
// their lives overlap in a parallel run.
#include "support/WindowManagerScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::filesystem::path SocketFolder = "/tmp/.X11-unix";

std::filesystem::path socketOf(const QString &display)
{
    return SocketFolder / (QLatin1Char('X') + display.mid(1)).toStdString();
}

} // namespace

// Two screens of two tests side by side, the first to start ending first: the socket folder
// that one of them found missing is missing again after both, and neither puts a socket in it.
TEST(VirtualScreens, TwoOverlappingLeaveTheTemporaryFolderAsTheyFoundIt)
{
    const bool folderWasThere = std::filesystem::exists(SocketFolder);
    auto first = std::make_unique<WindowManagerScreen>(640, 480);
    if (first->missingProgram())
        GTEST_SKIP() << first->trouble();
    ASSERT_EQ(first->trouble(), "");
    auto second = std::make_unique<WindowManagerScreen>(640, 480);
    ASSERT_EQ(second->trouble(), "");
    ASSERT_NE(first->display(), second->display());
    // Both are reached by their clients (each window manager took its screen).
    EXPECT_FALSE(std::filesystem::exists(socketOf(first->display())))
        << first->display().toStdString();
    EXPECT_FALSE(std::filesystem::exists(socketOf(second->display())))
        << second->display().toStdString();
    first.reset();
    second.reset();
    EXPECT_EQ(std::filesystem::exists(SocketFolder), folderWasThere)
        << "the socket folder " << (folderWasThere ? "is gone" : "was left behind");
}
