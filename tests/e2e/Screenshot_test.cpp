#include "AppFixture.h"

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

namespace {

constexpr char ScreenshotChildVariable[] = "ORVANE_SCREENSHOT_CHILD";

std::filesystem::path screenshotPath()
{
    return std::filesystem::path(ORVANE_BINARY_DIR) / "screenshots" / "main-window.png";
}

// A display of its own for the child: Xvfb on the first free number, or nothing.
class VirtualScreen
{
public:
    VirtualScreen()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            return;
        for (int number = 90; number < 110; ++number) {
            const auto socket = "/tmp/.X11-unix/X" + std::to_string(number);
            const auto lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (std::filesystem::exists(socket) || std::filesystem::exists(lock))
                continue;
            m_server.start("Xvfb", {QString(":%1").arg(number), "-screen", "0", "2560x1440x24",
                                    "-nolisten", "tcp"});
            if (!m_server.waitForStarted(3000))
                return;
            if (waitUntil([&] { return std::filesystem::exists(socket); }, 5000)) {
                m_display = QString(":%1").arg(number);
                return;
            }
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    ~VirtualScreen()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(3000))
                m_server.kill();
        }
    }
    const QString &display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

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
    VirtualScreen screen;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ScreenshotChildVariable, "1");
    QTemporaryDir configuration;
    if (!screen.display().isEmpty()) {
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", screen.display());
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
              << (screen.display().isEmpty() ? "offscreen" : "Xvfb") << ")\n";
}
