// Figures of the librarian:
//  - a library image of 10,000 programs loads (Library_Class::file_Load) in under 10 ms;
//  - the library file of those programs is read and loaded as at start-up (PreLoad_Lib, the file
//    in the page cache) in under 10 ms;
//  - the visible rows of a 1,000-row category list, scrolled down by one page, draw into an
//    offscreen image in under 16 ms.
// Each is the median of several runs. Prints the figures; the exit status says whether they
// held. With --shots DIR it also writes pictures of the bank browser (bank view, category
// view) and of the snapshot window into DIR.

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/SNAP.h"
#include "controls/List_BoxClass.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Both load figures, from memory and from the file, are held to this one limit.
constexpr double LoadLimitMs = 10.0;
constexpr double DrawLimitMs = 16.0;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy, so the caller's order survives the sort. The list must not be empty. With an odd
// number of runs this is the true middle: 9 runs give index 4 and 15 runs give index 7. An even
// count would give the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string programName(std::mt19937 &random)
{
    static const std::array<const char *, 12> first{"Warm", "Glass", "Dark",   "Bright",
                                                    "Soft", "Wide",  "Deep",   "Sharp",
                                                    "Slow", "Acid",  "Hollow", "Silver"};
    static const std::array<const char *, 12> second{"Pad",   "Lead",  "Bass",  "Keys",
                                                     "Bells", "Sweep", "Brass", "Strings",
                                                     "Pluck", "Choir", "Drone", "Arp"};
    // The number is always two digits, 10 to 99, because random() % 90 gives 0 to 89.
    return std::string(first[random() % first.size()]) + " " + second[random() % second.size()] +
           " " + std::to_string(random() % 90 + 10);
}

platform::ByteBuffer makeRecord(std::mt19937 &random, std::uint8_t category)
{
    platform::ByteBuffer record(ULK_Program::Size);
    for (auto &byte : record)
        byte = static_cast<std::uint8_t>(random() & 0x7F);
    // These bytes replace values from the random fill above, so they must be set after it. Bytes
    // 49 and 50 become 0 to 13, and 95 and 102 become 0 or 1. Byte 98 becomes 60 to 179, which the
    // fill, masked to 0 to 127, could not fully cover.
    record[49] = static_cast<std::uint8_t>(random() % 14);
    record[50] = static_cast<std::uint8_t>(random() % 14);
    record[95] = static_cast<std::uint8_t>(random() % 3 == 0);
    record[98] = static_cast<std::uint8_t>(60 + random() % 120);
    record[102] = static_cast<std::uint8_t>(random() % 4 == 0);
    record[ULK_Program::CategoryOffset] = category;
    std::string name = programName(random);
    // Pads with spaces, or cuts, to the exact field length, so the copy below overwrites the whole
    // name field and leaves no random bytes in it.
    name.resize(ULK_Program::NameLength, ' ');
    std::copy(name.begin(), name.end(), record.begin() + ULK_Program::NameOffset);
    return record;
}

Library_Class &benchLibrary()
{
    // Built once, on the first call, and shared by both load timings. The fixed seed gives the
    // same records on every run, so figures can be compared. The first call comes from outside a
    // timed stretch, which keeps the building out of the figures.
    static Library_Class source = [] {
        std::mt19937 random(7);
        Library_Class library;
        for (int i = 0; i < 10000; ++i) {
            auto record = makeRecord(random, static_cast<std::uint8_t>(random() % 26));
            // The category is read back from the record, so the list an item is filed under agrees
            // with the byte it carries.
            library.AddItem(record, record[ULK_Program::CategoryOffset]);
        }
        return library;
    }();
    return source;
}

bool holdsAll(const Library_Class &library)
{
    // Only the sum over all categories is compared. A load that puts records under the wrong
    // category but keeps 10,000 of them still passes. The number must follow the loop count in
    // benchLibrary.
    std::int64_t total = 0;
    for (std::int64_t c = 0; c < Library_Class::Categories; ++c)
        total += library.getCatSize(c);
    if (total == 10000)
        return true;
    std::printf("library load: wrong result (%lld records)\n", static_cast<long long>(total));
    return false;
}

// From the file in the preferences folder, as the editor reads it at start-up.
double timeLibraryFileLoad()
{
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array. If
    // no folder can be made, 1e9 is returned, which exceeds the limit and makes the exit status 1.
    char pattern[] = "/tmp/orvane-library-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1e9;
    const std::filesystem::path folder = pattern;
    // Must come before the save, so that the file is written to and read from the temporary
    // folder.
    platform::setPreferencesFolder(folder);
    benchLibrary().PreSave_Lib();
    std::vector<double> runs;
    for (int run = 0; run < 9; ++run) {
        // Each run loads into a new library, built before the clock starts. The count is checked
        // after the clock stops, so neither is part of the figure.
        Library_Class library;
        const auto start = Clock::now();
        library.PreLoad_Lib();
        runs.push_back(millisecondsSince(start));
        if (!holdsAll(library))
            return 1e9;
    }
    // With an error code, a failed removal does not throw, and the measured figure is still
    // returned.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return median(runs);
}

double timeLibraryLoad()
{
    // Collected once, outside the clock, so that only file_Load is timed.
    const platform::ByteBuffer image = benchLibrary().file_Collect();
    std::vector<double> runs;
    for (int run = 0; run < 9; ++run) {
        Library_Class library;
        const auto start = Clock::now();
        const bool loaded = library.file_Load(image);
        runs.push_back(millisecondsSince(start));
        if (!loaded || !holdsAll(library))
            return 1e9;
    }
    return median(runs);
}

// Store: every program of the ten banks in `category` when `single`, else spread.
void fillStore(bool single)
{
    std::mt19937 random(11);
    for (int bank = 0; bank < 10; ++bank)
        for (int slot = 0; slot < 100; ++slot) {
            ULK_Program program;
            // Category 24 is the one timeListDraw lists. With `single`, all 10 x 100 programs fall
            // into it, which gives the 1,000 rows checked there. Otherwise the category is drawn
            // from 0 to 25.
            program.SetData(
                makeRecord(random, single ? 24 : static_cast<std::uint8_t>(random() % 26)));
            Declaration_Module::X_PROG.put(bank, slot, program);
        }
}

double timeListDraw()
{
    fillStore(true);
    List_Box_Class list;
    list.resize(238, 600);
    list.show();
    list.Populate_Cat(24);
    if (list.rowCount() != 1000) {
        std::printf("category list: %lld rows, not 1000\n",
                    static_cast<long long>(list.rowCount()));
        return 1e9;
    }
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> runs;
    int offset = 0;
    for (int run = 0; run < 15; ++run) {
        QScrollBar *bar = list.verticalScrollBar();
        // Each run goes one page on from where the last one stopped, worked out before the clock
        // starts. Once the end is reached the position no longer changes, and later runs only
        // redraw the last page.
        offset = std::min(bar->maximum(), bar->value() + bar->pageStep());
        const auto start = Clock::now();
        bar->setValue(offset);
        QPainter g(&image);
        list.paintRows(g);
        // Ending the painter inside the timed stretch counts any drawing work it still has to
        // finish.
        g.end();
        runs.push_back(millisecondsSince(start));
    }
    return median(runs);
}

// Lets the windows lay out and paint before they are grabbed.
void settle()
{
    // Keeps handling events for at least 50 ms instead of making a single pass, because handling
    // one event can post others, such as a layout that asks for a paint.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 50)
        QApplication::processEvents();
}

void shots(const QString &folder)
{
    // Replaces the single-category store left by timeListDraw, so the pictures show mixed
    // categories.
    fillStore(false);
    // Starts from an empty list, so the snapshot window shows just the seven added below, from
    // slots 0, 9, 18 and so on up to 54 of bank 0.
    QSnapShots::SnapPrg.clear();
    PRBK_cont browser;
    browser.resize(1280, 700);
    browser.show();
    browser.setBanks(0);
    browser.BankHolder()->PgGrid(0)->setListindex(3);
    settle();
    browser.grab().save(folder + "/bank-browser-banks.png");
    browser.BUT_CT_Changed();
    browser.CatBank()->ButC_Changed(24);
    browser.CatBank()->PrCat()->setListindex(1);
    settle();
    browser.grab().save(folder + "/bank-browser-category.png");
    NewLibrary_Module::Change_List_View_Mode(2);
    browser.setBanks(5);
    settle();
    browser.grab().save(folder + "/bank-browser-names-categories.png");
    for (int slot = 0; slot < 7; ++slot)
        QSnapShots::AddSnapShot(Declaration_Module::X_PROG(0, slot * 9));
    SNAP &window = SNAP::instance();
    window.SnGrid()->selectRow(2);
    settle();
    window.grab().save(folder + "/snapshot-window.png");
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before any widget is made, and the list timing and the
    // pictures both make widgets.
    QApplication application(argc, argv);
    NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
    PRBK_cont::installHooks();

    const double load = timeLibraryLoad();
    const double fileLoad = timeLibraryFileLoad();
    const double draw = timeListDraw();
    std::printf("library of 10,000 programs loads in %.2f ms (limit %.0f ms)\n", load, LoadLimitMs);
    std::printf("library file of 10,000 programs read and loaded in %.2f ms (limit %.0f ms)\n",
                fileLoad, LoadLimitMs);
    std::printf("1,000-row category list, one page down, visible rows drawn in %.2f ms "
                "(limit %.0f ms)\n",
                draw, DrawLimitMs);
    // The loop stops one short of the end, so a final --shots with no folder after it is ignored.
    // Pictures are made after all timings and do not affect the exit status.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--shots")
            shots(QString::fromLocal8Bit(argv[i + 1]));
    // A figure equal to its limit counts as a failure, and so does the 1e9 that the timing
    // functions return when a check fails.
    return load < LoadLimitMs && fileLoad < LoadLimitMs && draw < DrawLimitMs ? 0 : 1;
}
