/*
 * Draws status text into the picture PPP, and each paint event only copies that picture to the
 * widget. InitializeMe creates the picture and stores the look, then Caption draws free text,
 * while CaptionTRN and CaptionREC compose a report from a code and a value and pass it to
 * drawReport. Until the picture exists, these calls keep their text and draw nothing. A mouse
 * release sends a change message with code 30 and the position.
 */
#include "editor/StatusLabel.h"

#include "controls/rev_Module.h"
#include "editor/Graph_Module.h"
#include "midi/ModuleNew.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr std::int64_t reportSize = 14;
constexpr std::int64_t nameSize = 10;
constexpr std::int64_t firstParameterCode = 127;
constexpr int textLeft = 2;
constexpr std::int64_t clickCode = 30;

QFont textFont(std::int64_t size, bool bold)
{
    return rev_Module::systemFont(static_cast<double>(size), bold);
}

} // namespace

StatusLabel::StatusLabel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(260, 28);
}

void StatusLabel::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
}

void StatusLabel::InitializeMe(const QString &caption, const QString &font, std::int64_t fontSize,
                               const QColor &foreColor, bool bold, std::int64_t justification,
                               const QColor &backColor)
{
    // A widget of zero width or height still gets a picture of at least 1 x 1, since an empty
    // QImage is null and Caption would then skip all drawing.
    PPP = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    PPP.fill(backColor);
    xCaption = caption;
    TextFont = font;
    FontSize = fontSize;
    ForeColor = foreColor;
    Bold = bold;
    Justif = justification;
    BackColor = backColor;
    // Comes last because Caption draws with the size, colours and weight stored above.
    Caption(xCaption);
}

void StatusLabel::Caption(const QString &text)
{
    xCaption = text;
    xSecondLine.clear();
    if (PPP.isNull())
        return;
    QPainter g(&PPP);
    g.fillRect(QRect(0, 0, width(), height()), BackColor);
    g.setFont(textFont(FontSize, Bold));
    g.setPen(ForeColor);
    // The y coordinate is the text's baseline: with OffsetTop 0 and FontSize 12 the letters stand
    // on y 12.
    g.drawText(QPointF(textLeft, static_cast<double>(OffsetTop + FontSize)), xCaption);
    g.end();
    reDraw(false);
}

std::int64_t StatusLabel::parameterOf(std::int64_t code)
{
    return Q_6_Control_Module::PAMP(code).value_or(0);
}

QString StatusLabel::nameOf(std::int64_t parameter)
{
    // A parameter without an entry gives an empty name, so drawReport leaves out the second line.
    const UlKVirCont *entry = Q_6_Control_Module::findEntry(parameter);
    return entry ? QString::fromStdString(entry->getCaption()) : QString();
}

void StatusLabel::CaptionTRN(std::int64_t code, std::int64_t value)
{
    xSecondLine.clear();
    // Tested before the range check, since 4444 lies above 127 and would otherwise be reported as
    // an NRPN number.
    if (code == RedrawCode) {
        // The first line as it stands.
    } else if (code >= firstParameterCode || code < 0) {
        xCaption = QStringLiteral("Trn  NRPN: %1 Val: %2").arg(code).arg(value);
    } else {
        const std::int64_t parameter = parameterOf(code);
        xCaption =
            QStringLiteral("Trn PAR:%1 - NRPN: %2 Val: %3").arg(parameter).arg(code).arg(value);
        xSecondLine = nameOf(parameter);
    }
    drawReport();
}

void StatusLabel::CaptionREC(std::int64_t code, std::int64_t value)
{
    xSecondLine.clear();
    if (code >= firstParameterCode || code < 0) {
        xCaption =
            QStringLiteral("Rec   PAR:%1 - NRPN: %2 Val: %3").arg(code - 4000).arg(code).arg(value);
    } else {
        const std::int64_t parameter = parameterOf(code);
        xCaption =
            QStringLiteral("Rec PAR:%1 - NRPN: %2 Val: %3").arg(parameter).arg(code).arg(value);
        xSecondLine = nameOf(parameter);
    }
    drawReport();
}

void StatusLabel::drawReport()
{
    // Replaces the size given to InitializeMe, so a later Caption draws at 14 as well.
    FontSize = reportSize;
    if (PPP.isNull())
        return;
    QPainter g(&PPP);
    g.fillRect(PPP.rect(), Graph_Module::back_edit_color());
    g.setPen(QColor(0xFF, 0xFF, 0xFF));
    g.setFont(textFont(reportSize, true));
    g.drawText(QPointF(textLeft, static_cast<double>(reportSize)), xCaption);
    if (!xSecondLine.isEmpty()) {
        g.setFont(textFont(nameSize, false));
        // The second baseline lies at 14 + 10 = 24, ten pixels under the first.
        g.drawText(QPointF(textLeft, static_cast<double>(reportSize + nameSize)), xSecondLine);
    }
    g.end();
    reDraw(false);
}

void StatusLabel::reDraw(bool)
{
    update();
}

void StatusLabel::Event_Paint(QPainter &g)
{
    if (!PPP.isNull())
        g.drawImage(QRect(0, 0, PPP.width(), PPP.height()), PPP, PPP.rect());
}

bool StatusLabel::Event_MouseDown(int, int)
{
    // Accepting the press keeps it from the parent widget and makes Qt deliver the matching
    // release here.
    return true;
}

void StatusLabel::Event_MouseUp(int x, int y)
{
    ModuleNew::SendChangeMessage(0, static_cast<int>(clickCode), x, y);
}

void StatusLabel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void StatusLabel::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(Event_MouseDown(static_cast<int>(event->position().x()),
                                       static_cast<int>(event->position().y())));
}

void StatusLabel::mouseReleaseEvent(QMouseEvent *event)
{
    Event_MouseUp(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
}
