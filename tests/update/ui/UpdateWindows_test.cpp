/*
 * Drives the OS update from the choice of a file to the messages received, over an in-process MIDI
 * system and with nobody at the screen. SetUp answers the file dialog, the notices, the question
 * and the modal runs with lambdas that read the fixture's fields and log what they were given.
 * Some tests set those fields, call OSUPDATER and compare the logs with sentToSynth(); the others
 * load MIDI_Module::SYSEXSTR and open the transfer window themselves. Waits, hooks and windows are
 * shared by the whole process, so TearDown has to put them back before the next test.
 */
#include "midi/MidiFixture.h"

#include "files/FileHooks.h"
#include "files/KVL_FileL_Module.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/ModalRun.h"
#include "support/MidiTestPeer.h"
#include "support/Pointer.h"
#include "update/OS_Update_Module.h"
#include "update/ui/ADOSUP.h"
#include "update/ui/M_UP.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;
using platform::ByteBuffer;

// Builds a framed message of exactly the given length, with tag as its filler. From five bytes up
// it also carries the header F0 01 39, so sysex(6, 0x05) gives F0 01 39 05 05 F7. The length must
// be at least 2, one byte each for F0 and F7, and the tag below 0x80 to count as a data byte.
ByteBuffer sysex(std::size_t length, std::uint8_t tag)
{
    ByteBuffer bytes(length, tag);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    if (length >= 5) {
        bytes[1] = 0x01;
        bytes[2] = 0x39;
    }
    return bytes;
}

// The update windows over the in-process MIDI system, with the open dialog, the notices, the
// question and the modal runs answered here. A test says what the runner does with the
// transfer window; the chooser's runner presses its update button.
class UpdateWindows : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        // As on ALSA and JACK, the port layer hands over whole messages.
        midi->setPartialSysex(false);
        openSynth();
        // Kept before the ASSERT below can leave SetUp early: TearDown runs even then and writes
        // this value back.
        saved = M_UP::waits();
        // Milliseconds, short so that the tests run fast. The first is the wait between Start and
        // the first message; the second is the pause before the window closes itself.
        M_UP::waits() = {20, 30, 10};
        ASSERT_TRUE(m_files.isValid());
        ADOSUP::installHook();
        // The lambdas capture the fixture and read chosen and answer when they are called, so a
        // test can change either between two runs.
        files::fileHooks().chooseFileToOpen.set(
            [this](const std::string &title, const std::string &filter, const std::string &) {
                dialogTitles.push_back(title + " | " + filter);
                return chosen;
            });
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        platform::userQuestion().ask.set([this](const std::string &text, bool, bool, bool) {
            asked.push_back(text);
            return answer;
        });
        // Stands in for the event loop of a modal dialog: the dialog's run lasts as long as this
        // call. A transfer window without an onTransfer is therefore left at once, with Start not
        // pressed.
        platform::ModalRun::setRunner([this](QDialog &dialog) {
            shown.push_back(dialog.windowTitle().toStdString());
            if (auto *chooser = dynamic_cast<ADOSUP *>(&dialog)) {
                // Where the press leads on to the transfer window, this runner is called again for
                // that window, so shown lists the chooser first. The chooser's state is read here
                // because it is gone once OSUPDATER has returned.
                Pointer::clickOn(*chooser->PushBut(2));
                chooserOpenAfterPress = chooser->isVisible();
            } else if (auto *transfer = dynamic_cast<M_UP *>(&dialog); transfer && onTransfer)
                onTransfer(*transfer);
        });
        // Any value but 0 would do: the refusal test expects 0 afterwards, which then has to come
        // from the code under test.
        OS_Update_Module::OSUPDATETYPE = 5;
    }

    void TearDown() override
    {
        // A failed ASSERT can leave a window open. It is deleted while the hooks and the MIDI
        // fixture still exist, since its timers and destructor may reach for them.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (dynamic_cast<M_UP *>(window) || dynamic_cast<ADOSUP *>(window))
                delete window;
        M_UP::waits() = saved;
        // The lambdas hold a pointer to this fixture, which is destroyed after TearDown; one left
        // in place would be called on a dead object.
        platform::ModalRun::setRunner({});
        platform::userNotice() = platform::UserNoticeHooks{};
        platform::userQuestion() = platform::UserQuestionHooks{};
        files::fileHooks() = files::FileHooks{};
        MidiFixture::TearDown();
    }

    // Writes the bytes under the temporary directory and returns the full path. The stream is a
    // temporary, closed at the end of its statement, so the file is complete on return. A file of
    // the same name is replaced.
    std::string writeFile(const std::string &name, const ByteBuffer &bytes)
    {
        const std::string path = m_files.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Relies on the log kept by SetUp's runner; a window opened with show() leaves no entry there.
    bool transferShown() const
    {
        return std::find(shown.begin(), shown.end(), M_UP::Title) != shown.end();
    }

    // Presses Start and waits until the window has closed itself.
    static void startAndWait(M_UP &window)
    {
        Pointer::clickOn(*window.StartCom());
        QPointer<M_UP> alive(&window);
        ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }, 10000));
    }

    QTemporaryDir m_files;
    M_UP::Waits saved;
    // Path the open dialog hands back; set it before calling OSUPDATER.
    std::string chosen;
    int answer = platform::UserAnswer::OK;
    // What the runner does with the transfer window. It must bring the window to its end itself,
    // because the modal run is over when it returns.
    std::function<void(M_UP &)> onTransfer;
    bool chooserOpenAfterPress = false;
    std::vector<std::string> dialogTitles;
    std::vector<std::string> told;
    std::vector<std::string> asked;
    // Window titles in the order of their modal runs. The Escape test also uses its size as the
    // number of the current opening.
    std::vector<std::string> shown;
};

TEST_F(UpdateWindows, AFileThatIsNotWholeSysexIsRefusedBeforeTheWindowOpens)
{
    // Puts the limit just under the oversize case: 1,024 bytes would pass, 1,025 is the smallest
    // length refused.
    midi->setLargestMessage(1024);
    const struct
    {
        const char *name;
        ByteBuffer bytes;
        const char *reason;
    } cases[] = {
        {"unframed.syx", {0x01, 0x02, 0x03, 0xF0, 0xF7}, "Byte 0 (01 hex) lies outside"},
        {"open.syx", {0xF0, 0x01, 0x39, 0x10}, "has no end (F7)"},
        {"oversize.syx", sysex(1025, 0x22),
         "is 1,025 bytes long; the MIDI system carries at most 1,024"},
        {"empty.syx", {}, "The file is empty."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        shown.clear();
        chosen = writeFile(c.name, c.bytes);
        // A marker for what was loaded before: a refused file must leave it untouched.
        MIDI_Module::SYSEXSTR = {0x55};
        KVL_FileL_Module::OSUPDATER();
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told.front().find(c.reason), std::string::npos) << told.front();
        EXPECT_FALSE(transferShown());
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(MIDI_Module::SYSEXSTR, ByteBuffer{0x55});
        EXPECT_EQ(OS_Update_Module::OSUPDATETYPE, 0);
        // The chooser stays open for another file.
        EXPECT_TRUE(chooserOpenAfterPress);
        EXPECT_EQ(ADOSUP::openInstance(), nullptr);
    }
    // The titles are not cleared between the cases, so this is the dialog of the first one.
    EXPECT_EQ(dialogTitles.front(), "Load Raw Sysex Data | Raw Sysex Data (*.syx)");
    EXPECT_TRUE(sentToSynth().empty());
}

// Escape closes the update file chooser as it closes the tool windows, wherever the keys are in
// it, without a file dialog or anything sent; the chooser opens again as at first.
TEST_F(UpdateWindows, EscapeClosesTheChooserAndItOpensAgain)
{
    const struct
    {
        const char *way;
        int tabs;
    } ways[] = {{"as it opens", 0}, {"after Tab", 1}, {"after Tab twice", 2}};
    std::vector<std::string> openAfterEscape;
    // Replaces SetUp's runner, so the update button is not pressed here. An ASSERT that fails
    // inside leaves just this lambda; the test itself goes on.
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto *chooser = dynamic_cast<ADOSUP *>(&dialog);
        ASSERT_NE(chooser, nullptr);
        // Qt reports a focus widget only for the active window, so the keys have to wait for
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
        // Taken before the title is pushed: with no title logged yet this is ways[0], on the
        // second opening ways[1].
        const auto &way = ways[shown.size()];
        shown.push_back(chooser->windowTitle().toStdString());
        // Asked anew for each key, because Tab moves the focus. When nothing in the chooser has
        // the focus, the key goes to the window itself.
        const auto keys = [chooser] {
            QWidget *focus = QApplication::focusWidget();
            return focus && focus->window() == chooser ? focus : chooser;
        };
        for (int tab = 0; tab < way.tabs; ++tab)
            QTest::keyClick(keys(), Qt::Key_Tab);
        QTest::keyClick(keys(), Qt::Key_Escape);
        if (chooser->isVisible())
            openAfterEscape.push_back(way.way);
    });
    for (std::size_t opening = 0; opening < std::size(ways); ++opening) {
        KVL_FileL_Module::OSUPDATER();
        EXPECT_EQ(ADOSUP::openInstance(), nullptr) << "the chooser is gone once closed";
    }
    // Guards the check below, which would also pass if an opening never reached the runner.
    EXPECT_EQ(shown.size(), std::size(ways)) << "each opening shows the chooser";
    EXPECT_EQ(openAfterEscape, std::vector<std::string>{}) << "open after Escape";
    EXPECT_TRUE(dialogTitles.empty());
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(UpdateWindows, AFileLargerThan4MiBIsRefusedUnread)
{
    chosen = m_files.filePath("huge.syx").toStdString();
    // Grows a one-byte file to 4,194,305 bytes, one over the limit, without building that much
    // data. Its F0 has no F7 after it, so a notice about the size also shows that the size is
    // judged before the framing.
    std::filesystem::resize_file(writeFile("huge.syx", {0xF0}), OS_Update_Module::LargestFile + 1);
    KVL_FileL_Module::OSUPDATER();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told.front().find("4,194,305 bytes; an update is at most 4,194,304"),
              std::string::npos);
    EXPECT_FALSE(transferShown());
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(UpdateWindows, ACheckedFileIsConfirmedThenSentWholeMessageByMessageAtWirePace)
{
    // The lengths add up to 256 + 20 + 300 + 4 + 6 = 586 bytes, and the fourth message alone lacks
    // F0 01 39; the question below quotes both figures. The differing lengths give each gap its
    // own minimum.
    const std::vector<ByteBuffer> messages{sysex(256, 0x01),
                                           sysex(20, 0x02),
                                           sysex(300, 0x03),
                                           {0xF0, 0x7E, 0x00, 0xF7},
                                           sysex(6, 0x05)};
    ByteBuffer file;
    for (const auto &message : messages)
        file.insert(file.end(), message.begin(), message.end());
    chosen = writeFile("os-update.syx", file);
    // First run: the answer Cancel must end it after the question, with the chooser still open and
    // no transfer window.
    answer = platform::UserAnswer::Cancel;
    KVL_FileL_Module::OSUPDATER();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked.front(), "Send the OS update \"os-update.syx\" (586 bytes) to the Orvane-6?\n"
                             "Warning: 1 of 5 messages lack the Orvane-6 header F0 01 39.");
    EXPECT_FALSE(transferShown());
    EXPECT_TRUE(chooserOpenAfterPress);

    answer = platform::UserAnswer::OK;
    Clock::time_point pressed;
    onTransfer = [&](M_UP &window) {
        EXPECT_EQ(window.Stat()->text(), "---");
        // Taken before the click, so that time spent in the click cannot make a correct first wait
        // look too short.
        pressed = Clock::now();
        Pointer::clickOn(*window.StartCom());
        // At once: Start off, Cancel gone, the warning in the status line, nothing sent yet.
        EXPECT_FALSE(window.StartCom()->isEnabled());
        EXPECT_FALSE(window.PushButton1()->isVisible());
        EXPECT_EQ(window.Stat()->text(), M_UP::Transmitting);
        EXPECT_TRUE(sentToSynth().empty());
        // The window deletes itself after closing, so the wait may find it hidden or already gone;
        // the QPointer turns null in the second case.
        QPointer<M_UP> alive(&window);
        ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }, 10000));
    };
    KVL_FileL_Module::OSUPDATER();
    EXPECT_EQ(MIDI_Module::SYSEXSTR, file);
    // Fatal on a mismatch, so the deliveries read below are not empty and line up with messages by
    // index.
    ASSERT_EQ(sentToSynth(), messages);
    const auto deliveries = midi->deliveries("Synth");
    EXPECT_GE(deliveries.front().at - pressed, std::chrono::milliseconds(20));
    // Each gap is measured against the message before it: the second may not come until the 256
    // bytes of the first have had their time on the wire, about 82 ms at MIDI's 320 microseconds a
    // byte. There is no upper bound, so a slow machine does not fail the test.
    for (std::size_t i = 1; i < deliveries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(
            deliveries[i].at - deliveries[i - 1].at,
            std::chrono::milliseconds(OS_Update_Module::wireMilliseconds(messages[i - 1].size())));
    }
    // The chooser closed right after the transfer window.
    EXPECT_FALSE(chooserOpenAfterPress);
    EXPECT_EQ(M_UP::openInstance(), nullptr);
}

TEST_F(UpdateWindows, WithoutAnOutputPortStartSaysSoAndSendsNothing)
{
    MIDI_Port_Module::MIDI_OUT_DEACTIVATE();
    // Something has to be loaded, or the window would refuse to open before the port matters.
    MIDI_Module::SYSEXSTR = sysex(10, 0x01);
    M_UP &window = M_UP::instance();
    ASSERT_TRUE(window.Event_Open());
    window.show();
    window.StartCom_Action();
    EXPECT_EQ(window.Stat()->text(), M_UP::NoOutput);
    EXPECT_TRUE(window.StartCom()->isEnabled());
    // Still Ready with Start enabled, so the user can choose a port and press Start again; Timer1
    // is checked to show that no transfer was set going.
    EXPECT_EQ(window.phase(), M_UP::Phase::Ready);
    EXPECT_FALSE(window.Timer1().mode() == platform::Timer::Mode::Single);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(UpdateWindows, NothingLeavesWhenTheWindowClosesBeforeTheFirstByte)
{
    MIDI_Module::SYSEXSTR = sysex(10, 0x01);
    // Cancel before Start, and a close right after Start, while the 20 ms before the first message
    // are still running.
    const std::function<void(M_UP &)> ways[] = {
        [](M_UP &window) { Pointer::clickOn(*window.PushButton1()); },
        [](M_UP &window) {
            Pointer::clickOn(*window.StartCom());
            window.close();
        },
    };
    for (const auto &way : ways) {
        M_UP &window = M_UP::instance();
        ASSERT_TRUE(window.Event_Open());
        window.show();
        way(window);
        EXPECT_FALSE(window.isVisible());
        // Closing deletes the window: the next opening starts afresh.
        QPointer<M_UP> alive(&window);
        EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }, 1000));
    }
    // The condition is never true, so this just lets 60 ms of events pass: three times the first
    // wait, enough for a timer left running to send its message.
    waitUntil([] { return false; }, 60);
    EXPECT_TRUE(sentToSynth().empty());

    // With nothing loaded the window says so and closes unseen.
    MIDI_Module::SYSEXSTR.clear();
    // ShowModal is the path that gives the notice; the runner logs no transfer title because the
    // window is not run.
    M_UP::instance().ShowModal();
    EXPECT_EQ(told, std::vector<std::string>{"Nothing loaded..."});
    EXPECT_FALSE(transferShown());
}

TEST_F(UpdateWindows, ReturnStartsEscapeDoesNothingAndTheCloseBoxWaitsForThePause)
{
    MIDI_Module::SYSEXSTR = sysex(10, 0x01);
    // A pause of 300 ms instead of 30 leaves time to catch the Pausing phase and try the close box
    // within it.
    M_UP::waits() = {20, 300, 10};
    M_UP &window = M_UP::instance();
    ASSERT_TRUE(window.Event_Open());
    window.show();
    // Sent straight to the window, so the result does not depend on which child has the focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.phase(), M_UP::Phase::Ready);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_EQ(window.phase(), M_UP::Phase::Starting);
    ASSERT_TRUE(waitUntil([&] { return window.phase() == M_UP::Phase::Pausing; }, 3000));
    // Refused while the pause runs: the window stays visible, then closes by itself when the pause
    // is over.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(sentToSynth(), std::vector<ByteBuffer>{MIDI_Module::SYSEXSTR});
    QPointer<M_UP> alive(&window);
    ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }, 5000));
}

// The MIDI system takes every message of the update and says it may have dropped some on their
// way. Where it stood still over them, as a JACK server stopped does (here it drops the fifth to
// the eighth), the window never runs on as if the update were complete and closes by itself; it
// says at once that the update may not have reached Orvane-6, to watch its display and send the
// update again, with every text whole, and waits for Close. Where it only reported a client
// that had not finished its part of a cycle, as a busy machine does by the hundred without a
// loss, every message arrived: the window closes by itself after its pause.
TEST_F(UpdateWindows, AnUpdateSaysItMayNotHaveArrivedOnlyWhereTheSystemStoodStillOverIt)
{
    constexpr std::size_t Count = 20;
    ByteBuffer file;
    for (std::size_t n = 0; n < Count; ++n) {
        const ByteBuffer message = sysex(64, static_cast<std::uint8_t>(n));
        file.insert(file.end(), message.begin(), message.end());
    }
    chosen = writeFile("os-update.syx", file);
    const struct
    {
        const char *name;
        bool standsStill;
        // Messages expected at the synth: 20 - 4 = 16 after the stand-still, all 20 otherwise.
        std::size_t arrived;
    } cases[] = {
        {"a stand-still drops four messages", true, Count - 4},
        {"a client not finished is reported", false, Count},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in one fixture; without this the second would also count the messages of
        // the first.
        midi->clearReceived();
        // From the fifth message handed to the eighth.
        std::size_t handed = 0;
        midiHooks().traffic.set([&](bool outgoing, const ByteBuffer &) {
            if (!outgoing)
                return;
            // handed counts the messages before this one, so 4 stands for the fifth and 8 for the
            // ninth. Dropping thus covers counts 4 to 7, four messages. The last branch is reached
            // only in the case without a stand-still.
            if (handed == 4 && c.standsStill)
                midi->setDropping(true);
            else if (handed == 8 && c.standsStill)
                midi->setDropping(false);
            else if (handed == 8)
                midi->reportClientNotFinished(Clock::now() - std::chrono::milliseconds(500),
                                              Clock::now());
            ++handed;
        });
        bool closedByItself = false;
        std::vector<std::string> shownAtTheEnd;
        onTransfer = [&](M_UP &window) {
            Pointer::clickOn(*window.StartCom());
            QPointer<M_UP> alive(&window);
            // Start hides PushButton1, so its return means that the window waits for Close;
            // otherwise the wait ends when the window closes itself.
            ASSERT_TRUE(waitUntil(
                [&] { return !alive || !alive->isVisible() || alive->PushButton1()->isVisible(); },
                10000));
            closedByItself = !alive || !alive->isVisible();
            if (closedByItself)
                return;
            // Collects the visible labels in the order findChildren gives them; the list expected
            // below is compared in that same order.
            for (const QLabel *label : window.findChildren<QLabel *>()) {
                if (!label->isVisible())
                    continue;
                shownAtTheEnd.push_back(label->text().toStdString());
                SCOPED_TRACE(shownAtTheEnd.back());
                // Whole: on its line, or in the lines it has, and clear of the Close button.
                if (label->wordWrap())
                    EXPECT_LE(label->heightForWidth(label->width()), label->height());
                else
                    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                              label->width());
                EXPECT_FALSE(label->geometry().intersects(window.PushButton1()->geometry()));
            }
            EXPECT_EQ(window.PushButton1()->text(), "Close");
            EXPECT_FALSE(window.StartCom()->isEnabled());
            // Nothing is left to close it by itself.
            EXPECT_EQ(window.TimerPause().mode(), platform::Timer::Mode::Off);
            EXPECT_EQ(window.TimerE().mode(), platform::Timer::Mode::Off);
            Pointer::clickOn(*window.PushButton1());
            EXPECT_FALSE(alive && alive->isVisible());
        };
        KVL_FileL_Module::OSUPDATER();
        EXPECT_EQ(closedByItself, !c.standsStill);
        if (c.standsStill) {
            EXPECT_EQ(shownAtTheEnd,
                      (std::vector<std::string>{
                          "The update may not have reached Orvane-6: watch its display.",
                          "If it does not count from 999 to 0, send the update again.",
                          "Monitor Orvane-6 LED display. It should count from 999 to 0.",
                          "If you are using USB cable, you may have to restart the editor after "
                          "Orvane-6 reboots."}));
        }
        EXPECT_EQ(sentToSynth().size(), c.arrived);
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(M_UP::openInstance(), nullptr);
    }
}

TEST_F(UpdateWindows, APortThatGoesAwayStopsTheTransferAndLetsTheWindowClose)
{
    MIDI_Module::SYSEXSTR.clear();
    // 20 messages of 300 bytes take about 96 ms each on a MIDI line, nearly two seconds in all, so
    // the port can go away after the second with many still to send.
    for (int i = 0; i < 20; ++i) {
        const ByteBuffer message = sysex(300, static_cast<std::uint8_t>(i));
        MIDI_Module::SYSEXSTR.insert(MIDI_Module::SYSEXSTR.end(), message.begin(), message.end());
    }
    M_UP &window = M_UP::instance();
    ASSERT_TRUE(window.Event_Open());
    window.show();
    Pointer::clickOn(*window.StartCom());
    ASSERT_TRUE(waitUntil([&] { return sentToSynth().size() >= 2; }, 3000));
    MIDI_Port_Module::MIDI_OUT_DEACTIVATE();
    // The loss has to end in Finishing, where the button hidden by Start is back and closes the
    // window on a press.
    ASSERT_TRUE(waitUntil([&] { return window.phase() == M_UP::Phase::Finishing; }, 3000));
    EXPECT_EQ(window.Stat()->text(), M_UP::OutputLost);
    EXPECT_LT(sentToSynth().size(), 20U);
    EXPECT_TRUE(window.PushButton1()->isVisible());
    Pointer::clickOn(*window.PushButton1());
    EXPECT_FALSE(window.isVisible());
}

} // namespace
