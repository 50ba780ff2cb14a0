// file_stress FOLDER ROUNDS [BUSY [quiet]]: for each file the editor loads at start (the user's
// banks, the library) and each way another program writes it over in place (in one write call, in
// 4 KB pieces, through a shared map), a writer process rewrites the file with one image and then
// another without end, pausing a random few hundred microseconds between rewrites (with "quiet",
// up to 100 ms after every third), while this process loads it ROUNDS times as the start does. BUSY
// processes spin on the same cores
// meanwhile (run it pinned to a few cores, e.g. with taskset, so that they take the reader's and
// the writer's cores). Each load is judged by what it holds: wholly the one image, wholly the
// other, or a mix of them (torn programs or programs of both), or none (the file kept aside and
// the user told). Prints a line per file and way; the exit status is 1 when a mix was taken.

#include "banks/Library_Class.h"
#include "files/NewRejModule.h"
#include "model/Declaration_Module.h"
#include "model/PreSave_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bytes = platform::ByteBuffer;

enum class Way { OneWrite, Pieces, SharedMap };

const char *nameOf(Way way)
{
    switch (way) {
    case Way::OneWrite:
        return "one write call";
    case Way::Pieces:
        return "4 KB pieces";
    case Way::SharedMap:
        return "shared map";
    }
    return "";
}

void writeAll(int fd, const std::uint8_t *bytes, std::size_t count, off_t at)
{
    for (std::size_t done = 0; done < count;) {
        const auto n = ::pwrite(fd, bytes + done, count - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// The writer: rewrites the file in place with a, b, a, ... until killed. It keeps the file it
// opened, so a file kept aside and put back by the reader is still the one it writes.
[[noreturn]] void writeWithoutEnd(const std::filesystem::path &path, const Bytes &a, const Bytes &b,
                                  Way way, bool quiet)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        ::_exit(2);
    std::uint8_t *map = nullptr;
    if (way == Way::SharedMap) {
        void *mapped = ::mmap(nullptr, a.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED)
            ::_exit(2);
        map = static_cast<std::uint8_t *>(mapped);
    }
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    // Short pauses, as a program writing without end; quiet, now and then one long enough for a
    // read to find the file holding still.
    std::uniform_int_distribution<int> pause(0, 400);
    std::uniform_int_distribution<int> longPause(0, 100'000);
    for (std::uint64_t turn = 0;; ++turn) {
        const Bytes &image = turn % 2 == 0 ? b : a;
        switch (way) {
        case Way::OneWrite:
            writeAll(fd, image.data(), image.size(), 0);
            break;
        case Way::Pieces:
            for (std::size_t at = 0; at < image.size(); at += 4096)
                writeAll(fd, image.data() + at, std::min<std::size_t>(4096, image.size() - at),
                         static_cast<off_t>(at));
            break;
        case Way::SharedMap:
            std::copy(image.begin(), image.end(), map);
            break;
        }
        const int micro = quiet && turn % 3 == 2 ? longPause(random) : pause(random);
        const timespec wait{micro / 1'000'000, (micro % 1'000'000) * 1000L};
        ::nanosleep(&wait, nullptr);
    }
}

pid_t startProcess(const std::function<void()> &body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    return child;
}

void stop(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

struct Tally
{
    int first = 0;
    int second = 0;
    int mixed = 0;
    int keptAside = 0;
    int other = 0;
};

// What a load took: 'a', 'b', 'm' (a mix) or 'x' (nothing: kept aside).
using Judge = std::function<char()>;

Tally run(const std::filesystem::path &path, const Bytes &a, const Bytes &b, Way way, bool quiet,
          int rounds, const Judge &load)
{
    Tally tally;
    std::filesystem::remove(path);
    if (!platform::writeFileAtomically(path, a).empty())
        std::exit(2);
    const pid_t writer = startProcess([&] { writeWithoutEnd(path, a, b, way, quiet); });
    auto aside = path;
    aside += ".damaged";
    for (int round = 0; round < rounds; ++round) {
        switch (load()) {
        case 'a':
            ++tally.first;
            break;
        case 'b':
            ++tally.second;
            break;
        case 'm':
            ++tally.mixed;
            break;
        case 'x':
            ++tally.keptAside;
            break;
        default:
            ++tally.other;
        }
        // A file kept aside is put back for the next round; the writer still writes it.
        std::error_code error;
        if (std::filesystem::exists(aside, error))
            std::filesystem::rename(aside, path, error);
    }
    stop(writer);
    return tally;
}

std::vector<std::string> g_told;

Bytes userImage(const std::string &mark)
{
    for (std::int64_t bank = 0; bank < 10; ++bank)
        for (std::int64_t program = 0; program < 100; ++program) {
            ULK_Program record;
            Bytes data(ULK_Program::Size);
            for (std::size_t i = 0; i < data.size(); ++i)
                data[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(program));
            record.SetData(data);
            record.SetNameA(mark + " " + std::to_string(bank) + "/" + std::to_string(program));
            Declaration_Module::X_PROG.put(bank, program, record);
        }
    if (!PreSave_Module::PreSave_User())
        std::exit(2);
    auto bytes = platform::readWholeFile(PreSave_Module::userFilePath());
    std::filesystem::remove(PreSave_Module::userFilePath());
    return bytes ? *bytes : Bytes{};
}

char judgeUser(const Bytes &a, const Bytes &b)
{
    g_told.clear();
    PreSave_Module::forgetLoadState();
    Declaration_Module::X_PROG.clear();
    PreSave_Module::PreLoad_User();
    if (!g_told.empty())
        return g_told.front().find("kept changing") != std::string::npos ? 'x' : '?';
    int ofA = 0;
    int ofB = 0;
    for (std::int64_t bank = 0; bank < 10; ++bank)
        for (std::int64_t program = 0; program < 100; ++program) {
            const auto at = static_cast<std::ptrdiff_t>(13 + bank * 102'400 + program * 1024);
            const Bytes &data = Declaration_Module::X_PROG(bank, program).GetData();
            ofA += std::equal(data.begin(), data.end(), a.begin() + at) ? 1 : 0;
            ofB += std::equal(data.begin(), data.end(), b.begin() + at) ? 1 : 0;
        }
    return ofA == 1000 ? 'a' : ofB == 1000 ? 'b' : 'm';
}

Bytes libraryImage(const std::string &mark, int records)
{
    Library_Class library;
    for (int i = 0; i < records; ++i) {
        ULK_Program record;
        record.INITIALIZE();
        record.SetNameA(mark + " " + std::to_string(i));
        Bytes data = record.Data;
        library.AddItem(data, i % 26);
    }
    return library.file_Collect();
}

char judgeLibrary(int records)
{
    g_told.clear();
    Library_Class library;
    library.PreLoad_Lib();
    if (!g_told.empty())
        return g_told.front().find("kept changing") != std::string::npos ? 'x' : '?';
    // A torn record shows in its name, which is neither image's.
    int all = 0;
    int ofA = 0;
    int ofB = 0;
    for (std::int64_t category = 0; category < Library_Class::Categories; ++category)
        for (std::int64_t at = 0; at < library.getCatSize(category); ++at) {
            const std::string name = library.get_Name(category, at);
            ++all;
            ofA += name.starts_with("Old ") ? 1 : 0;
            ofB += name.starts_with("New ") ? 1 : 0;
        }
    return all != records ? 'm' : ofA == all ? 'a' : ofB == all ? 'b' : 'm';
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER ROUNDS [BUSY [quiet]]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int rounds = std::atoi(argv[2]);
    const int busy = argc > 3 ? std::atoi(argv[3]) : 0;
    const bool quiet = argc > 4 && std::string(argv[4]) == "quiet";
    std::filesystem::create_directories(folder);
    platform::setPreferencesFolder(folder);
    platform::userNotice().tell.set([](const std::string &text) { g_told.push_back(text); });

    std::vector<pid_t> spinners;
    for (int i = 0; i < busy; ++i)
        spinners.push_back(startProcess([] {
            volatile std::uint64_t turns = 0;
            for (;;)
                turns = turns + 1;
        }));

    const Bytes userA = userImage("Old");
    const Bytes userB = userImage("New");
    // About 1 MB, as the user's banks.
    constexpr int Records = 1000;
    const Bytes libraryA = libraryImage("Old", Records);
    const Bytes libraryB = libraryImage("New", Records);
    const std::filesystem::path library =
        std::filesystem::path(NewRejModule::PREFER_FOLDER()) / Library_Class::AutoFileName;

    int mixes = 0;
    for (const bool user : {true, false})
        for (const Way way : {Way::OneWrite, Way::Pieces, Way::SharedMap}) {
            const Tally tally = user ? run(PreSave_Module::userFilePath(), userA, userB, way, quiet,
                                           rounds, [&] { return judgeUser(userA, userB); })
                                     : run(library, libraryA, libraryB, way, quiet, rounds,
                                           [] { return judgeLibrary(Records); });
            mixes += tally.mixed;
            std::printf("%-10s %-15s rounds %5d: old %5d, new %5d, MIX %4d, kept aside and told "
                        "%5d, other %d\n",
                        user ? "user banks" : "library", nameOf(way), rounds, tally.first,
                        tally.second, tally.mixed, tally.keptAside, tally.other);
            std::fflush(stdout);
        }
    for (auto spinner = spinners.rbegin(); spinner != spinners.rend(); ++spinner)
        stop(*spinner);
    std::printf("mixes taken: %d\n", mixes);
    return mixes == 0 ? 0 : 1;
}
