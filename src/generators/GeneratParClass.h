#pragma once

#include "generators/MorphGraphPicture.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/Hook.h"
#include "platform/core/MenuItem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class ULK_Program;

// The sound generators' engine: the fixed list of 125 rows (program bytes) the generators work
// on, breeding of 100 offspring from two parents, the 101 morph steps between two programs,
// and one view's exclusion flags with their small settings file.
//
// Rows, not parameter indices, are what the exclusion bytes and the XY pad store. Row counts
// are last indexes: every loop runs from 0 to the count inclusive.
//
// The oscillator 2 and 3 pitches are 16-bit values split over two rows each (low byte 3 / 4,
// high byte 38 / 39). They are bred and morphed as one value 0..1400, and only when both of
// their rows are included; otherwise both bytes keep the first parent's.
//
// The arithmetic of breeding and morphing is exact double precision; this code is compiled
// with floating-point contraction off so every machine gives the same integers.
class GeneratParClass
{
public:
    // Breeding modes (the genetics window's breed buttons, left to right).
    enum Mode : std::int64_t { Mix = 0, Morph = 1, Mutate = 2, Random = 3 };

    static constexpr std::int64_t KidCount = 100;
    static constexpr std::int64_t MorphStepCount = 101;
    static constexpr std::int64_t GeneticsInstance = 77;
    static constexpr std::int64_t MorpherInstance = 88;
    static constexpr std::size_t FilterSize = 1000;
    static constexpr std::size_t ButtonSetSize = 1000;
    static constexpr std::size_t PadSetSize = 100;
    static constexpr std::size_t ParentsRecordSize = 100;
    // What the writer produces; a shorter file is refused and kept aside.
    static constexpr std::size_t SettingsFileSize = 2100;
    static constexpr std::int64_t PitchMax = 1400;

    GeneratParClass();
    ~GeneratParClass();
    GeneratParClass(const GeneratParClass &) = delete;
    GeneratParClass &operator=(const GeneratParClass &) = delete;

    // ---- Parameter list ----
    std::vector<std::int64_t> GenPar_Inx;
    std::vector<std::string> GenPar_Desc;
    std::vector<std::int64_t> GenPar_Group;
    std::int64_t GenPar_Count = -1;
    std::int64_t GenUsablePar_Count = -1;
    // Appends the 125 rows; called once, by the constructor.
    void Init_Generator();
    // The row whose program byte is `index`, or -1.
    std::int64_t rowOfIndex(std::int64_t index) const;
    // True for the pitch high-byte rows (OSC 2/3 PITCH MSB), which never stand alone.
    bool isPitchHighRow(std::int64_t row) const;
    // The XY pad's row menu at the mouse: "NONE" (-1), then one submenu per parameter group
    // with its rows (not the name characters, not the pitch high bytes). Returns the chosen
    // row, -1 for "NONE", or 10000 when the menu was dismissed.
    std::int64_t Pad_Pop();
    // The menu Pad_Pop shows.
    platform::MenuItem padRowMenu() const;
    static constexpr std::int64_t MenuDismissed = 10000;

    // ---- Breeding ----
    // Draws come from a new generator per call. A seed makes the next calls reproducible
    // (tests, benchmarks); without one every call is seeded afresh from the system.
    void setSeed(std::optional<std::uint64_t> seed);
    // Breeds 100 kids from the 1024-byte data of mother and father. Excluded rows and bytes in
    // no row carry the mother's bytes. A mode outside 0..3 only clamps the bred rows. Parents
    // that are not complete records give no kids (an empty list).
    std::vector<platform::ByteBuffer> breed(std::int64_t mode, const platform::ByteBuffer &mother,
                                            const platform::ByteBuffer &father);
    // Breeds from the program store's slots into Declaration_Module::MW_Kid (all 100 replaced).
    // Returns false, with the kids untouched, when a parent slot is empty, outside the store
    // or holds no complete record.
    bool Generate_G6(std::int64_t mode, std::int64_t bankM, std::int64_t progM, std::int64_t bankD,
                     std::int64_t progD);

    // ---- Morph steps ----
    // Programs A and B of the morpher; unset until it chooses them.
    std::unique_ptr<ULK_Program> MOM_G12;
    std::unique_ptr<ULK_Program> DAD_G12;
    // The 101 steps from a to b (step 0 = a, step 100 = b on included rows, clamped).
    std::vector<platform::ByteBuffer> morphSteps(const platform::ByteBuffer &a,
                                                 const platform::ByteBuffer &b) const;
    // Rebuilds the morpher's steps from MOM_G12 and DAD_G12 into Morphers. False, with the
    // steps untouched, when A or B is not set or not complete.
    bool Morph_Function();
    // The morpher's step table: entries 0..100 are rebuilt by Morph_Function.
    std::array<std::unique_ptr<ULK_Program>, 128> Morphers;

    // ---- Morph graph ----
    // For every included row, marks for A's value, B's value and the step's value side by side,
    // coloured by parameter group. Values of parameters reaching 128 or more are halved so
    // every mark lies in 0..127; y grows downward.
    std::int64_t mh_Left = 0;
    std::int64_t mh_Top = 0;
    std::int64_t mh_Width = 0;
    std::int64_t mh_Height = 0;
    // Colours 0xRRGGBB by parameter group; black until mh_InitializeMe.
    std::array<std::uint32_t, 257> mh_Kolory{};
    MorphGraphPicture mh_PPP_image;
    std::vector<std::int64_t> mh_Par_MA;
    std::vector<std::int64_t> mh_Par_DA;
    std::vector<std::int64_t> mh_Par_RA;
    std::vector<std::int64_t> mh_Par_G;
    std::int64_t mh_Par_End = -1;
    float mh_Spacer = 0.0F;
    // Sets the area, makes the engine's picture and fills the colour table.
    void mh_InitializeMe(std::int64_t left, std::int64_t top, std::int64_t width,
                         std::int64_t height);
    // Collects the values of a step (0..100) and draws the graph onto target. False, with
    // nothing drawn, before mh_InitializeMe, without programs A and B or an unbuilt step.
    bool mh_SetGraph(MorphGraphPicture &target, std::int64_t step);
    void mh_SetParams();
    // Paints the collected lists over the background and copies the picture onto target;
    // fewer than two plotted rows draw nothing at all.
    void mh_PaintGraph(MorphGraphPicture &target);
    // The graph's background ("morphpic.png"), handed in by the GUI; asked once and kept.
    static platform::Hook<MorphGraphPicture()> &morphBackgroundHook();

    // ---- Exclusion flags and settings blocks ----
    platform::ByteBuffer GF_BUTSET;
    platform::ByteBuffer GF_FILTER;
    platform::ByteBuffer GF_PADSET;
    platform::ByteBuffer GF_MOMDAD;
    bool Pref_Loaded = false;
    bool isExcluded(std::int64_t row) const;
    // Indices outside the blocks are ignored.
    void set_ButFilter(std::int64_t lamp, bool on);
    void set_ParFilter(std::int64_t row, bool on);

    // ---- Settings file ("soundGen.prfn" for 77, "soundMorph.prfn" for 88) ----
    static std::string fileNameFor(std::int64_t instance);
    // Reads the instance's file into the blocks. False when there is none, or when it is
    // shorter than the writer's 2100 bytes: such a file is moved aside as ".damaged" and the
    // user is told, so the next save writes a fresh one without losing the old bytes.
    bool File_Load_Instance(std::int64_t instance);
    // Writes the 2100 bytes atomically. Returns an empty text, or the failure's message.
    std::string File_Save_Instance(std::int64_t instance);
    // The file's bytes as the writer produces them.
    platform::ByteBuffer settingsBytes() const;
    // Takes a file's bytes; false (nothing changed) when under 2100 bytes.
    bool takeSettingsBytes(const platform::ByteBuffer &bytes);
    void default_MOMDAD(std::int64_t instance);

    // ---- Parents record ----
    std::int64_t get_MOMDAD_BN_mom() const;
    std::int64_t get_MOMDAD_PR_mom() const;
    std::int64_t get_MOMDAD_BN_dad() const;
    std::int64_t get_MOMDAD_PR_dad() const;
    std::int64_t get_MOMDAD_fun() const;
    std::int64_t get_MOMDAD_perc() const;
    std::string get_MOMDAD_name() const;
    void set_MOMDAD_mom(std::int64_t instance, std::int64_t bank, std::int64_t program);
    void set_MOMDAD_dad(std::int64_t instance, std::int64_t bank, std::int64_t program);
    void set_MOMDAD_fun(std::int64_t instance, std::int64_t function);
    void set_MOMDAD_perc(std::int64_t instance, std::int64_t percentage);
    void set_MOMDAD_name(std::int64_t instance, const std::string &name);
    void set_MOMDAD(std::int64_t instance, const std::string &name, std::int64_t bankM,
                    std::int64_t progM, std::int64_t bankD, std::int64_t progD,
                    std::int64_t function, std::int64_t percentage);

private:
    struct Range
    {
        std::int64_t min;
        std::int64_t max;
    };
    // The range of a row's program byte from the parameter table, narrowed to printable
    // characters for the name rows.
    Range rangeOf(std::int64_t row) const;
    bool pitchIncluded(std::int64_t lowRow) const;
    std::uint64_t nextSeed();

    std::optional<std::uint64_t> m_seed;
    std::mt19937_64 m_seeder;
};
