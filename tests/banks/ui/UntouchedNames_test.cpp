// Names that come back from the rename window and the write dialog: a name the user did not
// edit keeps every byte it came with; typed text is stored as printable ASCII.

#include "banks/FileH.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomClass.h"
#include "banks/QSnapShots.h"
#include "banks/ui/AddToWin.h"
#include "banks/ui/WritePhantomContainer.h"
#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/renwin.h"
#include "banks/ui/writesnd.h"
#include "controls/List_BoxClass.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/ModalRun.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;

// A received name: a leading blank, a NUL inside, a Latin-1 byte and NUL padding.
const std::string Received = std::string(" Pad") + '\0' + '\xE9' + "Bell" + std::string(10, '\0');
// What the user types, and what the store then holds: one "?" per typed character outside
// ASCII, cut to 20 bytes.
const QString Typed = QStringLiteral("Café Ünïcode Glass Pad");
const std::string TypedStored = "Caf? ?n?code Glass P";

std::string nameOf(const Bytes &record)
{
    return std::string(record.begin() + ULK_Program::NameOffset,
                       record.begin() + ULK_Program::NameOffset + ULK_Program::NameLength);
}

// Types the text as key presses carrying it, the way a keyboard layout delivers letters that
// have no key code of their own.
void typeInto(QLineEdit *field, const QString &text)
{
    field->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Pictures for a person to look at, when a folder is named for them.
void saveShot(QWidget &window, const QString &name)
{
    const QByteArray folder = qgetenv("ORVANE_SHOTS_DIR");
    if (!folder.isEmpty())
        window.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/") + name);
}

class UntouchedNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Received.size(), 20u);
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        link = std::make_unique<SynthLink>();
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        writesnd::connectHooks();
        ULK_Program &edit = *Declaration_Module::EVL_EDIT;
        edit.SetData(SimulatedSynth::makeProgram(7, 7));
        edit.SetNameA(Received);
    }
    void TearDown() override
    {
        delete writesnd::existing();
        writesnd::WRITE_TYPE = false;
        platform::ModalRun::setRunner({});
        QSnapShots::SnapPrg.clear();
        FileH::PhC.reset();
        NewLibrary_Module::PLIB.reset();
        link.reset();
        SynthLink::resetTransferState();
        platform::setPreferencesFolder({});
    }

    // Answers the rename window: OK, after typing the text when there is one.
    static void answerRename(const std::optional<QString> &typed)
    {
        platform::ModalRun::setRunner([typed](QDialog &dialog) {
            auto &window = static_cast<renwin &>(dialog);
            EXPECT_FALSE(window.EText()->text().contains(QChar(0))) << "no NUL in the field";
            if (typed) {
                typeInto(window.EText(), *typed);
                Pointer::clickOn(*window.PushButton2());
                return;
            }
            saveShot(window, QStringLiteral("rename-received-name.png"));
            // Return presses OK, the default button.
            QTest::keyClick(window.EText(), Qt::Key_Return);
        });
    }

    // The write dialog, open on the edit program.
    static writesnd &openWriteDialog()
    {
        sysexHooks().showWriteDialog();
        writesnd *dialog = writesnd::existing();
        EXPECT_NE(dialog, nullptr);
        QApplication::processEvents();
        return *dialog;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<SynthLink> link;
};

// Every kind of rename: OK with the field untouched keeps the 20 bytes as they were and sends
// nothing; a typed name goes in as printable ASCII.
TEST_F(UntouchedNames, RenameOkKeepsAnUntouchedNameAndStoresTypedTextAsAscii)
{
    struct Kind
    {
        const char *what;
        std::function<void()> open;
        std::function<std::string()> stored;
        std::function<std::string()> sent;
    };
    const Kind kinds[] = {
        {"a bank slot",
         [] {
             Declaration_Module::X_PROG(3, 7).SetNameA(Received);
             renwin::instance().Set_Rename(Declaration_Module::X_PROG(3, 7), 3, 7, "BN");
         },
         [] { return Declaration_Module::X_PROG(3, 7).Name(); },
         [this] { return nameOf(link->synth.banks[3][7]); }},
        {"the edit program",
         [] {
             Declaration_Module::EVL_EDIT->SetNameA(Received);
             renwin::instance().Set_Rename(*Declaration_Module::EVL_EDIT, 0, 0, "ED");
         },
         [] { return Declaration_Module::EVL_EDIT->Name(); },
         [this] { return nameOf(link->synth.editBuffer); }},
        {"a snapshot",
         [] {
             QSnapShots::SnapPrg.clear();
             QSnapShots::AddSnapShot(*Declaration_Module::EVL_EDIT);
             QSnapShots::SnapPrg[0].SetNameA(Received);
             renwin::instance().Set_Rename(QSnapShots::SnapPrg[0], 0, 0, "SN");
         },
         [] { return QSnapShots::SnapPrg[0].Name(); }, nullptr},
        {"a library record",
         [] {
             Library_Class &library = *NewLibrary_Module::PLIB;
             library.ClearCat(4);
             ULK_Program record;
             record.SetData(SimulatedSynth::makeProgram(1, 1));
             record.SetNameA(Received);
             library.AddItem(record.Data, 4);
             renwin::instance().Set_RenameLib(4, 0, "LL");
         },
         [] { return NewLibrary_Module::PLIB->get_Name(4, 0); }, nullptr},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.what);
        answerRename(std::nullopt);
        const std::size_t sentBefore = link->sent.size();
        kind.open();
        EXPECT_EQ(kind.stored(), Received);
        EXPECT_EQ(link->sent.size(), sentBefore) << "an untouched name was sent";

        answerRename(Typed);
        kind.open();
        EXPECT_EQ(kind.stored(), TypedStored);
        if (kind.sent) {
            EXPECT_EQ(kind.sent(), TypedStored);
        }
    }
}

// The rename window stands open while the synthesizer sends the program of the slot renamed of
// itself, which takes the slot's place in the store and the panel's place: the name typed was
// meant for the program shown, and neither that program's slot nor the panel takes it; the user
// is told, and nothing is sent.
TEST_F(UntouchedNames, ARenameGoesOnlyOntoTheProgramItWasOpenedOn)
{
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });
    ULK_Program arriving;
    arriving.SetData(SimulatedSynth::makeProgram(3, 7));
    arriving.SetCat(4);
    const struct
    {
        const char *what;
        std::function<void()> open;
        std::function<const ULK_Program &()> renamed;
    } kinds[] = {
        {"a bank slot",
         [] { renwin::instance().Set_Rename(Declaration_Module::X_PROG(3, 7), 3, 7, "BN"); },
         []() -> const ULK_Program & { return Declaration_Module::X_PROG(3, 7); }},
        {"the edit program",
         [] { renwin::instance().Set_Rename(*Declaration_Module::EVL_EDIT, 0, 0, "ED"); },
         []() -> const ULK_Program & { return *Declaration_Module::EVL_EDIT; }},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.what);
        told.clear();
        Declaration_Module::X_PROG(3, 7).SetData(SimulatedSynth::makeProgram(1, 1));
        Declaration_Module::X_PROG(3, 7).SetNameA(Received);
        // A category the window need not mend.
        Declaration_Module::X_PROG(3, 7).SetCat(2);
        Declaration_Module::EVL_EDIT->SetData(Declaration_Module::X_PROG(3, 7).Data);
        // The panel shows the slot as received, no edit of the user's.
        Q6_Select_Module::Program_Arrived();
        std::size_t sentBefore = 0;
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            auto &window = static_cast<renwin &>(dialog);
            typeInto(window.EText(), Typed);
            KVL_MIDI_Module::MIDIExclRec(SysexMessage::programDump(arriving.Data, 3, 7));
            ASSERT_EQ(kind.renamed().Data, arriving.Data) << "the program arrived";
            sentBefore = link->sent.size();
            Pointer::clickOn(*window.PushButton2());
        });
        kind.open();
        EXPECT_EQ(kind.renamed().Data, arriving.Data) << "the program that arrived was renamed";
        EXPECT_EQ(link->sent.size(), sentBefore) << "something was sent";
        EXPECT_EQ(told.size(), 1U) << "the user was not told";
    }
    platform::userNotice() = platform::UserNoticeHooks{};
}

TEST_F(UntouchedNames, WriteDialogBankPageKeepsAnUntouchedNameAndStoresTypedTextAsAscii)
{
    for (const bool typing : {false, true}) {
        SCOPED_TRACE(typing ? "typed" : "untouched");
        Declaration_Module::EVL_EDIT->SetNameA(Received);
        writesnd &dialog = openWriteDialog();
        WriteProgContainer &page = *dialog.WriteProg();
        EXPECT_FALSE(page.sper()->text().contains(QChar(0)));
        if (typing)
            typeInto(page.sper(), Typed);
        else
            saveShot(dialog, QStringLiteral("write-dialog-received-name.png"));
        page.Combo_BNK()->selectRow(4);
        page.Combo_PRG()->selectRow(12);
        Pointer::clickOn(*dialog.oks());
        const std::string expected = typing ? TypedStored : Received;
        EXPECT_EQ(nameOf(link->synth.banks[4][12]), expected);
        EXPECT_EQ(Declaration_Module::X_PROG(4, 12).Name(), expected);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Name(), expected);
        ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
    }
}

TEST_F(UntouchedNames, WriteDialogPhantomPageKeepsAnUntouchedNameAndStoresTypedTextAsAscii)
{
    FileH::PhC = std::make_unique<PhantomClass>();
    PhantomClass &collection = *FileH::PhC;
    collection.uCount = -1;
    for (int bank = 0; bank < 2; ++bank) {
        Bytes data;
        for (int p = 0; p < 100; ++p) {
            const Bytes program = SimulatedSynth::makeProgram(bank, p);
            data.insert(data.end(), program.begin(), program.end());
        }
        ASSERT_TRUE(collection.add_Bank(data, "Bank " + std::to_string(bank)));
    }
    for (const bool typing : {false, true}) {
        SCOPED_TRACE(typing ? "typed" : "untouched");
        Declaration_Module::EVL_EDIT->SetNameA(Received);
        writesnd &dialog = openWriteDialog();
        Pointer::clickOn(*dialog.But_PHANTOM());
        dialog.Event_Activate();
        WritePhantomContainer &page = *dialog.WritePhan();
        EXPECT_FALSE(page.sper()->text().contains(QChar(0)));
        if (typing)
            typeInto(page.sper(), Typed);
        page.Combo_Bank()->selectRow(1);
        page.Combo_Prog()->selectRow(33);
        Pointer::clickOn(*dialog.oks());
        EXPECT_EQ(nameOf(collection.get_prgData(1, 33)), typing ? TypedStored : Received);
        ASSERT_TRUE(QTest::qWaitFor([] { return writesnd::existing() == nullptr; }, 2000));
    }
}

// The dialog that files the synthesizer's edit buffer in the library: the same rule.
TEST_F(UntouchedNames, AddToLibraryOkKeepsAnUntouchedNameAndStoresTypedTextAsAscii)
{
    Library_Class &library = *NewLibrary_Module::PLIB;
    library.ClearCat(0);
    ULK_Program received;
    received.SetData(SimulatedSynth::makeProgram(2, 2));
    received.SetNameA(Received);
    received.SetCat(0);
    for (const bool typing : {false, true}) {
        SCOPED_TRACE(typing ? "typed" : "untouched");
        AddToWin &dialog = AddToWin::instance();
        dialog.AddToLib(received);
        EXPECT_FALSE(dialog.EText()->text().contains(QChar(0)));
        if (typing)
            typeInto(dialog.EText(), Typed);
        Pointer::clickOn(*dialog.PushButton2());
        ASSERT_GT(library.getCatSize(0), 0);
        EXPECT_EQ(library.get_Name(0, library.getCatSize(0) - 1), typing ? TypedStored : Received);
    }
}

} // namespace
