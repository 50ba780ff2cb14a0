/*
 * Paints the picture PPP onto the widget unscaled, with setBounds giving widget and picture the
 * same size.
 */
#include "generators/morpher/ui/MorphScreenClass.h"

#include <QImage>
#include <QPainter>

MorphScreenClass::MorphScreenClass(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Morph_Screen"));
    // Qt skips clearing the background, so the picture must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBounds(10, 10, GraphWidth, GraphHeight);
}

void MorphScreenClass::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    PPP = MorphGraphPicture(width, height);
}

void MorphScreenClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (PPP.isNull())
        return;
    // The picture's pixels are opaque 0xAARRGGBB words, as a 32-bit image holds them.
    const QImage picture(reinterpret_cast<const uchar *>(PPP.bits()), PPP.width(), PPP.height(),
                         QImage::Format_RGB32);
    // The image borrows PPP's memory instead of copying it.
    g.drawImage(0, 0, picture);
}
