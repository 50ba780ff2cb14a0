/*
 * Runs the Qt file dialogs for real and answers them from the test. A modal runner set in SetUp
 * receives the dialog being opened, records its title, filters, proposed name and mode, and passes
 * it to the test's answer, which types a name, picks a type or cancels. Tests set the answer
 * first, then call a load, save or choose function, and check the path, the files on disk and the
 * messages in told. The answer runs while that call is still waiting, so it has to be in place
 * beforehand. TearDown puts the earlier runner back and empties the global names and data that
 * loading and saving fill.
 */
#include "files/FilesFixture.h"

#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "files/KVL_FileL_Module.h"
#include "files/Q6_FileTypes.h"
#include "files/ui/FileDialogs.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"
#include "platform/core/SystemPath.h"
#include "platform/gui/ModalRun.h"
#include "support/Pointer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <filesystem>
#include <functional>

namespace {

using platform::ByteBuffer;

// The real dialogs installed in the hooks; each dialog shown is answered through its own
// widgets by the test's answer and recorded as the user saw it.
class RealFileDialogs : public FilesTest
{
protected:
    // State of one dialog as it was before the answer touched it, so name is the proposed name and
    // not the one typed by the test.
    struct Seen
    {
        QString title;
        QStringList filters;
        QString name;
        QFileDialog::AcceptMode mode;
    };

    void SetUp() override
    {
        FilesTest::SetUp();
        FileDialogs::installFileDialogs();
        // setRunner hands back the runner it replaces, which is kept for TearDown. The lambda
        // holds this fixture, so it must not stay installed after the test.
        m_previous = platform::ModalRun::setRunner([this](QDialog &dialog) {
            auto *fileDialog = qobject_cast<QFileDialog *>(&dialog);
            // A failed ASSERT returns from this lambda alone: the dialog stays unanswered and the
            // code that opened it carries on.
            ASSERT_NE(fileDialog, nullptr);
            // Recorded before the answer runs, because typing replaces the text in the name field.
            seen.push_back({fileDialog->windowTitle(), fileDialog->nameFilters(),
                            nameEdit(*fileDialog)->text(), fileDialog->acceptMode()});
            answer(*fileDialog);
        });
        fillStore(5);
    }

    void TearDown() override
    {
        platform::ModalRun::setRunner(std::move(m_previous));
        // These are globals, so whatever one test leaves in them would be seen by the next.
        Declaration_Module::X_PROG.clear();
        Files_Module::FILEMANData.clear();
        KVL_FileL_Module::FILEMANFileName.clear();
        File_Manager::FILEMAN_FileName.clear();
        FilesTest::TearDown();
    }

    static QLineEdit *nameEdit(QFileDialog &dialog)
    {
        // fileNameEdit, buttonBox and fileTypeCombo are object names inside Qt's own dialog; the
        // lookup gives null for a dialog that has no such widget.
        return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    }

    // Types the name into the dialog's file name field and presses its accept button.
    static std::function<void(QFileDialog &)> typeName(const std::string &name)
    {
        // The name is captured by value, since the function runs long after the argument of
        // typeName is gone.
        return [name](QFileDialog &dialog) {
            QLineEdit *edit = nameEdit(dialog);
            ASSERT_NE(edit, nullptr);
            // The user goes to the file's folder and types its name.
            const std::filesystem::path path(name);
            dialog.setDirectory(QString::fromStdString(path.parent_path().string()));
            // Selecting the proposed name first makes the typed keys replace it instead of adding
            // to it.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(path.filename().string()));
            auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            ASSERT_NE(buttons, nullptr);
            // The first button is a fallback; the loop below replaces it when a button has the
            // accept role.
            QPushButton *accept = buttons->buttons().isEmpty()
                                      ? nullptr
                                      : qobject_cast<QPushButton *>(buttons->buttons().first());
            for (auto *button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    accept = qobject_cast<QPushButton *>(button);
            }
            ASSERT_NE(accept, nullptr);
            Pointer::clickOn(*accept);
        };
    }

    // Escape rejects a QDialog, which is the same outcome as pressing Cancel.
    static void cancel(QFileDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }

    std::string pathOf(const std::string &name) const { return (folder() / name).string(); }

    // Cancelling is the default, so a dialog opened before a test chooses its answer picks no
    // file.
    std::function<void(QFileDialog &)> answer = cancel;
    std::vector<Seen> seen;

private:
    platform::ModalRun::Runner m_previous;
};

TEST_F(RealFileDialogs, AllBanksSavedAndLoadedThroughTheDialogs)
{
    // No extension is typed here; the file read back further down is Banks.orvane_6, so the save
    // has to add it.
    answer = typeName(pathOf("Banks"));
    Files_Module::F_SAVE(Files_Module::KindAllData, "My/Banks");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Save Orvane-6 All Banks Data As");
    EXPECT_EQ(seen[0].filters, QStringList{"Orvane-6 All Banks Data (*.orvane_6)"});
    // The slash in My/Banks would act as a folder separator, so the proposed name has a space in
    // its place.
    EXPECT_EQ(seen[0].name, "My Banks");
    EXPECT_EQ(seen[0].mode, QFileDialog::AcceptSave);
    const auto file = platform::readWholeFile(pathOf("Banks.orvane_6"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 512026u);

    ByteBuffer loaded;
    std::string caption;
    // The lambda writes to locals of this test and copies the records, because the buffer it gets
    // is a reference owned by the caller.
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &records, const std::string &name, int) {
            loaded = records;
            caption = name;
        });
    answer = typeName(pathOf("Banks.orvane_6"));
    Files_Module::F_LOAD(Files_Module::KindAllData, "", Files_Module::ChannelToBanks);
    // seen keeps growing over the test, so the load dialog is entry 1, after the save dialog at
    // entry 0.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].title, "Load Orvane-6 All Banks Data");
    EXPECT_EQ(seen[1].mode, QFileDialog::AcceptOpen);
    // Closes the round trip: the bytes that reach the hook must equal what FormatTavik gives,
    // without the extra framing that makes up the file.
    EXPECT_EQ(loaded, KVL_FileL_Module::FormatTavik());
    EXPECT_EQ(caption, pathOf("Banks.orvane_6"));
    EXPECT_TRUE(told.empty());
}

TEST_F(RealFileDialogs, CancelledDialogsGiveNoPath)
{
    answer = cancel;
    EXPECT_EQ(FileDialogs::chooseFileToOpen("t", "Raw Sysex Data (*.syx)", ""), "");
    EXPECT_EQ(FileDialogs::chooseFileToSave("t", "Raw Sysex Data (*.syx)", "x"), "");
    // A leftover byte is planted so that the empty check below proves a cancelled load clears old
    // data rather than leaving it for the caller to take as new.
    Files_Module::FILEMANData = {1};
    Files_Module::F_LOAD(Files_Module::KindRawSysex, "", 0);
    EXPECT_TRUE(Files_Module::FILEMANData.empty());
    // One dialog for each of the three calls above: open, save and load.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(filesIn(folder()).empty());
}

TEST_F(RealFileDialogs, OpeningSeveralTypesListsThemAllFirst)
{
    // writeFileAtomically returns an error text, so the empty string means that the file was
    // written.
    ASSERT_EQ(platform::writeFileAtomically(pathOf("Pad.syx"), {0xF0, 0xF7}), "");
    answer = typeName(pathOf("Pad.syx"));
    const auto filter =
        Q6_FileTypes::filter({&Q6_FileTypes::Q6_SingleProgram(), &Q6_FileTypes::RawSysex()});
    EXPECT_EQ(FileDialogs::chooseFileToOpen("Load Orvane-6 Program", filter, ""),
              pathOf("Pad.syx"));
    ASSERT_EQ(seen.size(), 1u);
    // For opening, a joined entry comes first, with the names separated by commas and the patterns
    // by spaces, then the single types, then all files. When saving, the list has just the single
    // types, as the selected one decides the extension.
    EXPECT_EQ(seen[0].filters, (QStringList{"Orvane-6 Program, Raw Sysex Data (*.q6_p *.syx)",
                                            "Orvane-6 Program (*.q6_p)", "Raw Sysex Data (*.syx)",
                                            "All files (*)"}));
}

TEST_F(RealFileDialogs, SavedNamesTakeTheChosenTypesExtension)
{
    const auto filter =
        Q6_FileTypes::filter({&Q6_FileTypes::Q6_ProgramBank(), &Q6_FileTypes::RawSysex()});
    // No type is picked, so the first in the filter applies and Bank U1 becomes Bank U1.q6_b.
    answer = typeName(pathOf("Bank U1"));
    EXPECT_EQ(FileDialogs::chooseFileToSave("Save Orvane-6 Program Bank", filter, "U1"),
              pathOf("Bank U1.q6_b"));
    EXPECT_EQ(seen.back().filters,
              (QStringList{"Orvane-6 Program Bank (*.q6_b)", "Raw Sysex Data (*.syx)"}));

    // The user picks the second type in the dialog's type list.
    answer = [this](QFileDialog &dialog) {
        auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        // One Down key moves from entry 0 to entry 1. Stopping here on a mismatch keeps a wrong
        // type from showing up later as a wrong extension.
        ASSERT_EQ(types->currentIndex(), 1);
        // typeName returns a function, which is called at once on the dialog that is already open.
        typeName(pathOf("Bank U2"))(dialog);
    };
    EXPECT_EQ(FileDialogs::chooseFileToSave("Save Orvane-6 Program Bank", filter, "U2"),
              pathOf("Bank U2.syx"));

    // A name with its own extension keeps it.
    answer = typeName(pathOf("Bank U3.syx"));
    EXPECT_EQ(FileDialogs::chooseFileToSave("Save Orvane-6 Program Bank", filter, ""),
              pathOf("Bank U3.syx"));
}

TEST_F(RealFileDialogs, GeneralSaveWritesWhatTheCallerGave)
{
    answer = typeName(pathOf("Bank"));
    ASSERT_TRUE(File_Manager::Save_Single_Bank_As(2, "Orvane-6 Bank: U3"));
    EXPECT_EQ(seen.back().title, "Save Orvane-6 Program Bank");
    // The colon is replaced by a space and the space after it stays, hence the two spaces before
    // U3.
    EXPECT_EQ(seen.back().name, "Orvane-6 Bank  U3");
    // The global holds the final path, including the extension added after typing.
    EXPECT_EQ(File_Manager::FILEMAN_FileName, pathOf("Bank.q6_b"));
    const auto file = platform::readWholeFile(pathOf("Bank.q6_b"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 117800u);
}

} // namespace

namespace {

// Types the whole path as Qt shows it (a name that is not UTF-8 with replacement characters)
// into the file name field and accepts.
std::function<void(QFileDialog &)> typePath(const std::filesystem::path &path)
{
    // Unlike typeName, this does not move the dialog to the folder first: the whole path goes into
    // the name field, and the code behind the dialog has to find the folder from its displayed
    // form.
    return [path](QFileDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(platform::displayPath(path));
        auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        for (auto *button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                Pointer::clickOn(*qobject_cast<QPushButton *>(button));
    };
}

// Qt shows a folder name that is not UTF-8 with replacement characters; the file still goes
// into that folder, no look-alike is made, and it opens again from there.
TEST_F(RealFileDialogs, AFolderWhoseNameIsNotUtf8IsSavedToAndOpenedInPlace)
{
    // Neither byte is valid UTF-8 here: 0xE9 would need continuation bytes but is followed by a
    // letter or a space, and 0xFF cannot occur at all. The letter t and the space also end the hex
    // escapes in the literal.
    const auto odd = folder() / std::string("Banks \xe9t\xe9 \xff");
    std::filesystem::create_directory(odd);
    // Qt cannot remove what it cannot name.
    struct RemoveAfter
    {
        std::filesystem::path path;
        // Runs when the test body is left, even by a failed ASSERT, and so before TearDown and the
        // removal of the test folder.
        ~RemoveAfter() { std::filesystem::remove_all(path); }
    } removeAfter{odd};
    answer = typePath(odd / "Summer");
    ASSERT_TRUE(File_Manager::Save_Single_Bank_As(1, "Orvane-6 Bank U1"));
    EXPECT_EQ(File_Manager::FILEMAN_FileName, (odd / "Summer.q6_b").string());
    EXPECT_TRUE(std::filesystem::is_regular_file(odd / "Summer.q6_b"));
    // The odd folder must be the sole entry; a folder created from the displayed name would appear
    // as a second one.
    EXPECT_EQ(filesIn(folder()), std::vector<std::string>{odd.filename().string()});
    // The streamed part is evaluated when the check fails, that is when told has a first element.
    EXPECT_TRUE(told.empty()) << told.front();

    answer = typePath(odd / "Summer.q6_b");
    const auto bytes = File_Manager::File_Load_As(
        "Load Orvane-6 Program Bank",
        Q6_FileTypes::filter({&Q6_FileTypes::Q6_ProgramBank(), &Q6_FileTypes::RawSysex()}), "");
    EXPECT_EQ(File_Manager::FILEMAN_FileName, (odd / "Summer.q6_b").string());
    EXPECT_EQ(bytes.size(), 117800u);
    EXPECT_TRUE(told.empty()) << told.front();
}

// A save never makes a folder: a chosen folder that is gone is reported, nothing is made.
TEST_F(RealFileDialogs, ASaveIntoAFolderThatIsGoneIsReportedAndMakesNoFolder)
{
    // Gone is not created anywhere in this test, so the save meets a missing parent folder.
    answer = typePath(folder() / "Gone" / "Summer");
    EXPECT_FALSE(File_Manager::Save_Single_Bank_As(1, "Orvane-6 Bank U1"));
    EXPECT_TRUE(filesIn(folder()).empty());
    // An ASSERT, because the next line reads told[0].
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("does not exist"), std::string::npos) << told[0];
}

TEST_F(RealFileDialogs, DialogsStartInTheFolderUsedLastElseTheDocumentsOrHomeFolder)
{
    std::vector<QString> started;
    answer = [&](QFileDialog &dialog) {
        started.push_back(dialog.directory().absolutePath());
        cancel(dialog);
    };
    // The first dialog of a run: not the folder the editor was started from.
    FileDialogs::forgetLastFolder();
    const QString startedFrom = QDir::currentPath();
    // The working folder is moved to the test folder so that a dialog starting there could be told
    // apart from one starting in the documents or home folder.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder().string())));
    FileDialogs::chooseFileToOpen("t", "Raw Sysex Data (*.syx)", "");
    // The working folder belongs to the whole process, so it is put back before anything is
    // checked.
    QDir::setCurrent(startedFrom);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(started.back(),
              QFileInfo(documents).isDir() ? QDir(documents).absolutePath() : QDir::homePath());

    ASSERT_EQ(platform::writeFileAtomically(pathOf("Pad.syx"), {0xF0, 0xF7}), "");
    answer = typeName(pathOf("Pad.syx"));
    // An accepted dialog is what sets the last folder; the save dialog below must then start
    // there, so opening and saving share it.
    ASSERT_EQ(FileDialogs::chooseFileToOpen("t", "Raw Sysex Data (*.syx)", ""), pathOf("Pad.syx"));
    // typeName took the place of the recording answer, so it is installed again.
    answer = [&](QFileDialog &dialog) {
        started.push_back(dialog.directory().absolutePath());
        cancel(dialog);
    };
    FileDialogs::chooseFileToSave("t", "Raw Sysex Data (*.syx)", "x");
    EXPECT_EQ(started.back(), QDir(QString::fromStdString(folder().string())).absolutePath());
}

TEST_F(RealFileDialogs, ATypedNameWithADotButNoKnownExtensionGetsTheTypesExtension)
{
    // The part after the last dot is 5, which is no known type, so the extension is added to the
    // full name instead of replacing anything.
    answer = typeName(pathOf("Pad v1.5"));
    EXPECT_EQ(FileDialogs::chooseFileToSave("t", "Orvane-6 Program (*.q6_p)", ""),
              pathOf("Pad v1.5.q6_p"));
    // The extension is matched without regard to case and stays as typed.
    answer = typeName(pathOf("Pad.Q6_P"));
    EXPECT_EQ(FileDialogs::chooseFileToSave("t", "Orvane-6 Program (*.q6_p)", ""),
              pathOf("Pad.Q6_P"));
}

} // namespace
