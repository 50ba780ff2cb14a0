// Program transfer's hot paths. Targets: a 117,800-byte bank file read in under 1 ms; all 500
// user programs packed into dumps and unpacked again in under 10 ms; a SysEx file of 8.4
// million empty messages (just under the 16 MB the editor reads) taken into the preset
// loader's banks in under a second with under 50 MB more memory.

#include "banks/Transmit_Support.h"
#include "files/FileHooks.h"
#include "files/KVL_FileL_Module.h"
#include "midi/KVL_Zip.h"
#include "midi/SysexMessage.h"
#include "platform/core/SafeFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <vector>

// Heap bytes in use and their peak, counted by the allocation functions below, so that a
// benchmark can report how much more memory a reader took at its height.
namespace {
std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};
} // namespace

void *operator new(std::size_t size)
{
    // The size is kept in front of the block, so delete knows what it gives back.
    auto *block = static_cast<std::size_t *>(std::malloc(size + sizeof(std::max_align_t)));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    const std::size_t now = g_inUse += size;
    std::size_t peak = g_peak;
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return reinterpret_cast<char *>(block) + sizeof(std::max_align_t);
}

void operator delete(void *pointer) noexcept
{
    if (!pointer)
        return;
    auto *block =
        reinterpret_cast<std::size_t *>(static_cast<char *>(pointer) - sizeof(std::max_align_t));
    g_inUse -= *block;
    std::free(block);
}

void operator delete(void *pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

namespace {

using platform::ByteBuffer;

constexpr int Banks = 5;
constexpr int Programs = 100;

ByteBuffer randomProgram(std::mt19937 &random)
{
    ByteBuffer data(KVL_Zip::ProgramSize);
    for (auto &byte : data)
        byte = static_cast<std::uint8_t>(random() & 0xFF);
    return data;
}

std::vector<ByteBuffer> userPrograms()
{
    std::mt19937 random(500);
    std::vector<ByteBuffer> programs;
    for (int i = 0; i < Banks * Programs; ++i)
        programs.push_back(randomProgram(random));
    return programs;
}

ByteBuffer bankFile()
{
    std::mt19937 random(100);
    ByteBuffer file;
    for (int program = 0; program < Programs; ++program) {
        const auto dump = SysexMessage::programDump(randomProgram(random), 2, program);
        file.insert(file.end(), dump.begin(), dump.end());
    }
    return file;
}

void LoadBankFile(benchmark::State &state)
{
    const ByteBuffer file = bankFile();
    std::size_t handedOn = 0;
    files::fileHooks().Load_BanksToBanks.set(
        [&](const ByteBuffer &records, const std::string &, int) { handedOn = records.size(); });
    for (auto _ : state) {
        const bool loaded = KVL_FileL_Module::Load_Bank_File(file, 2, "bench");
        benchmark::DoNotOptimize(loaded);
    }
    if (handedOn != KVL_FileL_Module::RecordSize * Programs)
        state.SkipWithError("the bank file was not read whole");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file bytes"] = static_cast<double>(file.size());
}
BENCHMARK(LoadBankFile)->Unit(benchmark::kMicrosecond);

void SplitBankFile(benchmark::State &state)
{
    const ByteBuffer file = bankFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(KVL_FileL_Module::SortSysexFile(file));
}
BENCHMARK(SplitBankFile)->Unit(benchmark::kMicrosecond);

// The preset loader's way in: the file read whole, split, and its programs placed in the
// loader's banks. 8,388,600 empty messages and one program dump: 16,778,378 bytes would pass
// the limit, so the dump takes the place of the last empty messages.
void LoadFileOfEmptyMessages(benchmark::State &state)
{
    constexpr std::size_t Pairs = 8'388'600 - 590;
    ByteBuffer file;
    file.reserve(platform::LargestFileRead);
    for (std::size_t i = 0; i < Pairs; ++i) {
        file.push_back(0xF0);
        file.push_back(0xF7);
    }
    std::mt19937 random(8);
    const auto dump = SysexMessage::programDump(randomProgram(random), 3, 7);
    file.insert(file.end(), dump.begin(), dump.end());
    QTemporaryDir folder;
    const auto path = std::filesystem::path(folder.path().toStdString()) / "empty.syx";
    if (!platform::writeFileAtomically(path, file).empty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file = ByteBuffer();
    int placed = 0;
    files::fileHooks().Load_SysexToBanks.set([&](const std::string &, int) {
        Transmit_Support::LoadSysexColection();
        placed = Transmit_Support::Bank(3).NumberOfProg;
    });
    std::size_t more = 0;
    for (auto _ : state) {
        // What the last split kept is given back first: it would hide this split's cost.
        state.PauseTiming();
        std::vector<ByteBuffer>().swap(KVL_FileL_Module::SysexCol);
        state.ResumeTiming();
        const std::size_t before = g_inUse;
        g_peak = before;
        const auto bytes = platform::readWholeFile(path);
        const bool loaded = bytes && KVL_FileL_Module::LoadSysexFileToBanks(*bytes);
        benchmark::DoNotOptimize(loaded);
        more = std::max(more, g_peak - before);
    }
    files::fileHooks().Load_SysexToBanks.reset();
    if (placed != 1)
        state.SkipWithError("the program dump was not placed");
    state.counters["messages"] = static_cast<double>(Pairs + 1);
    state.counters["file MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak MB more"] = static_cast<double>(more) / 1e6;
}
BENCHMARK(LoadFileOfEmptyMessages)->Unit(benchmark::kMillisecond);

void PackAndUnpackUserBanks(benchmark::State &state)
{
    const auto programs = userPrograms();
    for (auto _ : state) {
        std::size_t same = 0;
        for (int i = 0; i < Banks * Programs; ++i) {
            const auto &data = programs[static_cast<std::size_t>(i)];
            const auto dump = SysexMessage::programDump(data, i / Programs, i % Programs);
            const auto back = KVL_Zip::UnPackData(dump);
            same += back == data ? 1 : 0;
        }
        if (same != Banks * Programs)
            state.SkipWithError("a program did not survive the round trip");
        benchmark::DoNotOptimize(same);
    }
    state.counters["programs"] = Banks * Programs;
}
BENCHMARK(PackAndUnpackUserBanks)->Unit(benchmark::kMicrosecond);

void PackUserBanks(benchmark::State &state)
{
    const auto programs = userPrograms();
    for (auto _ : state)
        for (const auto &data : programs)
            benchmark::DoNotOptimize(KVL_Zip::PackData(data));
}
BENCHMARK(PackUserBanks)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
