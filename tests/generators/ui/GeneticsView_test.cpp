/*
 * Drives the genetics view as a user would: choosing two parents, breeding, auditioning and
 * keeping a kid, and bringing the settings back in a second view. Programs travel from the X_PROG
 * bank through the engine into MW_Kid, and a selected kid goes on into EVL_EDIT. These stores are
 * global and outlast a test, so the fixture refills the bank and the edit program each time. It
 * also redirects the preferences to a temporary folder before a view is created.
 */
#include "controls/List_BoxClass.h"
#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/GeneticsView.h"
#include "generators/ui/PadControl.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace {

class Genetics : public ::testing::Test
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
        // Notices are collected instead of shown. The callback uses this fixture, so TearDown has
        // to remove it.
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        for (int program = 0; program < 100; ++program) {
            // Every byte outside the name holds program % 60, which lets a kid's byte reveal its
            // parent: 10 comes from program 10 and 20 from program 20. The name is one repeated
            // letter, B for program 1 and C for program 2.
            platform::ByteBuffer bytes(ULK_Program::Size, static_cast<std::uint8_t>(program % 60));
            for (std::size_t i = ULK_Program::NameOffset;
                 i < ULK_Program::NameOffset + ULK_Program::NameLength; ++i)
                bytes[i] = static_cast<std::uint8_t>('A' + program % 26);
            ULK_Program record;
            record.SetData(bytes);
            Declaration_Module::X_PROG.put(0, program, record);
        }
        if (!Declaration_Module::EVL_EDIT)
            Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        Declaration_Module::EVL_EDIT->SetData(platform::ByteBuffer(ULK_Program::Size, 1));
    }
    void TearDown() override
    {
        platform::userNotice().tell.reset();
        platform::setPreferencesFolder({});
    }

    QTemporaryDir dir;
    std::vector<std::string> told;
};

TEST_F(Genetics, ABreedFillsTheOffspringListAndAKidIsAuditioned)
{
    GeneticsView view;
    view.show();
    // Without selected parents the click only raises a notice.
    QTest::mouseClick(view.breedButton(0), Qt::LeftButton);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Please select Parent 1 and 2!");

    view.autoAudition()->setChecked(false);
    view.parentList(0)->selectRow(10);
    view.parentList(1)->selectRow(20);
    QTest::mouseClick(view.breedButton(1), Qt::LeftButton);
    ASSERT_EQ(view.kidList()->rowCount(), 100);
    ASSERT_TRUE(Declaration_Module::MW_Kid[99]);
    // The category is parent 1's 10, not parent 2's 20.
    EXPECT_EQ(Declaration_Module::MW_Kid[0]->GetData()[ULK_Program::CategoryOffset], 10);

    view.autoAudition()->setChecked(true);
    // Read just before the selection, so the increase by one belongs to the audition of kid 50.
    const std::size_t undoBefore = newUpdateModule::undoHistory().undoCount();
    view.kidList()->selectRow(50);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), Declaration_Module::MW_Kid[50]->GetData());
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), undoBefore + 1);

    // The top list's counter is global, so the test compares with its earlier value instead of
    // assuming zero.
    const std::int64_t topBefore = Declaration_Module::TopKidsCount;
    view.keepSelectedKid();
    EXPECT_EQ(Declaration_Module::TopKidsCount, topBefore + 1);
    EXPECT_EQ(view.topList()->rowCount(), static_cast<int>(topBefore + 1));
}

TEST_F(Genetics, ExclusionsApplyAndSettingsPersistAcrossHide)
{
    {
        // The inner scope destroys this view before the next one is built, so the second view must
        // get its state from the saved file.
        GeneticsView view;
        view.show();
        GeneratParClass &engine = view.GFT()->GEN_OBJ();
        // Lamp 100 covers rows 105 to 124, the characters of the name.
        view.GFT()->ExcludeParameters(GenFilters_cont::lampOf(100), 100, true);
        EXPECT_TRUE(engine.isExcluded(105));
        EXPECT_TRUE(engine.isExcluded(124));
        EXPECT_FALSE(engine.isExcluded(0));
        view.PadC()->Set_Preset(4);
        view.autoAudition()->setChecked(false);
        view.parentList(0)->selectRow(1);
        view.parentList(1)->selectRow(2);
        QTest::mouseClick(view.breedButton(3), Qt::LeftButton);
        // With the name rows excluded, every kid keeps the name of parent 1, whatever the breeding
        // does elsewhere.
        for (const auto &kid : Declaration_Module::MW_Kid)
            EXPECT_EQ(kid->Name(), Declaration_Module::X_PROG(0, 1).Name());
        view.hide();
    }
    EXPECT_EQ(std::filesystem::file_size(platform::dataFolder() / "soundGen.prfn"), 2100u);
    GeneticsView again;
    again.show();
    EXPECT_TRUE(again.GFT()->GEN_OBJ().isExcluded(110));
    // The saved pad record comes back as the first user preset.
    EXPECT_EQ(again.PadC()->PadPC().get_Pad_Name(), "LPF Cutoff / Resonance");
    // The factory presets occupy 0 to 10, so the first one added gets index 11 and is current.
    EXPECT_EQ(again.PadC()->PadPC().curPad(), 11);
    EXPECT_TRUE(told.empty());
}

} // namespace
