#include "app/StatWin.h"

#include "platform/core/Timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

constexpr QRgb background = 0x333333;
constexpr QRgb textColour = 0x80FF00;
constexpr int closeAfterMilliseconds = 1000;

QPointer<StatWin> &theStatusWindow()
{
    static QPointer<StatWin> window;
    return window;
}

} // namespace

StatWin &StatWin::instance()
{
    if (!theStatusWindow()) {
        theStatusWindow() = new StatWin;
        theStatusWindow()->show();
    }
    return *theStatusWindow();
}

bool StatWin::exists()
{
    return !theStatusWindow().isNull();
}

void StatWin::showNotice(const std::string &text)
{
    instance().Stat()->setText(QString::fromStdString(text));
    // Off, then single: the full second starts again now.
    instance().Timer1().setMode(platform::Timer::Mode::Off);
    instance().Timer1().setMode(platform::Timer::Mode::Single);
    instance().show();
    instance().raise();
}

platform::Hook<bool(const std::string &, bool)> &StatWin::keyRoutine()
{
    static platform::Hook<bool(const std::string &, bool)> hook;
    return hook;
}

StatWin::StatWin() : QWidget(nullptr)
{
    Layout();
    CreateControls();
}

void StatWin::Layout()
{
    // A floating tool window without title, with a minimise button only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QString());
    setAttribute(Qt::WA_DeleteOnClose);
    // Typing stays in the window the user types in; the pop-up only takes keys once activated.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(275, 20);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(0, 0), size());
        placed.moveCenter(screen->geometry().center());
        // The content is centred; the frame, whatever the window system makes of it, goes round.
        setGeometry(placed);
    }
}

void StatWin::CreateControls()
{
    _CreateControls0();
}

void StatWin::_CreateControls0()
{
    m_timer = new platform::Timer(this);
    m_timer->setPeriod(closeAfterMilliseconds);
    m_timer->setAction([this] { Timer1_Action(); });
    m_timer->setMode(platform::Timer::Mode::Single);

    m_stat = new QLabel(QStringLiteral("Label:"), this);
    m_stat->setObjectName(QStringLiteral("Stat"));
    m_stat->setGeometry(15, 1, 240, 20);
    QFont font = QApplication::font();
    font.setPointSize(12);
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    m_stat->setFont(font);
    m_stat->setAlignment(Qt::AlignCenter);
    m_stat->setTextFormat(Qt::PlainText);
    m_stat->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = m_stat->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(textColour));
    m_stat->setPalette(palette);
}

void StatWin::Timer1_Action()
{
    close();
}

void StatWin::Event_Activate()
{
    setFocus(Qt::ActiveWindowFocusReason);
}

bool StatWin::Event_KeyDown(const std::string &key)
{
    return keyRoutine()(key, false);
}

bool StatWin::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QWidget::event(event);
}

void StatWin::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(event->text().toStdString()))
        event->accept();
    else
        event->ignore();
}

void StatWin::paintEvent(QPaintEvent *)
{
    // The whole window every time, whatever part needs repainting.
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), QColor::fromRgb(background));
}

void StatWin::closeEvent(QCloseEvent *event)
{
    // Gone at once: the next notice makes a new, centred pop-up.
    if (theStatusWindow() == this)
        theStatusWindow() = nullptr;
    QWidget::closeEvent(event);
}
