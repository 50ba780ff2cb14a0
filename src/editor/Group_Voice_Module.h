#pragma once

#include <array>
#include <cstdint>

// The rectangles of the fifteen panel sections in unscaled panel pixels, the editor zoom and
// the layout flag. The editor sections' rectangles follow their pictures' sizes and are filled
// for the horizontal or the vertical layout; the top frame writes its four sections itself.
namespace Group_Voice_Module {

constexpr std::size_t LastSlot = 30;

// Indexed by section number; entries 0 and 16..30 stay 0.
extern std::array<float, LastSlot + 1> GR_L;
extern std::array<float, LastSlot + 1> GR_T;
extern std::array<float, LastSlot + 1> GR_W;
extern std::array<float, LastSlot + 1> GR_H;

// The editor zoom (0.5 at start; the settings reader makes it 0.75 or the stored zoom).
extern float ScaleED;
// True: horizontal editor layout; false: vertical.
extern bool is_HOR;
extern std::int64_t DispIndexL;
extern std::int64_t DispIndexT;

// Fill sections 2..9, 11, 14 and 15 from their pictures for one layout. A missing section
// picture throws platform::FileError; entries written before it keep their new values.
void set_Group_HOR();
void set_Group_VER();
// The layout that is_HOR names.
void set_Group_LTWH();

// A rectangle edge times a zoom, in single precision. Outside 0..30 throws
// platform::OutOfBoundsError.
float sec_left(std::int64_t section, float scale);
float sec_top(std::int64_t section, float scale);
float sec_width(std::int64_t section, float scale);
float sec_height(std::int64_t section, float scale);

} // namespace Group_Voice_Module
