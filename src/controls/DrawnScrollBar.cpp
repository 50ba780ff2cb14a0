/*
 * Turns presses, drags and wheel turns into new values and renders the track with its thumb. Each
 * gesture is reduced to a coordinate along the bar, interpreted by a fresh ScrollBarGeometry and
 * handed to the subclass's moveTo, which stores and notifies. With a list bound, deriveFromList
 * takes the range from the list and scrollList moves the list to Value. Both work only while LSB
 * is set.
 */
#include "controls/DrawnScrollBar.h"

#include "controls/rev_Module.h"
#include "platform/gui/Pictures.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

DrawnScrollBar::DrawnScrollBar(QWidget *parent)
    : DrawnControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

ScrollBarGeometry DrawnScrollBar::geometry() const
{
    // Length runs along the bar and thickness across it, so the same arithmetic serves both
    // orientations. It is computed anew at each call, since size and fields may change directly.
    ScrollBarGeometry g;
    g.length = horizontal() ? width() : height();
    g.thickness = horizontal() ? height() : width();
    g.endLength = 16;
    g.thumbLength = thumbLength();
    return g;
}

std::int64_t DrawnScrollBar::CalculateTop() const
{
    return geometry().thumbStart(Value, Max);
}

void DrawnScrollBar::reDraw(bool)
{
    update();
}

void DrawnScrollBar::Increase(std::int64_t step)
{
    moveTo(ScrollBarGeometry::clamp(Value + step, Max));
}

bool DrawnScrollBar::press(int x, int y)
{
    const ScrollBarGeometry g = geometry();
    // Only a press on the thumb answers true, and a subclass that returns this answer gets drags
    // for the thumb alone. The arrows and the track act once, at the press.
    switch (g.hit(horizontal() ? x : y, Value, Max)) {
    case ScrollBarGeometry::Zone::StepBack:
        // Horizontal arrows step by one, vertical ones by a page.
        Increase(horizontal() ? -1 : -LargeChange);
        return false;
    case ScrollBarGeometry::Zone::StepForward:
        Increase(horizontal() ? 1 : LargeChange);
        return false;
    case ScrollBarGeometry::Zone::PageBack:
        Increase(-LargeChange);
        return false;
    case ScrollBarGeometry::Zone::Thumb:
        return true;
    case ScrollBarGeometry::Zone::PageForward:
        Increase(LargeChange);
        return false;
    }
    return false;
}

void DrawnScrollBar::drag(int x, int y)
{
    moveTo(geometry().dragValue(horizontal() ? x : y, Max));
}

bool DrawnScrollBar::wheel(int deltaY)
{
    // One step per event whatever the delta's size; the event is never consumed.
    if (deltaY < 0)
        Increase(1);
    else if (deltaY > 0)
        Increase(-1);
    return false;
}

void DrawnScrollBar::deriveFromList()
{
    if (!LSB)
        return;
    // The last row's index for now, or -1 without a model, which hides the bar below.
    Max = LSB->model() ? LSB->model()->rowCount() - 1 : -1;
    const int rowHeight = LSB->verticalHeader()->defaultSectionSize();
    // A list without a row height counts as showing no rows at all.
    const std::int64_t rows =
        rowHeight > 0 ? static_cast<std::int64_t>(static_cast<double>(LSB->height()) / rowHeight)
                      : 0;
    // Tested while Max is still the last row's index. With room for 10 rows, 11 rows give 10 >= 10
    // and show the bar; 10 rows give 9 and hide it.
    setVisible(Max >= rows);
    // With 100 rows in a list 200 high and rows of 20, rows is 10 and Max becomes 99 + 2 - 10 =
    // 91.
    Max = Max + 2 - rows;
    resize(width(), LSB->height());
    reDraw(false);
}

void DrawnScrollBar::scrollList()
{
    if (!LSB)
        return;
    // Per item, the list's own scroll bar counts rows and takes Value as it is. Per pixel it does
    // not, so the row itself is brought to the top, provided that row exists.
    if (LSB->verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
        // Rows added since the last layout are not in the list's own scroll range yet.
        if (LSB->verticalScrollBar()->maximum() < Value)
            LSB->doItemsLayout();
        LSB->verticalScrollBar()->setValue(static_cast<int>(Value));
    } else if (LSB->model() && Value >= 0 && Value < LSB->model()->rowCount()) {
        LSB->scrollTo(LSB->model()->index(static_cast<int>(Value), 0),
                      QAbstractItemView::PositionAtTop);
    }
}

QImage DrawnScrollBar::blankTrack(int width, int height, bool framed) const
{
    QImage track(width, height, QImage::Format_ARGB32_Premultiplied);
    track.fill(QColor(128, 128, 128));
    if (framed) {
        QPainter p(&track);
        p.setPen(QColor(97, 97, 97));
        p.drawRect(0, 0, width - 1, height - 1);
    }
    return track;
}

void DrawnScrollBar::writeCaption(QPainter &g, std::int64_t thumbOffset, int thumbLength)
{
    // Asked once per call and kept, so the width measured and the text drawn belong to the same
    // caption.
    const QString caption = GetCaption();
    if (caption.isEmpty())
        return;
    // A track shorter than the caption (a narrow window) narrows it and keeps it inside.
    constexpr int Inset = 3;
    const int room = std::max(g.device()->width() - 2 * Inset, 1);
    g.setFont(rev_Module::fittedFont(rev_Module::systemFont(11), caption, room));
    g.setPen(CaptionColour);
    const int width = QFontMetrics(g.font()).horizontalAdvance(caption);
    // A thumb of 60 at offset 40 with a caption 30 wide starts the text at 40 + 15 = 55.
    const auto centred = thumbOffset + rev_Module::trunc((thumbLength - width) / 2.0);
    // The inner max keeps the upper bound from falling below Inset, since std::clamp requires
    // ordered bounds. A track of 100 with a caption 90 wide allows 3 to 7.
    const auto x = std::clamp<std::int64_t>(centred, Inset,
                                            std::max(Inset, g.device()->width() - Inset - width));
    g.drawText(QPoint(static_cast<int>(x), 12), caption);
}

QImage DrawnScrollBar::verticalTrack(int heightWhenTooShort) const
{
    // The two end pictures take 16 pixels each, so a bar 132 high has a track of 100.
    int h = height() - 32;
    if (h < 1)
        h = heightWhenTooShort;
    QImage track = blankTrack(16, h, false);
    QPainter p(&track);
    const auto offset = ScrollBarGeometry::thumbOffset(Value, Max, height() - 32 - thumbLength());
    rev_Module::draw_picture(p, platform::Pictures::get("Thumb_Ver"), 0, offset);
    return track;
}

// A template because the thumb may be a QImage or a QPixmap; the two public-facing overloads below
// share this body.
template <typename Picture> QImage DrawnScrollBar::horizontalTrackWith(const Picture &thumb)
{
    int w = width() - 32;
    if (w < 1)
        w = 1;
    QImage track = blankTrack(w, 16, true);
    QPainter p(&track);
    // The thumb travels over the track less its own length: a bar 232 wide has a track of 200, and
    // a thumb of 60 leaves 140.
    const auto offset = ScrollBarGeometry::thumbOffset(Value, Max, w - thumbLength());
    rev_Module::draw_picture(p, thumb, offset, 0);
    writeCaption(p, offset, thumbLength());
    return track;
}

QImage DrawnScrollBar::horizontalTrack(const QImage &thumb)
{
    return horizontalTrackWith(thumb);
}

QImage DrawnScrollBar::horizontalTrack(const QPixmap &thumb)
{
    return horizontalTrackWith(thumb);
}
