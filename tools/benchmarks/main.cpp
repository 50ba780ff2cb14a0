// Program transfer's hot paths. Targets: a 117,800-byte bank file read in under 1 ms; all 500
// user programs packed into dumps and unpacked again in under 10 ms.

#include "files/FileHooks.h"
#include "files/KVL_FileL_Module.h"
#include "midi/KVL_Zip.h"
#include "midi/SysexMessage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <random>
#include <vector>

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
