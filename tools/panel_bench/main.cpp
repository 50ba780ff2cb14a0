// Paints each panel section into an offscreen image many times and prints the time per paint.
//
//   QT_QPA_PLATFORM=offscreen bin/panel_bench [repetitions]

#include "editor/Graph_Module.h"
#include "editor/Group_Voice_Module.h"
#include "editor/Section_Class.h"
#include "model/Declaration_Module.h"
#include "model/Q6_Scale_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "platform/gui/Pictures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Converting to a double keeps the fraction of a microsecond, which matters for short paints.
double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Called once for each zoom, and builds a fresh edit program each time. The parameters are loaded
// and the program is created first, because the loop below writes into both.
void setUpPanel(float zoom)
{
    Q_6_Control_Module::Load_G6_Parameters();
    Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
    Declaration_Module::EVL_EDIT->SetData(platform::ByteBuffer(1024, 0));
    // Middle values everywhere, so that knobs, texts and LEDs all draw something.
    for (std::int64_t index = 0; index < 128; ++index)
        if (UlKVirCont *c = Q_6_Control_Module::findEntry(index); c && c->CntType >= 0) {
            // Adding 1 rounds the middle up: a range of 0 to 127 gives 64, and 0 to 1 gives 1, so
            // two-state controls are on rather than off.
            const std::int64_t value = (c->Min + c->Max + 1) / 2;
            c->setValueNS(value);
            Declaration_Module::EVL_EDIT->set_PARM(index, c->xValue);
        }
    Group_Voice_Module::is_HOR = true;
    Graph_Module::set_Surface();
    // These are the same four sections that main treats as top-frame. Their picture sizes are
    // stored under their own section numbers before the scale is reset.
    for (const int section : {1, 10, 12, 13}) {
        const QPixmap &picture = platform::Pictures::get(QStringLiteral("section_%1").arg(section));
        Group_Voice_Module::GR_W[static_cast<std::size_t>(section)] =
            static_cast<float>(picture.width());
        Group_Voice_Module::GR_H[static_cast<std::size_t>(section)] =
            static_cast<float>(picture.height());
    }
    Q6_Scale_Module::reset_OBX(zoom);
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, since Qt picks its platform then. A platform
    // the caller has already chosen is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so the mean below never divides by
    // zero.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    for (const float zoom : {0.75f, 1.0f}) {
        setUpPanel(zoom);
        std::printf("editor zoom %.2f (top-frame sections at 0.75), %d paints each\n", zoom,
                    repetitions);
        std::printf("%-4s %-12s %10s %10s %10s\n", "sec", "size", "first us", "mean us", "max us");
        double worstMean = 0;
        for (std::int64_t type = 1; type <= 15; ++type) {
            // Top-frame sections stay at 0.75 in both passes, so their size does not follow the
            // zoom.
            const bool topFrame = type == 1 || type == 10 || type == 12 || type == 13;
            Section_Class section(type);
            section.Scale_Sector(topFrame ? 0.75f : zoom);
            // Made after scaling, because its size comes from the scaled section.
            QImage canvas(section.size(), QImage::Format_ARGB32_Premultiplied);
            auto paintOnce = [&] {
                QPainter painter(&canvas);
                section.Event_Paint(painter);
            };
            // The first paint is timed apart and left out of the mean and maximum, so one-time
            // work done on it does not distort them.
            const auto firstStart = Clock::now();
            paintOnce();
            const double first = microseconds(Clock::now() - firstStart);
            double total = 0;
            double worst = 0;
            for (int i = 0; i < repetitions; ++i) {
                const auto start = Clock::now();
                paintOnce();
                const double spent = microseconds(Clock::now() - start);
                total += spent;
                worst = std::max(worst, spent);
            }
            const double mean = total / repetitions;
            // Tracks the highest mean, not the slowest single paint, and starts again for each
            // zoom.
            worstMean = std::max(worstMean, mean);
            std::printf("%-4lld %4dx%-7d %10.1f %10.1f %10.1f\n", static_cast<long long>(type),
                        canvas.width(), canvas.height(), first, mean, worst);
        }
        std::printf("slowest section: %.1f us per paint\n\n", worstMean);
    }
    return 0;
}
