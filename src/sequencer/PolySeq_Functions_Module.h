#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// The patterns of the track functions and the two actions of the sequencer functions dialog:
// a function row or a riff row applied to the marked tracks (Track_E of
// Declaration_Module::EVL_SEQ) within its step range, recorded for undo and sent to the
// synthesizer as one edit-buffer dump.
namespace PolySeq_Functions_Module {

using Pattern = std::vector<std::int64_t>;

// The rows of the dialog's function list and riff list, in list order.
inline constexpr std::array<std::string_view, 10> FunctionNames{
    "Transpose Up", "Transpose Dn", "Transpose Oct. Up", "Transpose Oct. Dn", "Randomize",
    "Shift Left",   "Shift Right",  "Cycle Left",        "Cycle Right",       "Reset Track"};
inline constexpr std::array<std::string_view, 11> RiffNames{
    "Basic",   "Major",       "Minor",       "Major(2)", "Minor(2)", "Major 7",
    "Minor 7", "Major 7 (2)", "Minor 7 (2)", "Roll Up",  "Roll Down"};

// The riff pattern of a name; a name not in the table gives the pattern 0.
Pattern MakeChord(const std::string &name);
// 0 followed by count + 1 offsets drawn uniformly from -(width / 2)..+(width / 2).
Pattern RandomizeSteps(std::int64_t count, std::int64_t width);
// The random source behind RandomizeSteps; tests seed it.
std::mt19937 &randomEngine();

// Runs the named function on every marked track, in track order: one undo step under the
// name is recorded before the first track changes and the edit program is sent once after
// the last; the two shifts then move the range one step with the range setters. True when a
// track was marked; a name not in the list does nothing and gives false.
bool ApplyFunction(std::int64_t layer, const std::string &name);
// Lays the named riff over every marked track: an undo step "riffs" before each track
// changes, the edit program sent once after the last. True when a track was marked.
bool ApplyRiffs(std::int64_t layer, const std::string &name);

} // namespace PolySeq_Functions_Module
