// Times a breed in the genetics view: from the click on a breed button to the filled offspring
// list, for each of the four modes, and prints the slowest and the median run. The figure to
// hold is 50 ms; the exit status says whether every run held it.
//
// A measuring tool, not a test: build the target bench_genetics in a Release build and run it.
// With --shots DIR it writes a picture of the view after a Mix breed into DIR.

#include "controls/UlKBut.h"
#include "generators/ui/GeneticsListBox.h"
#include "generators/ui/SndMutCont.h"
#include "generators/ui/UlkGridCont.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/UserNotice.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double LimitMs = 50.0;
constexpr int Runs = 25;

void fillBank()
{
    for (int program = 0; program < 100; ++program) {
        platform::ByteBuffer bytes(ULK_Program::Size, 0);
        for (std::size_t i = 0; i < 116; ++i)
            bytes[i] =
                static_cast<std::uint8_t>((i * 13 + static_cast<std::size_t>(program) * 7) % 100);
        ULK_Program record;
        record.SetData(bytes);
        record.SetNameA("Bench " + std::to_string(program));
        Declaration_Module::X_PROG.put(0, program, record);
    }
}

} // namespace

int main(int argc, char **argv)
{
    orvane::test::prepareTestEnvironment();
    QApplication app(argc, argv);
    Q_6_Control_Module::Load_G6_Parameters();
    platform::userNotice().tell.set(
        [](const std::string &text) { std::fprintf(stderr, "%s\n", text.c_str()); });
    fillBank();

    SndMutCont view;
    view.AutoA()->setChecked(false);
    view.ShowGenerator();
    view.PrGM()->Row = 3;
    view.PrGD()->Row = 42;
    QApplication::processEvents();

    bool held = true;
    static const char *names[] = {"Mix", "Morph", "Mutate", "Random"};
    for (int mode = 0; mode < 4; ++mode) {
        std::vector<double> times;
        for (int run = 0; run < Runs; ++run) {
            const auto start = Clock::now();
            QTest::mouseClick(view.ButGen(mode), Qt::LeftButton, {}, QPoint(5, 5));
            // The list is drawn with its new rows before the clock stops.
            view.List_Kids()->viewport()->repaint();
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (view.List_Kids()->rowCount() != 100) {
                std::printf("%s: the offspring list holds %d rows\n", names[mode],
                            view.List_Kids()->rowCount());
                return 1;
            }
            times.push_back(ms);
            QApplication::processEvents();
        }
        std::sort(times.begin(), times.end());
        std::printf("%-7s median %.2f ms, slowest %.2f ms (%d runs)\n", names[mode],
                    times[times.size() / 2], times.back(), Runs);
        held = held && times.back() < LimitMs;
    }
    std::printf("limit %.0f ms: %s\n", LimitMs, held ? "held" : "NOT held");

    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--shots")
            continue;
        QTest::mouseClick(view.ButGen(0), Qt::LeftButton, {}, QPoint(5, 5));
        view.List_Kids()->selectRow(5);
        // The pad reaches beyond the design width; the main window gives the view more room.
        view.resize(1260, SndMutCont::DesignHeight);
        QApplication::processEvents();
        const std::string path = std::string(argv[i + 1]) + "/genetics-after-breed.png";
        view.grab().save(QString::fromStdString(path));
        std::printf("wrote %s\n", path.c_str());
    }
    return held ? 0 : 1;
}
