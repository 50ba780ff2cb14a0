/*
 * Breeds new programs from two parents, works out the steps of a morph between two programs,
 * paints a morph step as a graph and keeps the settings for this in files. Everything runs over
 * one table of rows, in which a row names a byte of the program; GF_FILTER marks the rows to leave
 * alone. Generate_G6 puts its results into MW_Kid, and Morph_Function puts its own into Morphers.
 * A graph needs mh_InitializeMe and Morph_Function to have run before mh_SetGraph. The parents
 * record GF_MOMDAD is a plain byte block with fixed positions, read and written through its
 * accessors.
 */
#include "generators/GeneratParClass.h"

#include "files/NewRejModule.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "platform/core/Folders.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// One row of the table: the text shown in the pad menu, the byte's position in the program data,
// and the group that decides its submenu.
struct RowDef
{
    const char *caption;
    std::int64_t index;
    std::int64_t group;
};

// Rows 0..104; the order is binding, since settings files and pad records store row numbers.
constexpr RowDef SoundRows[] = {
    {"PGM VOLUME", 34, 10},
    {"PAN SPREAD", 35, 10},
    {"NOISE", 22, 5},
    {"DISTORTION", 63, 5},
    {"VINTAGE", 27, 10},
    {"OSC 1 LEVEL", 17, 1},
    {"OSC 2 LEVEL", 18, 2},
    {"OSC 3 LEVEL", 19, 3},
    {"FX ON/OFF ", 51, 6},
    {"FX A DRY < > WET", 53, 6},
    {"FX B DRY < > WET", 54, 13},
    {"OSC 1 OCTAVE", 0, 1},
    {"OSC 1 SAW", 5, 1},
    {"OSC 1 TRIANGLE ", 8, 1},
    {"OSC 1 PULSE", 11, 1},
    {"OSC 1 PULSE WIDTH", 14, 1},
    {"OSC 1 SYNC OSC 2", 20, 1},
    {"FILTER DRIVE<>FEEDBACK", 28, 1},
    {"OSC 2 OCTAVE", 1, 2},
    {"OSC 2 PITCH LSB", 3, 2},
    {"OSC 2 PITCH MSB", 38, 2},
    {"OSC 2 SAW", 6, 2},
    {"OSC 2 TRIANGLE", 9, 2},
    {"OSC 2 PULSE", 12, 2},
    {"OSC 2 PULSE WIDTH", 15, 2},
    {"OSC 3 OCTAVE", 2, 3},
    {"OSC 3 PITCH LSB", 4, 3},
    {"OSC 3 PITCH MSB", 39, 3},
    {"OSC 3 SAW RAMP ON", 7, 3},
    {"OSC 3 TRIANGLE", 10, 3},
    {"OSC 3 PULSE", 13, 3},
    {"OSC 3 PULSE WIDTH", 16, 3},
    {"OSC 3 KEY ON/OFF", 21, 3},
    {"OSC 3 SAW RAMP SEL", 107, 3},
    {"AMP ENV ATTACK", 41, 4},
    {"AMP ENV DECAY", 43, 4},
    {"AMP ENV SUSTAIN", 45, 4},
    {"AMP ENV RELEASE", 47, 4},
    {"AMP VELOCITY ON/OFF", 48, 4},
    {"FX A TYPE", 49, 6},
    {"PARAM 1", 55, 6},
    {"PARAM 2 ", 57, 6},
    {"FX A SYNC", 59, 6},
    {"FX A SYNC RATE", 61, 6},
    {"FX B TYPE", 50, 13},
    {"PARAM 1 ", 56, 13},
    {"PARAM 2 ", 58, 13},
    {"FX B SYNC", 60, 13},
    {"FX B SYNC RATE", 62, 13},
    {"LFO FREQUENCY", 64, 7},
    {"LFO SYNC", 66, 7},
    {"LFO SHAPE", 67, 7},
    {"LFO INITIAL AMOUNT", 68, 7},
    {"LFO FREQ 1 DEST ON/OFF", 69, 7},
    {"LFO FREQ 2 DEST ON/OFF", 70, 7},
    {"LFO FREQ 3 DEST ON/OFF", 71, 7},
    {"LFO PW 1 ON/OFF", 72, 7},
    {"LFO PW 2 ON/OFF", 73, 7},
    {"LFO PW 3 ON/OFF", 74, 7},
    {"LFO FILTER ON/OFF", 75, 7},
    {"LFO AMP ON/OFF", 76, 7},
    {"AFTH AMOUNT", 77, 8},
    {"AFTH FREQ 1 DEST ON/OFF", 78, 8},
    {"AFTH FREQ 2 DES ON/OFF", 79, 8},
    {"AFTH FREQ 3 DEST ON/OFF", 80, 8},
    {"AFTH FILTER DEST ON/OFF", 81, 8},
    {"AFTH AMP DEST ON/OFF", 82, 8},
    {"AFTH LFO DEST ON/OFF", 83, 8},
    {"AFTH FX MIX A DEST ON/OFF", 84, 8},
    {"AFTH FX MIX B DEST ON/OFF", 85, 8},
    {"PMOD FILTER ENV AMT", 86, 9},
    {"PMOD OSC 3 AMOUNT", 87, 9},
    {"PMOD FREQ 1 DEST ON/OFF", 88, 9},
    {"PMOD FREQ 2 DEST ON/OFF", 89, 9},
    {"PMOD FREQ 3 DEST ON/OFF", 90, 9},
    {"PMOD PW 1 DEST ON/OFF", 91, 9},
    {"PMOD PW 2 DEST ON/OFF", 92, 9},
    {"PMOD FEEDBACK ON/OFF", 93, 9},
    {"PMOD FILTER DEST ON/OFF", 94, 9},
    {"CUTOFF", 29, 11},
    {"RESONANCE", 30, 11},
    {"FILTER KEY AMOUNT", 31, 11},
    {"FILTER VELOCITY", 32, 11},
    {"FILTER 2-4 POLE", 33, 11},
    {"FILTER ENV AMOUNT", 36, 12},
    {"FILTER ENV ATTACK", 40, 12},
    {"FILTER ENV DECAY", 42, 12},
    {"FILTER ENV SUSTAIN", 44, 12},
    {"FILTER ENV RELEASE", 46, 12},
    {"GLIDE RATE", 23, 14},
    {"GLIDE MODE", 24, 14},
    {"GLIDE ON/OFF", 25, 14},
    {"P WHL RANGE", 26, 18},
    {"KEY MODE", 97, 18},
    {"UNISON ON/OFF", 95, 15},
    {"UNISON MODE", 96, 15},
    {"UNISON NOTE 1", 108, 15},
    {"UNISON NOTE 2", 109, 15},
    {"UNISON NOTE 3", 110, 15},
    {"UNISON NOTE 4", 111, 15},
    {"CLOCK BPM", 98, 16},
    {"CLOCK DIVIDE", 103, 16},
    {"ARP MODE", 100, 17},
    {"ARP_RANGE OCTAVES", 101, 17},
    {"ARP ON/OFF", 102, 17},
};

// Lies outside the groups that padRowMenu lists, which keeps the name rows out of the pad menu.
constexpr std::int64_t NameGroup = 100;
// With 20 characters the name takes program bytes 116 to 135.
constexpr std::int64_t FirstNameIndex = 116;
constexpr std::int64_t NameCharacters = 20;
// Printable character codes the name rows are kept to.
constexpr std::int64_t FirstPrintable = 32;
constexpr std::int64_t LastPrintable = 126;

// The two 16-bit pitches: program bytes of their low and high halves.
constexpr std::int64_t PitchLow[] = {3, 4};
// Elements at the same position belong together: bytes 3 and 38 form the first pitch, bytes 4 and
// 39 the second.
constexpr std::int64_t PitchHigh[] = {38, 39};

// The name fills bytes 0 to 59 of the parents record and ends just before the mother's bank at
// byte 60.
constexpr std::size_t ParentsNameLength = 60;
// The setters of the parents record note here which instance wrote last.
constexpr std::size_t ParentsInstanceByte = 99;

// Uniform integer in low..high, both included. Written out rather than taken from the standard
// distributions so that a seed gives the same kids with every standard library.
class Draw
{
public:
    // The C++ standard fixes the number sequence of mt19937_64 for a given seed, so it does not
    // vary between libraries.
    explicit Draw(std::uint64_t seed)
        : m_engine(seed)
    {}
    std::int64_t InRange(std::int64_t low, std::int64_t high)
    {
        // An empty or single-value range uses up no random number, which matters for the sequence
        // a seed gives.
        if (high <= low)
            return low;
        // The number of possible values, 5 for a draw from 0 to 4. As 2^64 - 1 is a multiple of 5,
        // the limit below is then 2^64 - 1 and just that one engine value is drawn again.
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        // Reject the top sliver so every value is equally likely.
        const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                    std::numeric_limits<std::uint64_t>::max() % span;
        std::uint64_t value = m_engine();
        while (value >= limit)
            value = m_engine();
        return low + static_cast<std::int64_t>(value % span);
    }

private:
    std::mt19937_64 m_engine;
};

// Used in place of std::clamp, whose behaviour is undefined when min is above max. Here clampTo(7,
// 10, 5) goes to 5 and then to 10.
std::int64_t clampTo(std::int64_t value, std::int64_t min, std::int64_t max)
{
    // Upper bound first, so a range with min above max yields min.
    if (value > max)
        value = max;
    if (value < min)
        value = min;
    return value;
}

// Joins the two halves into one number: a high byte of 1 and a low byte of 244 give 500.
std::int64_t pitchOf(const platform::ByteBuffer &data, std::size_t pair)
{
    return 256 * static_cast<std::int64_t>(data[static_cast<std::size_t>(PitchHigh[pair])]) +
           static_cast<std::int64_t>(data[static_cast<std::size_t>(PitchLow[pair])]);
}

// The reverse of pitchOf: 500 is stored as 244 in the low byte and 1 in the high byte. Both halves
// are written at once, which is why the loops over the rows skip the high rows.
void storePitch(std::vector<std::int64_t> &work, std::size_t pair, std::int64_t value)
{
    work[static_cast<std::size_t>(PitchLow[pair])] = value & 0xFF;
    work[static_cast<std::size_t>(PitchHigh[pair])] = (value >> 8) & 0xFF;
}

platform::ByteBuffer toBytes(const std::vector<std::int64_t> &work)
{
    platform::ByteBuffer bytes(work.size());
    // Just the low eight bits survive, so 300 would come out as 44; values must be brought into
    // range before this.
    for (std::size_t b = 0; b < work.size(); ++b)
        bytes[b] = static_cast<std::uint8_t>(work[b] & 0xFF);
    return bytes;
}

// The value a Mutate row gets after its parent draw: with one chance in five it moves by a
// uniform offset of up to an eighth of the range.
std::int64_t mutated(Draw &draw, std::int64_t value, std::int64_t min, std::int64_t max)
{
    if (draw.InRange(0, 4) != 0)
        return value;
    // A range of 0 to 127 gives a reach of 15. For a switch from 0 to 1 the division gives 0, and
    // the lower bound of 1 keeps it able to change. The result may leave the range, so the caller
    // has to clamp it.
    const std::int64_t reach = std::max<std::int64_t>(1, (max - min) / 8);
    return value + draw.InRange(-reach, reach);
}

} // namespace

// The buffers start at zero, and a zero filter byte means included, so a new generator works on
// all rows.
GeneratParClass::GeneratParClass()
    : GF_BUTSET(ButtonSetSize, 0)
    , GF_FILTER(FilterSize, 0)
    , GF_PADSET(PadSetSize, 0)
    , GF_MOMDAD(ParentsRecordSize, 0)
    , m_seeder(std::random_device{}())
{
    Init_Generator();
}

GeneratParClass::~GeneratParClass() = default;

void GeneratParClass::Init_Generator()
{
    // The three lists grow together, so one row number fits them all. Rows are appended, so a
    // second call would double the table.
    for (const RowDef &row : SoundRows) {
        GenPar_Inx.push_back(row.index);
        GenPar_Desc.emplace_back(row.caption);
        GenPar_Group.push_back(row.group);
    }
    // Both counts hold the last row number, not the number of rows: 105 sound rows give 104. Loops
    // must therefore run up to and including the count.
    GenUsablePar_Count = static_cast<std::int64_t>(GenPar_Inx.size()) - 1;
    for (std::int64_t n = 1; n <= NameCharacters; ++n) {
        // Character 1 is byte 116 and character 20 is byte 135.
        GenPar_Inx.push_back(FirstNameIndex - 1 + n);
        GenPar_Desc.push_back("Name Char. " + std::to_string(n));
        GenPar_Group.push_back(NameGroup);
    }
    GenPar_Count = static_cast<std::int64_t>(GenPar_Inx.size()) - 1;
}

// Searches from the start and gives the first match. The -1 for an unknown byte may be passed on
// to isExcluded, which counts it as excluded.
std::int64_t GeneratParClass::rowOfIndex(std::int64_t index) const
{
    for (std::int64_t row = 0; row <= GenPar_Count; ++row)
        if (GenPar_Inx[static_cast<std::size_t>(row)] == index)
            return row;
    return -1;
}

bool GeneratParClass::isPitchHighRow(std::int64_t row) const
{
    if (row < 0 || row > GenPar_Count)
        return false;
    const std::int64_t index = GenPar_Inx[static_cast<std::size_t>(row)];
    return index == PitchHigh[0] || index == PitchHigh[1];
}

platform::MenuItem GeneratParClass::padRowMenu() const
{
    platform::MenuItem root;
    // The tag -1 cannot be mistaken for a row, as rows start at 0.
    root.append("NONE", -1);
    static constexpr std::int64_t GroupOrder[] = {1, 2,  3, 4, 12, 10, 11, 6,  13,
                                                  5, 14, 7, 8, 9,  18, 16, 17, 15};
    for (std::int64_t group : GroupOrder) {
        // Group 5 holds the noise and distortion rows and gets its caption here; the other names
        // come from GrpName.
        platform::MenuItem &sub = root.append(group == 5 ? std::string("DISTORTION")
                                                         : Q_6_Control_Module::GrpName(group));
        // The tag of an entry is its row number. The high half of a pitch is left out, so a pitch
        // is offered once, through its low row.
        for (std::int64_t row = 0; row <= GenPar_Count; ++row)
            if (GenPar_Group[static_cast<std::size_t>(row)] == group && !isPitchHighRow(row))
                sub.append(GenPar_Desc[static_cast<std::size_t>(row)], row);
    }
    return root;
}

std::int64_t GeneratParClass::Pad_Pop()
{
    const platform::MenuItem root = padRowMenu();
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    // A menu closed without a choice gives MenuDismissed, while choosing NONE gives its tag -1.
    return chosen ? chosen->tag : MenuDismissed;
}

bool GeneratParClass::isExcluded(std::int64_t row) const
{
    // Any nonzero byte excludes the row. Rows outside the filter count as excluded too, which also
    // keeps the lookup within bounds.
    return row < 0 || static_cast<std::size_t>(row) >= GF_FILTER.size() ||
           GF_FILTER[static_cast<std::size_t>(row)] != 0;
}

bool GeneratParClass::pitchIncluded(std::int64_t lowRow) const
{
    // The row must be the low row of a pitch, since any other row would be taken for the second
    // pair. Both halves have to be included, because the pitch is written back as one number.
    const std::size_t pair = GenPar_Inx[static_cast<std::size_t>(lowRow)] == PitchLow[0] ? 0 : 1;
    return !isExcluded(lowRow) && !isExcluded(rowOfIndex(PitchHigh[pair]));
}

GeneratParClass::Range GeneratParClass::rangeOf(std::int64_t row) const
{
    const std::int64_t index = GenPar_Inx[static_cast<std::size_t>(row)];
    // A low row stands for the whole two-byte pitch, so its range is not that of the single byte.
    if (index == PitchLow[0] || index == PitchLow[1])
        return {0, PitchMax};
    const UlKVirCont *entry = Q_6_Control_Module::findEntry(index);
    // A byte without a control entry may take any byte value.
    Range range{0, 255};
    if (entry)
        range = {entry->Min, entry->Max};
    // Narrows the entry's range to the part it shares with the printable codes: 0 to 255 becomes
    // 32 to 126.
    if (GenPar_Group[static_cast<std::size_t>(row)] == NameGroup)
        range = {std::max(range.min, FirstPrintable), std::min(range.max, LastPrintable)};
    return range;
}

void GeneratParClass::setSeed(std::optional<std::uint64_t> seed)
{
    // An empty seed goes back to the random device.
    m_seed = seed;
}

std::uint64_t GeneratParClass::nextSeed()
{
    if (m_seed) {
        // A seeded engine gives the same sequence of calls every run.
        const std::uint64_t seed = *m_seed;
        // Unsigned arithmetic wraps at 2^64, so overflow is well defined. After a seed of 0 the
        // first call returns 0 and the second 1442695040888963407.
        m_seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed;
    }
    return m_seeder();
}

// Makes the kids one after another, giving each included row a new value according to the mode.
// Excluded rows keep the mother's bytes in every kid.
std::vector<platform::ByteBuffer> GeneratParClass::breed(std::int64_t mode,
                                                         const platform::ByteBuffer &mother,
                                                         const platform::ByteBuffer &father)
{
    std::vector<platform::ByteBuffer> kids;
    // Refused before a seed is taken, so a failed call does not move a seeded sequence on.
    if (mother.size() != ULK_Program::Size || father.size() != ULK_Program::Size)
        return kids;
    Draw draw(nextSeed());

    // One working copy serves all the kids. Wider cells than bytes hold a value until toBytes
    // narrows it.
    std::vector<std::int64_t> work(mother.begin(), mother.end());
    kids.reserve(KidCount);
    for (std::int64_t k = 0; k < KidCount; ++k) {
        // The father's share in a morph: 0 for kid 0 and 1 for kid 99.
        const double f = static_cast<double>(k) / 99.0;
        for (std::int64_t row = 0; row <= GenPar_Count; ++row) {
            if (isExcluded(row) || isPitchHighRow(row))
                continue;
            const auto P = static_cast<std::size_t>(GenPar_Inx[static_cast<std::size_t>(row)]);
            const Range range = rangeOf(row);
            const bool pitch = static_cast<std::int64_t>(P) == PitchLow[0] ||
                               static_cast<std::int64_t>(P) == PitchLow[1];
            // With one half excluded, both bytes of the pitch stay the mother's.
            if (pitch && !pitchIncluded(row))
                continue;
            // Has a meaning just for pitch rows; for other rows the 1 goes unused.
            const std::size_t pair = static_cast<std::int64_t>(P) == PitchLow[0] ? 0 : 1;
            const std::int64_t m = pitch ? pitchOf(mother, pair) : mother[P];
            const std::int64_t d = pitch ? pitchOf(father, pair) : father[P];
            // What a mode outside the four cases keeps, apart from the clamping below.
            std::int64_t value = pitch ? m : work[P];
            switch (mode) {
            // One draw decides the whole row, so the two halves of a pitch come from the same
            // parent.
            case Mix:
                value = draw.InRange(0, 1) == 0 ? m : d;
                break;
            case Morph:
                // Rounds down, also when the value falls. For kid 50 a move from 0 to 100 gives
                // 50, and a move from 100 to 0 gives 100 - 51 = 49. Kid 99 gets the father's value
                // exactly.
                value = m + static_cast<std::int64_t>(std::floor(static_cast<double>(d - m) * f));
                break;
            case Mutate:
                value = draw.InRange(0, 1) == 0 ? m : d;
                // The parent is drawn first and the change second; swapping the two would give
                // other kids for the same seed.
                value = mutated(draw, value, range.min, range.max);
                break;
            case Random:
                // The parents play no part here. A row of one byte is capped at 255, since toBytes
                // would wrap anything larger.
                value = draw.InRange(range.min,
                                     pitch ? range.max : std::min<std::int64_t>(range.max, 255));
                break;
            default:
                break;
            }
            // Needed after a mutation, which can step over either end, and for parent bytes that
            // lie outside the range themselves.
            value = clampTo(value, range.min, range.max);
            if (pitch)
                storePitch(work, pair, value);
            else
                work[P] = value;
        }
        kids.push_back(toBytes(work));
    }
    return kids;
}

bool GeneratParClass::Generate_G6(std::int64_t mode, std::int64_t bankM, std::int64_t progM,
                                  std::int64_t bankD, std::int64_t progD)
{
    auto &store = Declaration_Module::X_PROG;
    // The positions are tested first, so the store is not asked about a place outside it.
    if (!ProgramStore::isInside(bankM, progM) || !ProgramStore::isInside(bankD, progD) ||
        !store.has(bankM, progM) || !store.has(bankD, progD))
        return false;
    std::vector<platform::ByteBuffer> kids =
        breed(mode, store(bankM, progM).GetData(), store(bankD, progD).GetData());
    // A failed breeding leaves the kids of the last run in place.
    if (kids.size() != static_cast<std::size_t>(KidCount))
        return false;
    for (std::size_t k = 0; k < kids.size(); ++k) {
        auto kid = std::make_unique<ULK_Program>();
        // Each kid becomes a program of its own before it takes over its slot in MW_Kid.
        kid->SetData(kids[k]);
        Declaration_Module::MW_Kid[k] = std::move(kid);
    }
    return true;
}

// Blends a into b by the share i / 100 for step i, with no random draws. Excluded rows keep the
// bytes of a throughout.
std::vector<platform::ByteBuffer> GeneratParClass::morphSteps(const platform::ByteBuffer &a,
                                                              const platform::ByteBuffer &b) const
{
    std::vector<platform::ByteBuffer> steps;
    if (a.size() != ULK_Program::Size || b.size() != ULK_Program::Size)
        return steps;
    std::vector<std::int64_t> work(a.begin(), a.end());
    steps.reserve(MorphStepCount);
    for (std::int64_t i = 0; i < MorphStepCount; ++i) {
        const double t = static_cast<double>(i) / 100.0;
        for (std::int64_t row = 0; row <= GenPar_Count; ++row) {
            if (isExcluded(row) || isPitchHighRow(row))
                continue;
            const auto P = static_cast<std::size_t>(GenPar_Inx[static_cast<std::size_t>(row)]);
            const bool pitch = static_cast<std::int64_t>(P) == PitchLow[0] ||
                               static_cast<std::int64_t>(P) == PitchLow[1];
            // As in breed, a pitch moves as one number or not at all.
            if (pitch && !pitchIncluded(row))
                continue;
            const std::size_t pair = static_cast<std::int64_t>(P) == PitchLow[0] ? 0 : 1;
            const std::int64_t va = pitch ? pitchOf(a, pair) : a[P];
            const std::int64_t vb = pitch ? pitchOf(b, pair) : b[P];
            const double d = static_cast<double>(vb - va);
            // From 10 to 20, step 25 gives 12.5; from 20 to 10 it gives 17.5.
            const double v = d * t + static_cast<double>(va);
            const Range range = rangeOf(row);
            // The cast drops the fraction, so 12.5 is stored as 12 and 17.5 as 17.
            const std::int64_t value = clampTo(static_cast<std::int64_t>(v), range.min, range.max);
            if (pitch)
                storePitch(work, pair, value);
            else
                work[P] = value;
        }
        steps.push_back(toBytes(work));
    }
    return steps;
}

bool GeneratParClass::Morph_Function()
{
    // Both parents must have been set before a morph can be worked out.
    if (!MOM_G12 || !DAD_G12)
        return false;
    std::vector<platform::ByteBuffer> steps = morphSteps(MOM_G12->GetData(), DAD_G12->GetData());
    // Checked before the first slot is replaced, so a parent of the wrong size leaves the earlier
    // steps whole.
    if (steps.size() != static_cast<std::size_t>(MorphStepCount))
        return false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto step = std::make_unique<ULK_Program>();
        step->SetData(steps[i]);
        Morphers[i] = std::move(step);
    }
    return true;
}

void GeneratParClass::set_ButFilter(std::int64_t lamp, bool on)
{
    // Lamp numbers outside the set are ignored.
    if (lamp >= 0 && static_cast<std::size_t>(lamp) < GF_BUTSET.size())
        GF_BUTSET[static_cast<std::size_t>(lamp)] = on ? 1 : 0;
}

// On means excluded: the 1 stored here is what isExcluded looks for. Rows outside the filter are
// ignored.
void GeneratParClass::set_ParFilter(std::int64_t row, bool on)
{
    if (row >= 0 && static_cast<std::size_t>(row) < GF_FILTER.size())
        GF_FILTER[static_cast<std::size_t>(row)] = on ? 1 : 0;
}

// Gives an empty name for an instance that has no settings file; loading and saving then stop at
// once.
std::string GeneratParClass::fileNameFor(std::int64_t instance)
{
    if (instance == GeneticsInstance)
        return "soundGen.prfn";
    if (instance == MorpherInstance)
        return "soundMorph.prfn";
    return {};
}

// The order filter, lamps, pads is the file's layout, and takeSettingsBytes finds the blocks by
// these sizes.
platform::ByteBuffer GeneratParClass::settingsBytes() const
{
    platform::ByteBuffer bytes;
    bytes.reserve(SettingsFileSize);
    bytes.insert(bytes.end(), GF_FILTER.begin(), GF_FILTER.end());
    bytes.insert(bytes.end(), GF_BUTSET.begin(), GF_BUTSET.end());
    bytes.insert(bytes.end(), GF_PADSET.begin(), GF_PADSET.end());
    return bytes;
}

bool GeneratParClass::takeSettingsBytes(const platform::ByteBuffer &bytes)
{
    // Tested before anything is copied, so too short a file changes no setting.
    if (bytes.size() < SettingsFileSize)
        return false;
    // Takes the bytes of the rows in the table, 0 to 124; filter bytes after them keep their
    // present values.
    for (std::int64_t row = 0; row <= GenPar_Count; ++row)
        GF_FILTER[static_cast<std::size_t>(row)] = bytes[static_cast<std::size_t>(row)];
    // Takes lamps 0 to 120 from the block that follows the filter.
    for (std::size_t lamp = 0; lamp <= 120; ++lamp)
        GF_BUTSET[lamp] = bytes[FilterSize + lamp];
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(FilterSize + ButtonSetSize), PadSetSize,
                GF_PADSET.begin());
    // The parents record is an optional tail; a file that ends earlier is still accepted.
    if (bytes.size() >= SettingsFileSize + ParentsRecordSize)
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(SettingsFileSize),
                    ParentsRecordSize, GF_MOMDAD.begin());
    return true;
}

void GeneratParClass::default_MOMDAD(std::int64_t)
{
    // A file without a parents record leaves the record as it is.
}

bool GeneratParClass::File_Load_Instance(std::int64_t instance)
{
    const std::string name = fileNameFor(instance);
    if (name.empty())
        return false;
    const std::filesystem::path path = platform::dataFolder() / name;
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as a file
    // that is there. It goes on to the failed read below instead of being taken for a first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return false;
    const std::optional<platform::ByteBuffer> bytes = platform::readWholeFile(path);
    if (!bytes || !takeSettingsBytes(*bytes)) {
        // Keep the user's old file rather than overwrite it at the next hide or at quit; one
        // that cannot be moved is never saved over in this run.
        NewRejModule::Keep_Aside_PREFER(name, "generator settings");
        return false;
    }
    if (bytes->size() < SettingsFileSize + ParentsRecordSize)
        default_MOMDAD(instance);
    return true;
}

std::string GeneratParClass::File_Save_Instance(std::int64_t instance)
{
    const std::string name = fileNameFor(instance);
    if (name.empty())
        return {};
    // A text here means the old file could not be moved aside. The save ends with that text, and
    // the file is not written over.
    if (std::string kept = NewRejModule::Kept_In_Place_Text(name); !kept.empty())
        return kept;
    return platform::writeFileAtomically(platform::dataFolder() / name, settingsBytes());
}

// Fixed places in the parents record: the mother's bank and program at 60 and 61, the father's at
// 70 and 71, the function at 80 and the percentage at 90. Each is one byte, so the results lie in
// 0 to 255.
std::int64_t GeneratParClass::get_MOMDAD_BN_mom() const
{
    return GF_MOMDAD[60];
}
std::int64_t GeneratParClass::get_MOMDAD_PR_mom() const
{
    return GF_MOMDAD[61];
}
std::int64_t GeneratParClass::get_MOMDAD_BN_dad() const
{
    return GF_MOMDAD[70];
}
std::int64_t GeneratParClass::get_MOMDAD_PR_dad() const
{
    return GF_MOMDAD[71];
}
std::int64_t GeneratParClass::get_MOMDAD_fun() const
{
    return GF_MOMDAD[80];
}
std::int64_t GeneratParClass::get_MOMDAD_perc() const
{
    return GF_MOMDAD[90];
}

std::string GeneratParClass::get_MOMDAD_name() const
{
    if (GF_MOMDAD.size() < ParentsRecordSize)
        return {};
    std::size_t end = 0;
    // Finds the last nonzero byte, not the first zero, so a zero inside the name is kept: the
    // bytes A, 0, B, 0 give a name of length 3.
    for (std::size_t i = 0; i < ParentsNameLength; ++i)
        if (GF_MOMDAD[i] != 0)
            end = i + 1;
    return std::string(GF_MOMDAD.begin(), GF_MOMDAD.begin() + static_cast<std::ptrdiff_t>(end));
}

// Instance 0 changes nothing, here and in the other setters of the record. Numbers are cut to
// their low byte, so -1 is stored as 255.
void GeneratParClass::set_MOMDAD_mom(std::int64_t instance, std::int64_t bank, std::int64_t program)
{
    if (instance == 0)
        return;
    GF_MOMDAD[ParentsInstanceByte] = static_cast<std::uint8_t>(instance & 0xFF);
    GF_MOMDAD[60] = static_cast<std::uint8_t>(bank & 0xFF);
    GF_MOMDAD[61] = static_cast<std::uint8_t>(program & 0xFF);
}

void GeneratParClass::set_MOMDAD_dad(std::int64_t instance, std::int64_t bank, std::int64_t program)
{
    if (instance == 0)
        return;
    GF_MOMDAD[ParentsInstanceByte] = static_cast<std::uint8_t>(instance & 0xFF);
    GF_MOMDAD[70] = static_cast<std::uint8_t>(bank & 0xFF);
    GF_MOMDAD[71] = static_cast<std::uint8_t>(program & 0xFF);
}

void GeneratParClass::set_MOMDAD_fun(std::int64_t instance, std::int64_t function)
{
    if (instance == 0)
        return;
    GF_MOMDAD[ParentsInstanceByte] = static_cast<std::uint8_t>(instance & 0xFF);
    GF_MOMDAD[80] = static_cast<std::uint8_t>(function & 0xFF);
}

void GeneratParClass::set_MOMDAD_perc(std::int64_t instance, std::int64_t percentage)
{
    if (instance == 0)
        return;
    GF_MOMDAD[ParentsInstanceByte] = static_cast<std::uint8_t>(instance & 0xFF);
    GF_MOMDAD[90] = static_cast<std::uint8_t>(percentage & 0xFF);
}

void GeneratParClass::set_MOMDAD_name(std::int64_t instance, const std::string &name)
{
    if (instance == 0)
        return;
    GF_MOMDAD[ParentsInstanceByte] = static_cast<std::uint8_t>(instance & 0xFF);
    // Limits the name to 60 bytes, not characters. The loop writes zeros behind it, so a shorter
    // name leaves no rest of the longer one before it.
    const std::size_t length = std::min(name.size(), ParentsNameLength);
    for (std::size_t i = 0; i < ParentsNameLength; ++i)
        GF_MOMDAD[i] = i < length ? static_cast<std::uint8_t>(name[i]) : 0;
}

void GeneratParClass::set_MOMDAD(std::int64_t instance, const std::string &name, std::int64_t bankM,
                                 std::int64_t progM, std::int64_t bankD, std::int64_t progD,
                                 std::int64_t function, std::int64_t percentage)
{
    if (instance == 0)
        return;
    GF_MOMDAD[ParentsInstanceByte] = static_cast<std::uint8_t>(instance & 0xFF);
    set_MOMDAD_name(instance, name);
    set_MOMDAD_mom(instance, bankM, progM);
    set_MOMDAD_dad(instance, bankD, progD);
    set_MOMDAD_fun(instance, function);
    set_MOMDAD_perc(instance, percentage);
}

platform::Hook<MorphGraphPicture()> &GeneratParClass::morphBackgroundHook()
{
    // One hook for all generators, built at the first call.
    static platform::Hook<MorphGraphPicture()> hook;
    return hook;
}

namespace {

const MorphGraphPicture &morphBackground()
{
    static MorphGraphPicture background;
    static bool opened = false;
    // The flag is set after the hook has delivered, so a graph painted before the hook is set does
    // not fix an empty background for good. Once fetched, the picture is kept for the rest of the
    // run.
    if (!opened && GeneratParClass::morphBackgroundHook().isSet()) {
        background = GeneratParClass::morphBackgroundHook()();
        opened = true;
    }
    return background;
}

} // namespace

void GeneratParClass::mh_InitializeMe(std::int64_t left, std::int64_t top, std::int64_t width,
                                      std::int64_t height)
{
    mh_Left = left;
    mh_Top = top;
    mh_Width = width;
    mh_Height = height;
    // A new picture of the given size replaces the old one. mh_SetGraph refuses to work while
    // there is none.
    mh_PPP_image = MorphGraphPicture(static_cast<int>(width), static_cast<int>(height));
    static constexpr std::uint32_t First[] = {
        0xFFFFFF, 0x11EEE9, 0xEDCE96, 0xFF8000, 0xFFFF00, 0x00FFFF, 0x00FF40,
        0xFD93BB, 0xFF8040, 0xC0C0C0, 0x20B7FF, 0xFFA54A, 0x35FF35, 0xFF9DCE,
        0x9F9FFF, 0xC2BFF0, 0xF0F000, 0xCCCCFF, 0xDDEEEA, 0xC0C0C0, 0xC0C0C0};
    for (std::size_t i = 0; i < std::size(First); ++i)
        mh_Kolory[i] = First[i];
    // The first table fills 0 to 20; entries 21 to 31 repeat its colours 1 to 11.
    for (std::size_t i = 21; i <= 31; ++i)
        mh_Kolory[i] = First[i - 20];
    // A ramp from 0x4040C0 at 32 to 0xFEFE02 at 127. It cannot go further this way, as 2 * 128 no
    // longer fits into one byte of the colour.
    for (std::uint32_t i = 32; i <= 127; ++i)
        mh_Kolory[i] = (2 * i) << 16 | (2 * i) << 8 | (256 - 2 * i);
}

// Collects one plotted value per included row from both parents and the chosen step, then has them
// scaled and painted. It returns false without drawing when the picture, a parent or the step is
// missing.
bool GeneratParClass::mh_SetGraph(MorphGraphPicture &target, std::int64_t step)
{
    if (mh_PPP_image.isNull() || !MOM_G12 || !DAD_G12 || step < 0 ||
        step >= static_cast<std::int64_t>(Morphers.size()) ||
        !Morphers[static_cast<std::size_t>(step)])
        return false;
    const platform::ByteBuffer &a = MOM_G12->GetData();
    const platform::ByteBuffer &b = DAD_G12->GetData();
    const platform::ByteBuffer &s = Morphers[static_cast<std::size_t>(step)]->GetData();
    // The four lists are emptied and refilled together, so the same position in each belongs to
    // the same row.
    mh_Par_MA.clear();
    mh_Par_DA.clear();
    mh_Par_RA.clear();
    mh_Par_G.clear();
    for (std::int64_t row = 0; row <= GenPar_Count; ++row) {
        // Pitch high rows are not skipped here, unlike in morphSteps, so the two halves of a pitch
        // are plotted as separate bytes.
        if (isExcluded(row))
            continue;
        const auto index = static_cast<std::size_t>(GenPar_Inx[static_cast<std::size_t>(row)]);
        // Must come before the first push, or the lists would differ in length.
        if (index >= a.size() || index >= b.size() || index >= s.size())
            continue;
        const UlKVirCont *entry = Q_6_Control_Module::findEntry(static_cast<std::int64_t>(index));
        // Group numbers index the colour table directly.
        mh_Par_G.push_back(entry ? std::clamp<std::int64_t>(entry->Group, 0, 256) : 0);
        // Controls reaching 128 or more are drawn at half height, so that 255 becomes 127 and fits
        // the scale of the others.
        const bool halve = entry && entry->Max >= 128;
        const auto plot = [halve](std::uint8_t byte) {
            return halve ? static_cast<std::int64_t>(std::trunc(byte / 2.0))
                         : static_cast<std::int64_t>(byte);
        };
        mh_Par_MA.push_back(plot(a[index]));
        mh_Par_DA.push_back(plot(b[index]));
        mh_Par_RA.push_back(plot(s[index]));
    }
    // The scale is derived from the lists just filled and is needed by the painting, so the order
    // matters.
    mh_SetParams();
    mh_PaintGraph(target);
    return true;
}

void GeneratParClass::mh_SetParams()
{
    // The last position, or -1 when no row is included. With 125 rows on a width of 620 the spacer
    // is 620 / 124 = 5. With fewer than two rows the division gives no usable spacer, and
    // mh_PaintGraph leaves before using it.
    mh_Par_End = static_cast<std::int64_t>(mh_Par_MA.size()) - 1;
    // The divisor is the last index: the last row starts on the picture's right edge.
    mh_Spacer = static_cast<float>(static_cast<double>(mh_Width) / static_cast<double>(mh_Par_End));
}

void GeneratParClass::mh_PaintGraph(MorphGraphPicture &target)
{
    if (mh_Par_End < 1)
        return;
    // The background goes first, as the bars are drawn over it.
    mh_PPP_image.drawPicture(morphBackground(), 0, 0);
    const double spacer = mh_Spacer;
    for (std::int64_t i = 0; i <= mh_Par_End; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const std::uint32_t colour = mh_Kolory[static_cast<std::size_t>(mh_Par_G[n])];
        const double left = static_cast<double>(i) * spacer;
        // The step is drawn last, so its bar covers those of the parents where the values meet.
        // The three share the colour of the row's group.
        for (const std::int64_t value : {mh_Par_MA[n], mh_Par_DA[n], mh_Par_RA[n]})
            mh_PPP_image.drawRect(left, static_cast<int>(value), spacer, 4, colour);
    }
    // The finished picture is copied in one go; the target sees no half-drawn graph.
    target.drawPicture(mh_PPP_image, 0, 0);
}
