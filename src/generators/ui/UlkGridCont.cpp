#include "generators/ui/UlkGridCont.h"

#include "banks/Bank_Module.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "controls/ControlKey.h"
#include "controls/rev_Module.h"
#include "files/AppUtilities.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "model/ULK_Program.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/Pictures.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

bool UlkGridCont::dragprg_OBJ = false;

namespace {

// The recorded bank drag: source A is in the exchange state, the drag itself carries only
// its text and picture.
bool bankDragItem = false;

QColor gridRgb(std::uint32_t colour)
{
    return QColor::fromRgb(static_cast<QRgb>(colour | 0xFF000000u));
}

std::int64_t truncated(double value)
{
    return static_cast<std::int64_t>(std::trunc(value));
}

struct StyleDef
{
    std::int64_t cols;
    std::int64_t rows;
    std::int64_t rowHeight;
    std::vector<std::int64_t> widths;
    std::vector<std::int64_t> sizes;
    std::vector<std::int64_t> lefts;
    std::vector<std::int64_t> tops;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> colours;
};

const StyleDef &styleDef(std::int64_t style)
{
    static const StyleDef wide{5,
                               100,
                               46,
                               {40, 140, 140, 20, 20, 20},
                               {12, 12, 11, 10, 10, 10},
                               {6, 6, 116, 90, 130, 170},
                               {13, 27, 41, 13, 13, 13},
                               {{0xEFEFEF, 0xFFFFFF},
                                {0xEFEFEF, 0xFFFFFF},
                                {0x61D0DA, 0x61D0DA},
                                {0xF0D6B3, 0xFFFFFF},
                                {0x009FEC, 0x009FEC},
                                {0xE85757, 0xE85757}}};
    static const StyleDef compact{
        1,        127,     22,       {40, 140},
        {12, 12}, {4, 64}, {13, 13}, {{0xEFEFEF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}}};
    return style == 0 ? wide : compact;
}

} // namespace

UlkGridCont::UlkGridCont(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

UlkGridCont::~UlkGridCont() = default;

// ---- Structure and drawing ----

void UlkGridCont::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened)
        Event_Open();
}

void UlkGridCont::Event_Open()
{
    m_opened = true;
    m_backColor = 0x202124;
    const bool keep = OpenMe ? OpenMe() : false;
    if (!keep)
        Set_Style(Style);
    if (Style == 0)
        setAcceptDrops(true);
}

void UlkGridCont::Set_Style(std::int64_t style)
{
    Style = style;
    if (style != 0 && style != 1)
        return;
    const StyleDef &def = styleDef(style);
    m_cols = def.cols;
    Rows = def.rows;
    RowHeight = def.rowHeight;
    setWidths(def.widths);
    setTextSizes(def.sizes);
    setTextLefts(def.lefts);
    setTextTops(def.tops);
    for (std::int64_t c = 0; c <= m_cols; ++c)
        setColors_Columns(c, def.colours[static_cast<std::size_t>(c)].first,
                          def.colours[static_cast<std::size_t>(c)].second);
    SetColors_Back(0x000000, 0x4E4E4E, 0x7C7C7C);
}

void UlkGridCont::setColors_Columns(std::int64_t column, std::uint32_t fore, std::uint32_t foreSel)
{
    m_colorFore.at(static_cast<std::size_t>(column)) = fore;
    m_colorForeSel.at(static_cast<std::size_t>(column)) = foreSel;
}

void UlkGridCont::SetColors_Back(std::uint32_t back, std::uint32_t backSel, std::uint32_t grid)
{
    m_colorBack = back;
    m_colorBackSel = backSel;
    m_colorGrid = grid;
}

void UlkGridCont::setWidths(const std::vector<std::int64_t> &widths)
{
    for (std::int64_t i = 0; i <= m_cols; ++i)
        m_colWidth.at(static_cast<std::size_t>(i)) = widths.at(static_cast<std::size_t>(i));
}

void UlkGridCont::setTextSizes(const std::vector<std::int64_t> &values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        m_textSizes.at(i) = values[i];
}

void UlkGridCont::setTextTops(const std::vector<std::int64_t> &values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        m_textTops.at(i) = values[i];
}

void UlkGridCont::setTextLefts(const std::vector<std::int64_t> &values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        m_textLefts.at(i) = values[i];
}

void UlkGridCont::setRows() {}

QImage UlkGridCont::f_drawRow(std::int64_t row)
{
    QImage picture(std::max(width() - ScrollStrip, 1),
                   static_cast<int>(std::max<std::int64_t>(RowHeight, 1)), QImage::Format_RGB32);
    QPainter p(&picture);
    if (row == Row) {
        p.fillRect(picture.rect(), gridRgb(m_colorBackSel));
    } else {
        const QPixmap &back = platform::Pictures::get(QStringLiteral("Plistrow.bmp"));
        if (back.isNull())
            p.fillRect(picture.rect(), gridRgb(0x1A1A1A));
        else
            p.drawPixmap(picture.rect(), back, QRect(0, 0, 208, 45));
    }
    if (row < 0 || row >= Rows)
        return picture;
    for (std::int64_t c = 0; c <= m_cols; ++c) {
        const auto column = static_cast<std::size_t>(c);
        // Text sizes are the framework's points, one pixel each.
        p.setFont(rev_Module::systemFont(
            static_cast<double>(std::max<std::int64_t>(m_textSizes[column], 1)), row == Row));
        p.setPen(gridRgb(row == Row ? m_colorForeSel[column] : m_colorFore[column]));
        const QString text = GetCaption ? GetCaption(row, c) : QString();
        p.drawText(QPointF(static_cast<double>(m_textLefts[column]),
                           static_cast<double>(m_textTops[column])),
                   text);
    }
    p.setPen(gridRgb(m_colorGrid));
    p.drawLine(0, picture.height() - 1, picture.width() - 1, picture.height() - 1);
    return picture;
}

void UlkGridCont::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Event_Paint(p);
}

void UlkGridCont::Event_Paint(QPainter &g)
{
    RePaint(g);
}

void UlkGridCont::RePaint(QPainter &g)
{
    SetMax();
    Make_LIst();
    g.drawImage(0, 0, LIST);
    g.fillRect(width() - ScrollStrip, 0, ScrollStrip, height(), gridRgb(m_backColor));
    if (!m_scrollVisible)
        return;
    Make_Scroll();
    const int x = width() - ScrollBarWidth;
    g.drawImage(x, 16, SLD);
    g.drawPixmap(x, 0, platform::Pictures::get(QStringLiteral("Top_Ver.png")));
    g.drawPixmap(x, height() - 16, platform::Pictures::get(QStringLiteral("Bottom_Ver.png")));
}

void UlkGridCont::reDraw(bool)
{
    update();
}

// ---- List, scrolling and selection ----

std::int64_t UlkGridCont::visibleRows() const
{
    if (RowHeight <= 0)
        return 0;
    return truncated(static_cast<double>(height()) / static_cast<double>(RowHeight));
}

void UlkGridCont::SetMax()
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

void UlkGridCont::setTopIndex(std::int64_t n)
{
    const std::int64_t fit = visibleRows();
    if (Rows < fit || n < 0)
        m_topIndex = 0;
    else if (n > Rows - fit + 1)
        m_topIndex = Rows - fit + 1;
    else
        m_topIndex = n;
    SetMax();
}

void UlkGridCont::SetPosition(std::int64_t n)
{
    if (n == m_value)
        return;
    if (n < 0)
        n = 0;
    if (n > m_max)
        n = m_max;
    if (n == m_value)
        return;
    if (n < 0)
        n = 0;
    m_value = n;
    SetMax();
    m_topIndex = m_value;
    Action();
}

void UlkGridCont::Increase(std::int64_t d)
{
    SetPosition(std::clamp<std::int64_t>(m_value + d, 0, std::max<std::int64_t>(m_max, 0)));
}

std::int64_t UlkGridCont::CalculateTop() const
{
    if (m_max == 0)
        return 0;
    const auto r =
        static_cast<float>(static_cast<double>(height() - 74) / static_cast<double>(m_max));
    return truncated(static_cast<double>(m_value) * static_cast<double>(r));
}

bool UlkGridCont::Scroll_MouseDown(int y)
{
    if (!m_scrollVisible)
        return false;
    SetMax();
    const std::int64_t t = CalculateTop();
    if (y < 16) {
        Increase(-m_largeChange);
        return false;
    }
    if (y > height() - 16) {
        Increase(m_largeChange);
        return false;
    }
    if (y < t) {
        Increase(-10);
        return false;
    }
    if (y > t + ThumbHeight) {
        Increase(10);
        return false;
    }
    m_dragOn = true;
    return true;
}

std::int64_t UlkGridCont::get_Row(int, int y) const
{
    if (RowHeight <= 0)
        return 0;
    std::int64_t r =
        m_topIndex + truncated(static_cast<double>(y) / static_cast<double>(RowHeight));
    r = std::max<std::int64_t>(r, 0);
    return std::min(r, Rows - 1);
}

std::int64_t UlkGridCont::find_column(int x) const
{
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i <= m_cols; ++i) {
        sum += m_colWidth[static_cast<std::size_t>(i)];
        if (x < sum)
            return i;
    }
    return m_cols;
}

bool UlkGridCont::Event_MouseDown(int x, int y, Qt::MouseButton button,
                                  Qt::KeyboardModifiers modifiers)
{
    m_dragOn = false;
    drag_OBJ = false;
    dragprg_OBJ = false;
    if (x < width() - ScrollBarWidth && AppUtilities::is_DoubleClick(x, y)) {
        if (mouse_DoubleClick)
            mouse_DoubleClick();
        return false;
    }
    setFocus(Qt::MouseFocusReason);
    if (Rows == 0 || RowHeight <= 0)
        return false;
    if (x > width() - ScrollStrip)
        return Scroll_MouseDown(y);
    setToolTip(QString());
    const std::int64_t row = get_Row(x, y);
    const std::int64_t d =
        y - truncated(static_cast<double>(y) / static_cast<double>(RowHeight)) * RowHeight;
    if (Style == 0) {
        const bool contextual =
            button == Qt::RightButton || (button == Qt::LeftButton && ControlKey::held(modifiers));
        if (contextual) {
            if (Pop_Menu)
                Pop_Menu(row, find_column(x), x, y);
            Action();
            return false;
        }
        if (x > m_textLefts[3] && d > 30) {
            if (Pop)
                Pop(row, 2, x, y);
            return false;
        }
    }
    Row = row;
    if (ValueChanged)
        ValueChanged(row);
    Action();
    if (modifiers & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier))
        drag_OBJ = true;
    return true;
}

void UlkGridCont::Event_MouseDrag(int x, int y)
{
    if (m_dragOn) {
        if (m_max == 0)
            return;
        const auto p = static_cast<float>(y - 21 - 16);
        const auto r = static_cast<float>(static_cast<double>(height() - ThumbHeight - 32) /
                                          static_cast<double>(m_max));
        const auto v = static_cast<float>(static_cast<double>(p) / static_cast<double>(r));
        SetPosition(truncated(static_cast<double>(v)));
        return;
    }
    if (drag_OBJ) {
        dragprg_OBJ = true;
        Bank_Drag_start(x, y, Index, Row);
        drag_OBJ = false;
    }
}

void UlkGridCont::Event_MouseUp(int, int)
{
    if (Style == 0 && !dragprg_OBJ)
        Bank_Module::Exchange_SetSource_A(Index, Row);
}

void UlkGridCont::Event_MouseMove(int x, int)
{
    msX = x;
}

bool UlkGridCont::Event_MouseWheel(int, int, int, int deltaY)
{
    if (!m_scrollVisible)
        return true;
    // Over the bar as over the rows, a turn toward the user (a positive delta) moves toward
    // the end.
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

bool UlkGridCont::Event_KeyDown(const std::string &key)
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

void UlkGridCont::Increment(std::int64_t d)
{
    std::int64_t n = Row + d;
    if (n < 0)
        n = 0;
    if (n > Rows - 1)
        n = n - 1;
    if (n == Row)
        return;
    if (d < 0) {
        Row = n;
        if (ValueChanged)
            ValueChanged(n);
        if (n < m_topIndex && m_topIndex > 0)
            SetPosition(m_topIndex - 1);
    } else {
        const std::int64_t last =
            RowHeight > 0
                ? truncated(static_cast<double>(height()) / static_cast<double>(RowHeight) - 1.0)
                : 0;
        Row = n;
        if (ValueChanged)
            ValueChanged(n);
        if ((n - m_topIndex > last || n < m_topIndex) && m_topIndex + 1 < m_max)
            SetPosition(m_topIndex + 1);
    }
    reDraw(false);
}

void UlkGridCont::ListIndex(std::int64_t n)
{
    if (n > Rows - 1)
        Row = Rows - 1;
    else if (n < 0)
        Row = -1;
    else
        Row = n;
    reDraw(false);
}

void UlkGridCont::ResetTopIndex()
{
    Row = -1;
    m_value = -999;
    setTopIndex(0);
    SetPosition(m_topIndex);
    Row = -1;
}

void UlkGridCont::Action()
{
    reDraw(false);
}

void UlkGridCont::Make_LIst()
{
    LIST = QImage(std::max(width() - ScrollStrip, 1), std::max(height(), 1), QImage::Format_RGB32);
    LIST.fill(gridRgb(m_colorBack));
    if (RowHeight <= 0 || (Style != 0 && Style != 1))
        return;
    QPainter p(&LIST);
    const std::int64_t last = std::min(
        truncated(static_cast<double>(height()) / static_cast<double>(RowHeight)) + m_topIndex,
        Rows - 1);
    int y = 0;
    for (std::int64_t i = m_topIndex; i <= last; ++i) {
        p.drawImage(QPoint(0, y), f_drawRow(i),
                    QRect(0, 0, width() - ScrollStrip, static_cast<int>(RowHeight)));
        y += static_cast<int>(RowHeight);
    }
    const QRect rest(0, y, width() - ScrollStrip, height() - y);
    p.setPen(gridRgb(m_colorGrid));
    p.setBrush(Qt::NoBrush);
    if (Style == 0) {
        if (y < height())
            p.fillRect(rest, gridRgb(m_colorBack));
        p.drawRect(0, 0, width() - ScrollStrip - 1, height() - 1);
    } else {
        p.drawRect(0, 0, width() - ScrollStrip - 1, height() - 1);
        if (y < height())
            p.fillRect(rest, gridRgb(m_colorBack));
    }
}

void UlkGridCont::Make_Scroll()
{
    if (!m_scrollVisible)
        return;
    SLD = QImage(ScrollBarWidth, std::max(height() - 32, 1), QImage::Format_RGB32);
    SLD.fill(gridRgb(0x454545));
    QPainter p(&SLD);
    p.setPen(gridRgb(0x858585));
    p.drawRect(0, 0, ScrollBarWidth - 1, SLD.height() - 1);
    p.drawPixmap(0, static_cast<int>(CalculateTop()),
                 platform::Pictures::get(QStringLiteral("Thumb_Ver.bmp")));
}

// ---- Filling and bank drag ----

void UlkGridCont::fill(const std::vector<std::pair<std::int64_t, std::int64_t>> &pairs)
{
    BN.clear();
    PR.clear();
    for (const auto &[bank, program] : pairs) {
        BN.push_back(bank);
        PR.push_back(program);
    }
    Rows = static_cast<std::int64_t>(PR.size());
    ResetTopIndex();
}

void UlkGridCont::Populate_Bank(std::int64_t bank)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program)
        pairs.emplace_back(bank, program);
    fill(pairs);
}

void UlkGridCont::Populate_Arp()
{
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
        for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program)
            if (Declaration_Module::X_PROG.has(bank, program) &&
                Declaration_Module::X_PROG(bank, program).Arp_ON())
                pairs.emplace_back(bank, program);
    fill(pairs);
}

void UlkGridCont::Populate_Cat(std::int64_t category)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
        for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program) {
            if (!Declaration_Module::X_PROG.has(bank, program))
                continue;
            ULK_Program &entry = Declaration_Module::X_PROG(bank, program);
            // Cat() also mends an out-of-range category byte to 0.
            if (entry.OK() && entry.Cat() == category)
                pairs.emplace_back(bank, program);
        }
    fill(pairs);
}

void UlkGridCont::Populate_Cat_Menu()
{
    platform::MenuItem root;
    for (std::int64_t i = 0; i <= 25; ++i) {
        std::string label = NewLibrary_Module::Default_Category(i);
        if (NewLibrary_Module::PLIB)
            label = NewLibrary_Module::PLIB->Cat_Label[static_cast<std::size_t>(i)];
        root.append(label, i);
    }
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    if (!chosen || chosen->tag < 0)
        return;
    Populate_Cat(chosen->tag);
}

void UlkGridCont::Populate_FromKids()
{
    if (!Declaration_Module::MW_Kid[0])
        return;
    Declaration_Module::fillOffspringBank();
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program)
        pairs.emplace_back(ProgramStore::OffspringBank, program);
    fill(pairs);
}

bool UlkGridCont::bankDragRecorded()
{
    return bankDragItem;
}

void UlkGridCont::Bank_Drag_start(int x, int y, std::int64_t bank, std::int64_t program)
{
    Bank_Module::Exchange_SetSource_A(bank, program);
    bankDragItem = false;
    QImage picture(std::max(width() - ScrollStrip, 1),
                   static_cast<int>(std::max<std::int64_t>(RowHeight, 1)), QImage::Format_RGB32);
    {
        QPainter p(&picture);
        p.drawImage(0, 0, f_drawRow(Row));
    }
    bankDragItem = true;
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(QString::fromLatin1(BankDragText));
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(picture));
    drag->setHotSpot(
        QPoint(x, static_cast<int>(y - get_Row(x, y) * RowHeight + m_topIndex * RowHeight)));
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void UlkGridCont::Bank_Drag_End()
{
    if (!bankDragItem)
        return;
    Bank_Module::Exchange_Execute();
    bankDragItem = false;
}

bool UlkGridCont::Event_DragOver(int x, int y, const QString &dragText)
{
    if (dragText == QLatin1String(BankDragText))
        Bank_Module::Exchange_SetSource_B(Index, get_Row(x, y));
    return false;
}

void UlkGridCont::Event_DropObject(const QString &dragText)
{
    if (dragText == QLatin1String(BankDragText))
        Bank_Drag_End();
}

// ---- Qt events ----

void UlkGridCont::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_pressTaken = Event_MouseDown(at.x(), at.y(), event->button(), event->modifiers());
    event->accept();
}

void UlkGridCont::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The platform reports the second press of a double click here; the framework's own test
    // decides what it means.
    mousePressEvent(event);
}

void UlkGridCont::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() != Qt::NoButton && m_pressTaken)
        Event_MouseDrag(at.x(), at.y());
    else
        Event_MouseMove(at.x(), at.y());
}

void UlkGridCont::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_pressTaken)
        Event_MouseUp(at.x(), at.y());
    m_pressTaken = false;
}

void UlkGridCont::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Qt counts a roll away from the user as positive; the framework the other way round.
    if (Event_MouseWheel(at.x(), at.y(), -event->angleDelta().x(), -event->angleDelta().y()))
        event->accept();
}

void UlkGridCont::keyPressEvent(QKeyEvent *event)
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
    const std::string key = code ? std::string(1, code) : event->text().toStdString();
    if (Event_KeyDown(key))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void UlkGridCont::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void UlkGridCont::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint at = event->position().toPoint();
    Event_DragOver(at.x(), at.y(), event->mimeData()->text());
    event->acceptProposedAction();
}

void UlkGridCont::dropEvent(QDropEvent *event)
{
    Event_DropObject(event->mimeData()->text());
    event->acceptProposedAction();
}
