// Program transfer through the editor's real port layer and receive parser, against the
// simulated synthesizer: first inside the process, then as a second client of a JACK server.

#include "midi/BankReceive.h"
#include "midi/Declarations.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/ModuleNew.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "platform/core/Folders.h"
#include "support/JackServer.h"
#include "support/SimulatedSynthPorts.h"
#include "support/SynthLink.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::ByteBuffer;

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000)
{
    for (int waited = 0; !condition() && waited < timeoutMs; waited += 5)
        QTest::qWait(5);
    return condition();
}

// Transfer's sends go out through the MIDI module, as at start-up.
void connectTransferToMidi()
{
    auto &link = TransferLink::services();
    link.sendSysex.set([](const ByteBuffer &m) { return MIDI_Module::Send_sysex(m); });
    link.sendControlChange.set([](int s, int d1, int d2) { MIDI_Module::Send_CC(s, d1, d2); });
    link.sendProgramChange.set([](int s, int p) { MIDI_Module::Send_PR(s, p); });
}

class TransferOverPorts : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        platform::setPreferencesFolder(folder.path().toStdString());
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        SynthLink::resetTransferState();
        connectTransferToMidi();
        sysexHooks().addToLibrary.set([this](const ULK_Program &p) { library.push_back(p.Data); });
    }

    void TearDown() override
    {
        MIDI_Port_Module::setBackend(nullptr);
        midiHooks() = MidiHooks{};
        MIDI_Module::Reset_State();
        SynthLink::resetTransferState();
        platform::setPreferencesFolder({});
        // Last: the editor's MIDI clients are closed above, and a client still open when its
        // server stops leaves its semaphore in the shared-memory folder for good.
        server.stop();
    }

    // The three exchanges every link must carry, against whichever synthesizer is attached.
    void selectionEditBufferAndBankReceive(SimulatedSynth &synth)
    {
        // A selection is answered with the synthesizer's own version of the slot.
        Q6_Select_Module::SelectBankProgram(5, 7, true);
        ASSERT_TRUE(
            waitFor([&] { return Declaration_Module::EVL_EDIT->Data == synth.banks[5][7]; }));
        EXPECT_EQ(synth.bankSelects, std::vector<int>{5});
        EXPECT_EQ(synth.programChanges, std::vector<int>{7});
        EXPECT_EQ(Declaration_Module::X_PROG(5, 7).Data, synth.banks[5][7]);

        // The synthesizer's edit buffer, asked for, becomes the edit program.
        synth.editBuffer = SimulatedSynth::makeProgram(6, 66);
        KVL_MIDI_Module::Dump_Request(6, 0, 0);
        ASSERT_TRUE(
            waitFor([&] { return Declaration_Module::EVL_EDIT->Data == synth.editBuffer; }));
        EXPECT_TRUE(TransferLink::isOnLine());

        // Record to edit-buffer dump to the synthesizer, and back into the library.
        ULK_Program audition;
        audition.SetData(SimulatedSynth::makeProgram(3, 33));
        Declaration_Module::EVL_EDIT->Send_Edit_Program(audition, false);
        ASSERT_TRUE(waitFor([&] { return synth.editBuffer == audition.Data; }));
        KVL_MIDI_Module::req_DUMP_toLIB();
        ASSERT_TRUE(waitFor([&] { return !library.empty(); }));
        EXPECT_EQ(library.front(), audition.Data);

        // A whole bank, one program at a time.
        BankReceive receive(2);
        receive.setDelaySteps(1);
        bool finished = false;
        receive.finished.set([&] { finished = true; });
        // A JACK server short of time may lose a message; the user would ask again.
        receive.askRetry.set([] { return true; });
        receive.start();
        // The first request has no time-out: without an answer the user presses Start again.
        for (int attempt = 1; attempt < 3 && !waitFor([&] { return finished; }, 3000) &&
                              receive.state() == BankReceive::State::AwaitingFirstReply;
             ++attempt)
            receive.start();
        ASSERT_TRUE(waitFor([&] { return finished; }, 20000));
        for (int program = 0; program < 100; ++program)
            ASSERT_EQ(Declaration_Module::X_PROG(1, program).Data, synth.banks[1][program])
                << program;
    }

    // The editor's ports opened to "Synth" of an in-process MIDI system.
    InProcessMidiBackend &openInProcess()
    {
        auto owned = std::make_unique<InProcessMidiBackend>();
        InProcessMidiBackend &backend = *owned;
        backend.addSource("Synth");
        backend.addDestination("Synth");
        MIDI_Port_Module::setBackend(std::move(owned));
        MIDI_Port_Module::setSysexPause(0);
        MIDI_Port_Module::GetDeviceNames();
        MIDI_Module::MIDI_OUT_NUMBER = 0;
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        MIDI_Module::MIDI_IN_NUMBER = 0;
        MIDI_Port_Module::MIDI_IN_ACTIVATE();
        return backend;
    }

    QTemporaryDir folder;
    std::vector<ByteBuffer> library;
    // The JACK server of the test over JACK, started by the test and stopped in TearDown.
    JackServer server;
};

TEST_F(TransferOverPorts, InProcessPorts)
{
    SimulatedSynthInProcess attached(openInProcess(), "Synth", "Synth");
    selectionEditBufferAndBankReceive(attached.synth);
}

TEST_F(TransferOverPorts, NoParameterIsEchoedWhileAReceivedProgramIsShown)
{
    SimulatedSynthInProcess attached(openInProcess(), "Synth", "Synth");
    // The panel refill moves a control, whose change handler tries to send it.
    bool shown = false;
    sysexHooks().displaySound.set([&](ULK_Program &) {
        ModuleNew::SendParamChange(1, 10, 0, 10, 5, true);
        shown = true;
    });
    KVL_MIDI_Module::Dump_Request(6, 0, 0);
    ASSERT_TRUE(waitFor([&] { return shown; }));
    EXPECT_FALSE(Declarations::GONOT);

    // The user's next change leaves; the port keeps order, so an echo sent before it would
    // have arrived first.
    ModuleNew::SendParamChange(1, 10, 0, 10, 6, true);
    ASSERT_TRUE(waitFor([&] { return !attached.synth.nrpns.empty(); }));
    EXPECT_EQ(attached.synth.nrpns, (std::vector<SimulatedSynth::Nrpn>{{10, 6}}));
}

TEST_F(TransferOverPorts, JackServer)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    MIDI_Port_Module::setBackend(nullptr); // the real RtMidi backend, on JACK
    MIDI_Port_Module::setSysexPause(10);
    MIDI_Module::MIDI_OUT_STRING = peer.inputPortName();
    MIDI_Module::MIDI_IN_STRING = peer.outputPortName();
    MIDI_Port_Module::GetDeviceNames();
    MIDI_Port_Module::Initialize_MIDI();
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    ASSERT_TRUE(MIDI_Port_Module::isInputOpen());
    std::string failure;
    ASSERT_TRUE(waitUntilLinkedWithEditor(peer, &failure)) << failure;
    selectionEditBufferAndBankReceive(peer.synth);
    MIDI_Port_Module::KillMIDI();
}

} // namespace
