#include "controls/UlKBut.h"
#include "files/AppUtilities.h"
#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "generators/morpher/ui/MorpherCont.h"
#include "generators/ui/PadControl.h"
#include "generators/ui/SndMutCont.h"
#include "generators/xypad/ui/MousePad.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "platform/core/Folders.h"
#include "support/WindowLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace {

class XYPadWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::setPreferencesFolder(dir.path().toStdString());
        Declaration_Module::MousePad_ON = false;
    }
    void TearDown() override
    {
        MousePad::destroy();
        Declaration_Module::MousePad_ON = false;
        platform::setPreferencesFolder({});
    }
    static std::filesystem::path file() { return platform::dataFolder() / MousePad::FileName; }

    QTemporaryDir dir;
};

TEST_F(XYPadWindow, WithoutASettingsFileThePadShowsItsFirstPreset)
{
    MousePad &window = MousePad::showPad();
    EXPECT_TRUE(Declaration_Module::MousePad_ON);
    EXPECT_EQ(window.windowTitle(), "X-Y Pad");
    EXPECT_EQ(window.PadC()->PadPC().curPad(), 0);
    EXPECT_EQ(window.PadC()->PadPC().get_Pad_Name(), "Arp");
    EXPECT_EQ(window.PadC()->PadPC().get_Pad_XA(), 102);
    EXPECT_EQ(window.PadC()->PadPC().get_Pad_YA(), 103);
    // The user's close only hides; nothing is written until the quit.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(MousePad::existing(), &window);
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(&MousePad::showPad(), &window);
    EXPECT_TRUE(window.isVisible());
    // Every key is taken while the window is in front.
    EXPECT_TRUE(window.Event_KeyDown("#"));
}

// The wheel over an axis button steps its row, over "Presets" the preset: a roll toward the
// user (Qt's negative delta) to the next, away from the user to the one before, stopping at
// "NONE" and the last usable row, at the first and the last preset.
TEST_F(XYPadWindow, TheWheelStepsTheAxisRowsAndThePresetsBothWays)
{
    PadControl pad;
    pad.show();
    const auto roll = [](QWidget *button, int delta) {
        const QPointF at(20, 9);
        QWheelEvent event(at, button->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(button, &event);
    };
    PadPresetClass &presets = pad.PadPC();
    const std::int64_t lastRow = presets.GPC->GenUsablePar_Count;
    ASSERT_GT(lastRow, 0);
    pad.Set_Preset(0);
    ASSERT_EQ(presets.get_Pad_XA(), 102);
    const struct
    {
        int delta;
        std::int64_t row;
    } xa[] = {{-120, 103}, {120, 102}, {120, 101}};
    for (const auto &step : xa) {
        roll(pad.axisButton(0), step.delta);
        EXPECT_EQ(presets.get_Pad_XA(), step.row);
        EXPECT_EQ(
            pad.axisButton(0)->Caption,
            QString::fromStdString(presets.GPC->GenPar_Desc[static_cast<std::size_t>(step.row)]));
    }
    // Each of the four buttons steps its own axis, and stops at both ends.
    for (int axis = 0; axis < 4; ++axis) {
        SCOPED_TRACE(axis);
        UlKBut *button = pad.axisButton(axis);
        for (int i = 0; i < 130; ++i)
            roll(button, 120);
        EXPECT_EQ(button->Caption, "NONE");
        roll(button, -120);
        EXPECT_EQ(button->Caption, QString::fromStdString(presets.GPC->GenPar_Desc[0]));
        for (int i = 0; i < 130; ++i)
            roll(button, -120);
        EXPECT_EQ(
            button->Caption,
            QString::fromStdString(presets.GPC->GenPar_Desc[static_cast<std::size_t>(lastRow)]));
    }
    pad.Set_Preset(0);
    roll(pad.Presets(), 120);
    EXPECT_EQ(presets.curPad(), 0) << "no preset before the first";
    roll(pad.Presets(), -120);
    EXPECT_EQ(presets.curPad(), 1);
    EXPECT_EQ(pad.Presets()->Caption, QString::fromStdString(presets.get_Pad_Name()));
    for (std::int64_t i = 0; i < presets.Size() + 3; ++i)
        roll(pad.Presets(), -120);
    EXPECT_EQ(presets.curPad(), presets.Size());
    roll(pad.Presets(), 120);
    EXPECT_EQ(presets.curPad(), presets.Size() - 1);
}

// Every caption the pad window's buttons can show, reached by the wheel both ways, lies whole
// on its button's face: every row of the axes ("FILTER DRIVE<>FEEDBACK" the widest) and every
// preset name.
TEST_F(XYPadWindow, EveryAxisAndPresetCaptionIsWholeOnItsButton)
{
    MousePad &window = MousePad::showPad();
    PadControl &pad = *window.PadC();
    const auto roll = [](QWidget *button, int delta) {
        const QPointF at(20, 9);
        QWheelEvent event(at, button->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(button, &event);
    };
    const auto checkWhole = [](const UlKBut &button) {
        SCOPED_TRACE(button.Caption.toStdString());
        const int x = button.captionX();
        EXPECT_GE(x, 4);
        EXPECT_LE(x + QFontMetrics(button.captionFont()).horizontalAdvance(button.Caption),
                  button.width() - 4);
        EXPECT_GE(button.captionFont().pixelSize(), 11) << "no smaller than the other captions";
    };
    std::set<QString> seen;
    for (int axis = 0; axis < 4; ++axis)
        for (const int delta : {120, -120}) {
            UlKBut &button = *pad.axisButton(axis);
            for (int i = 0; i < 140; ++i) {
                roll(&button, delta);
                seen.insert(button.Caption);
                checkWhole(button);
            }
        }
    EXPECT_TRUE(seen.count("FILTER DRIVE<>FEEDBACK"));
    for (const int delta : {120, -120})
        for (std::int64_t i = 0; i < pad.PadPC().Size() + 2; ++i) {
            roll(pad.Presets(), delta);
            checkWhole(*pad.Presets());
        }
}

// The grid of the pad's background as its host shows it: where its lines cross the pad (the
// cross-hair on the pad's first column and row left out) and how many of the pad's pixels show
// the host's own background instead of the picture.
struct PadGridSeen
{
    std::vector<int> columns;
    std::vector<int> rows;
    int hostPixels = 0;
};

PadGridSeen padGridIn(QWidget &host, const PadControl &pad)
{
    const auto *square = pad.findChild<QWidget *>(QStringLiteral("P_A_D"));
    const QImage shown = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(square->mapTo(&host, QPoint(0, 0)), square->size());
    PadGridSeen seen;
    // Beside the pad's frames: the host's background.
    const QColor hostColour = shown.pixelColor(area.left() - 7, area.center().y());
    seen.hostPixels = WindowLook::pixelsOfColour(shown, area, hostColour);
    const auto at = [&](int x, int y) { return shown.pixel(area.left() + x, area.top() + y); };
    // Clearly apart: more than the steps of the background's gradient.
    const auto apart = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))}) > 4;
    };
    // A line's pixels stand apart from both their neighbours across it, along most of its
    // length.
    for (int x = 1; x < area.width(); ++x) {
        int differing = 0;
        for (int y = 0; y < area.height(); ++y)
            differing += apart(at(x, y), at(x - 1, y)) && apart(at(x, y), at(x + 1, y));
        if (differing > area.height() / 2)
            seen.columns.push_back(x);
    }
    for (int y = 1; y < area.height(); ++y) {
        int differing = 0;
        for (int x = 0; x < area.width(); ++x)
            differing += apart(at(x, y), at(x, y - 1)) && apart(at(x, y), at(x, y + 1));
        if (differing > area.width() / 2)
            seen.rows.push_back(y);
    }
    return seen;
}

// Lines evenly spaced from the pad's edge, the last cell ending on the pad's far edge: every
// cell whole, none cut and no strip left over. The last cell is closed either by the pad's edge
// or by a line on the pad's last pixel.
void expectWholeCells(const std::vector<int> &lines, int side, const char *direction)
{
    SCOPED_TRACE(direction);
    ASSERT_GE(lines.size(), 2u);
    const int step = lines.front();
    for (std::size_t n = 0; n < lines.size(); ++n)
        EXPECT_EQ(lines[n], static_cast<int>(n + 1) * step) << "line " << n;
    const int rest = side - lines.back();
    EXPECT_TRUE(rest == step || rest == 1)
        << "the last cell ends " << rest << " pixels before the pad's edge, cells are " << step;
}

// The pad's grid fills the pad and shows its last column and row whole, in each of its hosts,
// at their first size, after a resize, and in the pad window after it was closed while another
// window opened and closed.
TEST_F(XYPadWindow, ThePadGridFillsThePadWithWholeCellsInEveryHost)
{
    struct Host
    {
        const char *name;
        std::function<QWidget &()> open;
        std::function<PadControl &(QWidget &)> pad;
        std::function<void(QWidget &)> change;
    };
    std::unique_ptr<QWidget> view;
    const auto windowPad = [](QWidget &w) -> PadControl & {
        return *static_cast<MousePad &>(w).PadC();
    };
    const Host hosts[] = {
        {"pad window", []() -> QWidget & { return MousePad::showPad(); }, windowPad, {}},
        {"pad window, resized", []() -> QWidget & { return MousePad::showPad(); }, windowPad,
         [](QWidget &w) { w.resize(420, 600); }},
        {"pad window, back after another", []() -> QWidget & { return MousePad::showPad(); },
         windowPad,
         [](QWidget &w) {
             w.close();
             QWidget other;
             other.show();
             other.close();
             MousePad::showPad();
         }},
        {"genetics view",
         [&]() -> QWidget & {
             view = std::make_unique<SndMutCont>();
             view->show();
             return *view;
         },
         [](QWidget &w) -> PadControl & { return *static_cast<SndMutCont &>(w).PadC(); },
         [](QWidget &w) { w.resize(1300, 760); }},
        {"morpher view",
         [&]() -> QWidget & {
             view = std::make_unique<MorpherCont>();
             view->show();
             return *view;
         },
         [](QWidget &w) -> PadControl & { return *static_cast<MorpherCont &>(w).PadC(); },
         [](QWidget &w) { w.resize(1000, 500); }},
    };
    for (const Host &host : hosts) {
        SCOPED_TRACE(host.name);
        QWidget &window = host.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (host.change)
            host.change(window);
        QApplication::processEvents();
        const PadGridSeen seen = padGridIn(window, host.pad(window));
        EXPECT_EQ(seen.hostPixels, 0) << "pad pixels left in the host's background";
        expectWholeCells(seen.columns, PadControl::PadSide, "columns");
        expectWholeCells(seen.rows, PadControl::PadSide, "rows");
        view.reset();
        MousePad::destroy();
    }
}

TEST_F(XYPadWindow, TheSavedPresetComesBackAfterTheFactoryPresets)
{
    platform::ByteBuffer record;
    {
        PadControl pad;
        pad.Set_Preset(4);
        record = pad.SavePad();
    }
    // A longer file is taken; only its first record counts.
    platform::ByteBuffer bytes = record;
    bytes.resize(150, 0xEE);
    ASSERT_TRUE(AppUtilities::Preference_File_Save_Bin(MousePad::FileName, bytes));
    MousePad &window = MousePad::instance();
    EXPECT_EQ(window.GF_PADSET, record);
    EXPECT_EQ(window.PadC()->PadPC().curPad(), 11);
    EXPECT_EQ(window.PadC()->PadPC().get_Pad_Name(), "LPF Cutoff / Resonance");

    window.PadC()->Set_Preset(2);
    MousePad::writeSettings();
    EXPECT_EQ(std::filesystem::file_size(file()), 100u);
    EXPECT_EQ(AppUtilities::Preference_File_Load_Bin(MousePad::FileName).value(),
              window.PadC()->SavePad());
}

TEST_F(XYPadWindow, AShortFileLoadsNothingAndAQuitWithoutTheWindowWritesNothing)
{
    ASSERT_TRUE(
        AppUtilities::Preference_File_Save_Bin(MousePad::FileName, platform::ByteBuffer(99, 1)));
    MousePad::writeSettings();
    EXPECT_EQ(std::filesystem::file_size(file()), 99u);
    MousePad &window = MousePad::instance();
    EXPECT_EQ(window.PadC()->PadPC().curPad(), 0);
    EXPECT_TRUE(window.GF_PADSET.empty());
}

} // namespace
