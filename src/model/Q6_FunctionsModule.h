#pragma once

#include <cstdint>
#include <vector>

// The per-group value lists that the program record's group copy (ULK_Program::Copy_Group)
// fills: the byte values of one copy group's parameters, in index order. Nothing reads them
// yet; they are kept for a group paste to come.
namespace Q6_FunctionsModule {

extern std::vector<std::int64_t> Copy_OSC1;
extern std::vector<std::int64_t> Copy_OSC2;
extern std::vector<std::int64_t> Copy_OSC3;
extern std::vector<std::int64_t> Copy_VCA;
extern std::vector<std::int64_t> Copy_DIST;
// Shared by the effect A (6) and effect B (13) groups: the later copy wins.
extern std::vector<std::int64_t> Copy_fx;
extern std::vector<std::int64_t> Copy_LFO;
extern std::vector<std::int64_t> Copy_pres;
extern std::vector<std::int64_t> Copy_Poly;
extern std::vector<std::int64_t> Copy_FLT_HP;
extern std::vector<std::int64_t> Copy_FLT_LP;
extern std::vector<std::int64_t> Copy_FLT_EV;
extern std::vector<std::int64_t> Copy_GLID;
extern std::vector<std::int64_t> Copy_Uni;
extern std::vector<std::int64_t> Copy_ARP;
extern std::vector<std::int64_t> Copy_MISC;
extern std::vector<std::int64_t> Copy_SeqA;
extern std::vector<std::int64_t> Copy_ARPNOTE;

// The list of a copy group, or nullptr for a group that has none (16 "CLOCK", 100, ...).
std::vector<std::int64_t> *groupList(std::int64_t group);

} // namespace Q6_FunctionsModule
