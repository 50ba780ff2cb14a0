#include "controls/UlKBut.h"
#include "files/AppUtilities.h"
#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "generators/ui/PadControl.h"
#include "generators/xypad/ui/MousePad.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "platform/core/Folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <filesystem>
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
