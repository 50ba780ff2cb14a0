#include "midi/ui/M_REC.h"

#include "controls/rev_Module.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "platform/gui/ModalRun.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

namespace {

M_REC *openWindow = nullptr;

QFont helvetica12()
{
    QFont font("Helvetica");
    font.setPixelSize(12);
    return font;
}

using rev_Module::systemFont;

} // namespace

M_REC &M_REC::instance()
{
    if (!openWindow)
        openWindow = new M_REC;
    return *openWindow;
}

M_REC *M_REC::openInstance()
{
    return openWindow;
}

M_REC::M_REC()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Receive");
    setFixedSize(423, 106);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    CreateControls();
}

M_REC::~M_REC()
{
    if (openWindow == this)
        openWindow = nullptr;
}

void M_REC::CreateControls()
{
    m_start = new QPushButton("Start", this);
    m_start->setGeometry(315, 78, 86, 20);
    m_start->setDefault(true);
    m_start->setFont(systemFont(11));
    connect(m_start, &QPushButton::clicked, this, [this] { StartCom_Action(); });

    m_status = new QLabel(":", this);
    m_status->setGeometry(16, 46, 390, 20);
    m_status->setFont(helvetica12());

    m_delayReadout = new QLabel(":", this);
    m_delayReadout->setGeometry(111, 81, 86, 13);
    m_delayReadout->setFont(helvetica12());
    m_delayReadout->setWordWrap(true);

    m_progress = new QProgressBar(this);
    m_progress->setGeometry(13, 28, 395, 20);
    m_progress->setRange(0, 128);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_close = new QPushButton("Close", this);
    m_close->setGeometry(217, 78, 86, 20);
    m_close->setFont(systemFont(11));
    connect(m_close, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    m_delay = new QSlider(Qt::Horizontal, this);
    m_delay->setGeometry(6, 81, 100, 16);
    m_delay->setRange(1, 100);
    m_delay->setSingleStep(1);
    m_delay->setPageStep(1);
    m_delay->setTracking(true);
    m_delay->setTickPosition(QSlider::NoTicks);
    connect(m_delay, &QSlider::valueChanged, this, [this] { HScroll1_ValueChanged(); });

    m_title = new QLabel(":", this);
    m_title->setGeometry(8, 2, 405, 20);
    m_title->setFont(systemFont(12, true));
    m_title->setAlignment(Qt::AlignCenter);

    setTabOrder(m_start, m_close);
    setTabOrder(m_close, m_delay);
}

void M_REC::connectReceive()
{
    m_receive->statusChanged.set([this](const std::string &text) {
        m_status->setText(QString::fromStdString(text));
        // The line names only the first missing programs; the tip names them all.
        const auto &missing = m_receive->missing();
        m_status->setToolTip(missing.empty() ? QString()
                                             : QString::fromStdString(BankReceive::missingText(
                                                   missing, missing.size())));
    });
    m_receive->progressChanged.set([this](int value, int maximum) {
        m_progress->setMaximum(maximum);
        m_progress->setValue(value);
    });
    // The last program arrived: the window closes (which ends the receive's module state).
    m_receive->finished.set([this] { close(); });
}

bool M_REC::prepare(std::int64_t type)
{
    m_type = type;
    m_receive = std::make_unique<BankReceive>(type);
    connectReceive();
    if (type >= 1 && type <= 5)
        m_title->setText(QString("Receive Program Bank U:%1").arg(type - 1));
    else if (type == 11)
        m_title->setText("Receive User Program Banks");
    else if (type >= 6 && type <= 10)
        m_title->setText(QString("Receive Program Factory F%1").arg(type - 1));
    else
        return false;
    show();
    Event_Activate();
    return true;
}

void M_REC::ShowMe(std::int64_t type)
{
    if (!prepare(type))
        return;
    setFocus();
    platform::ModalRun::exec(*this);
}

bool M_REC::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QDialog::event(event);
}

void M_REC::Event_Activate()
{
    if (Declaration_Module::TimeIntRP < 1)
        Declaration_Module::TimeIntRP = 1;
    if (m_type >= 1 && m_type <= 5)
        m_title->setText(QString("Receive Program Bank U%1").arg(m_type - 1));
    else if (m_type == 11)
        m_title->setText("Receive Program Banks");
    else
        return;
    const QSignalBlocker blocker(m_delay);
    m_delay->setValue(static_cast<int>(Declaration_Module::TimeIntRP));
    // Readout and delay follow the slider even when its value did not move.
    HScroll1_ValueChanged();
}

void M_REC::HScroll1_ValueChanged()
{
    if (!m_receive || !m_receive->receivesUserBanks())
        return;
    const int value = m_delay->value();
    m_receive->setDelaySteps(value);
    m_delayReadout->setText(QString::number(value * 10) + " mS");
}

void M_REC::StartCom_Action()
{
    if (m_receive)
        m_receive->start();
}

void M_REC::Fire_Req(std::int64_t type, std::int64_t bank, std::int64_t program)
{
    if (m_receive)
        m_receive->Fire_Req(type, bank, program);
}

void M_REC::PushButton1_Action()
{
    close();
}

void M_REC::closeEvent(QCloseEvent *event)
{
    Event_Close();
    QDialog::closeEvent(event);
}

void M_REC::Event_Close()
{
    if (m_receive)
        m_receive->close();
    else
        TransferLink::Receive_TYPE = 0;
}
