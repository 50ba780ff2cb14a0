/*
 * Puts a simulated synthesizer directly behind the editor's transfer services. What the editor
 * sends is logged in sent and arrivals and handed to synth, and the replies come back over the
 * event loop into KVL_MIDI_Module. The services and the editor's state are static, so they are
 * reset both when a link is made and when it goes, and a second link made meanwhile would take
 * over the first one's services. Lost output is played either by a flag or by a SynthPort that
 * goes away.
 */
#include "support/SynthLink.h"

#include "banks/SlotWrites.h"
#include "keyboard/Key_Piano_Module.h"
#include "midi/Declarations.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/newUpdateModule.h"
#include "platform/core/Timer.h"
#include "platform/core/UserQuestion.h"
#include "support/SynthPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

void SynthLink::resetTransferState()
{
    sysexHooks() = SysexHooks{};
    platform::userQuestion().ask.reset();
    // Fresh services also drop the handlers of an earlier link, which capture that link's address.
    TransferLink::services() = TransferLink::Services{};
    Key_Piano_Module::MIDI_CH = 0;
    TransferLink::Receive_TYPE = -1;
    TransferLink::onLineTest();
    Declarations::GONOT = false;
    Program_Module::Receive_ON = false;
    Program_Module::Cur_SBn = 0;
    Program_Module::Cur_SPr = 0;
    Q6_Select_Module::Forget_Selection_After_Write();
    Q6_Select_Module::Forget_Selection();
    SlotWrites::forget();
    TransferLink::panelReplaced();
    KVL_MIDI_Module::WRITE_ADD_toLIB = false;
    KVL_MIDI_Module::WRITE_ADD_toPHAN = false;
    KVL_MIDI_Module::WRITE_ADD_toWRITE = false;
    KVL_MIDI_Module::WRITE_ADD_toSAVE = false;
    Declaration_Module::MIDIOutXBuffer.clear();
    Declaration_Module::OKSelect = 0;
    Declaration_Module::TimeIntRP = 0;
    newUpdateModule::undoMenu() = newUpdateModule::UndoMenuHooks{};
    newUpdateModule::UNDO_PARAM.reset();
    newUpdateModule::undoHistory();

    // The editor's store starts with its own programs, unlike the synthesizer's.
    Declaration_Module::X_PROG.clear();
    // Zeroed programs differ from what SimulatedSynth::makeProgram builds, so a test can tell
    // whether a slot was really received.
    for (int bank = 0; bank < 10; ++bank)
        for (int program = 0; program < 100; ++program) {
            ULK_Program empty;
            empty.SetData(platform::ByteBuffer(1024, 0));
            Declaration_Module::X_PROG.put(bank, program, empty);
        }
    Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
    Declaration_Module::EVL_EDIT->SetData(platform::ByteBuffer(1024, 0));
    // The fresh panel is no edit of the user's: what an earlier test showed is not compared with
    // it.
    Q6_Select_Module::Program_Arrived();
}

SynthLink::SynthLink()
{
    // This has to come before the handlers are set, since it replaces the services that hold them.
    resetTransferState();
    auto &services = TransferLink::services();
    services.sendSysex.set([this](const platform::ByteBuffer &message) {
        // A refused message returns before it is logged, so sent holds only the SysEx that got
        // through.
        if (!outputOpen)
            return false;
        if (m_port && !m_port->send(message))
            return false;
        sent.push_back(message);
        // Every push to sent is paired with one to arrivals; programDumpArrivals relies on that.
        arrivals.push_back(platform::Timer::nowMilliseconds());
        synth.receive(message);
        return true;
    });
    // Channel messages report no result, and neither outputOpen nor the port is asked: they reach
    // the synthesizer even while SysEx is refused.
    services.sendControlChange.set([this](int status, int data1, int data2) {
        const platform::ByteBuffer message{static_cast<std::uint8_t>(status),
                                           static_cast<std::uint8_t>(data1),
                                           static_cast<std::uint8_t>(data2)};
        sent.push_back(message);
        arrivals.push_back(platform::Timer::nowMilliseconds());
        synth.receive(message);
    });
    services.sendProgramChange.set([this](int status, int program) {
        const platform::ByteBuffer message{static_cast<std::uint8_t>(status),
                                           static_cast<std::uint8_t>(program)};
        sent.push_back(message);
        arrivals.push_back(platform::Timer::nowMilliseconds());
        synth.receive(message);
    });
    synth.setReplySink([this](const platform::ByteBuffer &reply) {
        // Counted before the editor handles the reply, so code that waits inside that handling
        // already sees it.
        ++dispatched;
        KVL_MIDI_Module::MIDIExclRec(reply);
    });
}

SynthLink::~SynthLink()
{
    // The handlers capture this link, so they are cleared here, while its members still exist.
    m_port.reset();
    resetTransferState();
}

// Only the first match is replaced, and only for PortGone; other text comes back unchanged.
std::string SynthLink::toldAfter(Loss loss, std::string told)
{
    const std::string choose = "Choose the synthesizer's port in MIDI Setup.";
    const std::size_t at = told.find(choose);
    if (loss == Loss::PortGone && at != std::string::npos)
        told.replace(at, choose.size(),
                     "The editor waits for the chosen port \"Synth\" and connects to it once it "
                     "is there, or choose another port in MIDI Setup.");
    return told;
}

const char *SynthLink::lossName(Loss loss)
{
    return loss == Loss::OutputClosed ? "output closed" : "port gone";
}

void SynthLink::loseOutput(Loss loss)
{
    if (loss == Loss::OutputClosed) {
        outputOpen = false;
        return;
    }
    // The port is made at the first such loss and kept, so SysEx goes through it from then on,
    // after restoreOutput as well.
    if (!m_port)
        m_port = std::make_unique<SynthPort>();
    m_port->goes();
}

void SynthLink::restoreOutput()
{
    outputOpen = true;
    if (m_port)
        m_port->back();
}

// The count is compared with the running total, not with new replies: after two, waiting for one
// more means passing 3. The timeout runs on real time, whatever clock the timers use.
bool SynthLink::waitForReplies(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (dispatched < count && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return dispatched >= count;
}

std::vector<std::int64_t> SynthLink::programDumpArrivals() const
{
    // A test may have cleared sent: its messages are the last ones that arrived.
    const std::size_t cleared = arrivals.size() - sent.size();
    std::vector<std::int64_t> times;
    // With five arrivals and two messages left in sent, cleared is 3 and sent[0] pairs with
    // arrivals[3]. Checking the size first keeps the type byte from being read in short messages.
    for (std::size_t i = 0; i < sent.size(); ++i)
        if (sent[i].size() == 1178 && sent[i][3] == 0x02)
            times.push_back(arrivals[cleared + i]);
    return times;
}
