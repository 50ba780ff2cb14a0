// Writes "gv6k_user.dat": ten banks of 100 sequencer patterns between the tags "Galev12 Data>"
// and "<Galev12 Data", in the record layout of the other synthesizer (our program record with
// the 20-byte name at bytes 107..126). The sequencer template window imports a bank of it.
// Every record starts from our initial program (the first argument) and gets its own step
// pattern: a scale, a rhythm and a contour chosen from the bank and slot, so that no two
// records of a bank sound alike.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Record = std::array<std::uint8_t, 1024>;

constexpr int NameOffset = 107;
constexpr int NameLength = 20;
constexpr int SequencerNotes = 137;
constexpr int SequencerVelocities = 201;
constexpr int TrackStride = 128;
constexpr int StepsPerTrack = 64;
constexpr int InSequence = 128;
constexpr int Banks = 10;
constexpr int Slots = 100;

struct Scale
{
    const char *name;
    std::vector<int> steps;
};

const Scale Scales[] = {
    {"Minor", {0, 2, 3, 5, 7, 8, 10}},  {"Major", {0, 2, 4, 5, 7, 9, 11}},
    {"Dorian", {0, 2, 3, 5, 7, 9, 10}}, {"Penta", {0, 3, 5, 7, 10}},
    {"Phryg", {0, 1, 3, 5, 7, 8, 10}},  {"Lydian", {0, 2, 4, 6, 7, 9, 11}},
    {"Blues", {0, 3, 5, 6, 7, 10}},     {"Whole", {0, 2, 4, 6, 8, 10}},
    {"Mixo", {0, 2, 4, 5, 7, 9, 10}},   {"Fifths", {0, 7, 12, 19}},
};

const char *const Contours[] = {"Walk",  "Leap", "Pulse", "Arc",  "Zig",
                                "Drone", "Run",  "Echo",  "Stab", "Spiral"};

// Sixteen-step accent masks: 0 a rest, 1 a soft step, 2 an accent.
const std::array<int, 16> Rhythms[] = {
    {2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1},
    {2, 0, 1, 0, 2, 0, 1, 1, 2, 0, 1, 0, 2, 1, 0, 1},
    {2, 1, 0, 1, 1, 0, 2, 1, 0, 1, 2, 0, 1, 1, 0, 1},
    {2, 0, 0, 1, 0, 0, 2, 0, 0, 1, 0, 0, 2, 0, 1, 0},
    {1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 2},
    {2, 2, 0, 2, 0, 2, 2, 0, 2, 0, 2, 2, 0, 2, 0, 1},
};

int noteOf(const Scale &scale, int degree, int root)
{
    const int size = static_cast<int>(scale.steps.size());
    const int octave = degree >= 0 ? degree / size : -((-degree + size - 1) / size);
    const int within = degree - octave * size;
    return root + 12 * octave + scale.steps[static_cast<std::size_t>(within)];
}

// Scale degree of a step for each contour; seed varies it within a bank.
int degreeAt(int contour, int step, int seed)
{
    switch (contour) {
    case 0:
        return (step * (1 + seed % 2)) % 8;
    case 1:
        return (step % 2 == 0) ? 0 : 4 + (step / 2) % 4;
    case 2:
        return (step % 4 == 0) ? 0 : 2;
    case 3:
        return step < 8 ? step : 16 - step;
    case 4:
        return (step % 2 == 0) ? step / 2 : step / 2 + 3;
    case 5:
        return (step % 8 == 7) ? 7 : 0;
    case 6:
        return (step + seed) % 12 - 2;
    case 7:
        return (step / 2) % 4 * 2;
    case 8:
        return (step % 3 == 0) ? 5 : 0;
    default:
        return ((step * 5) + seed) % 10 - 3;
    }
}

void setStep(Record &r, int track, int step, int note, int velocity)
{
    r[static_cast<std::size_t>(SequencerNotes + TrackStride * track + step)] =
        static_cast<std::uint8_t>(note);
    r[static_cast<std::size_t>(SequencerVelocities + TrackStride * track + step)] =
        static_cast<std::uint8_t>(velocity);
}

Record patternRecord(const Record &basic, int bank, int slot)
{
    Record r = basic;
    const Scale &scale = Scales[slot % 10];
    const int contour = (slot / 10 + bank) % 10;
    const auto &rhythm = Rhythms[static_cast<std::size_t>((slot + bank * 3) % 6)];
    const int length = (slot % 4 == 3) ? 32 : 16;
    const int root = 45 + (bank * 5 + slot) % 12;
    for (int track = 0; track < 6; ++track)
        for (int step = 0; step < StepsPerTrack; ++step)
            setStep(r, track, step, 60, step < length ? InSequence : 0);
    for (int step = 0; step < length; ++step) {
        const int accent = rhythm[static_cast<std::size_t>(step % 16)];
        const int note = noteOf(scale, degreeAt(contour, step, slot), root);
        // A rest keeps its note but has velocity 0; accents are louder.
        const int velocity = accent == 0 ? 0 : (accent == 2 ? 118 : 72 + (step * 7) % 24);
        setStep(r, 0, step, note, InSequence + velocity);
        // Every third pattern adds a bass line on track 2 on the accents.
        if (slot % 3 == 0 && accent == 2)
            setStep(r, 1, step, root - 12, InSequence + 100);
    }
    // The arpeggiator/sequencer switch selects the sequencer; play and record stay off.
    r[102] = 0;
    r[105] = 0;
    r[106] = 0;

    std::string name = std::string(Contours[contour]) + " " + scale.name + " " +
                       std::to_string(bank) + (slot < 10 ? "0" : "") + std::to_string(slot);
    name.resize(NameLength, ' ');
    for (int i = 0; i < NameLength; ++i)
        r[static_cast<std::size_t>(NameOffset + i)] =
            static_cast<std::uint8_t>(name[static_cast<std::size_t>(i)]);
    return r;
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
    if (argc != 3) {
        std::cerr << "usage: orvane_step_pattern_maker <initial program> <output file>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (bytes.size() != 1024) {
        std::cerr << "the initial program " << argv[1] << " is not 1024 bytes\n";
        return 1;
    }
    Record basic{};
    std::copy(bytes.begin(), bytes.end(), basic.begin());

    const std::string startTag = "Galev12 Data>";
    const std::string endTag = "<Galev12 Data";
    std::vector<std::uint8_t> image(startTag.begin(), startTag.end());
    for (int bank = 0; bank < Banks; ++bank)
        for (int slot = 0; slot < Slots; ++slot) {
            const Record r = patternRecord(basic, bank, slot);
            image.insert(image.end(), r.begin(), r.end());
        }
    image.insert(image.end(), endTag.begin(), endTag.end());
    if (!writeFile(argv[2], image)) {
        std::cerr << "could not write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
