#include "AppFixture.h"

#include "app/MenuDispatch.h"
#include "controls/UlKBut.h"
#include "editor/ParBar.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "editor/TopFrame.h"
#include "editor/VoicesCont.h"
#include "generators/ui/GeneticsListBox.h"
#include "generators/ui/SndMutCont.h"
#include "generators/ui/UlkGridCont.h"
#include "platform/core/Folders.h"
#include "support/SimulatedSynth.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>

#include <filesystem>

class GeneticsInTheMainWindow : public AppRun
{
protected:
    void SetUp() override
    {
        AppRun::SetUp();
        offerSynth("Test Synth");
        writeFullPreferences();
        start();
        endSplash();
        ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
        window = EditX::existing();
        for (int program = 0; program < 100; ++program) {
            ULK_Program record;
            record.SetData(SimulatedSynth::makeProgram(0, program));
            Declaration_Module::X_PROG.put(0, program, record);
        }
    }

    bool choose(const std::string &name) { return MenuDispatch::choose(window, name, -1, false); }

    EditX *window = nullptr;
};

TEST_F(GeneticsInTheMainWindow, ProgramGeneticsTakesTheEditorsPlaceAndAnAuditionCanBeUndone)
{
    SndMutCont *genetics = SndMutCont::current();
    ASSERT_NE(genetics, nullptr);
    EXPECT_EQ(genetics->window(), window);
    EXPECT_FALSE(genetics->isVisible());

    ASSERT_TRUE(choose("OptionsProgramGenetics"));
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 4);
    EXPECT_TRUE(genetics->isVisible());
    EXPECT_FALSE(VoicesCont::current()->isVisible());
    EXPECT_TRUE(genetics->Loaded);
    EXPECT_EQ(genetics->PrGM()->Rows, 100);

    genetics->AutoA()->setChecked(false);
    genetics->PrGM()->Row = 4;
    genetics->PrGD()->Row = 9;
    QTest::mouseClick(genetics->ButGen(0), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(genetics->List_Kids()->rowCount(), 100);

    genetics->AutoA()->setChecked(true);
    midi->clearReceived();
    genetics->List_Kids()->setCurrentCell(12, 1);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Name(), Declaration_Module::MW_Kid[12]->Name());
    EXPECT_EQ(window->EditUndo()->text(), "Undo Audition");
    const Bytes header{0xF0, 0x01, 0x39, 0x03};
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto sent = sentToSynth();
            return !sent.empty() && sent.front().size() >= 4 &&
                   Bytes(sent.front().begin(), sent.front().begin() + 4) == header;
        },
        Patience))
        << "the kid goes to the edit buffer";

    // Leaving the view writes its settings file.
    const auto settings = platform::dataFolder() / "soundGen.prfn";
    std::filesystem::remove(settings);
    ASSERT_TRUE(choose("ParametersOscillators"));
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 2);
    EXPECT_FALSE(genetics->isVisible());
    EXPECT_EQ(std::filesystem::file_size(settings), 2100u);
}
