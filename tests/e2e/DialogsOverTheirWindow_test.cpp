// Questions, notices and the write dialog open centred over the window they belong to, on a
// screen with a window manager, whatever the screen's size and wherever the user put the
// window.

#include "AppFixture.h"

#include "app/MesQ.h"
#include "model/ULK_Program.h"
#include "support/SystemInput.h"
#include "support/WindowManagerScreen.h"

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// The shipped initial program, or none: then the bank collection, read when the first write
// needs it, cannot be made and the user gets the editor's own failure notice.
enum class InitialProgram { Shipped, Missing };

// Whether the window manager has framed the shown window: it states the frame's edges on it.
bool framed(const QWidget &window)
{
    if (!window.isVisible())
        return false;
    QProcess extents;
    extents.start("xprop", {"-id", QString::number(window.winId()), "_NET_FRAME_EXTENTS"});
    return extents.waitForFinished(10000) &&
           QString::fromLocal8Bit(extents.readAllStandardOutput()).contains('=');
}

// The window's inside where the X server shows it, the place the user sees: Qt's own record
// may lag behind while the manager frames a window.
QRect shownByServer(const QWidget &window)
{
    QProcess info;
    info.start("xwininfo", {"-id", QString::number(window.winId())});
    if (!info.waitForFinished(10000))
        return {};
    int left = 0, top = 0, width = 0, height = 0;
    for (const QString &line : QString::fromLocal8Bit(info.readAllStandardOutput()).split('\n')) {
        const QString value = line.section(':', 1).trimmed();
        if (line.contains("Absolute upper-left X"))
            left = value.toInt();
        else if (line.contains("Absolute upper-left Y"))
            top = value.toInt();
        else if (line.trimmed().startsWith("Width"))
            width = value.toInt();
        else if (line.trimmed().startsWith("Height"))
            height = value.toInt();
    }
    return {left, top, width, height};
}

std::string describe(const QRect &place)
{
    std::ostringstream out;
    out << place.width() << "x" << place.height() << " at " << place.x() << "," << place.y();
    return out.str();
}

// What a dialog says: its longest text.
std::string textOf(const QWidget &dialog)
{
    QString longest;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text().size() > longest.size())
            longest = label->text();
    return longest.toStdString();
}

// The write dialog's own background, which the fields stand on.
constexpr QRgb WriteBackground = 0xFF0A0A0A;

// Whether a good part of the picture is the write dialog's background.
bool showsBackground(const QImage &picture)
{
    if (picture.isNull())
        return false;
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    qsizetype matching = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            matching += pixels.pixel(x, y) == WriteBackground;
    return matching * 4 >= qsizetype(pixels.width()) * pixels.height();
}

std::string mostSeenColour(const QImage &picture)
{
    if (picture.isNull())
        return "nothing";
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, qsizetype> counts;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            ++counts[pixels.pixel(x, y)];
    const auto most = std::ranges::max_element(
        counts, [](const auto &a, const auto &b) { return a.second < b.second; });
    std::ostringstream out;
    out << "mostly #" << std::hex << (most->first & 0xFFFFFF) << std::dec << " ("
        << most->second * 100 / (qsizetype(pixels.width()) * pixels.height()) << "%)";
    return out.str();
}

} // namespace

class DialogsOverTheirWindow : public AppRun, public ::testing::WithParamInterface<InitialProgram>
{
protected:
    struct Shown
    {
        std::string what;
        QRect place;
    };

    // Each dialog shown modally is looked at once the window manager has framed it, and then
    // closed by a key through the window system, as a user closes it: the window it came from
    // becomes the active one again as it does for the user.
    void watchModalDialogs()
    {
        platform::ModalRun::setRunner([this](QDialog &dialog) {
            EXPECT_TRUE(waitUntil([&] { return framed(dialog); }, Patience))
                << textOf(dialog) << " never framed";
            shown.push_back({textOf(dialog), shownByServer(dialog)});
            const QPointer<QDialog> open(&dialog);
            EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == open; }, Patience))
                << shown.back().what << " never got the keyboard";
            // A question is left with Escape (No), a notice with Return (its OK).
            EXPECT_TRUE(
                SystemInput::type(qobject_cast<QMessageBox *>(&dialog) ? "Escape" : "Return"));
            EXPECT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }, Patience))
                << "the key left " << shown.back().what << " open";
        });
    }

    std::vector<Shown> shown;
};

TEST_P(DialogsOverTheirWindow, OpenCentredOverTheMainWindowTheUserMoved)
{
    const ::testing::TestInfo &test = *::testing::UnitTest::GetInstance()->current_test_info();
    const QString testName = QString("%1.%2").arg(test.test_suite_name(), test.name());
    if (!WindowManagerScreen::inChild()) {
        for (const QSize size : {QSize(1920, 1080), QSize(1280, 720)}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
            WindowManagerScreen screen(size.width(), size.height());
            if (screen.missingProgram())
                GTEST_SKIP() << screen.trouble();
            ASSERT_EQ(screen.trouble(), "");
            EXPECT_EQ(screen.runTest(testName), 0);
        }
        return;
    }
    const bool missing = GetParam() == InitialProgram::Missing;
    if (missing)
        resourcesWithoutTheInitialProgram();
    // No synthesizer: a write first says to check the connection.
    start();
    endSplash();
    // The failure notice itself, as the user gets it.
    if (missing)
        App::setFailureReporter({});
    MesQ::installUserNoticeHooks();
    watchModalDialogs();
    EditX &main = *EditX::existing();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &main; }, Patience));
    ASSERT_TRUE(waitUntil([&] { return framed(main); }, Patience));

    // First where the editor put the window at its start: the quit question.
    {
        const QRect started = shownByServer(main);
        ASSERT_TRUE(SystemInput::type("ctrl+q"));
        ASSERT_EQ(shown.size(), 1U);
        SCOPED_TRACE("where the editor put the window");
        EXPECT_LE((shown.front().place.center() - started.center()).manhattanLength(), 16)
            << describe(shown.front().place) << " over the window's " << describe(started);
        shown.clear();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &main; }, Patience));
    }

    // The user makes the window smaller and puts it at the screen's left edge, where the write
    // dialog still has room above and below its centre.
    const QRect area = main.screen()->availableGeometry();
    const QString id = QString::number(main.winId());
    const QSize smaller(std::max(area.width() * 3 / 5, main.minimumWidth()),
                        std::max(area.height() * 3 / 5, main.minimumHeight()));
    ASSERT_EQ(QProcess::execute("xdotool", {"windowsize", id, QString::number(smaller.width()),
                                            QString::number(smaller.height())}),
              0);
    ASSERT_TRUE(waitUntil([&] { return main.size() == smaller; }, Patience))
        << main.width() << "x" << main.height();
    const QPoint inside = area.topLeft() + QPoint(20, (area.height() - smaller.height()) / 2);
    ASSERT_EQ(QProcess::execute("xdotool", {"windowmove", id, QString::number(inside.x()),
                                            QString::number(inside.y())}),
              0);
    ASSERT_TRUE(waitUntil([&] { return shownByServer(main) == QRect(inside, smaller); }, Patience))
        << describe(shownByServer(main));
    main.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &main; }, Patience));

    // The quit question, the notice a write without a synthesizer gives, and the write dialog;
    // without the initial program also the notice that the bank collection could not be read.
    ASSERT_TRUE(SystemInput::type("ctrl+q"));
    // As a user waits to see the window back: a key typed while the manager still gives the
    // keyboard back from the closed question reaches no window.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &main; }, Patience));
    ASSERT_TRUE(SystemInput::type("ctrl+w"));
    ASSERT_TRUE(
        waitUntil([&] { return writesnd::existing() && framed(*writesnd::existing()); }, Patience));
    shown.push_back({"the write dialog", shownByServer(*writesnd::existing())});
    // What the screen shows inside the dialog: its own background with its fields on it, not a
    // window left black.
    const QRect writeInside = shown.back().place;
    QImage seen;
    const bool painted = waitUntil(
        [&] {
            seen = main.screen()
                       ->grabWindow(0, writeInside.x(), writeInside.y(), writeInside.width(),
                                    writeInside.height())
                       .toImage();
            return showsBackground(seen);
        },
        Patience);
    EXPECT_TRUE(painted) << "the write dialog's inside, " << describe(writeInside) << ", shows "
                         << mostSeenColour(seen);
    writesnd::existing()->close();

    std::string all;
    for (const Shown &dialog : shown)
        all += "[" + dialog.what + "]\n";
    ASSERT_EQ(shown.size(), missing ? 4U : 3U) << all;
    if (missing) {
        EXPECT_TRUE(std::ranges::any_of(shown, [](const Shown &dialog) {
            return dialog.what.starts_with("Reading the bank collection: The initial program");
        })) << all;
    }
    // The insides' centres: the manager gives both windows the same title bar.
    const QRect window = shownByServer(main);
    for (const Shown &dialog : shown) {
        SCOPED_TRACE(dialog.what);
        ASSERT_FALSE(dialog.place.isEmpty()) << "not on the screen";
        // A few pixels either way: before the manager has framed a window its frame is
        // reckoned, not known.
        EXPECT_LE((dialog.place.center() - window.center()).manhattanLength(), 16)
            << describe(dialog.place) << " over the window's " << describe(window);
    }
}

INSTANTIATE_TEST_SUITE_P(, DialogsOverTheirWindow,
                         ::testing::Values(InitialProgram::Shipped, InitialProgram::Missing),
                         [](const ::testing::TestParamInfo<InitialProgram> &initial) {
                             return initial.param == InitialProgram::Missing
                                        ? std::string("WithoutTheInitialProgram")
                                        : std::string("WithTheInitialProgram");
                         });
