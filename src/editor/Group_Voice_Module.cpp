/*
 * Works out where the editor's sections sit by chaining them: takePictureSizes fills the widths
 * and heights, then place sets each corner, mostly from rectangles that are already done. The
 * results stay in the shared GR arrays, which the sec_ functions read back times a zoom. One of
 * the set_Group functions has to run first, since until then the editor sections' entries are 0.
 */
#include "editor/Group_Voice_Module.h"

#include "platform/core/Errors.h"
#include "platform/gui/Pictures.h"

#include <QString>

namespace Group_Voice_Module {

std::array<float, LastSlot + 1> GR_L{};
std::array<float, LastSlot + 1> GR_T{};
std::array<float, LastSlot + 1> GR_W{};
std::array<float, LastSlot + 1> GR_H{};
float ScaleED = 0.5f;
bool is_HOR = false;
std::int64_t DispIndexL = 0;
std::int64_t DispIndexT = 0;

namespace {

// Gap between neighbouring sections, in panel pixels.
constexpr double gap = 6;

void place(std::size_t section, double left, double top)
{
    GR_L[section] = static_cast<float>(left);
    GR_T[section] = static_cast<float>(top);
}

double L(std::size_t n)
{
    return GR_L[n];
}
double T(std::size_t n)
{
    return GR_T[n];
}
double W(std::size_t n)
{
    return GR_W[n];
}
double H(std::size_t n)
{
    return GR_H[n];
}

// Every editor section is as large as its picture (read from the file's header: laying out
// the panel decodes no picture).
void takePictureSizes()
{
    for (const std::size_t section : {2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 11}) {
        const QSize size =
            platform::Pictures::requireSize(QStringLiteral("section_%1").arg(section));
        GR_W[section] = static_cast<float>(size.width());
        GR_H[section] = static_cast<float>(size.height());
    }
}

std::size_t slot(std::int64_t section)
{
    // Tested while still signed: a negative number cast to std::size_t would turn into a huge
    // index.
    if (section < 0 || section > static_cast<std::int64_t>(LastSlot))
        throw platform::OutOfBoundsError("section " + std::to_string(section));
    return static_cast<std::size_t>(section);
}

} // namespace

void set_Group_HOR()
{
    takePictureSizes();
    place(2, 0, 0);
    // Each call reads corners set by the calls before it, so the order matters. With section 2
    // being 200 wide, section 3 starts at 206.
    place(3, W(2) + gap, 0);
    place(4, L(3), H(3) + gap);
    place(5, L(2), T(4) + H(4) + gap);
    place(7, L(5) + W(5) + gap, T(5));
    place(6, L(3) + W(3) + gap, 0);
    place(8, L(6) + W(6) + gap, 0);
    place(9, L(8), T(8) + H(8) + gap);
    // A fixed spot that does not follow the picture sizes; section 15 hangs below it.
    place(14, 1958, 120);
    place(15, L(14), T(14) + H(14) + gap);
    place(11, L(7) + W(7) + gap, T(5) + 13);
}

void set_Group_VER()
{
    // Must come before the width cut below: it resets GR_W[7] on each call, so repeated layouts do
    // not keep shrinking the section.
    takePictureSizes();
    // The Program section's picture is 10 wider than its place in this layout.
    GR_W[7] -= 10;
    place(2, 0, 0);
    place(3, W(2) + gap, 0);
    place(4, L(3), H(3) + gap);
    place(6, L(3) + W(3) + gap, 0);
    place(8, 0, T(4) + H(4) + gap);
    place(9, L(8), T(8) + H(8) + gap);
    // Needs section 9 in place, which needs 8, which needs 4.
    place(5, 0, T(9) + H(9) + gap);
    place(7, L(5) + W(5) + gap, T(5));
    place(14, L(8) + 780, T(8));
    place(15, L(14), T(14) + H(14) + gap);
    place(11, L(14), T(15) + H(15) + gap);
}

void set_Group_LTWH()
{
    if (is_HOR)
        set_Group_HOR();
    else
        set_Group_VER();
}

float sec_left(std::int64_t section, float scale)
{
    return GR_L[slot(section)] * scale;
}
float sec_top(std::int64_t section, float scale)
{
    return GR_T[slot(section)] * scale;
}
float sec_width(std::int64_t section, float scale)
{
    return GR_W[slot(section)] * scale;
}
float sec_height(std::int64_t section, float scale)
{
    return GR_H[slot(section)] * scale;
}

} // namespace Group_Voice_Module
