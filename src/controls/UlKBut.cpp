/*
 * Paints a button in the look its Style selects and turns a press and release into a command, a
 * signal or a menu. A press opens the menu if there are entries; otherwise, unless Pop_right takes
 * it, it sets Down, and a release on the button leads to Clicked. Painting reads the public fields
 * afresh each time, so the methods that change the look store values and at most ask for a
 * repaint.
 */
#include "controls/UlKBut.h"

#include "controls/ControlHooks.h"
#include "controls/ControlMenu.h"
#include "controls/rev_Module.h"
#include "platform/gui/Pictures.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The caption keeps this far from both edges of a picture face.
constexpr int FaceInset = 4;

// The one-pixel bevel inside a w x h face: top and left edges in one colour, bottom and right
// in the other (raised: light over dark; pressed: the other way round).
void drawBevel(QPainter &g, int w, int h, const QColor &topLeft, const QColor &bottomRight)
{
    // The corner at (0, 0) stays unpainted. In a 20 x 10 face the top line takes x 1 to 19 and the
    // right one starts at y 1, so the top right corner keeps the first colour.
    g.setPen(topLeft);
    g.drawLine(1, 0, w - 1, 0);
    g.drawLine(0, 1, 0, h - 1);
    g.setPen(bottomRight);
    g.drawLine(1, h - 1, w - 1, h - 1);
    g.drawLine(w - 1, 1, w - 1, h - 1);
}

} // namespace

UlKBut::UlKBut(QWidget *parent)
    : DrawnControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void UlKBut::Event_Open()
{
    // A Value set before the first showing is lost here, so an owner sets the initial on-state
    // from OpenMe or later.
    Value = false;
    Down = false;
    emit OpenMe();
}

void UlKBut::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

bool UlKBut::Event_MouseDown(int x, int y)
{
    if (MenuItemsCount > 0) {
        // Raised before the entries are read, so a handler can still change them for this opening.
        // The press ends here and Down is not set.
        emit MenuStatus();
        PopUp_Menu(x, y);
        return false;
    }
    if (isContextualClick() && Pop_right())
        return false;
    Down = true;
    reDraw(false);
    return true;
}

void UlKBut::Event_MouseUp(int x, int y)
{
    // The button comes up wherever the release falls. On a 60 x 20 button, x from 1 to 60 and y
    // from 0 to 20 then count as a click.
    Down = false;
    reDraw(false);
    // Decided at the release point alone, edges included except x = 0.
    if (x > 0 && x < width() + 1 && y > -1 && y < height() + 1)
        Clicked();
}

void UlKBut::Event_Paint(QPainter &g)
{
    if (!isEnabled())
        g.setOpacity(0.35);
    PaintMe(g);
}

void UlKBut::SetCaption(const QString &caption)
{
    Caption = caption;
    reDraw(false);
}

QFont UlKBut::captionFont() const
{
    const QFont font = rev_Module::systemFont(static_cast<double>(FontSize));
    if (Style != 201 && Style != 202)
        return font;
    // A picture face shows a caption of any length (a parameter's name, a preset's) whole.
    return rev_Module::fittedFont(font, Caption, width() - 2 * FaceInset);
}

int UlKBut::captionStart() const
{
    if (Justific == 0)
        return 0;
    const QFontMetrics metrics(captionFont());
    // A caption 45 wide on a button of 80 starts at 17.5, cut to 17. One wider than the button
    // gives a negative start.
    return static_cast<int>(
        rev_Module::trunc((width() - metrics.horizontalAdvance(Caption)) / 2.0));
}

int UlKBut::captionX() const
{
    const int x = captionStart();
    return Style == 202 && x < FaceInset ? FaceInset : x;
}

void UlKBut::PaintMe(QPainter &g)
{
    g.setFont(captionFont());
    const int x = captionStart();
    switch (Style) {
    case 0:
        paintFramed(g, x);
        break;
    case 9:
        g.setBrush(Qt::NoBrush);
        g.setPen(Qt::black);
        // The pen adds a pixel to the right and below, so a frame of width() - 1 ends on the last
        // column. The two frames take two pixels, hence BackG at (2, 2).
        g.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), 1, 1);
        g.setPen(QColor(192, 192, 192));
        g.drawRoundedRect(QRect(1, 1, width() - 3, height() - 3), 1, 1);
        rev_Module::draw_picture(g, BackG, 2, 2);
        break;
    case 77: {
        g.fillRect(rect(), BackColorOn);
        g.setPen(ForeColorOn);
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRect(0, 0, width() - 1, height() - 1));
        QFont font = g.font();
        // x was measured in the regular weight, so the caption keeps its start when Value turns it
        // bold.
        font.setBold(Value);
        g.setFont(font);
        g.drawText(QPoint(x, static_cast<int>(FontSize)), Caption);
        break;
    }
    case 201:
    case 202:
        paintPictureFace(g, x);
        break;
    default:
        break;
    }
}

void UlKBut::paintFramed(QPainter &g, int x)
{
    const int w = width();
    const int h = height();
    const int offset = static_cast<int>(leftOffset);
    const int baseline = static_cast<int>(topOffset + FontSize);
    g.setRenderHint(QPainter::Antialiasing, false);
    // Value shows only while the button is up; the pressed face takes BackColorDn and ForeColor in
    // either state.
    if (!Down) {
        g.setPen(Qt::NoPen);
        g.setBrush(Value ? BackColorOn : BackColor);
        g.drawRoundedRect(QRect(1, 1, w - 2, h - 2), 0.5, 0.5);
        g.setPen(Value ? ForeColorOn : ForeColor);
        g.drawText(QPoint(x + offset, baseline), Caption);
        drawBevel(g, w, h, UpFrame, DnFrame);
        return;
    }
    g.setPen(Qt::NoPen);
    g.setBrush(BackColorDn);
    g.drawRoundedRect(QRect(0, 0, w, h), 2, 2);
    drawBevel(g, w, h, DnFrame, UpFrame);
    // Pressed caption: one pixel right and one pixel up.
    g.setPen(ForeColor);
    g.drawText(QPoint(x + 1 + offset, baseline - 1), Caption);
}

void UlKBut::paintPictureFace(QPainter &g, int x)
{
    const bool tall = Style == 202;
    const QPixmap &left = platform::Pictures::get(tall ? "ButtSlvL18" : "ButtSlvL");
    const QPixmap &right = platform::Pictures::get(tall ? "ButtSlvR18" : "ButtSlvR");
    QImage face(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    face = platform::Pictures::changeBrightness(face, 15);
    {
        QPainter composer(&face);
        rev_Module::draw_picture(composer, left, 0, 0);
        rev_Module::draw_picture(composer, right, width() - 10, 0);
    }
    x = captionX();
    // The brightness changes before the caption is drawn, so the text keeps ForeColor when
    // pressed.
    if (Down)
        face = platform::Pictures::changeBrightness(face, -30);
    rev_Module::draw_picture(g, face, 0, 0);
    g.setPen(ForeColor);
    g.drawText(QPoint(x, static_cast<int>(topOffset + FontSize)), Caption);
}

// Raises no signal and sends no command, so an owner can call it from its own Changed handler
// without starting a loop.
void UlKBut::SetValue(bool value, QColor onFace, QColor onCaption)
{
    BackColorOn = onFace;
    ForeColorOn = onCaption;
    Value = value;
    reDraw(false);
}

void UlKBut::setBounds(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
{
    setGeometry(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                static_cast<int>(height));
}

void UlKBut::SetMe(const QString &caption, std::int64_t command, std::int64_t style)
{
    Caption = caption;
    CommandFlag = command;
    Style = style;
    // Other styles keep the colours, font size and offsets the owner gave them. BackColorOn and
    // ForeColorOn are not set here for any style, though style 77 paints with them, so they come
    // from SetValue or the owner.
    if (style != 77 && style != 201 && style != 202)
        return;
    if (style != 77)
        SetJustific(1, 11, 0, 1);
    BackColor = QColor(53, 46, 67);
    BackColorDn = QColor(32, 32, 32);
    ForeColor = Qt::black;
    UpFrame = QColor(45, 140, 186);
    DnFrame = Qt::black;
    if (style == 77) {
        FontSize = 11;
        Justific = 1;
    }
}

void UlKBut::SetJustific(std::int64_t justific, std::int64_t textSize, std::int64_t left,
                         std::int64_t top)
{
    Justific = justific;
    FontSize = textSize;
    leftOffset = left;
    topOffset = top;
}

void UlKBut::Clicked()
{
    if (CommandFlag != OwnCommand)
        ControlHooks::SendCommandMessage()(Index, CommandFlag, 0, 0);
    else
        emit Changed();
}

void UlKBut::AddMenuItem(const QString &text, bool checked, bool)
{
    Menu_Item.append(text);
    Menu_Check.append(checked);
    ++MenuItemsCount;
}

void UlKBut::reDraw(bool)
{
    update();
}

void UlKBut::PopUp_Menu(int, int)
{
    QList<ControlMenu::Entry> entries;
    // Entry i shows the text and the check flag stored at position i (the placeholder at 0
    // is skipped), so each entry carries the flag it was added with.
    for (std::int64_t i = 1; i <= MenuItemsCount && i < Menu_Item.size(); ++i) {
        const auto at = static_cast<qsizetype>(i);
        // The lists and the count are public and can get out of step: the loop stops at the
        // shorter, and a missing flag means unchecked.
        entries.append({Menu_Item[at], at < Menu_Check.size() && Menu_Check[at]});
    }
    // The button's bottom-left corner on the screen.
    const int chosen = ControlMenu::popUp(entries, mapToGlobal(QPoint(0, height())));
    if (chosen >= 0)
        emit PopMenu(chosen);
}
