/*
 * Lays out and paints one program as a list row. rowTexts turns the record into positioned texts,
 * libraryRowTexts adapts that result for the library list, and paintRow draws background, texts
 * and bottom line in that order. Layout and painting meet only in the RowText list, whose
 * coordinates are relative to the cell. The baseline of a text also tells the later steps which
 * line it belongs to, and the library variant relies on the order in which rowTexts adds its
 * entries.
 */
#include "editor/ProgramRowPainter.h"

#include "banks/NewLibrary_Module.h"
#include "controls/rev_Module.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Errors.h"
#include "platform/gui/Pictures.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace ProgramRowPainter {

QString shownName(const std::string &nameBytes)
{
    return QString::fromStdString(NewLibrary_Module::Display_Name(nameBytes));
}

namespace {

constexpr int expandedHeight = 48;
constexpr int namesOnlyHeight = 20;
constexpr int categoryHeight = 32;
// An expanded row narrower than this aligns its category to the right edge instead of starting it
// at x 90.
constexpr int wideRow = 350;
constexpr int pictureWidth = 240;
constexpr std::int64_t effectAByte = 49;
constexpr std::int64_t effectBByte = 50;

const QColor selectedGround(0x00, 0x78, 0xD7);
const QColor bottomLine(0x8F, 0x8F, 0x8F);
const QColor category(0x8B, 0xB5, 0xE2);
const QColor arp(0xE1, 0x83, 0x24);
const QColor thirdLinePlate(0x14, 0x18, 0x1C);

struct Look
{
    QColor number, name, effect, unison, tempo;
};
// The effect types in a light red in both looks: a darker red is lost on the near-black ground
// of the third line.
const Look selectedLook{QColor(0xF0, 0xC6, 0x46), QColor(0xFF, 0xFF, 0xFE),
                        QColor(0xFF, 0x5A, 0x4F), QColor(0xDD, 0xBF, 0xF9),
                        QColor(0xC4, 0xEC, 0xFF)};
const Look normalLook{QColor(0xEC, 0xB6, 0x13), QColor(0xF4, 0xF4, 0xF4), QColor(0xFF, 0x5A, 0x4F),
                      QColor(0xCA, 0x9A, 0xF5), QColor(0x51, 0xC7, 0xFF)};

QString categoryOf(ULK_Program &program)
{
    // Only NilObjectError is absorbed; any other exception leaves the paint.
    try {
        return QString::fromStdString(program.Category());
    } catch (const platform::NilObjectError &) {
        // Without a library there are no category names; the row goes on without one.
        return {};
    }
}

// Third-line texts are recognised by comparing their baseline with this value, so it must equal
// the 42 written in rowTexts and libraryRowTexts. If one changed alone, those texts would lose
// their spacing and their plate.
constexpr double ThirdLine = 42;
constexpr double ThirdLineGap = 1;

// The third line's texts stand at fixed places, which wide effect names or the library's own
// places can make overlap: from the right, a text that would run into its right neighbour moves
// left of it.
void keepThirdLineApart(std::vector<RowText> &texts)
{
    // These pointers refer to elements of texts, so nothing may be added to or removed from that
    // vector while they are in use. Sorting them leaves the drawing order of texts unchanged.
    std::vector<RowText *> line;
    for (RowText &item : texts)
        if (item.baseline == ThirdLine)
            line.push_back(&item);
    std::sort(line.begin(), line.end(),
              [](const RowText *a, const RowText *b) { return a->x < b->x; });
    // Runs from the last pair to the first, so a text that has moved pushes the next one further
    // left in turn. With the right text at 100 and a left one at 80 that is 25 wide, end is 99 and
    // the left one moves to 74. Fewer than two texts give no pass.
    for (std::size_t i = line.size(); i-- > 1;) {
        RowText &left = *line[i - 1];
        const QFontMetricsF metrics(rev_Module::systemFont(left.size, left.bold));
        const double end = line[i]->x - ThirdLineGap;
        left.x = std::min(left.x, end - metrics.horizontalAdvance(left.text));
    }
}

} // namespace

Style styleForHeight(int height)
{
    if (height == expandedHeight)
        return Style::Expanded;
    if (height == namesOnlyHeight)
        return Style::NamesOnly;
    return Style::NamesAndCategories;
}

std::vector<RowText> rowTexts(Style style, ULK_Program &program, bool selected, std::int64_t bank,
                              std::int64_t number, int width, std::int64_t margin)
{
    const Look &look = selected ? selectedLook : normalLook;
    const double top = style == Style::NamesOnly ? 13 : 15;
    std::vector<RowText> texts;
    // A negative bank leaves the number out; libraryRowTexts uses this to put its own in front.
    if (bank >= 0)
        texts.push_back({QString::fromStdString(Declaration_Module::FormatPrg(bank, number)), 6,
                         top, 12, false, look.number});
    // Nothing below may read the record unless OK() holds, so such a row ends with at most its
    // number.
    if (!program.OK())
        return texts;
    texts.push_back({shownName(program.Name()), 40, top, 12, false, look.name});
    if (style == Style::NamesOnly)
        return texts;

    const int categorySize = selected ? 12 : 11;
    const QString categoryText = categoryOf(program);
    if (style == Style::NamesAndCategories) {
        texts.push_back({categoryText, 100, 28, categorySize, false, category});
        return texts;
    }
    double categoryX = 90;
    // The measuring font must have the size the text is drawn with, or the right edge would be
    // off. At width 240 a category 60 pixels wide starts at 174, leaving 6 pixels free.
    if (width < wideRow) {
        const QFontMetrics metrics(rev_Module::systemFont(categorySize));
        categoryX = width - metrics.horizontalAdvance(categoryText) - 6;
    }
    texts.push_back({categoryText, categoryX, 30, categorySize, false, category});

    // The third line, from left to right: effect A, effect B, "ARP", "UNI", tempo.
    const auto m = static_cast<double>(margin);
    const double w = width;
    const bool bold = selected;
    // With width 400 and margin 0 the line starts out as effect A at 246, effect B at 274, "ARP"
    // at 306, "UNI" at 328 and tempo at 350. An absent "ARP" or "UNI" leaves its place empty; the
    // others do not close up.
    if (program.Arp_ON())
        texts.push_back({QStringLiteral("ARP"), w - 94 - m, 42, 10, bold, arp});
    if (program.is_Unison())
        texts.push_back({QStringLiteral("UNI"), w - 72 - m, 42, 10, bold, look.unison});
    texts.push_back(
        {QString::fromStdString(program.is_BPM()), w - 50 - m, 42, 10, bold, look.tempo});
    // The two effect texts must stay the last ones added, A before B, because libraryRowTexts
    // finds them by counting from the end.
    texts.push_back(
        {QString::fromStdString(Q_6_Control_Module::ValDes_small_FX(program.get_PARM(effectAByte))),
         w - 154 - m, 42, 10, bold, look.effect});
    texts.push_back(
        {QString::fromStdString(Q_6_Control_Module::ValDes_small_FX(program.get_PARM(effectBByte))),
         w - 126 - m, 42, 10, bold, look.effect});
    keepThirdLineApart(texts);
    return texts;
}

namespace {

// On the blue of a selected row no colour but white reaches a readable contrast, so the third
// line keeps its colours on a plate of the near-black that stands under it in a row not
// selected.
void drawThirdLinePlate(const std::vector<RowText> &texts, QPainter &g, int h)
{
    constexpr double Pad = 3;
    constexpr double Radius = 2;
    QRectF plate;
    for (const RowText &item : texts) {
        if (item.baseline != ThirdLine || item.text.isEmpty())
            continue;
        const QFontMetricsF metrics(rev_Module::systemFont(item.size, item.bold));
        // The measured rectangle is relative to the text's origin on the baseline, so moving it by
        // x and baseline gives its place in the cell. Uniting with the initially null plate simply
        // yields the first rectangle.
        plate |= metrics.tightBoundingRect(item.text).translated(item.x, item.baseline);
    }
    // The two smaller styles have no text on this baseline and therefore get no plate.
    if (plate.isEmpty())
        return;
    plate.adjust(-Pad, -Pad, Pad, Pad);
    // The bottom line stays whole.
    plate.setBottom(std::min(plate.bottom(), h - 1.0));
    // The saved state keeps antialiasing and the brush from carrying over to the texts and the
    // bottom line drawn afterwards.
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(thirdLinePlate);
    g.drawRoundedRect(plate, Radius, Radius);
    g.restore();
}

void paintRow(Style style, bool selected, const std::vector<RowText> &texts, QPainter &g,
              const QRect &cell)
{
    const int w = cell.width();
    const int h = cell.height();
    g.save();
    // After this shift the cell's corner is the origin, which the RowText coordinates expect. The
    // clip then keeps long names from running into neighbouring cells.
    g.translate(cell.topLeft());
    g.setClipRect(QRect(0, 0, w, h));
    if (selected) {
        g.fillRect(QRect(0, 0, w, h), selectedGround);
    } else {
        const QPixmap &ground = platform::Pictures::get(
            style == Style::NamesOnly ? QStringLiteral("KeLCD_sm") : QStringLiteral("KeLCD"));
        // The source is 240 wide and as high as the row, so the picture is stretched only sideways
        // to fill the cell.
        g.drawPixmap(QRectF(0, 0, w, h), ground, QRectF(0, 0, pictureWidth, h));
    }
    // Has to come before the texts, which would otherwise be covered by the plate.
    if (selected)
        drawThirdLinePlate(texts, g, h);
    for (const RowText &item : texts) {
        g.setFont(rev_Module::systemFont(item.size, item.bold));
        g.setPen(item.colour);
        g.drawText(QPointF(item.x, item.baseline), item.text);
    }
    g.setPen(bottomLine);
    g.drawLine(0, h - 1, w, h - 1);
    g.restore();
}

} // namespace

std::vector<RowText> libraryRowTexts(Style style, ULK_Program &program, bool selected,
                                     std::int64_t index, int w)
{
    constexpr std::int64_t margin = 24;
    // Bank -1 suppresses the bank number, so the position inserted below, 1 for index 0, is the
    // only number in the row.
    std::vector<RowText> texts = rowTexts(style, program, selected, -1, 0, w, margin);
    const Look &look = selected ? selectedLook : normalLook;
    texts.insert(texts.begin(),
                 RowText{QString::number(index + 1), 6, style == Style::NamesOnly ? 13.0 : 15.0, 12,
                         false, look.number});
    // A record that fails OK() leaves only the inserted number, and counting back two entries
    // would then go out of range.
    if (style == Style::Expanded && texts.size() >= 2) {
        // The last two texts are the effect types, A then B.
        texts[texts.size() - 2].x = w - 126;
        texts[texts.size() - 1].x = w - 154;
        for (RowText &text : texts) {
            if (text.baseline == 30)
                text.x = 90;
            // Unlike a bank row's, the third line stays plain when the row is selected.
            if (text.baseline == 42)
                text.bold = false;
        }
        // The spacing made by rowTexts no longer holds once the effects are put back at fixed
        // places and the fonts are plain, so it is worked out again.
        keepThirdLineApart(texts);
    }
    return texts;
}

void drawLibraryRow(Style style, ULK_Program &program, bool selected, std::int64_t index,
                    QPainter &g, const QRect &cell)
{
    paintRow(style, selected, libraryRowTexts(style, program, selected, index, cell.width()), g,
             cell);
}

void drawRow(Style style, ULK_Program &program, bool selected, std::int64_t bank,
             std::int64_t number, QPainter &g, const QRect &cell, std::int64_t margin)
{
    paintRow(style, selected,
             rowTexts(style, program, selected, bank, number, cell.width(), margin), g, cell);
}

void ROW_DRAW_exp(ULK_Program &program, bool selected, std::int64_t bank, std::int64_t number,
                  QPainter &g, const QRect &cell, std::int64_t margin)
{
    drawRow(Style::Expanded, program, selected, bank, number, g, cell, margin);
}

void ROW_DRAW_nn(ULK_Program &program, bool selected, std::int64_t bank, std::int64_t number,
                 QPainter &g, const QRect &cell)
{
    drawRow(Style::NamesOnly, program, selected, bank, number, g, cell);
}

void ROW_DRAW_ncat(ULK_Program &program, bool selected, std::int64_t bank, std::int64_t number,
                   QPainter &g, const QRect &cell)
{
    drawRow(Style::NamesAndCategories, program, selected, bank, number, g, cell);
}

QImage Drag_Program(ULK_Program &program, std::int64_t bank, std::int64_t number, int width,
                    int height)
{
    // An image with a zero side would be null and could not be painted on, hence the minimum of
    // one pixel. A new QImage is also uninitialised until it is filled.
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // The fallback differs from styleForHeight: a height of 40 gives the expanded row here but
    // names with categories there.
    Style style = Style::Expanded;
    if (height == namesOnlyHeight)
        style = Style::NamesOnly;
    else if (height == categoryHeight)
        style = Style::NamesAndCategories;
    QPainter g(&picture);
    drawRow(style, program, false, bank, number, g, QRect(0, 0, width, height), 0);
    return picture;
}

} // namespace ProgramRowPainter
