// Writes the editor's own initial program ("Basic Program_Q6.q6_p", 1024 raw bytes), the
// shipped user-bank image ("qv6_user.dat": ten banks of 100 programs between the bank data
// tags, also the first-release factory presets) and the categorized factory presets
// ("qv6_factory_categorized.dat": the same thousand sounds in ten banks, sorted by category)
// and the five factory banks of the phantom banks window ("orvane_categorized.orvane_6": the
// sounds of banks 5..9 sorted by category, in the same tagged form) into the resources folder given as the only argument. Every program is built from the
// basic program by a few sound recipes, and every parameter is checked against its range
// before anything is written, so a recipe can never ship a value the synthesizer refuses.

#include "model/BasicProgram.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Program = std::array<std::uint8_t, 1024>;

constexpr int NameOffset = 116;
constexpr int NameLength = 20;
constexpr int CategoryOffset = 115;
constexpr int SequencerNotes = 137;
constexpr int SequencerVelocities = 201;
constexpr int TrackStride = 128;
constexpr int StepsPerTrack = 64;

struct Range
{
    int index;
    int low;
    int high;
};

// The range of every one-byte parameter; 3 and 4 are 16-bit (0..1400) and checked apart.
constexpr Range Ranges[] = {
    {0, 0, 4},     {1, 0, 4},     {2, 0, 5},     {5, 0, 1},     {6, 0, 1},     {7, 0, 1},
    {8, 0, 1},     {9, 0, 1},     {10, 0, 1},    {11, 0, 1},    {12, 0, 1},    {13, 0, 1},
    {14, 0, 209},  {15, 0, 209},  {16, 0, 209},  {17, 0, 127},  {18, 0, 127},  {19, 0, 127},
    {20, 0, 1},    {21, 0, 1},    {22, 0, 127},  {23, 0, 127},  {24, 0, 3},    {25, 0, 1},
    {26, 0, 12},   {27, 0, 127},  {28, 0, 204},  {29, 0, 164},  {30, 0, 255},  {31, 0, 2},
    {32, 0, 1},    {33, 0, 1},    {34, 0, 100},  {35, 0, 127},  {36, 0, 254},  {37, 0, 127},
    {40, 0, 127},  {41, 0, 127},  {42, 0, 127},  {43, 0, 127},  {44, 0, 127},  {45, 0, 127},
    {46, 0, 127},  {47, 0, 127},  {48, 0, 1},    {49, 0, 9},    {50, 0, 13},   {51, 0, 1},
    {52, 0, 127},  {53, 0, 127},  {54, 0, 127},  {55, 0, 255},  {56, 0, 255},  {57, 0, 127},
    {58, 0, 127},  {59, 0, 1},    {60, 0, 1},    {61, 0, 10},   {62, 0, 10},   {63, 0, 127},
    {64, 0, 254},  {65, 0, 127},  {66, 0, 1},    {67, 0, 4},    {68, 0, 255},  {69, 0, 1},
    {70, 0, 1},    {71, 0, 1},    {72, 0, 1},    {73, 0, 1},    {74, 0, 1},    {75, 0, 1},
    {76, 0, 1},    {77, 0, 254},  {78, 0, 1},    {79, 0, 1},    {80, 0, 1},    {81, 0, 1},
    {82, 0, 1},    {83, 0, 1},    {84, 0, 1},    {85, 0, 1},    {86, 0, 254},  {87, 0, 254},
    {88, 0, 1},    {89, 0, 1},    {90, 0, 1},    {91, 0, 1},    {92, 0, 1},    {93, 0, 1},
    {94, 0, 1},    {95, 0, 1},    {96, 0, 6},    {97, 0, 5},    {98, 30, 250}, {99, 0, 127},
    {100, 0, 4},   {101, 0, 2},   {102, 0, 1},   {103, 0, 9},   {104, 0, 1},   {105, 0, 0},
    {106, 0, 0},   {107, 0, 1},   {108, 0, 127}, {109, 0, 127}, {110, 0, 127}, {111, 0, 127},
    {112, 0, 127}, {113, 0, 127}, {115, 0, 25},
};
// Sequencer play and record (105, 106) stay off in a stored program: it must not start
// playing when it is merely selected.

void setPitch(Program &p, int index, int value)
{
    const int high = index == 3 ? 38 : 39;
    p[high] = static_cast<std::uint8_t>(value / 256);
    p[index] = static_cast<std::uint8_t>(value % 256);
}

int pitch(const Program &p, int index)
{
    return 256 * p[index == 3 ? 38 : 39] + p[index];
}

void setName(Program &p, const std::string &name)
{
    for (int i = 0; i < NameLength; ++i)
        p[NameOffset + i] =
            static_cast<std::uint8_t>(i < static_cast<int>(name.size()) ? name[i] : ' ');
}

void setStep(Program &p, int track, int step, int note, int velocity)
{
    p[SequencerNotes + TrackStride * track + step] = static_cast<std::uint8_t>(note);
    p[SequencerVelocities + TrackStride * track + step] = static_cast<std::uint8_t>(velocity);
}

int clampTo(int index, int value)
{
    for (const auto &range : Ranges)
        if (range.index == index)
            return std::clamp(value, range.low, range.high);
    return value;
}

void set(Program &p, int index, int value)
{
    p[index] = static_cast<std::uint8_t>(clampTo(index, value));
}

struct Recipe
{
    const char *name;
    int category;
    void (*apply)(Program &, int variation);
};

// variation runs 0..99 over the store; recipes turn it into small, audible differences.
const Recipe Recipes[] = {
    {"Basic Program", 16, [](Program &p, int v) { set(p, 29, 164 - (v % 5) * 8); }},
    {"Soft Bass", 8,
     [](Program &p, int v) {
         set(p, 0, 0);
         set(p, 1, 0);
         set(p, 2, 1);
         set(p, 29, 50 + (v % 6) * 6);
         set(p, 30, 30);
         set(p, 36, 127 + 50 + v % 30);
         set(p, 40, 0);
         set(p, 42, 45);
         set(p, 44, 20);
         set(p, 43, 60);
         set(p, 45, 90);
         set(p, 47, 8);
     }},
    {"Bright Lead", 5,
     [](Program &p, int v) {
         setPitch(p, 3, 700 + 5 + v % 10);
         set(p, 11, 1);
         set(p, 14, 60 + v % 40);
         set(p, 29, 110 + v % 40);
         set(p, 30, 60);
         set(p, 25, 1);
         set(p, 23, 15 + v % 20);
     }},
    {"Warm Pad", 24,
     [](Program &p, int v) {
         setPitch(p, 3, 700 - 6 - v % 6);
         set(p, 11, 1);
         set(p, 72, 1);
         set(p, 68, 30 + v % 40);
         set(p, 29, 70 + v % 30);
         set(p, 41, 60 + v % 30);
         set(p, 47, 70 + v % 40);
         set(p, 36, 127 + 20);
     }},
    {"Strings", 3,
     [](Program &p, int v) {
         set(p, 1, 3);
         setPitch(p, 3, 703);
         set(p, 29, 95 + v % 30);
         set(p, 41, 35 + v % 20);
         set(p, 47, 55 + v % 30);
     }},
    {"Organ", 2,
     [](Program &p, int v) {
         set(p, 5, 0);
         set(p, 6, 0);
         set(p, 8, 1);
         set(p, 12, 1);
         set(p, 0, 1);
         set(p, 1, 2);
         set(p, 2, 3);
         set(p, 19, 60 + v % 40);
         set(p, 29, 140);
         set(p, 47, 5);
     }},
    {"Brass", 12,
     [](Program &p, int v) {
         set(p, 29, 60 + v % 25);
         set(p, 36, 127 + 60 + v % 30);
         set(p, 40, 15);
         set(p, 42, 60);
         set(p, 44, 60);
         set(p, 41, 8 + v % 10);
     }},
    {"Pluck Keys", 1,
     [](Program &p, int v) {
         set(p, 29, 45 + v % 30);
         set(p, 36, 127 + 80);
         set(p, 42, 45 + v % 20);
         set(p, 44, 0);
         set(p, 43, 65 + v % 25);
         set(p, 45, 0);
         set(p, 47, 30);
         set(p, 48, 1);
     }},
    {"Res Bass", 10,
     [](Program &p, int v) {
         set(p, 0, 0);
         set(p, 1, 0);
         set(p, 29, 35 + v % 20);
         set(p, 30, 170 + v % 60);
         set(p, 36, 127 + 90);
         set(p, 42, 40);
         set(p, 44, 10);
         set(p, 47, 10);
     }},
    {"Bells", 18,
     [](Program &p, int v) {
         set(p, 5, 0);
         set(p, 6, 0);
         set(p, 8, 1);
         set(p, 9, 1);
         set(p, 1, 4);
         setPitch(p, 3, 700 + 100 + v % 50);
         set(p, 18, 70);
         set(p, 43, 90 + v % 30);
         set(p, 45, 0);
         set(p, 47, 90);
     }},
};

// Every tenth program of a bank (but the first) becomes a "Sequence": a rising arpeggio on
// track 1, with the sequencer chosen over the arpeggiator.
void addSequence(Program &p, int variation)
{
    static constexpr int pattern[] = {0, 3, 7, 12, 7, 3, 0, -5};
    for (int step = 0; step < 16; ++step)
        setStep(p, 0, step, 48 + (variation % 12) + pattern[step % 8], 128 + 100);
    set(p, 102, 0);
}

bool inRange(const Program &p, const std::string &what)
{
    bool good = true;
    for (const auto &range : Ranges)
        if (p[range.index] < range.low || p[range.index] > range.high) {
            std::cerr << what << ": byte " << range.index << " holds " << int(p[range.index])
                      << ", outside " << range.low << ".." << range.high << '\n';
            good = false;
        }
    for (int index : {3, 4})
        if (pitch(p, index) > 1400) {
            std::cerr << what << ": pitch " << index << " is " << pitch(p, index) << '\n';
            good = false;
        }
    for (int i = 0; i < NameLength; ++i)
        if (p[NameOffset + i] < 32 || p[NameOffset + i] > 126) {
            std::cerr << what << ": name byte " << i << " is not printable\n";
            good = false;
        }
    return good;
}

bool writeFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes)
{
    const auto temporary = std::filesystem::path(path.string() + ".part");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: orvane_program_maker <resources folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    bool good = true;

    // The editor keeps the same program built in, for a start without the file.
    const Program basic = BasicProgram::make();
    good = inRange(basic, "Basic Program") && good;

    std::vector<Program> programs;
    for (int bank = 0; bank < 10; ++bank)
        for (int slot = 0; slot < 100; ++slot) {
            const Recipe &recipe = Recipes[slot % 10];
            const int variation = bank * 10 + slot / 10;
            Program p = basic;
            recipe.apply(p, variation);
            std::string name = recipe.name;
            int category = recipe.category;
            if (slot % 10 == 0 && slot > 0) {
                addSequence(p, variation);
                name = "Sequence";
                category = 20;
            }
            name += " " + std::to_string(bank) + (slot < 10 ? "0" : "") + std::to_string(slot);
            setName(p, name);
            p[CategoryOffset] = static_cast<std::uint8_t>(category);
            good = inRange(p, name) && good;
            programs.push_back(p);
        }

    const std::string startTag = "Orvane6 Data>";
    const std::string endTag = "<Orvane6 Data";
    const auto imageOf = [&](const std::vector<Program> &list) {
        std::vector<std::uint8_t> bytes(startTag.begin(), startTag.end());
        for (const Program &p : list)
            bytes.insert(bytes.end(), p.begin(), p.end());
        bytes.insert(bytes.end(), endTag.begin(), endTag.end());
        return bytes;
    };
    const std::vector<std::uint8_t> image = imageOf(programs);
    std::vector<Program> sorted = programs;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Program &a, const Program &b) {
        return a[CategoryOffset] < b[CategoryOffset];
    });

    // The five factory banks that the phantom banks window browses: programs of banks 5..9,
    // sorted by category so that each bank gathers related sounds.
    std::vector<Program> factory(programs.begin() + 500, programs.end());
    std::stable_sort(factory.begin(), factory.end(), [](const Program &a, const Program &b) {
        return a[CategoryOffset] < b[CategoryOffset];
    });

    if (!good)
        return 1;
    if (!writeFile(folder / "Basic Program_Q6.q6_p",
                   std::vector<std::uint8_t>(basic.begin(), basic.end())) ||
        !writeFile(folder / "qv6_user.dat", image) ||
        !writeFile(folder / "qv6_factory_categorized.dat", imageOf(sorted)) ||
        !writeFile(folder / "orvane_categorized.orvane_6", imageOf(factory))) {
        std::cerr << "could not write into " << folder << '\n';
        return 1;
    }
    return 0;
}
