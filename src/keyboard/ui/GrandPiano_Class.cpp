/*
 * Draws a piano keyboard and turns mouse positions into key numbers. A press or drag finds the key
 * through PianoZone, emits Key_ON and marks the key in KON; the mouse release ends every marked
 * key with Key_OFF. KON is the lasting state: each paint redraws the visible keys from it into the
 * off-screen picture BUFF and copies that to the widget. Event_Open must run before any hit test
 * or drawing, as it fills the key positions and pictures; the paint and press handlers see to
 * that.
 */
#include "keyboard/ui/GrandPiano_Class.h"

#include "platform/gui/Pictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Left edges of the twelve keys within an octave; the zones of the hit test use the same.
constexpr std::array<int, 12> leftEdges{0, 11, 18, 32, 36, 54, 65, 72, 84, 90, 104, 108};
constexpr std::array<int, 5> blackKeys{1, 3, 6, 8, 10};
constexpr std::array<int, 7> whiteKeys{0, 2, 4, 5, 7, 9, 11};
constexpr int octavesFilled = 13;
// What shows where no key is drawn: the piano window's own background.
constexpr QRgb backdrop = 0xFF292929;

} // namespace

GrandPiano_Class::GrandPiano_Class(QWidget *parent)
    : QWidget(parent)
{
    // A click on the piano leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Qt clears nothing before painting, so BUFF must cover the whole widget; Event_Open and
    // resizeEvent keep it large enough.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Runs at the first paint or press rather than in the constructor, so BUFF gets the size the
// widget has by then.
void GrandPiano_Class::Event_Open()
{
    BUFF = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    BUFF.fill(backdrop);
    InitializeMe();
    setCursor(Qt::PointingHandCursor);
    m_opened = true;
}

// Each white key letter has its own pair of pictures, while the five black keys share one pair.
void GrandPiano_Class::InitializeMe()
{
    const char *white[] = {"C", "D", "E", "F", "G", "A", "B"};
    for (std::size_t w = 0; w < whiteKeys.size(); ++w) {
        const auto s = static_cast<std::size_t>(whiteKeys[w]);
        Key_DN[s] = platform::Pictures::get(QStringLiteral("key_%1d.png").arg(white[w]));
        Key_UP[s] = platform::Pictures::get(QStringLiteral("key_%1u.png").arg(white[w]));
    }
    for (const int s : blackKeys) {
        Key_DN[static_cast<std::size_t>(s)] = platform::Pictures::get(QStringLiteral("key_Sd.bmp"));
        Key_UP[static_cast<std::size_t>(s)] = platform::Pictures::get(QStringLiteral("key_Su.bmp"));
    }
    for (int i = 0; i < octavesFilled; ++i) {
        for (int s = 0; s < 12; ++s) {
            const auto k = static_cast<std::size_t>(12 * i + s);
            // Entries 0 to 11 are the first octave's edges, which PianoZone also uses as offsets
            // within any octave.
            kLeft[k] = OctaveWidth * i + leftEdges[static_cast<std::size_t>(s)];
            kIndex[k] = s;
        }
    }
}

// Expects x >= 0, which the mouse handlers check. Returns -1 where no zone matches.
std::int64_t GrandPiano_Class::PianoZone(std::int64_t x, std::int64_t y) const
{
    const std::int64_t octave = x / OctaveWidth;
    const std::int64_t offset = x - OctaveWidth * octave;
    // Black keys are tested first because they lie over the white ones. At offset 10 in octave 2,
    // a point high enough is in C sharp's zone (11 - 1 = 10) and gives 12 * 2 + 1 = 25; lower down
    // the same offset falls to C, 24.
    if (y < BlackKeyDepth) {
        for (const int s : blackKeys) {
            // C sharp's zone starts one pixel left of its key and is a pixel wider.
            const std::int64_t left = kLeft[static_cast<std::size_t>(s)] - (s == 1 ? 1 : 0);
            const std::int64_t right = kLeft[static_cast<std::size_t>(s)] + BlackKeyWidth;
            if (offset >= left && offset < right)
                return 12 * octave + s;
        }
    }
    for (const int s : whiteKeys) {
        const std::int64_t left = kLeft[static_cast<std::size_t>(s)];
        if (offset >= left && offset < left + WhiteKeyWidth)
            return 12 * octave + s;
    }
    return -1;
}

// The result tells mousePressEvent whether a gesture begins, so false means that later moves and
// the release are ignored.
bool GrandPiano_Class::Event_MouseDown(std::int64_t x, std::int64_t y)
{
    if (x < 0 || x > width() - 1 || y < LowestTakenY || y > HighestTakenY)
        return false;
    xqx = x;
    const std::int64_t key = PianoZone(x, y);
    if (key < 0 || key > HighestKey)
        return false;
    // The key is already the last one pressed: it is not sent again, but the gesture starts, so
    // the release will end it.
    if (key == LastN)
        return true;
    emit Key_ON(key);
    PaintKeyDN(key, true);
    return true;
}

// Sounds each new key the pointer enters. Earlier keys are not released here; they stay marked in
// KON until Event_MouseUp.
void GrandPiano_Class::Event_MouseDrag(std::int64_t x, std::int64_t y)
{
    // Only a change of x counts, so moving straight down from a black key to the white one below
    // it plays nothing.
    if (!DragMe || x == xqx)
        return;
    if (x < 0 || x > width() - 1 || y < LowestTakenY || y > HighestTakenY)
        return;
    xqx = x;
    const std::int64_t key = PianoZone(x, y);
    if (key == LastN || key < 0 || key > HighestKey)
        return;
    emit Key_ON(key);
    PaintKeyDN(key, true);
}

// Goes through all keys, not just LastN, because a drag can have marked several. The position is
// not used, so a release outside the widget ends them too.
void GrandPiano_Class::Event_MouseUp(std::int64_t /*x*/, std::int64_t /*y*/)
{
    for (std::int64_t key = 0; key <= HighestKey; ++key) {
        if (KON[static_cast<std::size_t>(key)]) {
            PaintKeyUP(key, false);
            emit Key_OFF(key);
        }
    }
    // One update for the whole widget replaces a partial one for each key.
    reDraw(false);
    xqx = -1;
}

void GrandPiano_Class::drawKey(std::int64_t key, bool down)
{
    const auto index = static_cast<std::size_t>(kIndex[static_cast<std::size_t>(key)]);
    const QPixmap &picture = down ? Key_DN[index] : Key_UP[index];
    // With a missing picture, or before Event_Open, nothing is drawn, but callers still update
    // KON.
    if (picture.isNull() || BUFF.isNull())
        return;
    QPainter g(&BUFF);
    g.drawPixmap(static_cast<int>(kLeft[static_cast<std::size_t>(key)]), 0, picture);
}

// Changes the picture and the state without emitting Key_ON, so code that only wants to light a
// key can call it. LastN then names this key, and a press on it emits nothing.
void GrandPiano_Class::PaintKeyDN(std::int64_t key, bool redraw)
{
    if (key < 0 || key > HighestKey)
        return;
    drawKey(key, true);
    LastN = key;
    KON[static_cast<std::size_t>(key)] = true;
    if (redraw) {
        const QPixmap &picture =
            Key_DN[static_cast<std::size_t>(kIndex[static_cast<std::size_t>(key)])];
        reDrawRect(kLeft[static_cast<std::size_t>(key)], 0, picture.width(), picture.height(),
                   false);
    }
}

void GrandPiano_Class::PaintKeyUP(std::int64_t key, bool redraw)
{
    if (key < 0 || key > HighestKey)
        return;
    drawKey(key, false);
    // Reset whichever key is released, so the next press or drag onto any key sounds again.
    LastN = -1;
    KON[static_cast<std::size_t>(key)] = false;
    if (redraw) {
        const QPixmap &picture =
            Key_UP[static_cast<std::size_t>(kIndex[static_cast<std::size_t>(key)])];
        reDrawRect(kLeft[static_cast<std::size_t>(key)], 0, picture.width(), picture.height(),
                   false);
    }
}

// Keys that start beyond the right edge are skipped; one that is partly visible is still drawn.
void GrandPiano_Class::PaintKeyALL()
{
    for (std::int64_t key = 0; key <= HighestKey; ++key) {
        if (kLeft[static_cast<std::size_t>(key)] >= width())
            continue;
        drawKey(key, KON[static_cast<std::size_t>(key)]);
    }
}

void GrandPiano_Class::Event_Paint(QPainter &g)
{
    PaintKeyALL();
    g.drawImage(0, 0, BUFF);
}

// Only schedules a paint; Event_Paint later draws from KON as it is at that time.
void GrandPiano_Class::reDraw(bool /*erase*/)
{
    update();
}

void GrandPiano_Class::reDrawRect(std::int64_t x, std::int64_t y, std::int64_t width,
                                  std::int64_t height, bool /*erase*/)
{
    update(QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                 static_cast<int>(height)));
}

void GrandPiano_Class::paintEvent(QPaintEvent * /*event*/)
{
    if (!m_opened)
        Event_Open();
    QPainter g(this);
    Event_Paint(g);
}

void GrandPiano_Class::mousePressEvent(QMouseEvent *event)
{
    if (!m_opened)
        Event_Open();
    const QPoint at = event->position().toPoint();
    // Other buttons never reach Event_MouseDown. A refused press is left unaccepted, so Qt offers
    // it to the parent widget.
    m_gesture = event->button() == Qt::LeftButton && Event_MouseDown(at.x(), at.y());
    event->setAccepted(m_gesture);
}

void GrandPiano_Class::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_gesture)
        return;
    const QPoint at = event->position().toPoint();
    Event_MouseDrag(at.x(), at.y());
}

void GrandPiano_Class::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_gesture)
        return;
    // Ends the gesture before the Key_OFF signals go out.
    m_gesture = false;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void GrandPiano_Class::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The off-screen picture follows the control, so keys the window widens into show.
    if (m_opened && (BUFF.width() < width() || BUFF.height() < height())) {
        // Takes the larger of old and new in each direction, so BUFF never shrinks.
        QImage wider(qMax(BUFF.width(), width()), qMax(BUFF.height(), height()),
                     QImage::Format_ARGB32_Premultiplied);
        wider.fill(backdrop);
        // The old pixels need no copying, since the next paint redraws every visible key from KON.
        BUFF = wider;
    }
}
