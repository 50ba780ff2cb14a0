#include "sequencer/ui/TemplateGridCont.h"

#include "controls/ControlKey.h"
#include "controls/rev_Module.h"
#include "files/Seq_Module.h"
#include "platform/gui/Pictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb MarkedText = 0x727272;
constexpr QRgb StripBack = 0x202124;
constexpr QRgb TrackFill = 0x454545;
constexpr QRgb TrackOutline = 0x858585;
constexpr int RowPictureWidth = 208;
constexpr int RowPictureHeight = 45;

} // namespace

TemplateGridCont::TemplateGridCont(Templates_Module::Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TemplateGridCont::applyStyle(const Style &style)
{
    m_cols = 4;
    Rows = 0;
    RowHeight = 46;
    setWidths({40, 140, 140, 20, 20});
    setTextSizes({12, 12, 11, 10, 10});
    setTextLefts(style.lefts);
    setTextTops(style.tops);
    for (std::size_t c = 0; c < 5; ++c)
        setColors_Columns(static_cast<std::int64_t>(c), style.fore[c], style.foreSelected[c]);
    SetColors_Back(QColor(0, 0, 0), QColor(0x4E, 0x4E, 0x4E), QColor(0x7C, 0x7C, 0x7C));
}

void TemplateGridCont::setWidths(const std::array<std::int64_t, 5> &widths)
{
    std::copy(widths.begin(), widths.end(), m_colWidth.begin());
}

void TemplateGridCont::setTextSizes(const std::array<std::int64_t, 5> &sizes)
{
    std::copy(sizes.begin(), sizes.end(), m_textSizes.begin());
}

void TemplateGridCont::setTextTops(const std::array<std::int64_t, 5> &tops)
{
    std::copy(tops.begin(), tops.end(), m_textTops.begin());
}

void TemplateGridCont::setTextLefts(const std::array<std::int64_t, 5> &lefts)
{
    std::copy(lefts.begin(), lefts.end(), m_textLefts.begin());
}

void TemplateGridCont::setColors_Columns(std::int64_t column, QColor colour, QColor selected)
{
    const auto at = static_cast<std::size_t>(column);
    m_colorFore.at(at) = colour;
    m_colorForeSel.at(at) = selected;
}

void TemplateGridCont::SetColors_Back(QColor back, QColor selectedBack, QColor grid)
{
    m_colorBack = back;
    m_colorBackSel = selectedBack;
    m_colorGrid = grid;
}

void TemplateGridCont::Event_Open()
{
    if (m_opened)
        return;
    m_opened = true;
    Set_Style();
}

void TemplateGridCont::showEvent(QShowEvent *event)
{
    Event_Open();
    QWidget::showEvent(event);
}

void TemplateGridCont::reDraw(bool)
{
    update();
}

void TemplateGridCont::reDrawRect(int x, int y, int w, int h, bool)
{
    update(x, y, w, h);
}

void TemplateGridCont::setVisible()
{
    const std::int64_t n = Templates_Module::count(m_kind);
    if (n > 0) {
        QWidget::setVisible(true);
        Rows = n;
        reDraw(false);
    } else {
        QWidget::setVisible(false);
    }
}

// ---- template operations

void TemplateGridCont::Temp_Add(const platform::ByteBuffer &data)
{
    Seq_Module::Add_Template(Templates_Module::collection(m_kind), Templates_Module::count(m_kind),
                             data);
}

void TemplateGridCont::Temp_Delete()
{
    if (!Templates_Module::Delete_Template(m_kind, Row))
        return;
    setVisible();
}

void TemplateGridCont::Temp_Reset()
{
    Templates_Module::Reset_Templates(m_kind);
    Rows = 0;
    ResetTopIndex();
    setVisible();
}

// ---- scroll model

std::int64_t TemplateGridCont::rowsThatFit() const
{
    if (RowHeight <= 0)
        return 0;
    return static_cast<std::int64_t>(static_cast<double>(height()) /
                                     static_cast<double>(RowHeight));
}

void TemplateGridCont::SetMax(bool)
{
    m_max = Rows - 1;
    const std::int64_t n = rowsThatFit();
    if (m_max < n) {
        m_scrollVisible = false;
        return;
    }
    m_scrollVisible = true;
    m_max = m_max - n + 2;
}

void TemplateGridCont::SetPosition(std::int64_t position)
{
    if (position == m_value)
        return;
    if (position < 0)
        position = 0;
    else if (position > m_max)
        position = m_max;
    if (position == m_value)
        return;
    // Only a negative Max (no rows) gets here with a negative position.
    if (position < 0)
        position = 0;
    m_value = position;
    SetMax(false);
    m_topIndex = m_value;
    reDraw(false);
}

void TemplateGridCont::Increase(std::int64_t step)
{
    SetPosition(std::clamp<std::int64_t>(m_value + step, 0, std::max<std::int64_t>(m_max, 0)));
}

void TemplateGridCont::setTopIndex(std::int64_t index)
{
    const std::int64_t n = rowsThatFit();
    if (Rows < n || index < 0)
        m_topIndex = 0;
    else
        m_topIndex = std::min(index, Rows - n + 1);
    SetMax(false);
    reDraw(false);
}

std::int64_t TemplateGridCont::CalculateTop() const
{
    if (m_max <= 0)
        return 0;
    const float step = static_cast<float>(height() - 74) / static_cast<float>(m_max);
    return static_cast<std::int64_t>(static_cast<double>(m_value) * static_cast<double>(step));
}

void TemplateGridCont::ResetTopIndex()
{
    Row = -1;
    m_value = -999;
    setTopIndex(0);
    SetPosition(m_topIndex);
    Row = -1;
}

void TemplateGridCont::ListIndex(std::int64_t row)
{
    if (row > Rows - 1)
        Row = Rows - 1;
    else if (row < 0)
        Row = -1;
    else
        Row = row;
    reDraw(false);
}

std::int64_t TemplateGridCont::find_column(std::int64_t x) const
{
    std::int64_t sum = 0;
    for (std::int64_t c = 0; c <= m_cols; ++c) {
        sum += m_colWidth[static_cast<std::size_t>(c)];
        if (x < sum)
            return c;
    }
    return m_cols;
}

// ---- pointer, wheel and keys

bool TemplateGridCont::Event_MouseDown(int x, int y, bool contextual)
{
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    if (Rows == 0)
        return false;
    if (x > width() - StripWidth)
        return Scroll_MouseDown(y);
    if (RowHeight <= 0)
        return false;
    auto row = static_cast<std::int64_t>(static_cast<double>(m_topIndex) +
                                         static_cast<double>(y) / static_cast<double>(RowHeight));
    row = std::clamp<std::int64_t>(row, 0, Rows - 1);
    if (contextual) {
        if (Pop_Menu.isSet())
            Pop_Menu(row, find_column(x), x, y);
        reDraw(false);
        return false;
    }
    Row = row;
    emit ValueChanged(row);
    reDraw(false);
    return false;
}

bool TemplateGridCont::Scroll_MouseDown(int y)
{
    if (!m_scrollVisible)
        return false;
    SetMax(false);
    const std::int64_t t = CalculateTop();
    if (y < ArrowSize) {
        Increase(-m_largeChange);
        return false;
    }
    if (y > height() - ArrowSize) {
        Increase(m_largeChange);
        return false;
    }
    if (y < ArrowSize + t) {
        Increase(-10);
        return false;
    }
    if (y > ArrowSize + t + ThumbHeight) {
        Increase(10);
        return false;
    }
    return true;
}

void TemplateGridCont::Event_MouseDrag(int, int y)
{
    if (m_max <= 0)
        return;
    const auto numerator = static_cast<float>(y - 37);
    const auto perRow = static_cast<float>(height() - 74) / static_cast<float>(m_max);
    if (perRow == 0.0F)
        return;
    const float position = numerator / perRow;
    SetPosition(static_cast<std::int64_t>(std::trunc(position)));
}

void TemplateGridCont::Event_MouseMove(int x, int)
{
    msX = x;
}

bool TemplateGridCont::Event_MouseWheel(int, int, int, int deltaY)
{
    if (!m_scrollVisible)
        return true;
    if (msX > width() - StripWidth) {
        if (deltaY < 0)
            Increase(1);
        else if (deltaY > 0)
            Increase(-1);
    } else {
        if (deltaY < 0)
            setTopIndex(m_topIndex - 1);
        else if (deltaY > 0)
            setTopIndex(m_topIndex + 1);
        SetPosition(m_topIndex);
    }
    return true;
}

bool TemplateGridCont::Event_KeyDown(int key)
{
    switch (key) {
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

void TemplateGridCont::Increment(std::int64_t step)
{
    std::int64_t next = Row + step;
    if (next < 0)
        next = 0;
    if (next > Rows - 1)
        next -= 1;
    if (next == Row)
        return;
    if (step < 0) {
        const bool above = next < m_topIndex;
        Row = next;
        emit ValueChanged(next);
        if (above && m_topIndex > 0)
            SetPosition(m_topIndex - 1);
    } else {
        const auto v = static_cast<std::int64_t>(
            static_cast<double>(height()) /
                static_cast<double>(std::max<std::int64_t>(RowHeight, 1)) -
            1.0);
        const bool follow = v < next + m_topIndex || next < m_topIndex;
        Row = next;
        emit ValueChanged(next);
        if (follow && m_topIndex + 1 < m_max)
            SetPosition(m_topIndex + 1);
    }
    reDraw(false);
}

void TemplateGridCont::mousePressEvent(QMouseEvent *event)
{
    const int x = static_cast<int>(std::floor(event->position().x()));
    const int y = static_cast<int>(std::floor(event->position().y()));
    m_thumbHeld = Event_MouseDown(x, y, ControlKey::isContextualClick(*event));
    event->accept();
}

void TemplateGridCont::mouseMoveEvent(QMouseEvent *event)
{
    const int x = static_cast<int>(std::floor(event->position().x()));
    const int y = static_cast<int>(std::floor(event->position().y()));
    if (m_thumbHeld && (event->buttons() & Qt::LeftButton))
        Event_MouseDrag(x, y);
    else
        Event_MouseMove(x, y);
}

void TemplateGridCont::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    Event_MouseWheel(at.x(), at.y(), event->angleDelta().x(), -event->angleDelta().y());
    event->accept();
}

void TemplateGridCont::keyPressEvent(QKeyEvent *event)
{
    int code = 0;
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
    if (code != 0 && Event_KeyDown(code))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// ---- drawing

void TemplateGridCont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void TemplateGridCont::Event_Paint(QPainter &g)
{
    if (RowHeight <= 0 || width() <= StripWidth)
        return;
    PaintMe(g);
    SetMax(false);
    Paint_Scroll(g);
}

void TemplateGridCont::PaintMe(QPainter &g)
{
    const int listWidth = width() - StripWidth;
    const int h = height();
    PPP = QImage(listWidth, h, QImage::Format_ARGB32_Premultiplied);
    PPP.fill(m_colorBack);
    QPainter back(&PPP);
    const std::int64_t last =
        std::min(Rows - 1, m_topIndex + static_cast<std::int64_t>(static_cast<double>(h) /
                                                                  static_cast<double>(RowHeight)));
    int y = 0;
    for (std::int64_t r = m_topIndex; r <= last; ++r) {
        back.drawImage(QRect(0, y, listWidth, static_cast<int>(RowHeight)), f_drawRow(r));
        y += static_cast<int>(RowHeight);
    }
    if (y < h)
        back.fillRect(0, y, listWidth, h - y, m_colorBack);
    back.setPen(m_colorGrid);
    back.drawRect(0, 0, listWidth - 1, h - 1);
    back.end();
    g.drawImage(0, 0, PPP);
}

QImage TemplateGridCont::f_drawRow(std::int64_t row)
{
    const int w = width() - StripWidth;
    const int h = static_cast<int>(RowHeight);
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&picture);
    const bool selected = row == Row;
    if (selected) {
        picture.fill(m_colorBackSel);
    } else {
        const QPixmap &face = platform::Pictures::get(QStringLiteral("Plistrow"));
        if (face.isNull())
            picture.fill(m_colorBack);
        else
            p.drawPixmap(QRect(0, 0, w, h), face, QRect(0, 0, RowPictureWidth, RowPictureHeight));
    }
    if (row > Rows - 1)
        return picture;
    for (std::int64_t c = 0; c <= m_cols; ++c) {
        const auto at = static_cast<std::size_t>(c);
        QString caption = GetCaption.isSet() ? GetCaption(row, c) : QString();
        QColor colour = selected ? m_colorForeSel[at] : m_colorFore[at];
        if (c == 4 && caption.startsWith(QLatin1Char('*'))) {
            caption.remove(0, 1);
            colour = QColor::fromRgb(MarkedText);
        }
        p.setFont(rev_Module::systemFont(static_cast<double>(m_textSizes[at]), selected));
        p.setPen(colour);
        p.drawText(static_cast<int>(m_textLefts[at]), static_cast<int>(m_textTops[at]), caption);
    }
    p.setPen(m_colorGrid);
    p.drawLine(0, h - 1, w, h - 1);
    return picture;
}

void TemplateGridCont::Paint_Scroll(QPainter &g)
{
    const int w = width();
    const int h = height();
    g.fillRect(w - ArrowSize, 0, ArrowSize, h, QColor::fromRgb(StripBack));
    if (!m_scrollVisible)
        return;
    const int trackHeight = std::max(h - 2 * ArrowSize, 1);
    QImage track(ArrowSize, trackHeight, QImage::Format_ARGB32_Premultiplied);
    track.fill(QColor::fromRgb(TrackFill));
    {
        QPainter t(&track);
        t.setPen(QColor::fromRgb(TrackOutline));
        t.drawRect(0, 0, ArrowSize - 1, trackHeight - 1);
        t.drawPixmap(0, static_cast<int>(CalculateTop()),
                     platform::Pictures::get(QStringLiteral("Thumb_Ver")));
    }
    g.drawImage(w - ArrowSize, ArrowSize, track);
    g.drawPixmap(w - ArrowSize, 0, platform::Pictures::get(QStringLiteral("Top_Ver")));
    g.drawPixmap(w - ArrowSize, h - ArrowSize,
                 platform::Pictures::get(QStringLiteral("Bottom_Ver")));
}
