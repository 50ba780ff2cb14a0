// An OS update on its way over a JACK server that stands still (SIGSTOP) for about two seconds
// and then runs on, beside busy cores: what waited in RtMidi's ring, and what RtMidi placed into
// the port at the first cycles after, may never reach the stand-in, though nothing failed. The
// update's window never ends as after a complete update then: it says that the update may not
// have reached the synthesizer, to watch its display and send the update again, and waits for
// the user's Close.

#include "EditorPanelRun.h"

#include "files/FileHooks.h"
#include "support/BusyCores.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"
#include "update/ui/ADOSUP.h"
#include "update/ui/M_UP.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t Messages = 40;
constexpr std::size_t MessageBytes = 256;

// Of our header, with a type byte the synthesizer takes for nothing of its own.
platform::ByteBuffer updateMessage(std::size_t number)
{
    platform::ByteBuffer bytes(MessageBytes);
    bytes[0] = 0xF0;
    bytes[1] = 0x01;
    bytes[2] = 0x39;
    bytes[3] = 0x40;
    bytes[4] = static_cast<std::uint8_t>(number);
    for (std::size_t i = 5; i + 1 < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((number * 7 + i) & 0x7F);
    bytes.back() = 0xF7;
    return bytes;
}

bool isUpdateMessage(const platform::ByteBuffer &bytes)
{
    return bytes.size() == MessageBytes && bytes[0] == 0xF0 && bytes[3] == 0x40;
}

// A server whose cycles end on time, as one started without options has them.
class UpdateAtAStall : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        cyclingServer.runOn();
        MIDI_Port_Module::KillMIDI();
        peer.reset();
        EditorPanelRun::TearDown();
    }

    JackServer cyclingServer{192000, 1024, false, JackServer::Cycles::Asynchronous};
    std::unique_ptr<SimulatedSynthPeer> peer;
};

TEST_F(UpdateAtAStall, AnUpdateTheServerMayHaveDroppedIsNeverShownComplete)
{
    ASSERT_TRUE(cyclingServer.start()) << cyclingServer.error();
    peer = std::make_unique<SimulatedSynthPeer>();
    ASSERT_TRUE(peer->open()) << peer->error();
    ASSERT_TRUE(startOnJack(*peer));
    endSplash();
    ASSERT_TRUE(waitUntil([&] { return TransferLink::isOnLine(); }, Patience));

    platform::ByteBuffer file;
    for (std::size_t n = 0; n < Messages; ++n) {
        const platform::ByteBuffer message = updateMessage(n);
        file.insert(file.end(), message.begin(), message.end());
    }
    const std::string path = m_folder.filePath("os-update.syx").toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()),
               static_cast<std::streamsize>(file.size()));
    files::fileHooks().chooseFileToOpen.set(
        [&path](const std::string &, const std::string &, const std::string &) { return path; });
    const M_UP::Waits waits = M_UP::waits();
    M_UP::waits() = {50, 50, 50};
    const auto restoreWaits = qScopeGuard([&] { M_UP::waits() = waits; });

    // Half a second after the update's first message was handed, the server stands still for
    // two seconds and runs on from a thread of its own: the editor's main thread may wait for
    // the server meanwhile.
    std::atomic<int> handed = 0;
    std::atomic<Clock::rep> firstHanded = 0;
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        if (outgoing && isUpdateMessage(bytes) && handed++ == 0)
            firstHanded = Clock::now().time_since_epoch().count();
    });
    bool stopped = false;
    int handedAtTheStop = 0;
    std::atomic<int> handedAtTheRun = 0;
    std::atomic<bool> ranOn = false;
    std::thread runningOn;
    const auto joinRunningOn = qScopeGuard([&] {
        if (runningOn.joinable())
            runningOn.join();
    });
    const auto stall = [&] {
        if (stopped || handed == 0 ||
            Clock::now() - Clock::time_point(Clock::duration(firstHanded)) <
                std::chrono::milliseconds(500))
            return;
        cyclingServer.standStill();
        stopped = true;
        handedAtTheStop = handed;
        runningOn = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2000));
            handedAtTheRun = handed.load();
            cyclingServer.runOn();
            ranOn = true;
        });
    };

    // What the user reads once the window is done with the update, and whether it closed by
    // itself as after a complete update.
    bool closedByItself = false;
    std::string status;
    std::vector<std::string> notes;
    bool closeOffered = false;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        if (auto *chooser = dynamic_cast<ADOSUP *>(&dialog)) {
            Pointer::clickOn(*chooser->PushBut(2));
            return;
        }
        auto *transfer = dynamic_cast<M_UP *>(&dialog);
        ASSERT_NE(transfer, nullptr);
        Pointer::clickOn(*transfer->StartCom());
        const QPointer<M_UP> open(transfer);
        ASSERT_TRUE(waitUntil(
            [&] {
                stall();
                return !open || !open->isVisible() || open->PushButton1()->isVisible();
            },
            120000));
        closedByItself = !open || !open->isVisible();
        if (closedByItself)
            return;
        status = transfer->Stat()->text().toStdString();
        for (const QLabel *label : transfer->findChildren<QLabel *>())
            if (label->isVisible() && label != transfer->Stat())
                notes.push_back(label->text().toStdString());
        closeOffered = transfer->PushButton1()->text() == "Close";
        Pointer::clickOn(*transfer->PushButton1());
    });
    const BusyCores busy;
    P_BANK::showBankManager();
    ASSERT_NE(P_BANK::existing(), nullptr);
    P_BANK::existing()->menuItem("Help_OSUpdate")->trigger();
    ASSERT_TRUE(stopped) << "the update was over before the server stood still";
    ASSERT_TRUE(waitUntil([&] { return ranOn.load(); }, Patience));

    // What reached the stand-in, once nothing more comes.
    ASSERT_TRUE(waitUntil(
        [&] {
            return MIDI_Port_Module::waitingMessages() == 0 &&
                   peer->synth.received.size() == peer->received().size();
        },
        Patience));
    std::size_t arrived = 0;
    for (const Bytes &message : peer->received())
        arrived += isUpdateMessage(message) ? 1 : 0;
    std::printf("%zu of %zu update messages reached the stand-in, %d handed while the server "
                "stood still\n",
                arrived, Messages, handedAtTheRun - handedAtTheStop);
    std::fflush(stdout);

    EXPECT_EQ(handed.load(), static_cast<int>(Messages));
    EXPECT_FALSE(closedByItself) << "the window closed by itself as after a complete update, "
                                 << arrived << " of " << Messages << " messages having arrived";
    EXPECT_EQ(status, "The update may not have reached Orvane-6: watch its display.");
    EXPECT_NE(std::find(notes.begin(), notes.end(),
                        "If it does not count from 999 to 0, send the update again."),
              notes.end());
    EXPECT_TRUE(closeOffered);
    EXPECT_EQ(M_UP::openInstance(), nullptr);
    platform::ModalRun::setRunner({});
}

} // namespace
