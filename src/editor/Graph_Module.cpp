#include "editor/Graph_Module.h"

#include "editor/Group_Voice_Module.h"
#include "platform/core/FreshMemory.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

#include <array>
#include <exception>
#include <initializer_list>

namespace Graph_Module {

QImage Back_Grd;
const QPixmap *KnobFilmImage = nullptr;

namespace {

std::uint64_t compositions = 0;
bool compositionWaits = false;

const QColor fillColour(0x23, 0x23, 0x23);
// The sections whose pictures the background is composed of.
constexpr std::array<std::size_t, 11> BackgroundSections{2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 15};
const QColor barColour(0xD1, 0xD1, 0xD1);

struct Bar
{
    double x;
    double y;
    double width;
    double height;
};

using Group_Voice_Module::GR_H;
using Group_Voice_Module::GR_L;
using Group_Voice_Module::GR_T;
using Group_Voice_Module::GR_W;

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

// Steps 2 to 8 of a composition, once the section rectangles are set.
void compose(int width, int height, std::initializer_list<Bar> bars)
{
    compositionWaits = false;
    Back_Grd = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // Several megabytes, all written below: their pages come in one request, not one fault each.
    platform::prepareForWriting(Back_Grd.bits(), static_cast<std::size_t>(Back_Grd.sizeInBytes()));
    ++compositions;
    QPainter p(&Back_Grd);
    p.fillRect(QRect(0, 0, width, height), fillColour);
    for (const std::size_t section : BackgroundSections) {
        const QPixmap &picture =
            platform::Pictures::require(QStringLiteral("section_%1").arg(section));
        p.drawPixmap(QPointF(L(section), T(section)), picture);
    }
    const QPixmap &logo = platform::Pictures::require(QStringLiteral("Orvane6LogoH60"));
    p.drawPixmap(QPointF(L(9) + 440, T(8) + 40), logo);
    for (const Bar &bar : bars)
        p.fillRect(QRectF(bar.x, bar.y, bar.width, bar.height), barColour);
}

} // namespace

void decodePicturesAhead()
{
    QStringList names;
    for (const std::size_t section : BackgroundSections)
        names << QStringLiteral("section_%1").arg(section);
    names << QStringLiteral("Orvane6LogoH60") << QStringLiteral("OrvaneKnob92rb");
    platform::Pictures::decodeAhead(names);
}

void loadKnobFilm()
{
    KnobFilmImage = &platform::Pictures::get(QStringLiteral("OrvaneKnob92rb"));
}

const QPixmap &knobFilm()
{
    // Asked anew each time: the cache hands out the same picture, and tests that clear the
    // cache must not leave a stale one behind.
    loadKnobFilm();
    return *KnobFilmImage;
}

void set_Surface()
{
    if (Group_Voice_Module::is_HOR)
        set_Surface_H();
    else
        set_Surface_V();
}

void set_Surface_H()
{
    Group_Voice_Module::set_Group_HOR();
    // Sums in single precision, as the rectangles are held; the margin of 2 added after.
    const int width = static_cast<int>(static_cast<float>(GR_L[15] + GR_W[15]) + 2.0);
    const int height = static_cast<int>(static_cast<float>(GR_T[5] + GR_H[5]) + 2.0);
    compose(width, height,
            {
                {L(3) - 3, 5, 2, 356},
                {L(6) - 5, 5, 2, 356},
                {L(8) - 4, 5, 2, 356},
                {L(14) - 3, 125, 2, 236},
                {L(5) - 3, T(5) - 3, 2660, 2},
                {L(4) - 3, T(4) - 4, W(4) + 6, 2},
                {L(15) + 30, T(15) - 4, W(15) - 60, 1},
                {L(9) - 4, T(9) - 5, W(9) + 354, 2},
            });
}

void set_Surface_V()
{
    Group_Voice_Module::set_Group_VER();
    const int width = static_cast<int>(static_cast<float>(GR_L[11] + GR_W[11]) + 2.0);
    const int height = static_cast<int>(static_cast<float>(GR_T[7] + GR_H[7]) + 2.0);
    compose(width, height,
            {
                {L(3) - 3, 5, 2, 356},
                {L(6) - 5, 5, 2, 356},
                {L(14) - 3, T(14) - 3, 2, 362},
                {L(8) - 3, T(8) - 3, 1500, 2},
                {L(5) - 3, T(5) - 3, 1500, 2},
                {L(15) + 30, T(15) - 4, W(15) - 60, 1},
                {L(4) - 3, T(4) - 4, W(4) + 6, 2},
                {L(9) - 3, T(9) - 5, W(9) + 1500, 2},
            });
}

void set_Surface_OnFirstDraw()
{
    Group_Voice_Module::set_Group_LTWH();
    // The one picture the composition needs besides the sections, whose sizes the layout read.
    platform::Pictures::requireSize(QStringLiteral("Orvane6LogoH60"));
    compositionWaits = true;
}

const QImage &background()
{
    if (compositionWaits) {
        compositionWaits = false;
        try {
            set_Surface();
        } catch (const std::exception &) {
            // Checked at start-up: only a picture removed since then gets here.
        }
    }
    return Back_Grd;
}

std::uint64_t generation()
{
    return compositions;
}

QColor back_edit_color()
{
    return QColor(0x20, 0x21, 0x24);
}

void Sector_Caption(QPainter &, const std::string &, std::int64_t, std::int64_t, std::int64_t,
                    std::int64_t)
{}

} // namespace Graph_Module
