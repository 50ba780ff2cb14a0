/*
 * Keeps one value list per copy group and maps a group number to its list. The lists start empty
 * and live as long as the program, so a pointer from groupList stays valid, and what is written
 * through it is also seen under the list's own name.
 */
#include "model/Q6_FunctionsModule.h"

namespace Q6_FunctionsModule {

std::vector<std::int64_t> Copy_OSC1;
std::vector<std::int64_t> Copy_OSC2;
std::vector<std::int64_t> Copy_OSC3;
std::vector<std::int64_t> Copy_VCA;
std::vector<std::int64_t> Copy_DIST;
std::vector<std::int64_t> Copy_fx;
std::vector<std::int64_t> Copy_LFO;
std::vector<std::int64_t> Copy_pres;
std::vector<std::int64_t> Copy_Poly;
std::vector<std::int64_t> Copy_FLT_HP;
std::vector<std::int64_t> Copy_FLT_LP;
std::vector<std::int64_t> Copy_FLT_EV;
std::vector<std::int64_t> Copy_GLID;
std::vector<std::int64_t> Copy_Uni;
std::vector<std::int64_t> Copy_ARP;
std::vector<std::int64_t> Copy_MISC;
std::vector<std::int64_t> Copy_SeqA;
std::vector<std::int64_t> Copy_ARPNOTE;

// A number without a case ends in the null pointer, so the caller has to test the result before
// using it.
std::vector<std::int64_t> *groupList(std::int64_t group)
{
    switch (group) {
    case 1:
        return &Copy_OSC1;
    case 2:
        return &Copy_OSC2;
    case 3:
        return &Copy_OSC3;
    case 4:
        return &Copy_VCA;
    case 5:
        return &Copy_DIST;
    case 6:
    case 13:
        return &Copy_fx;
    case 7:
        return &Copy_LFO;
    case 8:
        return &Copy_pres;
    case 9:
        return &Copy_Poly;
    // Group 10 is titled VOLUME PAN VIN in the group names; its entries are 27, 34 and 35.
    case 10:
        return &Copy_FLT_HP;
    case 11:
        return &Copy_FLT_LP;
    case 12:
        return &Copy_FLT_EV;
    case 14:
        return &Copy_GLID;
    case 15:
        return &Copy_Uni;
    case 17:
        return &Copy_ARP;
    case 18:
        return &Copy_MISC;
    case 19:
        return &Copy_SeqA;
    case 25:
        return &Copy_ARPNOTE;
    default:
        return nullptr;
    }
}

} // namespace Q6_FunctionsModule
