#include "banks/ui/M_TRN.h"

#include "banks/WinPrgSend_supportModule.h"
#include "controls/rev_Module.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "platform/gui/ModalRun.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <initializer_list>
#include <set>

namespace {

M_TRN *openWindow = nullptr;

QFont helvetica12()
{
    QFont font("Helvetica");
    font.setPixelSize(12);
    return font;
}

using rev_Module::systemFont;

} // namespace

M_TRN &M_TRN::instance()
{
    if (!openWindow)
        openWindow = new M_TRN;
    return *openWindow;
}

M_TRN *M_TRN::openInstance()
{
    return openWindow;
}

M_TRN::M_TRN()
{
    setWindowTitle("Transmit");
    setFixedSize(425, 107);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    CreateControls();
    Event_Open();
}

M_TRN::~M_TRN()
{
    if (openWindow == this)
        openWindow = nullptr;
}

void M_TRN::CreateControls()
{
    m_start = new QPushButton("Start", this);
    m_start->setGeometry(313, 78, 86, 20);
    m_start->setDefault(true);
    m_start->setFont(systemFont(11));
    connect(m_start, &QPushButton::clicked, this, [this] { StartCom_Action(); });

    m_status = new QLabel(":", this);
    m_status->setGeometry(15, 52, 395, 17);
    m_status->setFont(helvetica12());

    m_progress = new QProgressBar(this);
    m_progress->setGeometry(15, 32, 395, 20);
    m_progress->setRange(0, 40);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_close = new QPushButton("Close", this);
    m_close->setGeometry(216, 78, 86, 20);
    m_close->setFont(systemFont(11));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, [this] { PushClose_Action(); });

    m_caption = new QLabel(":", this);
    m_caption->setGeometry(15, 4, 395, 25);
    m_caption->setFont(systemFont(12, true));
    m_caption->setAlignment(Qt::AlignCenter);

    m_delay = new QSlider(Qt::Horizontal, this);
    m_delay->setGeometry(12, 82, 100, 16);
    m_delay->setRange(WinPrgSend_supportModule::SliderMinimum,
                      WinPrgSend_supportModule::SliderMaximum);
    m_delay->setValue(100);
    m_delay->setSingleStep(1);
    m_delay->setPageStep(20);
    m_delay->setTracking(false);
    m_delay->setToolTip("Interval Time");
    connect(m_delay, &QSlider::valueChanged, this, [this] { TM_ValueChanged(); });

    m_delayReadout = new QPushButton("100 mS", this);
    m_delayReadout->setGeometry(124, 76, 60, 22);
    m_delayReadout->setAutoDefault(false);
    m_delayReadout->setFocusPolicy(Qt::NoFocus);
}

void M_TRN::fitCaption()
{
    // A list of many banks takes more than one line: the caption wraps and the window grows
    // by the lines it adds, so the whole list stays readable.
    constexpr int CaptionHeight = 25;
    constexpr int WindowHeight = 107;
    m_caption->setWordWrap(true);
    const int needed = std::max(CaptionHeight, m_caption->heightForWidth(m_caption->width()));
    const int grown = needed - m_caption->height();
    if (grown == 0)
        return;
    m_caption->resize(m_caption->width(), needed);
    for (QWidget *control : std::initializer_list<QWidget *>{m_start, m_status, m_progress, m_close,
                                                             m_delay, m_delayReadout})
        control->move(control->x(), control->y() + grown);
    setFixedSize(width(), WindowHeight + needed - CaptionHeight);
}

void M_TRN::connectRun()
{
    m_run->statusChanged.set(
        [this](const std::string &text) { m_status->setText(QString::fromStdString(text)); });
    m_run->progressChanged.set([this](int value) { m_progress->setValue(value); });
    m_run->startDisabled.set([this] { m_start->setEnabled(false); });
    // The run ended (after the last bank, after Close, or for a single bank): the window goes.
    m_run->finished.set([this] { close(); });
}

void M_TRN::prepare(std::int64_t kind, const std::vector<std::int64_t> &sources,
                    const std::vector<std::int64_t> &destinations, bool start)
{
    m_run = std::make_unique<BankTransmit>(kind, sources, destinations);
    connectRun();
    m_progress->setVisible(true);
    m_progress->setMaximum(BankTransmit::ProgressMaximum);
    m_caption->setText(QString::fromStdString(m_run->caption()));
    fitCaption();
    if (start)
        m_run->StartSending();
    if (!m_closed)
        show();
}

void M_TRN::ShowAndSend(std::int64_t kind, const std::vector<std::int64_t> &sources,
                        const std::vector<std::int64_t> &destinations, bool start)
{
    QPointer<M_TRN> self(this);
    prepare(kind, sources, destinations, start);
    if (self && !m_closed) {
        setFocus();
        platform::ModalRun::exec(*this);
    }
    if (self) {
        if (!m_closed)
            close();
        deleteLater();
    }
}

void M_TRN::StartCom_Action()
{
    if (m_run)
        m_run->StartSending();
}

void M_TRN::PushClose_Action()
{
    if (m_run)
        m_run->PushClose_Action();
    else
        close();
}

void M_TRN::Event_Open()
{
    const QSignalBlocker blocker(m_delay);
    m_delay->setValue(WinPrgSend_supportModule::Adopt_Period(m_delay->value()));
    showDelay();
}

void M_TRN::TM_ValueChanged()
{
    WinPrgSend_supportModule::TimerSpoolPeriod = m_delay->value();
    showDelay();
}

void M_TRN::showDelay()
{
    m_delayReadout->setText(QString::number(WinPrgSend_supportModule::TimerSpoolPeriod) + " mS");
}

void M_TRN::closeEvent(QCloseEvent *event)
{
    if (!m_closed)
        Event_Close();
    QDialog::closeEvent(event);
}

void M_TRN::Event_Close()
{
    m_closed = true;
    if (openWindow == this)
        openWindow = nullptr;
    std::set<std::int64_t> banks{0, 1, 2, 3, 4};
    if (m_run) {
        m_run->close();
        // Every bank that took a program is redrawn, factory banks included.
        banks.insert(m_run->writtenBanks().begin(), m_run->writtenBanks().end());
    }
    for (const std::int64_t bank : banks)
        sysexHooks().updateProgramBanks(bank);
    Program_Module::Receive_ON = false;
    TransferLink::Receive_TYPE = 0;
}
