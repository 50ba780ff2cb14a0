/*
 * Scrolls lines of text through an off-screen frame, which painting merely copies to the widget.
 * CR carries the scroll between steps: each step draws the lines at the current offset, then
 * advances it for the next one. FireImg works through MakeCredit over the splash picture, while
 * FireBlack draws on black and wraps by itself.
 */
#include "app/CreditClass.h"

#include "app/IntroCon.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

namespace {

constexpr int LineLeft = 10;
constexpr int LinePitch = 16;
constexpr int FirstBaseline = 25;
constexpr QRgb TextColour = 0xFFFFFF;

QFont creditFont()
{
    QFont font;
    font.setPixelSize(13);
    font.setItalic(true);
    return font;
}

QImage blankFrame(QSize size)
{
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size holds undefined pixels until it is filled.
    frame.fill(Qt::transparent);
    return frame;
}

} // namespace

CreditClass::CreditClass(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("Credlab");
    setGeometry(468, 178, 143, 61);
    // Painting copies the whole frame: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Must follow setGeometry, since the first frame takes its size from the widget.
    Event_Open();
}

void CreditClass::Event_Open()
{
    NSS = GetCredits();
    CRPIC = blankFrame(size());
}

std::vector<std::string> CreditClass::GetCredits()
{
    return {"Special thanks to:",
            "",
            "Ansel Brightwater",
            "Corra Dunmore",
            "Felix Hartigan",
            "Imra Kellaway",
            "Juno Larkspur",
            "Milo Penhallow",
            "Nessa Quillfeather",
            "Oren Rookwood",
            "Tamsin Strand",
            "Ulric Thornbury",
            "Wren Yarrowby",
            "",
            ""};
}

int CreditClass::baseline(std::size_t line, std::int64_t offset)
{
    return static_cast<int>(LinePitch * static_cast<std::int64_t>(line) - offset + FirstBaseline);
}

void CreditClass::InitCredit(int sourceLeft, int sourceTop)
{
    CRPIC = blankFrame(size());
    QPainter painter(&CRPIC);
    painter.drawPixmap(QPoint(0, 0), platform::Pictures::require("appSplash"),
                       QRect(QPoint(sourceLeft, sourceTop), size()));
}

void CreditClass::drawLines(QImage &picture) const
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor::fromRgb(TextColour));
    painter.setFont(creditFont());
    for (std::size_t i = 0; i < NSS.size(); ++i)
        painter.drawText(QPoint(LineLeft, baseline(i, CR)), QString::fromStdString(NSS[i]));
}

void CreditClass::MakeCredit()
{
    // The background again from the splash picture, at the piece this canvas covers.
    const auto *panel = dynamic_cast<const IntroCon *>(parentWidget());
    // Canvas position minus picture position: with the picture at -10 in the panel, a canvas at
    // 468 copies from 478.
    const QPoint source =
        panel ? pos() - QPoint(static_cast<int>(panel->Picleft), static_cast<int>(panel->Pictop))
              : QPoint(IntroCon::Credlab_Left, IntroCon::Credlab_Top);
    CRPIC = blankFrame(size());
    {
        // The block ends this painter before drawLines opens its own, as an image takes one
        // painter at a time.
        QPainter painter(&CRPIC);
        painter.drawPixmap(QPoint(0, 0), platform::Pictures::require("appSplash"),
                           QRect(source, size()));
    }
    drawLines(CRPIC);
    // Three and a half truncated: three pixels a step.
    CR = static_cast<std::int64_t>(static_cast<double>(CR) + 3.5);
}

void CreditClass::FireImg()
{
    MakeCredit();
    repaint();
}

void CreditClass::FireBlack()
{
    CRPIC = blankFrame(size());
    CRPIC.fill(Qt::black);
    drawLines(CRPIC);
    ++CR;
    // Blank lines count too: 15 lines give a limit of 210, so the frame at 210 is still drawn,
    // then CR reaches 211 and returns to 0.
    if (15 * static_cast<std::int64_t>(NSS.size()) - 15 < CR)
        CR = 0;
    update();
}

void CreditClass::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), CRPIC);
}
