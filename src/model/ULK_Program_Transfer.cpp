// Voice, layer and sequencer transfer between programs, chosen by the parameter table's copy
// groups; used by the patch maker to assemble a program from parts of others.

#include "model/ULK_Program.h"

#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

namespace {

constexpr std::int64_t sequencerGroup = 19;
// Groups that some transfers leave out although no entry carries them.
constexpr std::int64_t stepGroup = 22;
constexpr std::int64_t nameGroup = Q_6_Control_Module::NameGroup;
constexpr std::int64_t reservedGroup = 101;

std::int64_t groupOf(std::int64_t index)
{
    return Q_6_Control_Module::ParV(index).Group;
}

template <typename Take> void copyWhere(ULK_Program &target, const ULK_Program &source, Take take)
{
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(ULK_Program::Size); ++i)
        if (take(groupOf(i)))
            target.setByteAt(i, source.byteAt(i));
}

ULK_Program initializedProgram()
{
    ULK_Program initial;
    initial.INITIALIZE();
    return initial;
}

void resetWhere(ULK_Program &target, const ULK_Program &initial, std::int64_t first,
                std::int64_t last, std::int64_t group)
{
    for (std::int64_t i = first; i <= last; ++i)
        if (groupOf(i) == group)
            target.setByteAt(i, initial.byteAt(i));
}

// The two sequencer bytes that the resets restore whatever their group.
void resetSequencerPair(ULK_Program &target, const ULK_Program &initial)
{
    for (const std::int64_t i : {846, 847})
        target.setByteAt(i, initial.byteAt(i));
}

} // namespace

void ULK_Program::Fun_SetGroup(std::int64_t group, const ULK_Program &source)
{
    copyWhere(*this, source, [group](std::int64_t g) { return g == group; });
}

void ULK_Program::Fun_SetLayer(const ULK_Program &source)
{
    copyWhere(*this, source, [](std::int64_t g) { return g != nameGroup && g != reservedGroup; });
}

void ULK_Program::Get_Layer_From(const ULK_Program &source)
{
    copyWhere(*this, source, [](std::int64_t g) { return g != sequencerGroup && g != stepGroup; });
}

void ULK_Program::Initialize_Seq()
{
    const ULK_Program initial = initializedProgram();
    resetWhere(*this, initial, 398, 413, stepGroup);
    resetWhere(*this, initial, 414, 1023, sequencerGroup);
    resetWhere(*this, initial, 414, 1023, stepGroup);
    resetSequencerPair(*this, initial);
}

void ULK_Program::Initialize_Seq_OK()
{
    const ULK_Program initial = initializedProgram();
    resetSequencerPair(*this, initial);
    resetWhere(*this, initial, 0, 1023, stepGroup);
}

void ULK_Program::Initialize_Voice()
{
    initializedProgram();
}
