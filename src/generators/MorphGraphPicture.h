#pragma once

#include <cstdint>
#include <vector>

// A 32-bit picture for the morph graph, drawn without a GUI library so the generator engine
// stays headless. Pixels are 0xFFRRGGBB, row after row, which is the layout of a 32-bit RGB
// image on the GUI side, so the morph display can show it without converting.
class MorphGraphPicture
{
public:
    MorphGraphPicture() = default;
    MorphGraphPicture(int width, int height, std::uint32_t colour = 0xFF000000u);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isNull() const { return m_width <= 0 || m_height <= 0; }
    const std::uint32_t *bits() const { return m_pixels.data(); }
    std::uint32_t *bits() { return m_pixels.data(); }

    // 0xRRGGBB of a pixel; 0 outside the picture.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t rgb);
    // Copies another picture unscaled with its top-left corner at (x, y), cut at the edges.
    void drawPicture(const MorphGraphPicture &source, int x, int y);
    // The outline of a rectangle whose left edge lies at the real x `left`: the columns from
    // floor(left) to floor(left + width) - 1 and the rows from top to top + height - 1, cut at
    // the edges. Nothing is drawn for a width under one pixel column.
    void drawRect(double left, int top, double width, int height, std::uint32_t rgb);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
