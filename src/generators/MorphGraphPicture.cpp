/*
 * Keeps a picture as one row-major array of 32-bit words and draws onto it in plain memory.
 * Drawing ends in setPixel, which drops points outside the picture and forces the top byte to FF,
 * while pixel strips that byte again. drawPicture and drawRect build on these two, so they inherit
 * the clipping.
 */
#include "generators/MorphGraphPicture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t Opaque = 0xFF000000u;

} // namespace

MorphGraphPicture::MorphGraphPicture(int width, int height, std::uint32_t colour)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
               colour | Opaque)
{}

std::uint32_t MorphGraphPicture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)] &
           0x00FFFFFFu;
}

void MorphGraphPicture::setPixel(int x, int y, std::uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
             static_cast<std::size_t>(x)] = rgb | Opaque;
}

void MorphGraphPicture::drawPicture(const MorphGraphPicture &source, int x, int y)
{
    for (int row = 0; row < source.height(); ++row)
        for (int column = 0; column < source.width(); ++column)
            setPixel(x + column, y + row, source.pixel(column, row));
}

void MorphGraphPicture::drawRect(double left, int top, double width, int height, std::uint32_t rgb)
{
    // With left 2.5 and width 3.0 the columns run from 2 to floor(5.5) - 1 = 4, so a neighbour
    // starting at 5.5 begins in column 5 and the two don't overlap.
    const auto x0 = static_cast<long long>(std::floor(left));
    const auto x1 = static_cast<long long>(std::floor(left + width)) - 1;
    const int y1 = top + height - 1;
    if (x1 < x0 || height < 1 || x0 >= m_width || x1 < 0 || top >= m_height || y1 < 0)
        return;
    const int first = static_cast<int>(std::max<long long>(x0, 0));
    const int last = static_cast<int>(std::min<long long>(x1, m_width - 1));
    for (int x = first; x <= last; ++x) {
        setPixel(x, top, rgb);
        setPixel(x, y1, rgb);
    }
    for (int y = top; y <= y1; ++y) {
        // The early return leaves x0 below m_width and x1 at or above 0, so one test per side is
        // enough before narrowing to int.
        if (x0 >= 0)
            setPixel(static_cast<int>(x0), y, rgb);
        if (x1 < m_width)
            setPixel(static_cast<int>(x1), y, rgb);
    }
}
