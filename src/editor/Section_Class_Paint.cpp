// Section_Class: list, size, placement and painting.

#include "editor/Graph_Module.h"
#include "editor/Group_Voice_Module.h"
#include "editor/PanelCaptionPainter.h"
#include "editor/PanelControlPainter.h"
#include "editor/PanelGeometry.h"
#include "editor/PanelSections.h"
#include "editor/Section_Class.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "platform/gui/Pictures.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

// What the cached background was made from: its source, the canvas size and the captions
// laid over it (each control's place, visibility and caption).
std::uint64_t captionKey(const std::vector<std::int64_t> &indices)
{
    // Each round feeds the previous key into the next hash, so the order of the indices counts as
    // well as their contents. Missing entries add nothing, just as printControlCaptions prints
    // nothing for them.
    std::size_t key = 0;
    for (const std::int64_t index : indices) {
        const UlKVirCont *c = Q_6_Control_Module::findEntry(index);
        if (!c)
            continue;
        key = qHashMulti(key, c->Left, c->Top, c->Visible, c->ScaleVS,
                         QByteArray::fromStdString(c->Label));
    }
    return key;
}

} // namespace

// The list is replaced, not extended, so calling this again does no harm. ParEnd is the last
// position in the list, or -1 when the list is empty.
void Section_Class::InitializeMe()
{
    if (GroupType > lastKnownType)
        return;
    const auto list = PanelSections::parameterList(GroupType);
    CntNo.assign(list.begin(), list.end());
    ParEnd = static_cast<std::int64_t>(CntNo.size()) - 1;
}

void Section_Class::Scale_Sector(float scale)
{
    // Must be stored before setSize, which computes the canvas size from it.
    ScaleSEC = scale;
    setSize();
}

void Section_Class::setSize()
{
    // Types above lastSectionType have no entry to take a size from and keep the one they have.
    // Fractions of a pixel are cut off. mWidth and mHeight are read back from the widget, so they
    // also follow in that case.
    if (GroupType <= lastSectionType) {
        const int w = static_cast<int>(Group_Voice_Module::sec_width(GroupType, ScaleSEC));
        const int h = static_cast<int>(Group_Voice_Module::sec_height(GroupType, ScaleSEC));
        resize(w, h);
    }
    mWidth = width();
    mHeight = height();
}

void Section_Class::setPosition(int x, int y)
{
    mLeft = x;
    mTop = y;
    // Each axis moves only if it differs, so placing a section where it already is causes no move.
    // The second test reads pos() again and so keeps the x just set.
    if (pos().x() != x)
        move(x, pos().y());
    if (pos().y() != y)
        move(pos().x(), y);
}

void Section_Class::ShowMe()
{
    show();
    // This field hides QWidget's isVisible() inside the class. It records the last ShowMe or
    // HideMe, whereas Qt's own answer also depends on the parents being shown.
    isVisible = true;
    // Comes after show() because Qt ignores update() on a hidden widget. Refreshing at each
    // showing lets the section catch up with changes made while it was hidden.
    ParamS_SetValueA();
}

void Section_Class::HideMe()
{
    hide();
    isVisible = false;
}

void Section_Class::reDraw(bool)
{
    // The section paints every pixel itself, so erasing first would only flicker.
    update();
}

// An index without a table entry is ignored, so callers such as Par_SetValue need not check first.
void Section_Class::reDraw_Rect(std::int64_t index)
{
    if (const UlKVirCont *c = Q_6_Control_Module::findEntry(index))
        update(PanelGeometry::repaintRect(*c, ScaleSEC));
}

// The background goes down first and the controls over it in CntNo order, so a later control
// covers an earlier one where they overlap. Types without a case get no background, but their
// listed controls are still drawn.
void Section_Class::Event_Paint(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.setRenderHint(QPainter::TextAntialiasing);
    switch (GroupType) {
    case 1:
        draw_01_Master(g);
        break;
    case 2:
        draw_02_afterT(g);
        break;
    case 3:
        draw_03_LFO(g);
        break;
    case 4:
        draw_04_pmod(g);
        break;
    case 5:
        draw_05_glideUni(g);
        break;
    case 6:
        draw_06_OSC(g);
        break;
    case 7:
        draw_07_prog(g);
        break;
    case 8:
        draw_08_filter(g);
        break;
    case 9:
        draw_09_amp(g);
        break;
    case 10:
        draw_10_clock(g);
        break;
    case 11:
        draw_11_misc(g);
        break;
    case 12:
        draw_12_arp(g);
        break;
    case 13:
        draw_13_seqPR(g);
        break;
    case 14:
        draw_14_FXA(g);
        break;
    case 15:
        draw_15_FXB(g);
        break;
    default:
        break;
    }
    for (const std::int64_t index : CntNo)
        PanelControlPainter::GetImage(g, control(index));
}

void Section_Class::draw_01_Master(QPainter &g)
{
    // Types 1, 10, 12 and 13 have a picture of their own; the other types up to 15 cut their part
    // out of the composed panel.
    drawOwnPicture(g);
}
void Section_Class::draw_02_afterT(QPainter &g)
{
    drawComposedBackground(g);
}
void Section_Class::draw_03_LFO(QPainter &g)
{
    drawComposedBackground(g);
}
void Section_Class::draw_04_pmod(QPainter &g)
{
    drawComposedBackground(g);
}
void Section_Class::draw_05_glideUni(QPainter &g)
{
    drawComposedBackground(g);
}
void Section_Class::draw_06_OSC(QPainter &g)
{
    drawComposedBackground(g);
}
void Section_Class::draw_07_prog(QPainter &g)
{
    drawComposedBackground(g);
}
void Section_Class::draw_08_filter(QPainter &g)
{
    drawComposedBackground(g);
}
void Section_Class::draw_09_amp(QPainter &g)
{
    drawComposedBackground(g);
}
void Section_Class::draw_10_clock(QPainter &g)
{
    drawOwnPicture(g);
}
void Section_Class::draw_11_misc(QPainter &g)
{
    drawComposedBackground(g);
}
void Section_Class::draw_12_arp(QPainter &g)
{
    drawOwnPicture(g);
}
void Section_Class::draw_13_seqPR(QPainter &g)
{
    drawOwnPicture(g);
}

void Section_Class::draw_14_FXA(QPainter &g)
{
    drawComposedBackground(g);
    // Runs before the control loop in Event_Paint, so that loop draws these controls again with
    // the values taken here. ParamS_SetValueA relies on this for types 14 and 15 and merely asks
    // for a repaint.
    effectRefresh(g, {49, 59, 51, 53, 55, 57, 61});
}

void Section_Class::draw_15_FXB(QPainter &g)
{
    drawComposedBackground(g);
    effectRefresh(g, {50, 60, 54, 56, 58, 62});
}

void Section_Class::effectRefresh(QPainter &g, std::initializer_list<std::int64_t> indices)
{
    // Each takes the edit program's value first; the type and sync re-caption the knobs
    // drawn after them.
    for (const std::int64_t index : indices)
        PanelControlPainter::GetImageWithValue(g, control(index));
}

// A type may have several rows: type 2 makes two calls, AFTER at y 24 and TOUCH at y 41. A type
// without a row makes none.
void Section_Class::print_Sector_labels(QPainter &g)
{
    struct Caption
    {
        std::int64_t section;
        const char *text;
        std::int64_t x;
        std::int64_t y;
        std::int64_t size;
    };
    static constexpr Caption captions[] = {
        {2, "AFTER", 0, 24, 16},     {2, "TOUCH", 0, 41, 16},       {4, "POLYMOD", -100, 24, 16},
        {9, "AMPLIFIER", 0, 14, 16}, {14, "EFFECT A", -16, 32, 16}, {15, "EFFECT B", -16, 18, 16},
        {3, "LFO", 0, 40, 22},       {6, "OSCILLATORS", 0, 40, 22}, {8, "FILTER", 0, 40, 22},
    };
    for (const Caption &caption : captions)
        if (caption.section == GroupType)
            Graph_Module::Sector_Caption(g, caption.text, caption.section, caption.x, caption.y,
                                         caption.size);
}

void Section_Class::drawComposedBackground(QPainter &g)
{
    const auto s = static_cast<std::size_t>(GroupType);
    const QImage &composite = Graph_Module::background();
    if (composite.isNull())
        return;
    // The rectangle is in the unscaled coordinates of the composed panel; drawScaled applies the
    // zoom.
    const QRectF source(Group_Voice_Module::GR_L[s], Group_Voice_Module::GR_T[s],
                        Group_Voice_Module::GR_W[s], Group_Voice_Module::GR_H[s]);
    // generation() stands for the panel image in the cache key, so a new number makes the section
    // rebuild its background. The lambda may capture by reference because drawScaled calls it
    // before returning.
    drawScaled(g, Graph_Module::generation(), source,
               [&](QPainter &p, const QRectF &target) { p.drawImage(target, composite, source); });
}

void Section_Class::drawOwnPicture(QPainter &g)
{
    // Type 12, for example, asks for "section_12". If there is no such picture, nothing is drawn.
    const QPixmap &picture = platform::Pictures::get(QStringLiteral("section_%1").arg(GroupType));
    if (picture.isNull())
        return;
    const QRectF source(picture.rect());
    drawScaled(g, static_cast<std::uint64_t>(picture.cacheKey()), source,
               [&](QPainter &p, const QRectF &target) { p.drawPixmap(target, picture, source); });
}

void Section_Class::drawScaled(QPainter &g, std::uint64_t sourceKey, const QRectF &sourceRect,
                               const std::function<void(QPainter &, const QRectF &)> &drawSource)
{
    const auto s = static_cast<std::size_t>(GroupType);
    // A section 201 wide at zoom 0.75 gives a target 150.75 wide. The fraction is kept here and
    // rounded only for the pixmap.
    const QSizeF target(Group_Voice_Module::GR_W[s] * ScaleSEC,
                        Group_Voice_Module::GR_H[s] * ScaleSEC);
    if (target.isEmpty())
        return;
    // The scaled copy, with the control captions over it, is made once per zoom, layout or
    // caption change; every other paint is one plain copy.
    const std::uint64_t key =
        qHashMulti(captionKey(CntNo), sourceKey, sourceRect.x(), sourceRect.y(), sourceRect.width(),
                   sourceRect.height(), target.width(), target.height());
    // The null test covers the first paint, when m_backgroundKey still has its starting value and
    // cannot be relied on to differ.
    if (m_background.isNull() || key != m_backgroundKey) {
        // Rounding up leaves room for a partly covered last column or row, 151 pixels for a width
        // of 150.75. The transparent fill gives the uncovered part of that edge a defined content.
        const QSize pixels(static_cast<int>(std::ceil(target.width())),
                           static_cast<int>(std::ceil(target.height())));
        m_background = QPixmap(pixels);
        m_background.fill(Qt::transparent);
        // This painter ends with the block, before the pixmap is drawn below; a pixmap should not
        // be used as a source while a painter is still active on it.
        QPainter p(&m_background);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawSource(p, QRectF(QPointF(0, 0), target));
        printControlCaptions(p);
        m_backgroundKey = key;
    }
    g.drawPixmap(QPointF(0, 0), m_background);
}

// These captions become part of the cached background. Any further control property that changes
// how a caption prints must also go into captionKey, or the old caption stays on screen until
// something else changes the key.
void Section_Class::printControlCaptions(QPainter &g)
{
    for (const std::int64_t index : CntNo)
        if (const UlKVirCont *c = Q_6_Control_Module::findEntry(index))
            PanelCaptionPainter::printControlCaption(g, *c);
}
