// An OS update is on its way to the synthesizer when the editor is ended from outside (kill,
// Ctrl+C, the terminal closing, the desktop session's end): the files are saved at once, the
// status line and the update's own window (in front of the bank manager it was started from)
// say that the editor ends once the update has finished and how much is left, the update goes
// on to its last message, and only then does the editor end.

#include "AppFixture.h"

#include "editor/TopFrame.h"
#include "support/Pointer.h"
#include "update/ui/ADOSUP.h"
#include "update/ui/M_UP.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace endDuringUpdate {

using Bytes = platform::ByteBuffer;

constexpr std::size_t Messages = 150;
constexpr std::size_t MessageBytes = 32;
// Arrived when the end comes.
constexpr std::size_t EndAfter = 19;
const std::string Waiting = "The editor ends once the OS update has finished: ";

enum class End { Kill, CtrlC, Hangup, Session };

std::string nameOf(End end)
{
    switch (end) {
    case End::Kill:
        return "Kill";
    case End::CtrlC:
        return "CtrlC";
    case End::Hangup:
        return "Hangup";
    case End::Session:
        return "SessionEnd";
    }
    return {};
}

void PrintTo(End end, std::ostream *out)
{
    *out << nameOf(end);
}

Bytes updateMessage(std::size_t number)
{
    Bytes bytes(MessageBytes);
    bytes[0] = 0xF0;
    bytes[1] = 0x01;
    bytes[2] = 0x39;
    for (std::size_t i = 3; i + 1 < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((number * 7 + i) & 0x7F);
    bytes.back() = 0xF7;
    return bytes;
}

class EndDuringUpdate : public AppRun, public ::testing::WithParamInterface<End>
{
protected:
    void SetUp() override
    {
        AppRun::SetUp();
        m_interrupt = std::signal(SIGINT, SIG_DFL);
        m_waits = M_UP::waits();
        M_UP::waits() = {50, 50, 50};
        AppStartup::_WatchEndRequests();
        startPastSplash();
        // A change of the user's, not saved yet.
        Declaration_Module::X_PROG(3, 7).SetNameA("Before The End");
    }

    void TearDown() override
    {
        platform::ModalRun::setRunner({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppStartup::_StopWatchingEndRequests();
        std::signal(SIGINT, m_interrupt);
        Additions_Module::sessionDataCommitted = false;
        M_UP::waits() = m_waits;
        AppRun::TearDown();
    }

    // The messages of the update that reached the synthesizer, in order from the first.
    std::size_t updateArrived() const
    {
        std::size_t arrived = 0;
        for (const Bytes &message : sentToSynth())
            if (arrived < Messages && message == updateMessage(arrived))
                ++arrived;
        return arrived;
    }

    void endFromOutside(End end)
    {
        switch (end) {
        case End::Kill:
            std::raise(SIGTERM);
            break;
        case End::CtrlC:
            std::raise(SIGINT);
            break;
        case End::Hangup:
            std::raise(SIGHUP);
            break;
        case End::Session:
            ASSERT_NO_FATAL_FAILURE(sessionSaveRequested());
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
            break;
        }
    }

    std::filesystem::file_time_type bankSaved() const
    {
        std::error_code error;
        return std::filesystem::last_write_time(PreSave_Module::userFilePath(), error);
    }

private:
    void (*m_interrupt)(int) = SIG_DFL;
    M_UP::Waits m_waits;
};

TEST_P(EndDuringUpdate, TheUpdateCompletesThenTheEditorEndsWithItsFilesSaved)
{
    const End end = GetParam();
    Bytes file;
    for (std::size_t n = 0; n < Messages; ++n) {
        const Bytes message = updateMessage(n);
        file.insert(file.end(), message.begin(), message.end());
    }
    const std::string path = m_folder.filePath("os-update.syx").toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()),
               static_cast<std::streamsize>(file.size()));
    files::fileHooks().chooseFileToOpen.set(
        [&path](const std::string &, const std::string &, const std::string &) { return path; });
    std::size_t arrivedAtTheQuit = 0;
    EditX::setQuitAction([&] {
        ++quits;
        arrivedAtTheQuit = updateArrived();
    });

    const auto savedBefore = bankSaved();
    bool ended = false;
    std::size_t arrivedWhenSaved = Messages;
    std::vector<std::string> shown;
    // What the update's window said of the end while it sent, and after.
    std::vector<std::string> shownOnTheUpdate;
    std::string shownPastTheSending;
    QTimer looking;
    QObject::connect(&looking, &QTimer::timeout, [&] {
        const std::size_t arrived = updateArrived();
        if (!ended && arrived >= EndAfter) {
            ended = true;
            endFromOutside(end);
        }
        if (ended && arrivedWhenSaved == Messages && bankSaved() != savedBefore)
            arrivedWhenSaved = arrived;
        if (TopFrame *frame = TopFrame::current()) {
            const std::string text = frame->MidiStatus()->toolTip().toStdString();
            if (shown.empty() || shown.back() != text)
                shown.push_back(text);
        }
        if (const M_UP *update = M_UP::openInstance(); update && update->isVisible()) {
            std::string text;
            for (const QLabel *label : update->findChildren<QLabel *>())
                if (label->isVisible() && label->text().startsWith(QString::fromStdString(Waiting)))
                    text = label->text().toStdString();
            if (update->phase() == M_UP::Phase::Sending) {
                if (shownOnTheUpdate.empty() || shownOnTheUpdate.back() != text)
                    shownOnTheUpdate.push_back(text);
            } else if (!text.empty()) {
                shownPastTheSending = text;
            }
        }
    });
    looking.start(1);
    // The user's part: the file from the chooser, then Start; the window stays until it closes.
    platform::ModalRun::setRunner([](QDialog &dialog) {
        if (auto *chooser = dynamic_cast<ADOSUP *>(&dialog)) {
            Pointer::clickOn(*chooser->PushBut(2));
        } else if (auto *transfer = dynamic_cast<M_UP *>(&dialog)) {
            Pointer::clickOn(*transfer->StartCom());
            const QPointer<M_UP> open(transfer);
            waitUntil([&] { return !open || !open->isVisible() || Additions_Module::QUITED; },
                      120000);
        }
    });
    // The bank manager's Help menu holds the OS updater.
    P_BANK::showBankManager();
    ASSERT_NE(P_BANK::existing(), nullptr);
    P_BANK::existing()->menuItem("Help_OSUpdate")->trigger();
    ASSERT_TRUE(ended) << "the update was over before the end came";
    ASSERT_TRUE(waitUntil([&] { return quits > 0; }, Patience));
    looking.stop();

    // The whole update arrived, and only then did the editor end.
    EXPECT_EQ(updateArrived(), Messages);
    EXPECT_EQ(arrivedAtTheQuit, Messages);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Additions_Module::QUITED);
    EXPECT_TRUE(told.empty()) << told.front();
    // The files were saved while the update went on.
    EXPECT_LT(arrivedWhenSaved, Messages) << "the files were saved only once the update was over";
    // The status line said so, with what was left.
    std::vector<std::string> waiting;
    for (const std::string &text : shown)
        if (text.rfind(Waiting, 0) == 0)
            waiting.push_back(text);
    ASSERT_FALSE(waiting.empty()) << "the status line said nothing of the update";
    EXPECT_EQ(waiting.front().substr(waiting.front().find(" of ")),
              " of " + std::to_string(Messages) + " messages left")
        << waiting.front();
    EXPECT_GT(std::stoul(waiting.front().substr(Waiting.size())), 0U) << waiting.front();
    const std::string last = TopFrame::current()->MidiStatus()->toolTip().toStdString();
    EXPECT_EQ(last.rfind(Waiting, 0), std::string::npos) << last;
    // So did the update's window, counting down, and it said nothing of it once it had sent all.
    std::vector<std::size_t> left;
    for (const std::string &text : shownOnTheUpdate)
        if (!text.empty()) {
            EXPECT_EQ(text.substr(text.find(" of ")),
                      " of " + std::to_string(Messages) + " messages left")
                << text;
            left.push_back(std::stoul(text.substr(Waiting.size())));
        }
    ASSERT_FALSE(left.empty()) << "the update's window said nothing of the end";
    EXPECT_GT(left.front(), 0U);
    EXPECT_TRUE(std::is_sorted(left.rbegin(), left.rend())) << "the count went up";
    EXPECT_LT(left.back(), left.front()) << "the count stood still";
    EXPECT_EQ(shownPastTheSending, "");

    // The next start finds the user's change.
    resetModules();
    PreSave_Module::forgetLoadState();
    PreSave_Module::PreLoad_User();
    EXPECT_EQ(Declaration_Module::X_PROG(3, 7).trimName(), "Before The End");
}

INSTANTIATE_TEST_SUITE_P(Ways, EndDuringUpdate,
                         ::testing::Values(End::Kill, End::CtrlC, End::Hangup, End::Session),
                         [](const ::testing::TestParamInfo<End> &way) {
                             return nameOf(way.param);
                         });

} // namespace endDuringUpdate
