/*
 * Paints a category tab by way of an off-screen image and turns Qt's events into calls of the
 * owner's functions, skipping those that are unset. Each paint builds the image anew from the
 * owner's answers, so a changed name, count or current category needs only an update(). Hovering
 * changes textcolor, which the next paint picks up. Notify carries the drag text, and an empty
 * string clears it.
 */
#include "banks/ui/CatBox_Class.h"

#include "controls/FocusFrame.h"
#include "controls/rev_Module.h"

#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor currentFill(0x00, 0x78, 0xD7);
const QColor currentOutline(0x00, 0x00, 0x00);
const QColor plainFill(0x00, 0x00, 0x00);
const QColor plainOutline(0x2C, 0x2C, 0x2C);
const QColor hoverText(0xFF, 0xE9, 0xD2);
const QColor white(0xFF, 0xFF, 0xFF);
constexpr int CountWidth = 40;
constexpr int Baseline = 14;

} // namespace

CatBox_Class::CatBox_Class(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_back(Width, Height, QImage::Format_ARGB32_Premultiplied)
{
    resize(Width, Height);
    setAcceptDrops(true);
    setMouseTracking(false);
}

void CatBox_Class::notify(const std::string &text)
{
    if (Notify)
        Notify(text);
}

void CatBox_Class::refreshMe()
{
    update();
}

void CatBox_Class::DrawLab()
{
    const int h = Height;
    m_back.fill(Qt::black);
    QPainter g(&m_back);
    // Without getCurCat the answer is 0, so the tab with index 0 is then drawn as the current one.
    const int current = getCurCat ? getCurCat() : 0;
    const QRect name(0, 0, NameWidth, h);
    const bool isCurrent = current == m_index;
    g.fillRect(name, isCurrent ? currentFill : plainFill);
    g.setPen(isCurrent ? currentOutline : plainOutline);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height. Shrinking it
    // keeps the right and bottom edges at 169 and 19, inside the name area.
    g.drawRect(name.adjusted(0, 0, -1, -1));
    g.fillRect(QRect(NameWidth, 0, CountWidth, h), getBackColor ? getBackColor() : Qt::black);
    g.setFont(rev_Module::systemFont(12, false));
    g.setPen(textcolor);
    g.drawText(QPoint(6, Baseline), QString::fromStdString(GetCaption ? GetCaption() : ""));
    g.setPen(white);
    const QString count = QString::fromStdString(getNumOfItems ? getNumOfItems() : "");
    // A count 17 pixels wide starts at 170 + 11 = 181; one 45 wide gives -2 and starts at 168.
    const int w = QFontMetrics(g.font()).horizontalAdvance(count);
    // Centred, the offset truncated toward zero as the original integer division does.
    g.drawText(QPoint(NameWidth + (CountWidth - w) / 2, Baseline), count);
}

void CatBox_Class::paintEvent(QPaintEvent *)
{
    DrawLab();
    QPainter g(this);
    g.drawImage(QPoint(0, 0), m_back);
    // White: the current category, the one that holds the focus, is filled with blue.
    FocusFrame::drawAround(g, *this, white);
}

void CatBox_Class::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
    // Other keys, keys with modifiers and an unset StepCategory go to the base class, which leaves
    // the event unaccepted so that the parent can have it.
    if (step == 0 || event->modifiers() != Qt::NoModifier || !StepCategory) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    StepCategory(step);
}

void CatBox_Class::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void CatBox_Class::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CatBox_Class::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (MouseEnterCnt)
        MouseEnterCnt();
    textcolor = hoverText;
    // Only the name is drawn in textcolor; the count stays white, so its part needs no repaint.
    update(QRect(0, 0, NameWidth, Height));
}

void CatBox_Class::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    textcolor = white;
    update(QRect(0, 0, NameWidth, Height));
    notify("");
}

// A press on the name calls the name handler and then the count handler; a press at x 170 or
// beyond calls the count handler alone. Buttons other than the right one count as a plain press.
void CatBox_Class::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool inName = at.x() < NameWidth;
    if (event->button() == Qt::RightButton) {
        if (inName && PopUp_Name)
            PopUp_Name(at.x(), at.y());
        if (PopUp_Num)
            PopUp_Num(at.x(), at.y());
    } else {
        if (inName && MouseDown_Name)
            MouseDown_Name();
        if (MouseDown_NUM)
            MouseDown_NUM();
    }
    event->accept();
}

void CatBox_Class::dragEnterEvent(QDragEnterEvent *event)
{
    notify("Drag to ");
    // Qt delivers a drop only to a widget that accepted the drag on entry, so data without text is
    // turned away here.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CatBox_Class::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    notify("");
}

void CatBox_Class::dropEvent(QDropEvent *event)
{
    // A drop ends the drag without a leave: the owner's drag line is cleared here.
    notify("");
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The mime data belongs to the drag, so the handler must take what it needs before it returns.
    if (DropObject)
        DropObject(*event->mimeData());
}
