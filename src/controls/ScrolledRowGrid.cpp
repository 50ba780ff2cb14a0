/*
 * Runs a self-drawn, scrollable grid of rows: it turns mouse, wheel and key events into a selected
 * row and a scroll position, and composes the pictures a subclass paints. Qt's handlers translate
 * their events and pass them to the Event_ methods, which change Row, m_topIndex and m_value and
 * ask for a repaint. m_topIndex is the first row drawn, while m_value places the thumb;
 * SetPosition() sets both, but setTopIndex() sets only the first. Rows and RowHeight are plain
 * fields, so after writing them the scroll range stays as it was until SetMax() runs again.
 */
#include "controls/ScrolledRowGrid.h"

#include "controls/rev_Module.h"
#include "platform/gui/Pictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb RowGridTrackFill = 0x454545;
constexpr QRgb RowGridTrackOutline = 0x858585;
// The part of the row picture stretched over a row.
constexpr QRect RowGridFacePart(0, 0, 208, 45);

// Rounds toward zero, so 5.9 gives 5 and -0.5 gives 0. The result has to fit the integer type,
// which is why callers rule out zero divisors first.
std::int64_t rowGridTruncated(double value)
{
    return static_cast<std::int64_t>(std::trunc(value));
}

} // namespace

ScrolledRowGrid::ScrolledRowGrid(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves have to arrive with no button down as well, because the wheel handling relies on msX
    // being current.
    setMouseTracking(true);
}

// ---- Columns ----

void ScrolledRowGrid::setColors_Columns(std::int64_t column, QColor fore, QColor foreSelected)
{
    // The checked access throws std::out_of_range for a column outside the six slots; a negative
    // column turns into a huge index and throws too.
    m_colorFore.at(static_cast<std::size_t>(column)) = fore;
    m_colorForeSel.at(static_cast<std::size_t>(column)) = foreSelected;
}

void ScrolledRowGrid::SetColors_Back(QColor back, QColor backSelected, QColor grid)
{
    m_colorBack = back;
    m_colorBackSel = backSelected;
    m_colorGrid = grid;
}

namespace {

void rowGridCopy(const std::vector<std::int64_t> &from, std::array<std::int64_t, 6> &to)
{
    // A shorter list leaves the remaining slots with their earlier values, and entries past the
    // sixth are ignored.
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

} // namespace

void ScrolledRowGrid::setWidths(const std::vector<std::int64_t> &widths)
{
    rowGridCopy(widths, m_colWidth);
}

void ScrolledRowGrid::setTextSizes(const std::vector<std::int64_t> &sizes)
{
    rowGridCopy(sizes, m_textSizes);
}

void ScrolledRowGrid::setTextTops(const std::vector<std::int64_t> &tops)
{
    rowGridCopy(tops, m_textTops);
}

void ScrolledRowGrid::setTextLefts(const std::vector<std::int64_t> &lefts)
{
    rowGridCopy(lefts, m_textLefts);
}

std::int64_t ScrolledRowGrid::find_column(std::int64_t x) const
{
    std::int64_t sum = 0;
    // m_cols is the index of the last column, not a count, hence the inclusive bound. With widths
    // 30 and 50, x 29 is column 0 and x 30 is column 1; an x beyond all widths falls to the last
    // column.
    for (std::int64_t c = 0; c <= m_cols; ++c) {
        sum += m_colWidth[static_cast<std::size_t>(c)];
        if (x < sum)
            return c;
    }
    return m_cols;
}

// ---- Scroll model ----

std::int64_t ScrolledRowGrid::visibleRows() const
{
    if (RowHeight <= 0)
        return 0;
    return rowGridTruncated(static_cast<double>(height()) / static_cast<double>(RowHeight));
}

// Decides whether the bar shows and how far it scrolls. With 20 rows and 5 fitting, Max becomes
// 16, one past the last full page, so the end position leaves a blank row at the bottom. If Rows -
// 1 is less than the fit, the bar hides and Max stays at Rows - 1, which is -1 for an empty grid.
void ScrolledRowGrid::SetMax()
{
    const std::int64_t fit = visibleRows();
    m_max = Rows - 1;
    if (m_max < fit) {
        m_scrollVisible = false;
        return;
    }
    m_scrollVisible = true;
    m_max = Rows - fit + 1;
}

// Moves the rows but leaves m_value alone, so a caller that wants the thumb to follow calls
// SetPosition(m_topIndex) afterwards, as the wheel does.
void ScrolledRowGrid::setTopIndex(std::int64_t n)
{
    const std::int64_t fit = visibleRows();
    if (Rows < fit || n < 0)
        m_topIndex = 0;
    else
        m_topIndex = std::min(n, Rows - fit + 1);
    SetMax();
    reDraw(false);
}

void ScrolledRowGrid::SetPosition(std::int64_t n)
{
    if (n == m_value)
        return;
    // The limit is the Max left by the last SetMax(); the range is worked out anew only after the
    // position is stored.
    if (n < 0)
        n = 0;
    else if (n > m_max)
        n = m_max;
    if (n == m_value)
        return;
    // Only a negative Max (no rows) gets here with a negative position.
    if (n < 0)
        n = 0;
    m_value = n;
    SetMax();
    m_topIndex = m_value;
    reDraw(false);
}

void ScrolledRowGrid::Increase(std::int64_t d)
{
    // The upper bound is raised to at least 0 because std::clamp needs its bounds in order, and
    // Max is -1 when there are no rows.
    SetPosition(std::clamp<std::int64_t>(m_value + d, 0, std::max<std::int64_t>(m_max, 0)));
}

std::int64_t ScrolledRowGrid::CalculateTop() const
{
    if (m_max <= 0)
        return 0;
    // The travel per position is kept in single precision, as the thumb drag reads it.
    const auto r =
        static_cast<float>(static_cast<double>(height() - 74) / static_cast<double>(m_max));
    return rowGridTruncated(static_cast<double>(m_value) * static_cast<double>(r));
}

// Returns true only when the press lands on the thumb, which is what lets the following moves
// reach Event_MouseDrag(). Arrow and track presses scroll once and return false.
bool ScrolledRowGrid::Scroll_MouseDown(int y)
{
    if (!m_scrollVisible)
        return false;
    SetMax();
    // The thumb is drawn in the track, which starts below the up arrow.
    const std::int64_t thumbTop = ScrollBarWidth + CalculateTop();
    if (y < ScrollBarWidth) {
        Increase(-m_largeChange);
        return false;
    }
    if (y > height() - ScrollBarWidth) {
        Increase(m_largeChange);
        return false;
    }
    if (y < thumbTop) {
        Increase(-10);
        return false;
    }
    if (y > thumbTop + ThumbHeight) {
        Increase(10);
        return false;
    }
    m_thumbHeld = true;
    return true;
}

std::int64_t ScrolledRowGrid::get_Row(int, int y) const
{
    if (RowHeight <= 0)
        return 0;
    // With top row 3 and rows of 20 pixels, y 45 gives 3 + 2 = 5. A point below the last row
    // counts as the last row, and an empty grid gives -1.
    const std::int64_t r =
        m_topIndex + rowGridTruncated(static_cast<double>(y) / static_cast<double>(RowHeight));
    return std::min(std::max<std::int64_t>(r, 0), Rows - 1);
}

void ScrolledRowGrid::ListIndex(std::int64_t n)
{
    if (n > Rows - 1)
        Row = Rows - 1;
    else if (n < 0)
        Row = -1;
    else
        Row = n;
    reDraw(false);
}

void ScrolledRowGrid::ResetTopIndex()
{
    Row = -1;
    // No scroll position has this value, so the step below always takes effect.
    m_value = -999;
    setTopIndex(0);
    SetPosition(m_topIndex);
    Row = -1;
}

void ScrolledRowGrid::reDraw(bool)
{
    update();
}

void ScrolledRowGrid::selectRow(std::int64_t row)
{
    // Row is set first so that rowChosen() can read it. There is no check for an unchanged row, so
    // pressing the selected row notifies again.
    Row = row;
    rowChosen(row);
    reDraw(false);
}

// ---- Pointer, wheel and keys ----

bool ScrolledRowGrid::Event_MouseDown(int x, int y, Qt::MouseButton button,
                                      Qt::KeyboardModifiers modifiers)
{
    // The default Event_MouseUp() leaves the hold set, so it is dropped at the next press; after a
    // release it is m_pressTaken that keeps moves from dragging.
    m_thumbHeld = false;
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    // Without rows get_Row() would return -1, and pressRow() would be handed a row that does not
    // exist.
    if (Rows == 0 || RowHeight <= 0)
        return false;
    if (x > width() - ScrollStrip)
        return Scroll_MouseDown(y);
    return pressRow(get_Row(x, y), x, y, button, modifiers);
}

bool ScrolledRowGrid::pressRow(std::int64_t row, int, int, Qt::MouseButton, Qt::KeyboardModifiers)
{
    selectRow(row);
    return false;
}

void ScrolledRowGrid::Event_MouseDrag(int, int y)
{
    if (!m_thumbHeld || m_max <= 0)
        return;
    // The thumb's centre follows the pointer: half the thumb and the up arrow lie above it.
    const auto p = static_cast<float>(y - ThumbHeight / 2 - ScrollBarWidth);
    const auto r = static_cast<float>(static_cast<double>(height() - ThumbHeight - 32) /
                                      static_cast<double>(m_max));
    // A height of exactly 74 leaves the thumb no travel, and the division below would have no
    // finite result.
    if (r == 0.0F)
        return;
    const auto v = static_cast<float>(static_cast<double>(p) / static_cast<double>(r));
    SetPosition(rowGridTruncated(static_cast<double>(v)));
}

void ScrolledRowGrid::Event_MouseUp(int, int) {}

void ScrolledRowGrid::Event_MouseMove(int x, int)
{
    msX = x;
}

bool ScrolledRowGrid::Event_MouseWheel(int, int, int, int deltaY)
{
    if (!m_scrollVisible)
        return true;
    // The strip is recognised by the last pointer move, not by the wheel event's own position.
    // Each event moves one row, whatever the size of its delta.
    if (msX > width() - ScrollStrip) {
        if (deltaY > 0)
            Increase(1);
        else if (deltaY < 0)
            Increase(-1);
        return true;
    }
    if (deltaY < 0)
        setTopIndex(m_topIndex - 1);
    else if (deltaY > 0)
        setTopIndex(m_topIndex + 1);
    SetPosition(m_topIndex);
    return true;
}

bool ScrolledRowGrid::Event_KeyDown(const std::string &key)
{
    if (key.empty())
        return false;
    switch (static_cast<unsigned char>(key.front())) {
    case 28:
    case 30:
        Increment(-1);
        return true;
    case 29:
    case 31:
        Increment(1);
        return true;
    default:
        return false;
    }
}

// Moves the selection by d and scrolls by at most one row to follow it. From no selection, a step
// either way selects row 0. At either end n equals Row, so the owner is not told again; the same
// exit serves an empty grid with no selection.
void ScrolledRowGrid::Increment(std::int64_t d)
{
    std::int64_t n = Row + d;
    if (n < 0)
        n = 0;
    // For steps of one row this keeps n on the last row.
    if (n > Rows - 1)
        n = n - 1;
    if (n == Row)
        return;
    if (d < 0) {
        Row = n;
        rowChosen(n);
        if (n < m_topIndex && m_topIndex > 0)
            SetPosition(m_topIndex - 1);
    } else {
        // The last fully visible row, counted from the top row.
        const std::int64_t last =
            RowHeight > 0
                ? rowGridTruncated(static_cast<double>(height()) / static_cast<double>(RowHeight) -
                                   1.0)
                : 0;
        Row = n;
        rowChosen(n);
        // Stopping short of Max avoids the blank row that Max allows. With 20 rows and 5 fitting,
        // Max is 16 and the top stops at 15, which shows rows 15 to 19.
        if ((n - m_topIndex > last || n < m_topIndex) && m_topIndex + 1 < m_max)
            SetPosition(m_topIndex + 1);
    }
    reDraw(false);
}

// ---- Drawing ----

void ScrolledRowGrid::styleCaption(std::int64_t, QString &, QColor &) const {}

QImage ScrolledRowGrid::drawRowPicture(std::int64_t row)
{
    const int w = std::max(width() - ScrollStrip, 1);
    const int h = static_cast<int>(std::max<std::int64_t>(RowHeight, 1));
    // A new QImage holds undefined pixels, so one of the background branches below has to cover
    // the whole picture.
    QImage picture(w, h, QImage::Format_RGB32);
    QPainter p(&picture);
    const bool selected = row == Row;
    if (selected) {
        p.fillRect(picture.rect(), m_colorBackSel);
    } else {
        const QPixmap &face = platform::Pictures::get(QStringLiteral("Plistrow.bmp"));
        if (face.isNull())
            p.fillRect(picture.rect(), m_colorBack);
        else
            p.drawPixmap(picture.rect(), face, RowGridFacePart);
    }
    if (row < 0 || row >= Rows)
        return picture;
    for (std::int64_t c = 0; c <= m_cols; ++c) {
        const auto at = static_cast<std::size_t>(c);
        QString caption = cellCaption(row, c);
        QColor colour = selected ? m_colorForeSel[at] : m_colorFore[at];
        styleCaption(c, caption, colour);
        // Text sizes are the framework's points, one pixel each.
        p.setFont(rev_Module::systemFont(
            static_cast<double>(std::max<std::int64_t>(m_textSizes[at], 1)), selected));
        p.setPen(colour);
        // Qt takes this point as the left end of the text's baseline, so m_textTops holds baseline
        // positions within the row.
        p.drawText(
            QPointF(static_cast<double>(m_textLefts[at]), static_cast<double>(m_textTops[at])),
            caption);
    }
    p.setPen(m_colorGrid);
    // The line uses the row's own bottom pixels, so rows can be stacked at exact multiples of
    // RowHeight.
    p.drawLine(0, h - 1, w - 1, h - 1);
    return picture;
}

QImage ScrolledRowGrid::composeList(bool frameUnderGround)
{
    const int w = std::max(width() - ScrollStrip, 1);
    const int h = std::max(height(), 1);
    QImage list(w, h, QImage::Format_RGB32);
    list.fill(m_colorBack);
    if (RowHeight <= 0)
        return list;
    QPainter p(&list);
    // One row more than fit in full, so a partly visible row at the bottom shows.
    const std::int64_t last = std::min(
        rowGridTruncated(static_cast<double>(h) / static_cast<double>(RowHeight)) + m_topIndex,
        Rows - 1);
    int y = 0;
    for (std::int64_t r = m_topIndex; r <= last; ++r) {
        p.drawImage(QPoint(0, y), drawRowPicture(r));
        y += static_cast<int>(RowHeight);
    }
    p.setPen(m_colorGrid);
    p.setBrush(Qt::NoBrush);
    if (frameUnderGround)
        p.drawRect(0, 0, w - 1, h - 1);
    if (y < h)
        p.fillRect(0, y, w, h - y, m_colorBack);
    if (!frameUnderGround)
        p.drawRect(0, 0, w - 1, h - 1);
    return list;
}

QImage ScrolledRowGrid::composeTrack() const
{
    QImage track(ScrollBarWidth, std::max(height() - 32, 1), QImage::Format_RGB32);
    track.fill(QColor::fromRgb(RowGridTrackFill));
    QPainter p(&track);
    p.setPen(QColor::fromRgb(RowGridTrackOutline));
    p.drawRect(0, 0, ScrollBarWidth - 1, track.height() - 1);
    // The offset is relative to the track. paintStrip() places the track below the up arrow, which
    // puts the thumb where Scroll_MouseDown() tests for it.
    p.drawPixmap(0, static_cast<int>(CalculateTop()),
                 platform::Pictures::get(QStringLiteral("Thumb_Ver.bmp")));
    return track;
}

void ScrolledRowGrid::paintStrip(QPainter &g, const QImage &track)
{
    // The ground is 20 pixels wide and the bar 16, so a 4-pixel margin stays between rows and bar.
    // The ground is painted even when the bar is hidden.
    g.fillRect(width() - ScrollStrip, 0, ScrollStrip, height(), QColor::fromRgb(StripColour));
    if (!m_scrollVisible)
        return;
    const int x = width() - ScrollBarWidth;
    g.drawImage(x, ScrollBarWidth, track);
    g.drawPixmap(x, 0, platform::Pictures::get(QStringLiteral("Top_Ver.png")));
    g.drawPixmap(x, height() - ScrollBarWidth,
                 platform::Pictures::get(QStringLiteral("Bottom_Ver.png")));
}

// ---- Qt events ----

void ScrolledRowGrid::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void ScrolledRowGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Nothing here sets m_opened, so Event_Open() has to lead to markOpened(), or it runs again at
    // the next showing.
    if (!m_opened)
        Event_Open();
}

void ScrolledRowGrid::mousePressEvent(QMouseEvent *event)
{
    const int x = static_cast<int>(std::floor(event->position().x()));
    const int y = static_cast<int>(std::floor(event->position().y()));
    // The result is kept until the release and decides whether moves in between are drags or plain
    // moves.
    m_pressTaken = Event_MouseDown(x, y, event->button(), event->modifiers());
    event->accept();
}

void ScrolledRowGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The platform reports the second press of a double click here; a grid that tells double
    // clicks apart does so itself.
    mousePressEvent(event);
}

void ScrolledRowGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int x = static_cast<int>(std::floor(event->position().x()));
    const int y = static_cast<int>(std::floor(event->position().y()));
    if (event->buttons() != Qt::NoButton && m_pressTaken)
        Event_MouseDrag(x, y);
    else
        Event_MouseMove(x, y);
}

void ScrolledRowGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_pressTaken)
        Event_MouseUp(at.x(), at.y());
    // Cleared after Event_MouseUp(), so the flag still describes the press while the handler runs.
    m_pressTaken = false;
}

void ScrolledRowGrid::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Qt counts a roll away from the user as positive; the framework the other way round.
    if (Event_MouseWheel(at.x(), at.y(), -event->angleDelta().x(), -event->angleDelta().y()))
        event->accept();
}

void ScrolledRowGrid::keyPressEvent(QKeyEvent *event)
{
    char code = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        code = 28;
        break;
    case Qt::Key_Right:
        code = 29;
        break;
    case Qt::Key_Up:
        code = 30;
        break;
    case Qt::Key_Down:
        code = 31;
        break;
    default:
        break;
    }
    // A key without an arrow code is passed on as its text. Empty text, as from a lone modifier,
    // is refused by Event_KeyDown(), and QWidget then handles the event.
    const std::string key = code ? std::string(1, code) : event->text().toStdString();
    if (Event_KeyDown(key))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
