#include "files/AppUtilities.h"
#include "generators/PadPresetClass.h"
#include "generators/ui/PadControl.h"
#include "generators/xypad/ui/MousePad.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "platform/core/Folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <filesystem>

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
