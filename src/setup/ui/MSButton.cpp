/*
 * Turns a press and release into a Changed signal and paints the button to match. A press sets
 * Down, a release clears it, and both ask for a repaint that reaches PaintMe through Event_Paint.
 * The release then raises Changed through Clicked if the pointer is still over the button.
 */
#include "setup/ui/MSButton.h"

#include "controls/rev_Module.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

#include <cmath>

MSButton::MSButton(QWidget *parent)
    : DrawnControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void MSButton::Event_Open()
{
    ForeColor = Qt::black;
    // With FontSize at 12, this moves the caption's baseline up from 2 + 12 = 14 to 12.
    topOffset = 0;
    Down = false;
    emit OpenMe();
}

bool MSButton::Event_MouseDown(int, int)
{
    if (isContextualClick())
        return false;
    Down = true;
    reDraw(false);
    return true;
}

void MSButton::Event_MouseUp(int x, int y)
{
    Down = false;
    reDraw(false);
    if (x > 0 && x <= width() && y >= 0 && y <= height())
        Clicked();
}

void MSButton::SetCaption(const QString &caption)
{
    Caption = caption;
    reDraw(false);
}

void MSButton::PaintMe(QPainter &g)
{
    const QFont font = rev_Module::systemFont(11);
    g.setFont(font);
    const double w = QFontMetricsF(font).horizontalAdvance(Caption);
    const int x = static_cast<int>(std::trunc((width() - w) / 2));
    const int y = static_cast<int>(topOffset + FontSize);
    if (Style != 16 && Style != 18)
        return;
    const QPixmap &left = platform::Pictures::get(Style == 16 ? "msButtSlvL" : "msButtSlvL18");
    const QPixmap &right = platform::Pictures::get(Style == 16 ? "msButtSlvR" : "msButtSlvR18");
    QImage face(width(), height(), QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    face = platform::Pictures::changeBrightness(face, 15);
    {
        // The inner scope ends this painter before face is read and replaced below.
        QPainter composer(&face);
        composer.drawPixmap(0, 0, left);
        composer.drawPixmap(width() - 10, 0, right);
    }
    // Darkens both pictures at once, before the caption is drawn, so the text keeps ForeColor
    // while the button is held.
    if (Down)
        face = platform::Pictures::changeBrightness(face, -30);
    g.drawImage(0, 0, face);
    g.setPen(ForeColor);
    g.drawText(QPoint(x, y), Caption);
}

void MSButton::Clicked()
{
    emit Changed();
}

void MSButton::reDraw(bool)
{
    update();
}

void MSButton::Event_Paint(QPainter &g)
{
    PaintMe(g);
}
