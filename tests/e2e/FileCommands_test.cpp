#include "AppFixture.h"

#include "files/ui/FileDialogs.h"
#include "midi/SysexMessage.h"
#include "platform/core/SafeFile.h"
#include "platform/gui/MenuBuilder.h"
#include "platform/gui/MenuDispatch.h"
#include "support/Pointer.h"

#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>

// The editor's File, Edit and Help commands with the real file dialogs, answered here through
// their own widgets as a user would.
class FileCommands : public AppRun
{
protected:
    void SetUp() override
    {
        AppRun::SetUp();
        offerSynth("Test Synth");
        writeFullPreferences();
        start();
        ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
        midi->clearReceived();
        window = EditX::existing();
        platform::ModalRun::setRunner([this](QDialog &dialog) {
            auto *fileDialog = qobject_cast<QFileDialog *>(&dialog);
            if (!fileDialog) {
                dialogs.push_back(dialog.windowTitle().toStdString());
                return;
            }
            answerFileDialog(*fileDialog);
        });
    }

    bool choose(const std::string &name, int index = -1)
    {
        return MenuDispatch::choose(window, name, index, name == "FileQuit");
    }

    static QLineEdit *nameEdit(QFileDialog &dialog)
    {
        return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    }

    static void accept(QFileDialog &dialog)
    {
        auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        for (auto *button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                Pointer::clickOn(*qobject_cast<QPushButton *>(button));
    }

    // The names the dialog's list shows in its folder under the filter it starts with.
    static QStringList listed(QFileDialog &dialog)
    {
        auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
        QStringList names;
        if (!view)
            return names;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
        return names;
    }

    // Save: the user goes to the folder and keeps the suggested name. Open: the user goes to
    // the folder, finds the file listed under the dialog's first filter and opens it.
    void answerFileDialog(QFileDialog &dialog)
    {
        dialog.setDirectory(QString::fromStdString(userFolder().string()));
        if (dialog.acceptMode() == QFileDialog::AcceptSave) {
            suggested = nameEdit(dialog)->text();
            accept(dialog);
            return;
        }
        openFilter = dialog.selectedNameFilter();
        waitUntil([&] { return listed(dialog).contains(wanted); }, 5000);
        openListed = listed(dialog);
        nameEdit(dialog)->setText(wanted);
        accept(dialog);
    }

    std::filesystem::path userFolder() const
    {
        const auto folder = std::filesystem::path(m_folder.path().toStdString()) / "My Sounds";
        std::filesystem::create_directories(folder);
        return folder;
    }

    EditX *window = nullptr;
    QString suggested;
    QString wanted;
    QString openFilter;
    QStringList openListed;
};

TEST_F(FileCommands,
       AProgramNamedWithTrailingBlanksAndZerosIsSavedUnderItsSuggestedNameAndLoadedAgain)
{
    // As a synthesizer may send it: the name padded with blanks, then 0x00 bytes.
    ULK_Program program;
    program.INITIALIZE();
    const std::string name = std::string("Glass Pad   ") + std::string(8, '\0');
    for (std::size_t i = 0; i < name.size(); ++i)
        program.Data[116 + i] = static_cast<std::uint8_t>(name[i]);
    *Declaration_Module::EVL_EDIT = program;

    choose("ProgramSaveSingleProgram");
    EXPECT_EQ(suggested, "Glass Pad");
    const auto saved = userFolder() / "Glass Pad.q6_p";
    ASSERT_TRUE(std::filesystem::is_regular_file(saved));
    EXPECT_EQ(platform::readWholeFile(saved), program.Data);
    EXPECT_TRUE(told.empty()) << told.front();

    // Another program on the panel; the load waits for the synthesizer's edit buffer first.
    Declaration_Module::EVL_EDIT->INITIALIZE();
    wanted = "Glass Pad.q6_p";
    choose("ProgramLoadSingleProgram");
    ULK_Program current;
    current.INITIALIZE();
    midi->play(synthName, SysexMessage::editBufferDump(current.Data));
    ASSERT_TRUE(waitUntil([&] { return !openListed.isEmpty(); }, Patience));
    EXPECT_EQ(openFilter, "Orvane-6 Program, Raw Sysex Data (*.q6_p *.syx)");
    EXPECT_TRUE(openListed.contains(wanted)) << openListed.join(", ").toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == program.Data; }, Patience));
    // The stored bytes stay as they were; the display shows the zeros as replacement glyphs.
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Name(), name);
    EXPECT_TRUE(told.empty()) << told.front();
}

TEST_F(FileCommands, TheBankSaveOfTheMenuAddsTheBankExtensionSoTheOpenListsIt)
{
    choose("SaveProgramBankProgramBank", 1);
    EXPECT_EQ(suggested, "Orvane-6 Bank U1");
    EXPECT_TRUE(std::filesystem::is_regular_file(userFolder() / "Orvane-6 Bank U1.q6_b"));
    EXPECT_TRUE(told.empty()) << told.front();
}

TEST_F(FileCommands, EditMenuCopiesAndPastesTheArpeggiatorAndSequencerParts)
{
    // Nothing copied yet: Paste Sequencer does nothing.
    Declaration_Module::SEQ_COPY.reset();
    EXPECT_FALSE(choose("EditPasteSequencer"));
    EXPECT_TRUE(sentToSynth().empty());

    Declaration_Module::EVL_EDIT->Data[137] = 60; // track 1, step 1: a note
    EXPECT_TRUE(choose("EditCopySequencer"));
    ASSERT_TRUE(Declaration_Module::SEQ_COPY);
    Declaration_Module::EVL_EDIT->Data[137] = 0;
    EXPECT_TRUE(choose("EditPasteSequencer"));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data[137], 60);
    // The pasted program goes to the synthesizer's edit buffer.
    EXPECT_TRUE(waitUntil([&] { return !sentToSynth().empty(); }, Patience));

    const auto before = Declaration_Module::EVL_EDIT->Data;
    EXPECT_TRUE(choose("EditCopyArp"));
    ASSERT_TRUE(Declaration_Module::ARP_COPY);
    EXPECT_EQ(Declaration_Module::ARP_COPY->Data, before);
    EXPECT_TRUE(choose("EditPasteArp"));
    EXPECT_EQ(told, std::vector<std::string>{"Not ready"});
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, before);
}

TEST_F(FileCommands, SeparatorsShowNoText)
{
    int separators = 0;
    for (QMenu *menu : MenuBuilder::menuBarOf(window)->findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (action->isSeparator()) {
                ++separators;
                EXPECT_EQ(action->text(), "") << action->objectName().toStdString();
            }
    EXPECT_GT(separators, 5);
}

TEST_F(FileCommands, HelpSaysWhereTheGuideLiesWhenNoProgramOpensIt)
{
    const QUrl page = QUrl::fromLocalFile(m_folder.filePath("README.md"));
    EXPECT_FALSE(EditX::openHelpPage(page, [](const QUrl &) { return false; }));
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told[0].find(m_folder.filePath("README.md").toStdString()), std::string::npos)
        << told[0];
    told.clear();
    EXPECT_TRUE(EditX::openHelpPage(page, [](const QUrl &) { return true; }));
    EXPECT_TRUE(told.empty());
}

TEST(FileCommandsStart, AStartRemovesTheEditorsOwnLeftoverTemporariesOnly)
{
    QTemporaryDir folder;
    platform::setPreferencesFolder(folder.path().toStdString());
    const auto settings = platform::preferencesFolder();
    const auto data = platform::dataFolder();
    // What a kill during the editor's own saves leaves behind.
    const auto own = {
        settings / "qvn6pro.ini.tmp-a1B2c3",    settings / "qvn6rf.ini.tmp-Q1w2E3",
        settings / "ulkkvlqvn6.ini.tmp-zz99ZZ", data / "qv6_user.dat.tmp-XyZ123",
        data / "orvane6_lib.ini.tmp-AAaa11",    data / "q6phantombanks.dat.tmp-b2B2b2",
        data / "Q6seqlib.ini.tmp-c3C3c3",       data / "Gv6fltlib.ini.tmp-d4D4d4",
        data / "soundGen.prfn.tmp-e5E5e5",      data / "soundMorph.prfn.tmp-f6F6f6",
        data / "soundPad.prfn.tmp-g7G7g7"};
    // Other programs name their temporaries the same way; a user's file may lie in either
    // folder too.
    const auto foreign = {settings / "other.conf.tmp-Ab12Cd", data / "other.conf.tmp-Ab12Cd",
                          data / "my bank.syx.tmp-Ab12Cd", settings / "xqvn6pro.ini.tmp-a1B2c3"};
    for (const auto &path : own)
        ASSERT_EQ(platform::writeFileAtomically(path, {1, 2}), "");
    for (const auto &path : foreign)
        ASSERT_EQ(platform::writeFileAtomically(path, {3, 4}), "");
    App::create().StartMeUp();
    for (const auto &path : own)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto &path : foreign)
        EXPECT_EQ(platform::readWholeFile(path), (platform::ByteBuffer{3, 4})) << path;
    App::destroy();
    platform::setPreferencesFolder({});
}

TEST(FileCommandsStart, TheApplicationObjectForwardsThePreferenceFileUtilities)
{
    QTemporaryDir folder;
    platform::setPreferencesFolder(folder.path().toStdString());
    EXPECT_EQ(App::path_Preferences(), folder.path().toStdString() + "/Orvane6 Editor/");
    EXPECT_TRUE(App::Preference_File_Save_Bin("soundGen.prfn", {1, 2, 3}));
    EXPECT_EQ(App::Preference_File_Load_Bin("soundGen.prfn"), (platform::ByteBuffer{1, 2, 3}));
    EXPECT_TRUE(App::Preference_File_Save_txt("pad.txt", {"a", "b"}));
    EXPECT_EQ(App::Preference_File_Load_txt("pad.txt"), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(App::is_DoubleClick(10, 10));
    EXPECT_TRUE(App::is_DoubleClick(10, 11));
    platform::setPreferencesFolder({});
}
