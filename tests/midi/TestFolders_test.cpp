// A test that ctest's timeout kills (SIGKILL) runs no exit handler: its home and the temporary
// folders it made stay where they are. The next test process takes them away.

#include "support/MidiTestPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace {

constexpr char Role[] = "ORVANE_TEST_FOLDERS_ROLE";

QString thisTest()
{
    const ::testing::TestInfo &test = *::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("--gtest_filter=%1.%2")
        .arg(QString::fromUtf8(test.test_suite_name()), QString::fromUtf8(test.name()));
}

TEST(TestFolders, ThoseOfAKilledTestGoWithTheNextTestProcess)
{
    const QByteArray role = qgetenv(Role);
    if (role == "killed") {
        // A test's own temporary folder and its home, said, then a wait for the kill.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        std::cout << "folder " << folder.path().toStdString() << "\nhome "
                  << QDir::homePath().toStdString() << std::endl;
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (role == "next")
        return;

    QProcess killed;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(Role, "killed");
    killed.setProcessEnvironment(environment);
    killed.start(QCoreApplication::applicationFilePath(), {thisTest()});
    ASSERT_TRUE(killed.waitForStarted(60000));
    std::string said = "\n";
    // The line that follows the word, once whole.
    const auto named = [&](const std::string &word) {
        const auto at = said.find("\n" + word + " ");
        const auto end = at == std::string::npos ? at : said.find('\n', at + 1);
        return end == std::string::npos ? std::string()
                                        : said.substr(at + word.size() + 2, end - at - word.size() - 2);
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            said += killed.readAllStandardOutput().toStdString();
            return !named("home").empty() || killed.state() != QProcess::Running;
        },
        60000));
    const std::string folder = named("folder");
    const std::string home = named("home");
    std::error_code error;
    // Looked at while the process still holds them: once it is killed, any test process that
    // starts meanwhile in a parallel run may remove them, as the next one does here.
    const bool folderThere = std::filesystem::is_directory(folder, error);
    const bool homeThere = std::filesystem::is_directory(home, error);
    killed.kill();
    killed.waitForFinished(20000);
    ASSERT_FALSE(home.empty()) << said;
    ASSERT_TRUE(folderThere) << folder;
    ASSERT_TRUE(homeThere) << home;

    QProcess next;
    environment.insert(Role, "next");
    next.setProcessEnvironment(environment);
    next.start(QCoreApplication::applicationFilePath(), {thisTest()});
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder, error)) << "the killed test's temporary folder";
    EXPECT_FALSE(std::filesystem::exists(home, error)) << "the killed test's home";
    // Whatever was left, this test leaves nothing.
    std::filesystem::remove_all(folder, error);
    std::filesystem::remove_all(home, error);
}

} // namespace
