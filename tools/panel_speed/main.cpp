// The panel's speed in the started editor (offscreen, in-process MIDI). Targets: filling the
// whole panel from a program (Display_Sound) under 5 ms; a full repaint of the visible panel at
// 100% in either layout under 16 ms; a mouse move on a knob up to the NRPN bytes handed to the
// port under 1 ms.
//
//   bin/bench_panel [benchmark options]

#include "app/App.h"
#include "app/AppStartup.h"
#include "app/EditX.h"
#include "editor/EditA_Con.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "files/MidiSettingsFile.h"
#include "files/Pref_Module.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/ModalRun.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr const char *SynthPort = "Bench Synth";
// The filter cut-off knob, in the Filter section.
constexpr std::int64_t Knob = 29;

InProcessMidiBackend *midi = nullptr;
int messagesHanded = 0;

// A program whose every byte differs from the last one's, so that each fill changes controls.
ULK_Program recognisableProgram(unsigned seed)
{
    std::mt19937 random(seed);
    platform::ByteBuffer data(1024);
    for (auto &byte : data)
        byte = static_cast<std::uint8_t>(random() & 0x7F);
    ULK_Program program;
    program.SetData(data);
    program.SetNameA(seed % 2 ? "Bench One" : "Bench Two");
    return program;
}

// The editor as a returning user starts it: the synthesizer's ports remembered and open,
// questions answered, dialogs not waited for.
bool startEditor(const QTemporaryDir &folder)
{
    platform::setPreferencesFolder(folder.path().toStdString());
    auto backend = std::make_unique<InProcessMidiBackend>();
    backend->addSource(SynthPort);
    backend->addDestination(SynthPort);
    midi = backend.get();
    MIDI_Port_Module::setBackend(std::move(backend));
    MIDI_Port_Module::setSysexPause(0);
    MIDI_Module::MIDI_OUT_STRING = SynthPort;
    MIDI_Module::MIDI_IN_STRING = SynthPort;
    MidiSettingsFile::ReadWriteMIDI("W");
    MIDI_Module::Reset_State();
    platform::ModalRun::setRunner([](QDialog &) {});
    if (!AppStartup::_Main())
        return false;
    platform::userNotice().tell.set([](const std::string &) {});
    platform::userNotice().askYesNo.set([](const std::string &) { return false; });
    platform::userQuestion().ask.set([](const std::string &, bool, bool, bool) { return 0; });
    EditX *window = EditX::existing();
    if (!window || !VoicesCont::current() || !MIDI_Port_Module::isOutputOpen())
        return false;
    // Knobs follow vertical drags (the preference's second choice).
    Pref_Module::Pref_Control[1] = 1;
    // The main window's size on a 1920 x 1080 screen without a stored size.
    window->resize(1720, 980);
    QApplication::processEvents();
    const auto saved = midiHooks().traffic;
    midiHooks().traffic.set([saved](bool outgoing, const platform::ByteBuffer &bytes) {
        if (saved.isSet())
            saved(outgoing, bytes);
        if (outgoing)
            ++messagesHanded;
    });
    return true;
}

void showAtFullSize(bool horizontal)
{
    VoicesCont &view = *VoicesCont::current();
    view.Change_ViewMode(horizontal, 1.0f, false);
    QApplication::processEvents();
}

void FillPanelFromProgram(benchmark::State &state)
{
    showAtFullSize(true);
    const ULK_Program programs[2] = {recognisableProgram(1), recognisableProgram(2)};
    int next = 0;
    for (auto _ : state) {
        *Declaration_Module::EVL_EDIT = programs[next];
        Declaration_Module::EVL_EDIT->Display_Sound();
        next ^= 1;
        state.PauseTiming();
        // The repaints it asked for are measured on their own.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// Counts the paint events that reach widgets.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void RepaintVisiblePanel(benchmark::State &state)
{
    const bool horizontal = state.range(0) != 0;
    showAtFullSize(horizontal);
    VoicesCont &view = *VoicesCont::current();
    state.SetLabel(std::string(horizontal ? "horizontal " : "vertical ") +
                   std::to_string(view.width()) + "x" + std::to_string(view.height()));
    PaintCounter counter;
    QApplication::instance()->installEventFilter(&counter);
    // The window's backing store is an image like this one; rendering into it paints the view
    // and every visible section, graph and control of it.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        view.render(&image);
    QApplication::instance()->removeEventFilter(&counter);
    state.counters["widgets painted"] =
        static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}

void KnobMoveToPort(benchmark::State &state)
{
    showAtFullSize(true);
    EditA_Con &panel = *VoicesCont::current()->EdPA();
    if (!panel.SECTOR_08_filter()->isVisible)
        panel.ArrangeEdit(8);
    Section_Class &section = *panel.SECTOR_08_filter();
    const UlKVirCont &knob = Q_6_Control_Module::ParV(Knob);
    const QPoint press(static_cast<int>(knob.Left + knob.Width / 2),
                       static_cast<int>(knob.Top + knob.Height / 2));
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(section.mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&section, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    // Each move goes to the other of two heights, so each one changes the value.
    const QPoint heights[2] = {press - QPoint(0, 20), press - QPoint(0, 40)};
    int next = 0;
    const int before = messagesHanded;
    for (auto _ : state) {
        send(QEvent::MouseMove, heights[next], Qt::NoButton, Qt::LeftButton);
        next ^= 1;
    }
    send(QEvent::MouseButtonRelease, heights[next], Qt::LeftButton, Qt::NoButton);
    const double perMove =
        static_cast<double>(messagesHanded - before) / static_cast<double>(state.iterations());
    state.counters["messages per move"] = perMove;
    if (perMove < 4)
        state.SkipWithError("a move did not hand its NRPN's four messages to the port");
    midi->clearReceived();
}

} // namespace

// Five runs each, reported as mean, median and spread, so that a busy machine shows.
BENCHMARK(FillPanelFromProgram)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(RepaintVisiblePanel)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("horizontal")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(KnobMoveToPort)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !startEditor(folder)) {
        std::fprintf(stderr, "The editor did not start.\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only the panel is measured; the quit sequence would ask and save.
    std::fflush(stdout);
    std::_Exit(0);
}
