/*
 * Paints three stored texts over a face picture and turns a click into a rename request. The text
 * setters and ScaleMe only store values and schedule an update; the drawing happens later, when Qt
 * calls paintEvent, which goes through Event_Paint to PaintMe. Mouse presses and releases are
 * paired through m_pressTaken.
 */
#include "editor/OLEDClass.h"

#include "controls/rev_Module.h"
#include "editor/TopFrameHooks.h"
#include "model/Declaration_Module.h"
#include "platform/gui/Pictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor textColour(0xDD, 0xDD, 0xDD);

void drawAt(QPainter &g, int pixelSize, double x, double y, const QString &text)
{
    // The point is the left end of the text's baseline, not its top corner.
    g.setFont(rev_Module::systemFont(pixelSize, true));
    g.drawText(QPointF(x, y), text);
}

} // namespace

OLEDClass::OLEDClass(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setGeometry(112, 25, FaceWidth, 70);
    Event_Open();
}

void OLEDClass::Event_Open()
{
    // ScaleWN starts at 0, so this call passes the equality test in ScaleMe and brings the height
    // from 70 down to 62.
    ScaleMe(1.0f);
}

void OLEDClass::setLCD(const QString &name, const QString &category, const QString &number)
{
    CurSndT = name.trimmed();
    CurSndC = category;
    CurSndN = number;
    reDraw(false);
}

void OLEDClass::setProg(const QString &text)
{
    CurSndT = text;
    reDraw(false);
}

void OLEDClass::setCat(const QString &text)
{
    CurSndC = text;
    reDraw(false);
}

void OLEDClass::setNum(const QString &text)
{
    CurSndN = text;
    reDraw(false);
}

void OLEDClass::ScaleMe(float scale)
{
    if (scale == ScaleWN)
        return;
    ScaleWN = scale;
    // A scale of 0.75 gives 180 x 46, the 46.5 being cut off.
    resize(static_cast<int>(static_cast<double>(FaceWidth) * scale),
           static_cast<int>(static_cast<double>(FaceHeight) * scale));
    reDraw(false);
}

void OLEDClass::reDraw(bool)
{
    update();
}

void OLEDClass::reDrawRect(int left, int top, int width, int height, bool)
{
    update(left, top, width, height);
}

void OLEDClass::PaintMe(QPainter &g)
{
    g.drawPixmap(QRectF(0, 0, width(), height()), platform::Pictures::get(QStringLiteral("ovaLCD")),
                 QRectF(0, 0, FaceWidth, FaceHeight));
    g.setPen(textColour);
    // Text positions follow the scale: at 0.5 the name's baseline lies at 18 instead of 36.
    const double s = ScaleWN;
    drawAt(g, 11, 76 * s, 52 * s, CurSndC);
    drawAt(g, 14, 10 * s, 18 * s, CurSndN);
    drawAt(g, 14, 10 * s, 36 * s, CurSndT);
}

void OLEDClass::Event_Paint(QPainter &g)
{
    PaintMe(g);
}

bool OLEDClass::Event_MouseDown(int, int)
{
    return true;
}

void OLEDClass::Event_MouseUp(int, int)
{
    // With no edit program loaded the click does nothing.
    if (auto &edit = Declaration_Module::EVL_EDIT)
        topFrameHooks().setRename(*edit, 0, 0, "ED");
}

void OLEDClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void OLEDClass::mousePressEvent(QMouseEvent *event)
{
    // The mouse button is not looked at, so any of them starts a click.
    m_pressTaken = Event_MouseDown(static_cast<int>(event->position().x()),
                                   static_cast<int>(event->position().y()));
    event->setAccepted(m_pressTaken);
}

void OLEDClass::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressTaken)
        return;
    // Cleared first, so the press is already used up while the rename request runs.
    m_pressTaken = false;
    Event_MouseUp(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
}
