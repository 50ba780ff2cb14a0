// Times one bank written through the transmit window over a JACK server (dummy driver) into
// the simulated synthesizer: P = 100 ms between dumps. All 100 dumps must arrive byte for byte
// in slot order, no two closer than P - 2 ms, and the window must close within 2% of
// 100 x P + 300 ms after Start. Prints the figures; the exit status says whether they held.
//
// A measuring tool, not a test: build the target bench_transmit in a Release build and run it.
// With --shots DIR it then runs a second bank and writes pictures of the transmit window in
// mid-run and of the preset loader showing the factory presets into DIR.

#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/BankWindowHooks.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/PstLoader.h"
#include "controls/List_BoxClass.h"
#include "files/MidiSettingsFile.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "platform/gui/ModalRun.h"
#include "support/JackServer.h"
#include "support/MidiTestPeer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Period = 100;
constexpr int Programs = 100;
constexpr int PauseAfterBank = 300;

// The synthesizer's end of the link, noting when each dump reached it (on RtMidi's thread,
// before anything queues it).
class TimedSynthPeer final : public MidiTestPeer
{
public:
    TimedSynthPeer()
        : MidiTestPeer("Orvane6 Simulated Synth")
    {}

    std::vector<Clock::time_point> arrivals() const
    {
        const std::lock_guard lock(m_mutex);
        return m_arrivals;
    }

protected:
    void onMessage(const platform::ByteBuffer &message) override
    {
        {
            const std::lock_guard lock(m_mutex);
            if (message.size() == 1178)
                m_arrivals.push_back(Clock::now());
        }
        record(message);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Clock::time_point> m_arrivals;
};

// Notes when the window hides, which is when it closes.
class CloseWatch final : public QObject
{
public:
    Clock::time_point closedAt{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && closedAt == Clock::time_point{})
            closedAt = Clock::now();
        return QObject::eventFilter(watched, event);
    }
};

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// A second bank at the same pace, pictured when about 40 of its dumps have gone, then the
// preset loader with the factory presets, bank F-2 as source and F 600-699 as destination.
void takeShots(const QString &folder, TimedSynthPeer &peer)
{
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto &window = static_cast<M_TRN &>(dialog);
        QTest::mouseClick(window.StartCom(), Qt::LeftButton);
        waitUntil([&] { return peer.arrivals().size() >= 140; }, 60000);
        window.grab().save(folder + "/transmit-window-mid-run.png");
        QTest::mouseClick(window.PushClose(), Qt::LeftButton);
        waitUntil([&] { return !window.isVisible(); }, 60000);
    });
    Transmit_Support::New_Bank(0).Write_Bank(0, false);
    platform::ModalRun::setRunner(nullptr);

    Transmit_Support::Load_Factory_Presets(false);
    PstLoader &loader = PstLoader::instance();
    QTest::qWait(200);
    loader.grab().save(folder + "/preset-loader-summary.png");
    QTest::mouseClick(loader.PushL(6), Qt::LeftButton);
    QTest::mouseClick(loader.PushA(6), Qt::LeftButton);
    loader.LDbank()->selectRow(3);
    QTest::qWait(200);
    loader.grab().save(folder + "/preset-loader-bank.png");
    loader.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::test::prepareTestEnvironment();
    QApplication app(argc, argv);

    // 1024 frames at 1536 kHz: a JACK cycle of 0.67 ms, so arrival times are not rounded to
    // whole cycles of 21 ms, and a period still carries 4096 bytes of MIDI, room for three
    // dumps should the machine hold a cycle back. The server runs with real-time scheduling,
    // as a musician's would, where the rights allow.
    // --jack RATE FRAMES picks another server for comparison, --no-rt one without real-time
    // scheduling.
    const QStringList options = QApplication::arguments();
    const auto jackAt = options.indexOf("--jack");
    const bool ownJack = jackAt >= 0 && jackAt + 2 < options.size();
    JackServer server(ownJack ? options[jackAt + 1].toInt() : 1536000,
                      ownJack ? options[jackAt + 2].toInt() : 1024, !options.contains("--no-rt"));
    if (!server.start()) {
        std::fprintf(stderr, "JACK server: %s\n", server.error().c_str());
        return 2;
    }
    TimedSynthPeer peer;
    if (!peer.open()) {
        std::fprintf(stderr, "synthesizer peer: %s\n", peer.error().c_str());
        return 2;
    }

    SynthLink::resetTransferState();
    for (int program = 0; program < Programs; ++program) {
        ULK_Program p;
        p.SetData(SimulatedSynth::makeProgram(3, program));
        Declaration_Module::X_PROG.put(0, program, p);
    }
    saveAsSynthesizerPorts(peer);
    MIDI_Port_Module::Initialize_MIDI();
    std::string failure;
    if (!MIDI_Port_Module::isOutputOpen() || !waitUntilLinkedWithEditor(peer, &failure)) {
        std::fprintf(stderr, "the editor's ports did not reach the peer: %s\n", failure.c_str());
        return 2;
    }
    peer.clearReceived();
    // When each dump leaves the editor, to tell its pacing from what JACK and a busy machine
    // add on the way.
    std::vector<Clock::time_point> sends;
    TransferLink::services().sendSysex.set([&sends](const platform::ByteBuffer &message) {
        if (message.size() == 1178)
            sends.push_back(Clock::now());
        MIDI_Module::Send_sysex(message);
    });

    BankWindowHooks::install();
    WinPrgSend_supportModule::TimerSpoolPeriod = Period;
    Clock::time_point startedAt{};
    CloseWatch watch;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto &window = static_cast<M_TRN &>(dialog);
        dialog.installEventFilter(&watch);
        startedAt = Clock::now();
        QTest::mouseClick(window.StartCom(), Qt::LeftButton);
        waitUntil([&] { return watch.closedAt != Clock::time_point{}; }, 60000);
    });
    Transmit_Support::New_Bank(0).Write_Bank(0, false);
    peer.waitForMessages(Programs, 10000);

    const auto received = peer.received();
    const auto arrivals = peer.arrivals();
    bool inOrder = received.size() == static_cast<std::size_t>(Programs);
    for (int program = 0; inOrder && program < Programs; ++program)
        inOrder = received[static_cast<std::size_t>(program)] ==
                  SysexMessage::programDump(SimulatedSynth::makeProgram(3, program), 0, program);
    const auto gaps = [](const std::vector<Clock::time_point> &times) {
        std::pair<double, double> range{1e9, 0};
        for (std::size_t i = 1; i < times.size(); ++i) {
            const double gap = milliseconds(times[i] - times[i - 1]);
            range.first = std::min(range.first, gap);
            range.second = std::max(range.second, gap);
        }
        return range;
    };
    const auto [closest, widest] = gaps(arrivals);
    const auto [closestSent, widestSent] = gaps(sends);
    const double expected = Programs * Period + PauseAfterBank;
    const double closed = milliseconds(watch.closedAt - startedAt);
    const double firstArrival = arrivals.empty() ? -1 : milliseconds(arrivals.front() - startedAt);

    std::printf("dumps arrived:           %zu of %d, byte for byte in slot order: %s\n",
                received.size(), Programs, inOrder ? "yes" : "NO");
    std::printf("first dump after Start:  %.2f ms\n", firstArrival);
    std::printf("gap between dumps:       closest %.2f ms, widest %.2f ms (P = %d ms, floor %d)\n",
                closest, widest, Period, Period - 2);
    std::printf("gap between sends:       closest %.2f ms, widest %.2f ms (%zu dumps left the "
                "editor)\n",
                closestSent, widestSent, sends.size());
    std::printf("window closed after:     %.2f ms (expected %.0f ms +- 2%%, off by %.2f%%)\n",
                closed, expected, 100.0 * (closed - expected) / expected);

    const bool held =
        inOrder && closest >= Period - 2 && std::abs(closed - expected) <= 0.02 * expected;
    std::printf("%s\n", held ? "PASS" : "FAIL");
    const QStringList arguments = QApplication::arguments();
    if (const auto at = arguments.indexOf("--shots"); at >= 0 && at + 1 < arguments.size())
        takeShots(arguments[at + 1], peer);
    MIDI_Port_Module::KillMIDI();
    return held ? 0 : 1;
}
