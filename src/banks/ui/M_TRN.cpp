/*
 * Shows one bank transfer in a window and ties the window's life to that run. Both entry points go
 * through setUp, which builds the BankTransmit, connects its callbacks to the widgets and may
 * start it; the finished callback closes the window. closeEvent then runs Event_Close once, which
 * ends the run, redraws the banks and resets the receive state. As a started run can end before
 * the starting call returns, the entry points check a QPointer and m_closed before they touch the
 * window again.
 */
#include "banks/ui/M_TRN.h"

#include "banks/WinPrgSend_supportModule.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "platform/gui/SingleWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <set>

// The constructor is private, so the factory is a lambda written inside a member, where it may be
// called.
M_TRN &M_TRN::instance()
{
    return platform::SingleWindow<M_TRN>::openOr([] { return new M_TRN; });
}

M_TRN *M_TRN::openInstance()
{
    return platform::SingleWindow<M_TRN>::open();
}

M_TRN::M_TRN()
    : TransferWindow("Transmit", {425, 107},
                     {.start = {313, 78, 86, 20},
                      .status = {15, 52, 395, 17},
                      .progress = {15, 32, 395, 20},
                      .close = {216, 78, 86, 20},
                      .caption = {15, 4, 395, 25},
                      .delay = {12, 82, 100, 16}},
                     40)
{
    CreateControls();
    Event_Open();
}

M_TRN::~M_TRN()
{
    platform::SingleWindow<M_TRN>::release(this);
}

void M_TRN::CreateControls()
{
    // Enter on Close still presses Start.
    closeButton()->setAutoDefault(false);

    // Set up quietly: the readout follows once the window has taken the shared delay.
    QSlider *delay = TM();
    // A change signal let through here would store 100 as the shared period and reach showDelay
    // while m_delayReadout is still null.
    const QSignalBlocker quiet(delay);
    delay->setRange(WinPrgSend_supportModule::SliderMinimum,
                    WinPrgSend_supportModule::SliderMaximum);
    delay->setValue(100);
    delay->setSingleStep(1);
    delay->setPageStep(20);
    // Without tracking, a drag reports its value on release, so the shared period changes once and
    // not at each step.
    delay->setTracking(false);
    delay->setToolTip("Interval Time");

    m_delayReadout = new QPushButton("100 mS", this);
    m_delayReadout->setGeometry(124, 76, 60, 22);
    m_delayReadout->setAutoDefault(false);
    m_delayReadout->setFocusPolicy(Qt::NoFocus);
}

void M_TRN::connectRun()
{
    m_run->statusChanged.set(
        [this](const std::string &text) { Stat()->setText(QString::fromStdString(text)); });
    m_run->progressChanged.set([this](int value, int maximum) {
        PBar()->setMaximum(maximum);
        PBar()->setValue(value);
    });
    m_run->startDisabled.set([this] { StartCom()->setEnabled(false); });
    // The run ended (after the last bank, after Close, or for a single bank): the window goes.
    m_run->finished.set([this] { close(); });
}

// The callbacks are connected before StartSending so that the first status and progress are not
// lost. Starting comes last because a run that ends at once closes the window.
void M_TRN::setUp(std::int64_t kind, const std::vector<std::int64_t> &sources,
                  const std::vector<std::int64_t> &destinations, bool start)
{
    m_run = std::make_unique<BankTransmit>(kind, sources, destinations);
    connectRun();
    PBar()->setVisible(true);
    PBar()->setMaximum(BankTransmit::ProgressMaximum);
    setCaption(QString::fromStdString(m_run->caption()));
    if (start)
        m_run->StartSending();
}

void M_TRN::prepare(std::int64_t kind, const std::vector<std::int64_t> &sources,
                    const std::vector<std::int64_t> &destinations, bool start)
{
    QPointer<M_TRN> self(this);
    setUp(kind, sources, destinations, start);
    if (self && !m_closed)
        show();
}

void M_TRN::ShowAndSend(std::int64_t kind, const std::vector<std::int64_t> &sources,
                        const std::vector<std::int64_t> &destinations, bool start)
{
    QPointer<M_TRN> self(this);
    // Shown by the modal run alone: a window shown before it would not be modal.
    setUp(kind, sources, destinations, start);
    // A run that already ended during setUp has closed the window, so there is nothing left to
    // show modally.
    if (self && !m_closed) {
        runModal();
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

// With a run, the press goes to it and the window closes through the finished callback; without
// one, it closes directly.
void M_TRN::PushClose_Action()
{
    if (m_run)
        m_run->PushClose_Action();
    else
        close();
}

void M_TRN::Event_Open()
{
    const QSignalBlocker blocker(TM());
    TM()->setValue(WinPrgSend_supportModule::Adopt_Period(TM()->value()));
    showDelay();
}

void M_TRN::TM_ValueChanged()
{
    WinPrgSend_supportModule::TimerSpoolPeriod = TM()->value();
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
    TransferWindow::closeEvent(event);
}

void M_TRN::Event_Close()
{
    // Set before the run is closed: if that raises finished, the nested close() finds m_closed
    // true and skips this method.
    m_closed = true;
    platform::SingleWindow<M_TRN>::release(this);
    // A set redraws each bank once: written banks 2 and 7 give 0, 1, 2, 3, 4, 7.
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
