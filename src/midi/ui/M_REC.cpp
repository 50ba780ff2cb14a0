/*
 * Puts a window around one BankReceive. setUp must come first, since it stores the type and
 * creates the receive that the other steps work on; Event_Activate then brings the delay slider
 * and its readout in line with TimeIntRP. While the exchange runs, its callbacks feed the status
 * line and progress bar. The Close button and the end of the exchange both go through close(), so
 * closeEvent is where the receive is ended.
 */
#include "midi/ui/M_REC.h"

#include "controls/rev_Module.h"

#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "platform/gui/SingleWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

M_REC &M_REC::instance()
{
    return platform::SingleWindow<M_REC>::openOr([] { return new M_REC; });
}

M_REC *M_REC::openInstance()
{
    return platform::SingleWindow<M_REC>::open();
}

M_REC::M_REC()
    : TransferWindow("Receive", {423, 106},
                     {.start = {315, 78, 86, 20},
                      .status = {16, 46, 390, 20},
                      .progress = {13, 28, 395, 20},
                      .close = {217, 78, 86, 20},
                      .caption = {8, 2, 405, 20},
                      .delay = {6, 81, 100, 16}},
                     128)
{
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
}

M_REC::~M_REC()
{
    platform::SingleWindow<M_REC>::release(this);
}

void M_REC::CreateControls()
{
    m_delayReadout = new QLabel(":", this);
    m_delayReadout->setGeometry(111, 81, 86, 13);
    m_delayReadout->setFont(lineFont());
    rev_Module::keepLineHeight(*m_delayReadout);
    m_delayReadout->setWordWrap(true);

    // Set up quietly: the readout follows the slider once the window activates.
    QSlider *delay = HScroll1();
    // setRange can move the slider's value into 1..100, which would otherwise signal a change
    // nobody made.
    const QSignalBlocker quiet(delay);
    delay->setRange(1, 100);
    delay->setSingleStep(1);
    delay->setPageStep(1);
    delay->setTracking(true);
    delay->setTickPosition(QSlider::NoTicks);
}

// The callbacks may capture this because the window owns the receive. The finished callback closes
// the window from inside the receive's own call; Qt deletes a closed window later, from the event
// loop, so the receive outlives that call.
void M_REC::connectReceive()
{
    m_receive->statusChanged.set([this](const std::string &text) {
        Stat()->setText(QString::fromStdString(text));
        // The line names only the first missing programs; the tip names them all.
        const auto &missing = m_receive->missing();
        Stat()->setToolTip(missing.empty() ? QString()
                                           : QString::fromStdString(BankReceive::missingText(
                                                 missing, missing.size())));
    });
    // The maximum goes first because QProgressBar ignores a value outside its current range.
    m_receive->progressChanged.set([this](int value, int maximum) {
        PBar()->setMaximum(maximum);
        PBar()->setValue(value);
    });
    // The last program arrived: the window closes (which ends the receive's module state).
    m_receive->finished.set([this] { close(); });
}

bool M_REC::setUp(std::int64_t type)
{
    // Type and receive are replaced even for a type that is then refused. The captions count from
    // 0: type 3 gives U:2, type 7 gives F6.
    m_type = type;
    m_receive = std::make_unique<BankReceive>(type);
    connectReceive();
    if (type >= 1 && type <= 5)
        SType()->setText(QString("Receive Program Bank U:%1").arg(type - 1));
    else if (type == 11)
        SType()->setText("Receive User Program Banks");
    else if (type >= 6 && type <= 10)
        SType()->setText(QString("Receive Program Factory F%1").arg(type - 1));
    else
        return false;
    return true;
}

bool M_REC::prepare(std::int64_t type)
{
    if (!setUp(type))
        return false;
    show();
    Event_Activate();
    return true;
}

void M_REC::ShowMe(std::int64_t type)
{
    if (!setUp(type))
        return;
    // Shown by the modal run alone: a window shown before it would not be modal.
    Event_Activate();
    // Comes last because it returns only after the window has closed.
    runModal();
}

bool M_REC::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return TransferWindow::event(event);
}

void M_REC::Event_Activate()
{
    // 1 is the slider's minimum; a value above 100 is held to 100 by the slider itself.
    if (Declaration_Module::TimeIntRP < 1)
        Declaration_Module::TimeIntRP = 1;
    // Factory types leave at the return below, keeping setUp's caption and an untouched slider.
    if (m_type >= 1 && m_type <= 5)
        SType()->setText(QString("Receive Program Bank U%1").arg(m_type - 1));
    else if (m_type == 11)
        SType()->setText("Receive Program Banks");
    else
        return;
    // Blocked so that the handler runs once, by the call below, and not a second time when
    // setValue changes the value.
    const QSignalBlocker blocker(HScroll1());
    HScroll1()->setValue(static_cast<int>(Declaration_Module::TimeIntRP));
    // Readout and delay follow the slider even when its value did not move.
    HScroll1_ValueChanged();
}

void M_REC::HScroll1_ValueChanged()
{
    if (!m_receive || !m_receive->receivesUserBanks())
        return;
    // One step is 10 mS: 25 on the slider reads "250 mS", and the range 1..100 covers 10 to 1000
    // mS.
    const int value = HScroll1()->value();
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
    TransferWindow::closeEvent(event);
}

void M_REC::Event_Close()
{
    // Without a receive there is no object to end the exchange, so the shared type is reset here
    // directly.
    if (m_receive)
        m_receive->close();
    else
        TransferLink::Receive_TYPE = 0;
}
