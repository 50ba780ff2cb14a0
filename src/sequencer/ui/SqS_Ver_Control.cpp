/*
 * Draws the full 128-note list into a picture once, then shows the window of it that begins at row
 * pTop. Resizing goes back to the top, and SetPosition limits scrolling to what the height leaves.
 */
#include "sequencer/ui/SqS_Ver_Control.h"

#include "midi/CaptionModule.h"
#include "platform/gui/Pictures.h"

#include <QMouseEvent>
#include <QPainter>

SqS_Ver_Control::SqS_Ver_Control(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    Make_List();
}

void SqS_Ver_Control::Make_List()
{
    const int w = ListWidth;
    m_list = QImage(w, 128 * RowHeight, QImage::Format_RGB32);
    m_list.fill(QColor(0x423E44));
    QPainter p(&m_list);
    const QPixmap &keys = platform::Pictures::get(QStringLiteral("SeqKeyImg.bmp"));
    // Each key picture is placed 120 pixels, or twelve rows, above the last. The one for k = 1
    // starts at 1160, the rows of notes 0..11; k = 11 starts at -40 and is cut off at the top.
    for (int k = 0; k <= 11; ++k)
        p.drawPixmap(w - 27, 1280 - 120 * k, keys);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QColor(0xE9E9E9));
    for (int n = 0; n <= 127; n += 12) {
        const int y = RowHeight * (127 - n) + 8;
        p.drawText(4, y, QString::fromStdString(CaptionModule::KeyListCol(n)));
        p.drawLine(2, y + 2, 30, y + 2);
    }
}

void SqS_Ver_Control::ResizeVerCnt(int width, int height)
{
    pTop = 0;
    resize(width / 30 * 30, height / RowHeight * RowHeight);
}

std::int64_t SqS_Ver_Control::Max_VER() const
{
    return 128 - height() / RowHeight;
}

void SqS_Ver_Control::SetPosition(std::int64_t, std::int64_t top, bool redraw)
{
    // The lower limit is applied last, so a column taller than the list, where Max_VER is
    // negative, still gets 0.
    pTop = std::max<std::int64_t>(0, std::min(top, Max_VER()));
    if (redraw)
        update();
}

void SqS_Ver_Control::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_list,
                QRect(0, static_cast<int>(RowHeight * pTop), width(), height()));
}

void SqS_Ver_Control::mousePressEvent(QMouseEvent *event)
{
    event->ignore();
}
