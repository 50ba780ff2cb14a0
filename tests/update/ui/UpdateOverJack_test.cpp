// End-to-end: an update file chosen in the chooser travels over the real port layer (RtMidi on
// JACK) to a second JACK client, which records what arrives.

#include "files/FileHooks.h"
#include "files/KVL_FileL_Module.h"
#include "files/MidiSettingsFile.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/TransferLink.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/ModalRun.h"
#include "support/JackSuite.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"
#include "support/Pointer.h"
#include "update/OS_Update_Module.h"
#include "update/ui/ADOSUP.h"
#include "update/ui/M_UP.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Bytes = platform::ByteBuffer;

class UpdateOverJack : public JackSuite
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(started) << "the JACK test server did not start: " << server->error();
        ASSERT_TRUE(folder.isValid());
        platform::setPreferencesFolder(folder.path().toStdString());
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        MIDI_Port_Module::setBackend(nullptr);
        MIDI_Port_Module::setSysexPause(10);
        saved = M_UP::waits();
        M_UP::waits() = {50, 50, 50};

        peer = std::make_unique<MidiTestPeer>("Orvane6 Update Peer");
        ASSERT_TRUE(peer->open()) << peer->error();
        std::string failure;
        ASSERT_TRUE(openTheEditorOn(*peer, &failure)) << failure;

        ADOSUP::installHook();
        files::fileHooks().chooseFileToOpen.set([this](const std::string &, const std::string &,
                                                       const std::string &) { return chosen; });
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        platform::userQuestion().ask.set(
            [](const std::string &, bool, bool, bool) { return platform::UserAnswer::OK; });
        platform::ModalRun::setRunner([this](QDialog &dialog) {
            if (auto *chooser = dynamic_cast<ADOSUP *>(&dialog)) {
                Pointer::clickOn(*chooser->PushBut(2));
            } else if (auto *transfer = dynamic_cast<M_UP *>(&dialog)) {
                transferOpened = true;
                // The transfer's clock runs ten times as fast as the wall's: each message still
                // leaves alone after its gap at the wire's pace, but 300 KB take 10 s, not 100,
                // and JACK carries the rest in real time (a few hundred bytes a cycle). On two
                // loaded cores the editor follows the clock at half that pace or less: the wait
                // allows six times the transfer's own time.
                ManualClock clock;
                Pointer::clickOn(*transfer->StartCom());
                QPointer<M_UP> alive(transfer);
                QElapsedTimer wall;
                wall.start();
                qint64 followed = 0;
                EXPECT_TRUE(waitUntil(
                    [&] {
                        const qint64 now = wall.elapsed();
                        clock.advance(static_cast<int>((now - followed) * Faster));
                        followed = now;
                        return !alive || !alive->isVisible();
                    },
                    600000 / Faster));
            }
        });
    }

    void TearDown() override
    {
        platform::ModalRun::setRunner({});
        platform::userNotice() = platform::UserNoticeHooks{};
        platform::userQuestion() = platform::UserQuestionHooks{};
        files::fileHooks() = files::FileHooks{};
        M_UP::waits() = saved;
        MIDI_Port_Module::setBackend(nullptr);
        peer.reset();
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        MIDI_Module::Reset_State();
        platform::setPreferencesFolder({});
    }

    void choose(const std::string &name, const Bytes &bytes)
    {
        chosen = folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(chosen, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        told.clear();
        transferOpened = false;
    }

    static Bytes message(std::size_t length, std::size_t number)
    {
        Bytes bytes(length);
        bytes[0] = 0xF0;
        bytes[1] = 0x01;
        bytes[2] = 0x39;
        for (std::size_t i = 3; i + 1 < length; ++i)
            bytes[i] = static_cast<std::uint8_t>((number * 7 + i) & 0x7F);
        bytes.back() = 0xF7;
        return bytes;
    }

    // What a machine busy with other tests may take to deliver what left; only a failure waits
    // it out.
    static constexpr int Patience = 60000;
    static constexpr int Faster = 10;

    QTemporaryDir folder;
    std::unique_ptr<MidiTestPeer> peer;
    M_UP::Waits saved;
    std::string chosen;
    std::vector<std::string> told;
    bool transferOpened = false;
};

TEST_F(UpdateOverJack, A300KBFileOf256ByteMessagesArrivesByteForByte)
{
    std::vector<Bytes> messages;
    Bytes file;
    for (std::size_t n = 0; n < 1200; ++n) {
        messages.push_back(message(256, n));
        file.insert(file.end(), messages.back().begin(), messages.back().end());
    }
    ASSERT_EQ(file.size(), 307200U);
    choose("os-300k.syx", file);
    KVL_FileL_Module::OSUPDATER();
    EXPECT_TRUE(transferOpened);
    EXPECT_TRUE(told.empty());
    peer->waitForMessages(messages.size(), Patience);
    const std::vector<Bytes> received = peer->received();
    EXPECT_EQ(received.size(), messages.size());
    std::size_t same = 0;
    while (same < received.size() && same < messages.size() && received[same] == messages[same])
        ++same;
    EXPECT_EQ(same, messages.size())
        << "first difference at message " << same << " of " << received.size() << " received";
}

TEST_F(UpdateOverJack, TheLargestMessageAJackPortCarriesArrivesAndALargerOneIsRefused)
{
    const std::size_t carried = MIDI_Port_Module::largestMessage();
    ASSERT_GT(carried, 0U);
    const Bytes largest = message(carried, 1);
    choose("largest.syx", largest);
    KVL_FileL_Module::OSUPDATER();
    EXPECT_TRUE(transferOpened);
    ASSERT_TRUE(peer->waitForMessages(1, Patience));
    EXPECT_EQ(peer->received(), std::vector<Bytes>{largest});
    peer->clearReceived();

    // Refused before the window opens, and nothing leaves.
    const struct
    {
        const char *name;
        Bytes bytes;
    } refused[] = {
        {"oversize.syx", message(carried + 1, 2)},
        {"unframed.syx", {0x01, 0x39, 0x06, 0xF7}},
        {"empty.syx", {}},
    };
    for (const auto &file : refused) {
        SCOPED_TRACE(file.name);
        choose(file.name, file.bytes);
        KVL_FileL_Module::OSUPDATER();
        EXPECT_FALSE(transferOpened);
        EXPECT_EQ(told.size(), 1U);
    }
    // A fence sent after them on the same port arrives after anything they might have sent:
    // once it is in, whatever came before it is all there is.
    const Bytes fence{0xB0, 0x7B, 0x00};
    MIDI_Module::Send_CC(fence[0], fence[1], fence[2]);
    ASSERT_TRUE(peer->waitForMessages(1, Patience));
    EXPECT_EQ(peer->received(), std::vector<Bytes>{fence});
}

} // namespace
