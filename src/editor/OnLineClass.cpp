/*
 * Draws the link state as a short text: Status only schedules a repaint, and the state is read
 * when Event_Paint asks text() for the words.
 */
#include "editor/OnLineClass.h"

#include "controls/rev_Module.h"
#include "midi/TransferLink.h"

#include <QPainter>

OnLineClass::OnLineClass(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setGeometry(425, 3, 60, 14);
}

void OnLineClass::Status()
{
    update();
}

QString OnLineClass::text()
{
    return TransferLink::isOnLine() ? QStringLiteral("ON-LINE") : QStringLiteral("OFF-LINE");
}

void OnLineClass::Event_Paint(QPainter &g)
{
    g.setFont(rev_Module::systemFont(10, true));
    g.setPen(QColor(0xF0, 0xF0, 0xF0));
    // Baseline 2 pixels above the lower edge, at 12 for the height of 14.
    g.drawText(QPointF(0, height() - 2), text());
}

void OnLineClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}
