/*
 * Draws a one-line channel field and lets a mouse press choose a new value from a pop-up menu. Cap
 * holds the shown text: SetChannel() writes it and requests a repaint, and PaintMe() draws it
 * later. Menu and field both take their wording from channelText().
 */
#include "setup/ui/MChannelClass.h"

#include "controls/ControlMenu.h"
#include "controls/rev_Module.h"

#include <QCursor>
#include <QPainter>

MChannelClass::MChannelClass(QWidget *parent)
    : DrawnControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(100, 16);
}

void MChannelClass::Event_Open()
{
    emit OpenMe();
    // The arrow reaches x = 104, which the constructor's width of 100 would cut off.
    resize(110, 18);
}

bool MChannelClass::Event_MouseDown(int, int)
{
    if (isContextualClick())
        return false;
    PopChan();
    return false;
}

QString MChannelClass::channelText(std::int64_t channel)
{
    return channel == 0 ? QStringLiteral("All Channels")
                        : QStringLiteral("Channel ") + QString::number(channel);
}

void MChannelClass::SetChannel(std::int64_t channel)
{
    Cap = channelText(channel);
    reDraw(false);
}

void MChannelClass::PopChan()
{
    QList<ControlMenu::Entry> entries;
    // Row order is the channel number, with row 0 for all channels, so the chosen index serves as
    // the channel unchanged.
    for (std::int64_t n = 0; n <= 16; ++n)
        entries.append({channelText(n), false});
    // Entry i carries the tag 100 + i.
    const int chosen = ControlMenu::popUp(entries, QCursor::pos());
    if (chosen < 0 || chosen > 16)
        return;
    emit Changed(chosen);
    SetChannel(chosen);
}

void MChannelClass::DrawArrDown(QPainter &g, int x, int y) const
{
    // Each row loses one pixel at both ends: from (96, 7), the first spans x = 96 to 104 and the
    // fifth is the point (100, 11).
    for (int row = 0; row < 5; ++row)
        g.drawLine(x + row, y + row, x + 8 - row, y + row);
}

void MChannelClass::reDraw(bool)
{
    update();
}

void MChannelClass::PaintMe(QPainter &g)
{
    g.fillRect(QRect(0, 0, width(), height()), Qt::black);
    g.setPen(QColor(0xB6, 0xB6, 0xB6));
    g.drawRect(QRect(0, 0, width() - 1, height() - 1));
    g.setPen(Qt::white);
    g.setFont(rev_Module::systemFont(12));
    g.drawText(QPoint(5, 14), Cap);
    g.setPen(QColor(0xC0, 0xC0, 0xC0));
    DrawArrDown(g, 96, 7);
}

void MChannelClass::Event_Paint(QPainter &g)
{
    PaintMe(g);
}
