/*
 * Keeps a label's text and look in fields and turns them into pixels. Caption renders them into
 * PPP at the widget's current size, so size, font and colours have to be in place before it runs;
 * InitializeMe ends in Caption for that reason. An opaque label shows a field changed later only
 * after the next Caption, while a transparent one reads text, font and colour afresh at each
 * paint.
 */
#include "controls/SimpleLabel.h"

#include "controls/rev_Module.h"

#include <QFontMetrics>
#include <QPainter>

SimpleLabel::SimpleLabel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QImage SimpleLabel::newPicture(int width, int height)
{
    // A side of 0 would give a null image that no painter can open.
    QImage picture(qMax(1, width), qMax(1, height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

QFont SimpleLabel::textFont() const
{
    QFont font = rev_Module::systemFont(static_cast<double>(FontSize), Bold);
    // "System" and an empty name mean the platform's font.
    if (!TextFont.isEmpty() && TextFont != QLatin1String("System"))
        font.setFamily(TextFont);
    return font;
}

void SimpleLabel::Caption(const QString &text)
{
    PPP = newPicture(width(), height());
    xCaption = text;
    {
        QPainter p(&PPP);
        p.fillRect(QRect(0, 0, width(), height()), BackColor);
        p.setFont(textFont());
        p.setPen(ForeColor);
        const int w = QFontMetrics(p.font()).horizontalAdvance(xCaption);
        // A text 61 wide in a label of 100 starts at 19.5, cut to 19; in a label of 50 it starts
        // at -5 and loses both ends.
        p.drawText(QPoint(static_cast<int>(rev_Module::trunc((width() - w) / 2.0)),
                          static_cast<int>(FontSize + 1)),
                   xCaption);
    }
    reDraw(false);
}

void SimpleLabel::InitializeMe(const QString &caption, const QString &fontName, std::int64_t size,
                               bool bold, std::int64_t, QColor background, QColor textColour,
                               bool transparent)
{
    PPP = newPicture(width(), height());
    Transp = transparent;
    xCaption = caption;
    TextFont = fontName;
    FontSize = size;
    ForeColor = textColour;
    Bold = bold;
    BackColor = background;
    Caption(xCaption);
}

void SimpleLabel::Event_Paint(QPainter &g)
{
    if (!Transp) {
        PaintMe(g);
        return;
    }
    g.setFont(textFont());
    g.setPen(ForeColor);
    g.drawText(QPoint(2, static_cast<int>(FontSize + 1)), xCaption);
}

void SimpleLabel::PaintMe(QPainter &g)
{
    // Before the first rendering there is nothing to copy, so nothing is drawn.
    if (!PPP.isNull())
        g.drawImage(QPoint(0, 0), PPP);
}

void SimpleLabel::setBounds(std::int64_t left, std::int64_t top, std::int64_t width,
                            std::int64_t height)
{
    setGeometry(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                static_cast<int>(height));
    // The new picture is blank, so an opaque label needs another Caption after a resize to show
    // its text.
    PPP = newPicture(static_cast<int>(width), static_cast<int>(height));
}

void SimpleLabel::reDraw(bool)
{
    update();
}

void SimpleLabel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}
