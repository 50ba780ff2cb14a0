// Quitting writes or sends what the generator views still hold: the genetics view's settings
// while it is shown, a morpher settings file that could not be written at the last view switch,
// and the patch maker's change not yet sent.

#include "app/Additions_Module.h"
#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "generators/morpher/ui/MorpherCont.h"
#include "generators/patchmaker/ui/GroupPrgClass.h"
#include "generators/patchmaker/ui/PatchMaker.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/PadControl.h"
#include "generators/ui/SndMutCont.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/UserNotice.h"
#include "support/ManualClock.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;

// Fills the program store and the edit buffer, points the preferences at a temporary folder, and
// puts hooks in place of the notices, the questions and the MIDI output, which record into the
// vectors below. The hooks capture this fixture but sit in state that outlives it, so TearDown has
// to take them out again.
class QuitFlushesPending : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The parameters stay loaded for the whole process, so they are loaded here only if
        // nothing did so before this suite.
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        for (int bank = 0; bank < 10; ++bank)
            for (int program = 0; program < 100; ++program) {
                ULK_Program record;
                record.SetData(SimulatedSynth::makeProgram(bank, program));
                // Categories run from 0 to 25 and start over: program 27 gets 27 % 26 = 1.
                record.SetCat(program % 26);
                Declaration_Module::X_PROG.put(bank, program, record);
            }
        Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        Declaration_Module::EVL_EDIT->SetData(SimulatedSynth::makeProgram(0, 1));
        newUpdateModule::UNDO_PARAM.reset();
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        platform::userNotice().askYesNo.set([this](const std::string &text) {
            asked.push_back(text);
            return answer;
        });
        // Records the edit buffer as it stands at the moment of sending, not the message handed
        // over, so a test can compare the buffer after a choice with the buffer when it went out.
        TransferLink::services().sendSysex.set([this](const Bytes &) {
            sent.push_back(Declaration_Module::EVL_EDIT->Data);
            return true;
        });
        Additions_Module::QUITED = false;
    }
    void TearDown() override
    {
        // The windows go first, while the hooks and the folder are still the test's, so whatever
        // their destructors do still meets those. Deleting a null pointer does nothing.
        delete PatchMaker::existing();
        delete MorpherCont::current();
        Additions_Module::QUITED = false;
        TransferLink::services() = TransferLink::Services{};
        platform::popUpMenuHook().reset();
        platform::userNotice() = platform::UserNoticeHooks{};
        newUpdateModule::UNDO_PARAM.reset();
        platform::setPreferencesFolder({});
    }

    QTemporaryDir m_folder;
    std::vector<std::string> told;
    std::vector<std::string> asked;
    std::vector<Bytes> sent;
    // Read anew at each question, so a test can change it after SetUp.
    bool answer = true;
};

TEST_F(QuitFlushesPending, TheGeneticsViewShownAtQuitKeepsItsSettings)
{
    {
        SndMutCont view;
        view.ShowGenerator();
        ASSERT_TRUE(view.isVisible());
        view.GFT()->ExcludeParameters(GenFilters_cont::lampOf(100), 100, true);
        view.PadC()->Set_Preset(4);
        // QuitApp returns true when the quit is called off, so false together with QUITED set
        // means it went through. The view has to be visible at this point, since it is a shown
        // view whose settings the quit saves.
        EXPECT_FALSE(Additions_Module::QuitApp());
        EXPECT_TRUE(Additions_Module::QUITED);
    }
    // The block above has destroyed the first view, so the second one below has to get the
    // exclusion and the pad from what was saved.
    const auto file = platform::dataFolder() / "soundGen.prfn";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 2100u);
    SndMutCont next;
    next.ShowGenerator();
    EXPECT_TRUE(next.GFT()->GEN_OBJ().isExcluded(110));
    EXPECT_EQ(next.PadC()->PadPC().curPad(), 11);
}

// The morpher's settings could not be written when its view was left: the quit question names
// them (No keeps the editor open), and a quit once the way is clear writes them.
TEST_F(QuitFlushesPending, AMorpherFileNotWrittenAtTheViewSwitchIsInTheQuitQuestion)
{
    QWidget place;
    MorpherCont &morpher = MorpherCont::create(&place);
    morpher.ShowMorpher();
    morpher.GFT()->ExcludeParameters(GenFilters_cont::lampOf(100), 100, true);
    const auto file = platform::dataFolder() / "soundMorph.prfn";
    // A folder under the file's own name makes the write fail when hideMorpher saves, and leaves
    // the settings pending for the quit.
    std::filesystem::create_directories(file);
    morpher.hideMorpher();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("soundMorph.prfn"), std::string::npos) << told[0];

    answer = true;
    const auto noToQuittingAnyway = [this](const std::string &text) {
        asked.push_back(text);
        // The text is added before the count is compared: the first question makes the size 1 and
        // gets yes, the second makes it 2 and gets no.
        return asked.size() == 1;
    };
    platform::userNotice().askYesNo.set(noToQuittingAnyway);
    EXPECT_TRUE(Additions_Module::QuitApp());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].find("soundMorph.prfn"), std::string::npos) << asked[1];

    std::filesystem::remove(file);
    // The hook set above is still in place and counts by this vector. Emptied, it says yes to the
    // exit question again, and would refuse a second question, which would call the quit off.
    asked.clear();
    EXPECT_FALSE(Additions_Module::QuitApp());
    EXPECT_EQ(asked.size(), 1u) << "only \"Are you sure you want to exit?\"";
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(std::filesystem::file_size(file), 2100u);
}

// A choice made less than 200 ms before the quit reaches the synthesizer before MIDI closes.
TEST_F(QuitFlushesPending, ThePatchMakersPendingChoiceIsSentAtQuit)
{
    ManualClock clock;
    PatchMaker &maker = PatchMaker::instance();
    maker.ShowMe();
    // Chooses from the menu without showing it: indices count from 0, so this is the 35th entry of
    // the third submenu.
    platform::popUpMenuHook().set(
        [](const platform::MenuItem &root) { return &root.children[2].children[34]; });
    maker.GroupPrgA(0)->PopUp_gMenu();
    const Bytes chosen = Declaration_Module::EVL_EDIT->Data;
    // Time moves only through this clock, and 50 ms is short of the 200 ms delay, so the send seen
    // below can only come from the quit.
    clock.advance(50);
    ASSERT_TRUE(sent.empty());
    EXPECT_FALSE(Additions_Module::QuitApp());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], chosen);
}

} // namespace
