#include "AppFixture.h"

#include "support/VirtualXServer.h"
#include "support/WindowLook.h"

#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

namespace {

constexpr char ScreenshotChildVariable[] = "ORVANE_SCREENSHOT_CHILD";

std::filesystem::path screenshotPath()
{
    return std::filesystem::path(ORVANE_BINARY_DIR) / "screenshots" / "main-window.png";
}

} // namespace

// The test runs itself again in a child process that owns the 2560x1440 screen; the child
// starts the whole editor and saves it as a picture once the window has settled.
class MainWindowScreenshot : public AppRun
{
protected:
    void saveFromChild()
    {
        offerSynth("Test Synth");
        start();
        EditX &window = *EditX::existing();
        // Settled: shown on the screen at the size start-up gave it (no stored size: the
        // available width less 200, the height less 100, capped).
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize placed(std::min(available.width() - 200, 3000),
                           std::min(available.height() - 100, 1050));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, Patience));
        ASSERT_TRUE(waitUntil([&] { return window.size() == placed; }, Patience))
            << window.width() << "x" << window.height();
        // After the splash: the window as the user works in it.
        ASSERT_TRUE(waitUntil(
            [&] { return window.IntroPanel().g3 >= 6 && !window.IntroPanel().isVisible(); },
            Patience));
        std::filesystem::create_directories(screenshotPath().parent_path());
        ASSERT_TRUE(window.grab().save(QString::fromStdString(screenshotPath().string())));
        const QSize screen = QGuiApplication::primaryScreen()->size();
        std::ofstream(screenshotPath().string() + ".txt")
            << QGuiApplication::platformName().toStdString() << ' ' << screen.width() << 'x'
            << screen.height() << ' ' << window.width() << 'x' << window.height() << '\n';
    }
};

TEST_F(MainWindowScreenshot, IsTakenOnA2560x1440Screen)
{
    if (!qEnvironmentVariableIsEmpty(ScreenshotChildVariable)) {
        saveFromChild();
        return;
    }
    std::filesystem::remove(screenshotPath());
    // A display of its own for the child where Xvfb is installed.
    std::optional<VirtualXServer> screen;
    if (!QStandardPaths::findExecutable("Xvfb").isEmpty())
        screen.emplace(2560, 1440);
    const QString display = screen ? screen->display() : QString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ScreenshotChildVariable, "1");
    QTemporaryDir configuration;
    if (!display.isEmpty()) {
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", display);
    } else {
        // Without Xvfb: the offscreen platform with a virtual screen of the same size.
        environment.insert("QT_QPA_PLATFORM",
                           WindowLook::offscreenWithScreen(configuration.path(), 2560, 1440));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=MainWindowScreenshot.IsTakenOnA2560x1440Screen"});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0);

    const QImage picture(QString::fromStdString(screenshotPath().string()));
    ASSERT_FALSE(picture.isNull());
    // No stored size: the available width less 200 (2360), the height capped at 1050.
    EXPECT_EQ(picture.width(), 2360);
    EXPECT_EQ(picture.height(), 1050);
    // The editor's dark background below the menu bar.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb() & 0xFFFFFF,
              0x202124U);
    std::cout << "Screenshot: " << screenshotPath() << " ("
              << (display.isEmpty() ? "offscreen" : "Xvfb") << ")\n";
}
