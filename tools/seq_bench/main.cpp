// Fills all six tracks with 64 notes (a tie every fourth step), then times the note surface's
// full refresh from the edit program plus one paint of it, at 900 x 330 pixels, and the same
// for the whole editor (every lane refreshed, the window painted). Each figure names its first
// run apart from the others, so that work done on first use shows as such.
//
//   QT_QPA_PLATFORM=offscreen bin/seq_bench [repetitions]

#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/SequencerSteps.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/SqS_Surface_Control.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void fullTracks()
{
    Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
    platform::ByteBuffer data(1024, 0);
    for (int track = 0; track < 6; ++track)
        for (int step = 0; step < 64; ++step) {
            const bool tied = step % 4 == 3;
            data[static_cast<std::size_t>(SequencerSteps::noteByte(track, step))] =
                static_cast<std::uint8_t>(40 + 5 * track + step % 12 + (tied ? 128 : 0));
            data[static_cast<std::size_t>(SequencerSteps::velocityByte(track, step))] =
                static_cast<std::uint8_t>(128 + 30 + step);
        }
    Declaration_Module::EVL_EDIT->SetData(data);
    SeqX_Module::createViewModel();
    SeqX_Module::createEditModel();
}

struct Figures
{
    double first = 0;
    double mean = 0;
    double worst = 0; // of every run, the first included
    double worstAfterFirst = 0;
};

template <typename Work> Figures time(int repetitions, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(milliseconds(Clock::now() - start));
    }
    Figures f;
    for (double t : times)
        f.mean += t;
    f.mean /= static_cast<double>(times.size());
    f.first = times.front();
    f.worst = *std::max_element(times.begin(), times.end());
    f.worstAfterFirst =
        times.size() > 1 ? *std::max_element(times.begin() + 1, times.end()) : f.first;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    fullTracks();

    SqS_Surface_Control surface;
    surface.ResizeSurf(900, 330);
    surface.SetPosition(0, 0, 40, false);
    QImage target(surface.size(), QImage::Format_RGB32);
    const Figures one = time(repetitions, [&] {
        surface.SET_SURFACE();
        QPainter p(&target);
        surface.render(&p);
    });
    std::printf("note surface %dx%d, six full tracks: update + paint mean %.3f ms, worst %.3f ms"
                " (first %.3f ms, worst of the others %.3f ms; %d runs)\n",
                surface.width(), surface.height(), one.mean, one.worst, one.first,
                one.worstAfterFirst, repetitions);

    // The window as the user opens it: created, shown, and its first show painted.
    const auto creating = Clock::now();
    SeqGP *window = SeqGP::instance();
    const auto showing = Clock::now();
    window->ShowMe(0);
    const auto painting = Clock::now();
    QImage whole(window->size(), QImage::Format_RGB32);
    {
        QPainter p(&whole);
        window->render(&p);
    }
    const double created = milliseconds(showing - creating);
    const double shown = milliseconds(painting - showing);
    const double firstPaint = milliseconds(Clock::now() - painting);
    const Figures all = time(repetitions, [&] {
        window->Sequencer_SetValue_All();
        QPainter p(&whole);
        window->render(&p);
    });
    std::printf("whole editor %dx%d: created in %.3f ms, shown in %.3f ms, first show painted in "
                "%.3f ms\n",
                window->width(), window->height(), created, shown, firstPaint);
    std::printf("whole editor %dx%d: refresh every lane + paint mean %.3f ms, worst %.3f ms"
                " (first %.3f ms, worst of the others %.3f ms)\n",
                window->width(), window->height(), all.mean, all.worst, all.first,
                all.worstAfterFirst);
    delete window;
    return one.worst < 16.0 && firstPaint < 16.0 && all.worst < 16.0 ? 0 : 1;
}
