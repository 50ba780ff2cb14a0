#pragma once

#include "model/ULK_Program.h"

#include <cstdint>
#include <vector>

// The template collections of the whole run: whole programs kept for their sequencer,
// arpeggiator or filter section. The count, not the size of the array, tells how many
// templates there are; a collection is cleared by setting its count to 0.
namespace Seq_Module {

inline std::vector<ULK_Program> SEQ_COL(1);
inline std::int64_t SEQ_COL_count = 0;
inline std::vector<ULK_Program> ARP_COL(1);
inline std::int64_t ARP_COL_count = 0;
inline std::vector<ULK_Program> FLT_COL(1);
inline std::int64_t FLT_COL_count = 0;

// Appends a template made from the record at index count, growing the array when needed,
// and raises the count. What the template grids do when they add one.
void Add_Template(std::vector<ULK_Program> &collection, std::int64_t &count,
                  const platform::ByteBuffer &record);

} // namespace Seq_Module
