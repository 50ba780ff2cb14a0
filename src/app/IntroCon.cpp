/*
 * Draws the splash and the about box as one panel laid over the main window. Both ShowIntro() and
 * ShowAbout() take the same path: centre() rebuilds the picture through InitSplash() and works out
 * its corner, the controls are shown or hidden, and showPicture() puts the result in the canvas
 * label. After that a chain of timers ends the splash, while the about box waits for mouse presses
 * or its OK button. The corner in Picleft and Pictop is shared by the placing code, so centre()
 * has to run before anything is placed.
 */
#include "app/IntroCon.h"

#include "app/App.h"
#include "app/CreditClass.h"
#include "app/EditX.h"
#include "controls/rev_Module.h"
#include "platform/gui/Pictures.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

namespace {

// A mask colour 808040 over a black layer: the mean of its channels is how transparent the
// veil is (white would be clear).
constexpr int VeilAlpha = 255 - (0x80 + 0x80 + 0x40) / 3;

QLabel *caption(QWidget *parent, const QString &text, const QFont &font, QRgb colour)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps a path or address from being read as markup.
    label->setTextFormat(Qt::PlainText);
    // Without text interaction a QLabel ignores mouse presses, so a press on a caption passes up
    // to the panel, unless an event filter takes it first.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(palette);
    return label;
}

// The support page: the page of the main window's editor home-page item.
QString supportAddress()
{
    const QUrl page = EditX::helpPage();
    if (!page.isValid())
        return QStringLiteral("README.md");
    // RemoveScheme leaves "//host/page" and mid(2) drops the two slashes, giving "host/page".
    return page.isLocalFile() ? page.toLocalFile() : page.toString(QUrl::RemoveScheme).mid(2);
}

void armTimer1()
{
    // With no main window there is nobody to tell, and the call does nothing.
    if (EditX *window = EditX::existing())
        window->splashEnded();
}

} // namespace

IntroCon::IntroCon(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("IntroPanel");
    setGeometry(0, 0, 300, 300);
    setFocusPolicy(Qt::NoFocus);
    hide();
    CreateControls();
}

void IntroCon::CreateControls()
{
    // The canvas comes first: the captions are its children, and the credits and the OK button,
    // made later as its siblings, stack above it.
    m_splImg = new QLabel(this);
    m_splImg->setObjectName("SplImg");
    m_splImg->setGeometry(135, 130, 313, 140);
    m_splImg->setAttribute(Qt::WA_TranslucentBackground);

    m_softSupCap = caption(m_splImg, QStringLiteral("For software support and updates visit:"),
                           rev_Module::pixelFont("Arial", 12), 0xFFFFFF);
    m_softSupCap->setObjectName("SoftSupCap");
    // Panel coordinates less the canvas corner give the place in the canvas, here 14, 30.
    // ShowAbout() moves the caption later, so only the size set here lasts.
    m_softSupCap->setGeometry(149 - 135, 160 - 130, 299, 21);

    QFont link = rev_Module::pixelFont("Arial", 14, true);
    link.setUnderline(true);
    m_urlCap = caption(m_splImg, QString(), link, 0x8CC6FF);
    m_urlCap->setObjectName("URLCAP");
    // The link ends a few pixels before the OK button beside it; a long local path keeps both
    // ends in that width and shows whole as its tool tip.
    constexpr int LinkWidth = UlKButOK_Left - URLCAP_Left - 6;
    m_urlCap->setGeometry(137 - 135, 193 - 130, LinkWidth, 21);
    // LinkWidth is 768 - 488 - 6 = 274, so in the about box the link ends at 762.
    m_urlCap->setText(QFontMetrics(link).elidedText(supportAddress(), Qt::ElideMiddle, LinkWidth));
    m_urlCap->setToolTip(supportAddress());
    m_urlCap->installEventFilter(this);
    URLCAP_Open();

    m_timerClose.setPeriod(150);
    m_timerClose.setAction([this] { TimerClose_Action(); });
    // Both show methods replace this period before they start the timer.
    m_timerCredit.setPeriod(70);
    m_timerCredit.setAction([this] { TimerCredit_Action(); });

    m_credlab = new CreditClass(this);

    m_timerStart.setPeriod(400);
    m_timerStart.setAction([this] { TimerStart_Action(); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName("UlKButOK");
    m_ok->setGeometry(428, 296, 80, 22);
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { UlKButOK_Action(); });
}

void IntroCon::URLCAP_Open()
{
    // When the picture is missing Qt's own cross stands in; otherwise the hot spot is at 16, 16.
    const QPixmap &cross = platform::Pictures::get(QStringLiteral("MousePointer_Cross"));
    m_urlCap->setCursor(cross.isNull() ? QCursor(Qt::CrossCursor) : QCursor(cross, 16, 16));
}

void IntroCon::InitSplash()
{
    const QImage splash = platform::Pictures::require(QStringLiteral("appSplash")).toImage();
    const QImage mask = platform::Pictures::require(QStringLiteral("appSplash_mask"))
                            .toImage()
                            .convertToFormat(QImage::Format_Grayscale8);
    // Black in the mask is opaque, white transparent, greys in between.
    QImage picture = splash.convertToFormat(QImage::Format_ARGB32);
    // Alpha becomes 255 minus the mask's grey: 64 gives 191. The splash's own alpha is
    // overwritten, and pixels beyond the edge of a smaller mask take grey 0 and stay opaque.
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const uchar *maskLine = y < mask.height() ? mask.constScanLine(y) : nullptr;
        for (int x = 0; x < picture.width(); ++x) {
            const int grey = maskLine && x < mask.width() ? maskLine[x] : 0;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - grey);
        }
    }
    // The loop writes colours that are not multiplied by alpha, so the change to the premultiplied
    // form has to wait until it is done.
    Pic = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&Pic);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(0xFFFFFF));
    const std::string version = App::exists() ? App::instance().shortVersion() : std::string();
    painter.drawText(QPoint(Version_Left, Version_Top),
                     QStringLiteral("Version. ") + QString::fromStdString(version));
    painter.drawText(QPoint(Notice_Left, Notice_Top), QString::fromUtf8(NoticeText));
}

void IntroCon::centre(std::int64_t width, std::int64_t height)
{
    // The picture has to be rebuilt first, since its size enters both offsets. One wider than the
    // window gets a negative left and is cut off at both sides.
    InitSplash();
    // Halved in floating point and truncated toward zero: -161 gives -80.
    Picleft = static_cast<std::int64_t>(static_cast<double>(width - Pic.width()) / 2.0);
    Pictop = static_cast<std::int64_t>(static_cast<double>(height - Pic.height()) / 2.0);
    setGeometry(0, 0, static_cast<int>(width), static_cast<int>(height));
    m_credlab->move(static_cast<int>(Picleft + Credlab_Left),
                    static_cast<int>(Pictop + Credlab_Top));
    m_credlab->InitCredit(Credlab_Left, Credlab_Top);
}

void IntroCon::showPicture()
{
    m_splImg->setGeometry(static_cast<int>(Picleft), static_cast<int>(Pictop), Pic.width(),
                          Pic.height());
    m_splImg->setPixmap(QPixmap::fromImage(Pic));
}

void IntroCon::placeOnPicture(QWidget *widget, std::int64_t left, std::int64_t top)
{
    // Callers pass the place with Picleft and Pictop added, and they are taken off again here: the
    // support caption lands at 488, 310 in the canvas wherever the picture lies.
    widget->move(static_cast<int>(left - Picleft), static_cast<int>(top - Pictop));
}

void IntroCon::ShowIntro(std::int64_t width, std::int64_t height)
{
    centre(width, height);
    // Hiding this caption also keeps paintEvent() from drawing the black plate.
    m_softSupCap->hide();
    m_urlCap->hide();
    m_ok->hide();
    m_credlab->CR = 0;
    showPicture();
    show();
    raise();
    m_timerCredit.setPeriod(60);
    m_timerStart.setMode(platform::Timer::Mode::Multiple);
    m_timerCredit.setMode(platform::Timer::Mode::Multiple);
}

void IntroCon::ShowAbout(std::int64_t width, std::int64_t height)
{
    centre(width, height);
    m_softSupCap->show();
    m_urlCap->show();
    m_ok->show();
    m_credlab->CR = 0;
    placeOnPicture(m_softSupCap, Picleft + SoftSupCap_Left, Pictop + SoftSupCap_Top);
    placeOnPicture(m_urlCap, Picleft + URLCAP_Left, Pictop + URLCAP_Top);
    m_ok->move(static_cast<int>(Picleft + UlKButOK_Left), static_cast<int>(Pictop + UlKButOK_Top));
    showPicture();
    // Presses made earlier, such as on the splash, must not count towards the two that close the
    // box.
    DblC = 0;
    AboutOn = true;
    show();
    raise();
    m_ok->raise();
    m_timerCredit.setPeriod(150);
    m_timerCredit.setMode(platform::Timer::Mode::Multiple);
}

void IntroCon::HideMe()
{
    hide();
    setGeometry(-100, -1000, 10, 10);
    DblC = 0;
    // Closing the about box must not tell the main window that the splash has ended.
    if (!AboutOn)
        armTimer1();
}

void IntroCon::TimerStart_Action()
{
    ++g3;
    // Six ticks of 400 ms make about 2.4 seconds. The ticks before that only count.
    if (g3 != 6)
        return;
    // Both repeating timers stop here, and the panel stays up until the single shot of the close
    // timer hides it.
    m_timerStart.setMode(platform::Timer::Mode::Off);
    m_timerCredit.setMode(platform::Timer::Mode::Off);
    m_timerClose.setMode(platform::Timer::Mode::Single);
    if (EditX *window = EditX::existing()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void IntroCon::TimerClose_Action()
{
    armTimer1();
    hide();
}

void IntroCon::TimerCredit_Action()
{
    m_credlab->FireImg();
}

void IntroCon::UlKButOK_Action()
{
    HideMe();
}

bool IntroCon::Event_MouseDown()
{
    // The first press gives 1 and changes nothing; the second gives 2 and closes the box, however
    // long the gap. On the splash presses are counted but close nothing.
    ++DblC;
    if (AboutOn && DblC > 1)
        HideMe();
    return true;
}

bool IntroCon::URLCAP_MouseDown()
{
    EditX::openPage(EditX::helpPage());
    return false;
}

void IntroCon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // VeilAlpha is 255 - 320 / 3 = 149, which dims what lies behind by a little over half.
    painter.fillRect(rect(), QColor(0, 0, 0, VeilAlpha));
    if (m_softSupCap->isVisible()) {
        // The caption lies on the picture canvas: its place in panel coordinates.
        const QRect label(m_softSupCap->mapTo(this, QPoint(0, 0)), m_softSupCap->size());
        QPainterPath plate;
        // With the caption at 488, 310 in the picture and 299 wide, the plate spans 488 to 857
        // across and 304 to 364 down, which takes in the link and the OK button. It is painted
        // under the canvas, so it shows where the picture is see-through.
        plate.addRoundedRect(QRectF(label.left(), label.top() - 6, label.width() + 70, 60), 5, 5);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(plate, Qt::black);
    }
}

void IntroCon::mousePressEvent(QMouseEvent *event)
{
    // An accepted press stops here instead of passing on to the parent widget.
    if (Event_MouseDown())
        event->accept();
}

bool IntroCon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_urlCap && event->type() == QEvent::MouseButtonPress) {
        URLCAP_MouseDown();
        // The link's press opens the page only; it does not count as a press on the panel.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
