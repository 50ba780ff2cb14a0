/*
 * Sends drag and drop events to widgets and checks which files FileDrop takes for a given kind of
 * target and what is loaded from them. Hooks set by the fixture collect the outcome: a program
 * goes into edited, a set of banks into banks with its path in caption. Some tests install
 * FileDrop on a widget and let Qt deliver the events, others call its helpers directly as a window
 * with its own event handlers would. Accepting a drop and loading its file are separate results,
 * so tests check the flags as well as the collected data and the messages in told.
 */
#include "files/FilesFixture.h"

#include "files/KVL_FileL_Module.h"
#include "files/ui/FileDrop.h"
#include "midi/SysexMessage.h"
#include "model/ModelHooks.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"

#include <QApplication>
#include <QByteArray>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using platform::ByteBuffer;

// Drag and drop events sent straight to a widget, as the system sends them when files are
// dragged onto the editor from outside.
class DroppedOnWindows : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // GetData is copied into edited, so tests can compare the bytes after the program itself
        // is gone.
        modelHooks().sendEditProgram.set(
            [this](const ULK_Program &program, bool) { edited.push_back(program.GetData()); });
        files::fileHooks().Load_BanksToBanks.set(
            [this](const ByteBuffer &records, const std::string &name, int) {
                banks = records;
                caption = name;
            });
    }

    void TearDown() override
    {
        // The hook captured this fixture and must be removed before the fixture is destroyed.
        modelHooks().sendEditProgram.reset();
        KVL_FileL_Module::FILEMANFileName.clear();
        FilesTest::TearDown();
    }

    std::string file(const std::string &name, const ByteBuffer &bytes)
    {
        const auto path = (folder() / name).string();
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_EQ(platform::writeFileAtomically(path, bytes), "");
        return path;
    }

    static std::unique_ptr<QMimeData> filesData(const std::vector<std::string> &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const auto &path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        data->setUrls(urls);
        return data;
    }

    // Sends a drag enter and, when it was accepted, a drop; returns whether each was accepted.
    static std::pair<bool, bool> dragAndDrop(QWidget &target, const QMimeData &data)
    {
        // The event keeps a pointer to the mime data without owning it, so the data has to live
        // until both events have been handled.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &enter);
        // A system sends no drop to a target that refused the drag, so none is sent here either.
        if (!enter.isAccepted())
            return {false, false};
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &drop);
        return {true, drop.isAccepted()};
    }

    std::vector<ByteBuffer> edited;
    ByteBuffer banks;
    std::string caption;
};

TEST_F(DroppedOnWindows, PanelTakesSingleProgramFilesOnly)
{
    QWidget panel;
    FileDrop::install(&panel, "ProgEdit");
    // Qt passes drags on to widgets that accept drops, so install has to switch this on.
    EXPECT_TRUE(panel.acceptDrops());

    const auto program = file("Pad.q6_p", SysexMessage::programDump(record(3), 6, 60));
    const auto sysex = file("Pad.syx", SysexMessage::editBufferDump(record(4)));
    // Filler bytes are enough, as the panel is expected to refuse this file before any loading.
    const auto banksFile = file("All.orvane_6", ByteBuffer(2000, 1));

    EXPECT_EQ(dragAndDrop(panel, *filesData({sysex, banksFile})), std::make_pair(false, false));
    EXPECT_TRUE(edited.empty());

    // Among several files the first of the panel's type is loaded.
    EXPECT_EQ(dragAndDrop(panel, *filesData({sysex, program})), std::make_pair(true, true));
    // The file held the record wrapped in a program dump; what arrives is the bare record.
    EXPECT_EQ(edited, std::vector<ByteBuffer>{record(3)});
    EXPECT_TRUE(banks.empty());
    EXPECT_TRUE(told.empty());

    // Text or web addresses are no files.
    QMimeData text;
    // The text is the path of a valid program file, which shows that a path given as text does not
    // count.
    text.setText(QString::fromStdString(program));
    EXPECT_EQ(dragAndDrop(panel, text), std::make_pair(false, false));
    EXPECT_EQ(dragAndDrop(panel, *filesData({})), std::make_pair(false, false));
    QMimeData web;
    // The name ends in the right extension, but the address is not a local file.
    web.setUrls({QUrl("https://example.org/Pad.q6_p")});
    EXPECT_EQ(dragAndDrop(panel, web), std::make_pair(false, false));
    EXPECT_EQ(edited.size(), 1u);
}

TEST_F(DroppedOnWindows, BankListsOpenAllBanksFilesInThePresetLoader)
{
    ByteBuffer payload;
    // The records differ by their number, so a wrong order or a missing record would change the
    // payload.
    for (int i = 0; i < 500; ++i) {
        const auto r = record(i);
        payload.insert(payload.end(), r.begin(), r.end());
    }
    const auto path =
        file("My Banks.ORVANE_6",
             KVL_FileL_Module::Tagged_Section(KVL_FileL_Module::AllDataTags, payload));
    QWidget lists;
    FileDrop::install(&lists, "AllData");
    EXPECT_EQ(dragAndDrop(lists, *filesData({path})), std::make_pair(true, true));
    // The hook receives the payload alone, with the section tags taken off.
    EXPECT_EQ(banks, payload);
    EXPECT_EQ(caption, path);
    EXPECT_TRUE(edited.empty());
}

TEST_F(DroppedOnWindows, WindowsWithTheirOwnEventsCallTheHelpers)
{
    // Here the file is a bare record, while the panel test wraps it in a dump; both forms load.
    const auto program = file("Lead.q6_p", record(8));
    const auto data = filesData({program});
    EXPECT_EQ(FileDrop::droppedFile(data.get(), "ProgEdit"), program);
    // The right file for the wrong kind, an unknown kind and missing mime data all give an empty
    // path.
    EXPECT_EQ(FileDrop::droppedFile(data.get(), "AllData"), "");
    EXPECT_EQ(FileDrop::droppedFile(data.get(), "Other"), "");
    EXPECT_EQ(FileDrop::droppedFile(nullptr, "ProgEdit"), "");

    // QDragEnterEvent derives from QDragMoveEvent, so one helper can serve both events.
    QDragMoveEvent move(QPoint(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    EXPECT_TRUE(FileDrop::dragEnter(&move, "ProgEdit"));
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    EXPECT_TRUE(FileDrop::drop(&drop, "ProgEdit"));
    EXPECT_EQ(edited, std::vector<ByteBuffer>{record(8)});

    // A damaged program file is accepted as a drop but loads nothing and is passed over.
    const auto damaged = file("Broken.q6_p", ByteBuffer(1030, 0));
    const auto damagedData = filesData({damaged});
    QDropEvent second(QPointF(1, 1), Qt::CopyAction, damagedData.get(), Qt::LeftButton, {});
    // The result tells whether something was loaded, not whether the drop was accepted.
    EXPECT_FALSE(FileDrop::drop(&second, "ProgEdit"));
    EXPECT_EQ(edited.size(), 1u);
    EXPECT_TRUE(told.empty());
}

} // namespace

namespace {

// A file URL as a file manager puts it in the drag: the name's bytes percent-encoded, so a
// folder whose name is not UTF-8 comes through as it is.
QUrl urlOfBytes(const std::filesystem::path &path)
{
    // Works on the raw bytes of the path: 0xE9 becomes %E9 and a space %20, while the slash is
    // exempt so that the folders stay separate.
    return QUrl::fromEncoded("file://" + QByteArray(path.c_str()).toPercentEncoding("/"));
}

TEST_F(DroppedOnWindows, AFileInAFolderWhoseNameIsNotUtf8IsDroppedFromWhereItIs)
{
    // The bytes 0xE9 and 0xFF make this name invalid as UTF-8, so a conversion to QString and back
    // would lose it.
    const auto odd = folder() / std::string("Sounds \xe9t\xe9 \xff");
    std::filesystem::create_directory(odd);
    // Qt cannot remove what it cannot name.
    struct RemoveAfter
    {
        std::filesystem::path path;
        // Runs at the end of the test body, before the fixture removes its folder.
        ~RemoveAfter() { std::filesystem::remove_all(path); }
    } removeAfter{odd};
    ASSERT_EQ(platform::writeFileAtomically(odd / "Pad.q6_p", record(5)), "");
    QMimeData data;
    data.setUrls({urlOfBytes(odd / "Pad.q6_p")});
    EXPECT_EQ(FileDrop::droppedFile(&data, "ProgEdit"), (odd / "Pad.q6_p").string());
    QWidget panel;
    FileDrop::install(&panel, "ProgEdit");
    EXPECT_EQ(dragAndDrop(panel, data), std::make_pair(true, true));
    EXPECT_EQ(edited, std::vector<ByteBuffer>{record(5)});
    EXPECT_TRUE(told.empty()) << told.front();
}

TEST_F(DroppedOnWindows, AGigabyteFileIsRefusedAtOnceWithItsNameAndSize)
{
    const auto huge = folder() / "Huge.q6_p";
    {
        std::ofstream out(huge, std::ios::binary);
    }
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30); // sparse
    QMimeData data;
    data.setUrls({urlOfBytes(huge)});
    QWidget panel;
    FileDrop::install(&panel, "ProgEdit");
    const auto started = std::chrono::steady_clock::now();
    // The drop is accepted because the name fits; the refusal shows up as a message and an empty
    // edited.
    EXPECT_EQ(dragAndDrop(panel, data), std::make_pair(true, true));
    // The time limit makes sure that the size is checked before the content is read.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(edited.empty());
    ASSERT_EQ(told.size(), 1U);
    // 1 shifted left by 30 is 1073741824 bytes, which is exactly 1.0 when divided by 1024 three
    // times.
    EXPECT_NE(told[0].find("\"Huge.q6_p\" is 1.0 GB (1073741824 bytes)"), std::string::npos)
        << told[0];
}

} // namespace
