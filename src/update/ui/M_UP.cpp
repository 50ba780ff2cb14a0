#include "update/ui/M_UP.h"

#include "controls/rev_Module.h"
#include "midi/MIDI_Module.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/SingleWindow.h"
#include "update/OS_Update_Module.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

using rev_Module::systemFont;

QLabel *textLine(QWidget *parent, const char *text, QRect place)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

M_UP::Waits &M_UP::waits()
{
    static Waits values;
    return values;
}

M_UP &M_UP::instance()
{
    return platform::SingleWindow<M_UP>::openOr([] { return new M_UP; });
}

M_UP *M_UP::openInstance()
{
    return platform::SingleWindow<M_UP>::open();
}

M_UP::M_UP()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(Title));
    setFixedSize(481, 119);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setModal(true);
    CreateControls();
    m_timer1.setAction([this] { Timer1_Action(); });
    m_timerPause.setAction([this] { TimerPause_Action(); });
    m_timerE.setAction([this] { TimerE_Action(); });
}

M_UP::~M_UP()
{
    m_transfer.stop();
    platform::SingleWindow<M_UP>::release(this);
}

void M_UP::CreateControls()
{
    m_status = textLine(this, "---", QRect(43, 9, 396, 20));
    m_status->setObjectName("Stat");

    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("PushButton1");
    m_cancel->setGeometry(277, 38, 75, 20);
    m_cancel->setFont(systemFont(11));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    m_start = new QPushButton("Start", this);
    m_start->setObjectName("StartCom");
    m_start->setGeometry(364, 38, 75, 20);
    m_start->setFont(systemFont(11));
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, [this] { StartCom_Action(); });

    // Where the buttons are, which are hidden or locked while the update is sent.
    m_endingNote = textLine(this, "", QRect(43, 31, 309, 34));
    m_endingNote->setObjectName("EndingNote");
    m_endingNote->setWordWrap(true);
    m_endingNote->hide();
    // Left of the Close button, shown with it.
    m_againNote = textLine(this, SendAgain, QRect(43, 31, 226, 34));
    m_againNote->setObjectName("AgainNote");
    m_againNote->setWordWrap(true);
    m_againNote->hide();

    m_displayNote = textLine(this, "Monitor Orvane-6 LED display. It should count from 999 to 0.",
                             QRect(18, 70, 443, 20));
    m_usbNote = textLine(
        this,
        "If you are using USB cable, you may have to restart the editor after Orvane-6 reboots.",
        QRect(20, 91, 443, 20));
    // The note is longer than one line of the window: it wraps, and the window grows by the
    // lines it adds, so it is never cut mid-word.
    m_usbNote->setWordWrap(true);
    const int noteHeight = std::max(20, m_usbNote->heightForWidth(m_usbNote->width()));
    m_usbNote->resize(m_usbNote->width(), noteHeight);
    setFixedSize(width(), std::max(height(), m_usbNote->y() + noteHeight + 8));

    setTabOrder(m_start, m_cancel);
}

bool M_UP::Event_Open()
{
    if (!MIDI_Module::SYSEXSTR.empty())
        return true;
    platform::tellUser("Nothing loaded...");
    close();
    return false;
}

void M_UP::ShowModal()
{
    if (!Event_Open())
        return;
    // Gone only once the modal run is over, whatever closed it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    platform::ModalRun::exec(*this);
    delete this;
}

void M_UP::StartCom_Action()
{
    if (m_phase != Phase::Ready)
        return;
    if (!UpdateTransfer::canSend()) {
        m_status->setText(QString::fromUtf8(NoOutput));
        return;
    }
    m_start->setEnabled(false);
    m_cancel->setVisible(false);
    m_status->setText(QString::fromUtf8(Transmitting));
    m_phase = Phase::Starting;
    m_timer1.setPeriod(waits().start);
    m_timer1.setMode(platform::Timer::Mode::Single);
}

void M_UP::PushButton1_Action()
{
    close();
}

void M_UP::Timer1_Action()
{
    SendOS();
}

void M_UP::SendOS()
{
    const OS_Update_Module::UpdateCheck check =
        OS_Update_Module::Check_Update(MIDI_Module::SYSEXSTR, 0);
    std::vector<OS_Update_Module::Message> messages = check.messages;
    // The chooser hands over checked files only; anything else still goes out as it is, in
    // one piece.
    if (!check.accepted())
        messages = {{0, MIDI_Module::SYSEXSTR.size()}};
    m_phase = Phase::Sending;
    if (!m_transfer.start(MIDI_Module::SYSEXSTR, std::move(messages),
                          [this](UpdateTransfer::Outcome outcome) { sendFinished(outcome); }))
        sendFinished(UpdateTransfer::Outcome::OutputLost);
}

void M_UP::sendFinished(UpdateTransfer::Outcome outcome)
{
    showEnding({});
    if (outcome != UpdateTransfer::Outcome::Complete) {
        // Nothing more can reach the synthesizer, or what left may not have: say so and let the
        // user close the window. An update that may not have arrived is never shown complete.
        const bool lost = outcome == UpdateTransfer::Outcome::OutputLost;
        m_status->setText(QString::fromUtf8(lost ? OutputLost : MayNotHaveReached));
        m_againNote->setVisible(!lost);
        m_cancel->setText("Close");
        m_cancel->setVisible(true);
        m_phase = Phase::Finishing;
        return;
    }
    m_phase = Phase::Pausing;
    m_timerPause.setPeriod(waits().pause);
    m_timerPause.setMode(platform::Timer::Mode::Single);
}

void M_UP::TimerPause_Action()
{
    m_phase = Phase::Finishing;
    m_timerE.setPeriod(waits().end);
    m_timerE.setMode(platform::Timer::Mode::Single);
}

void M_UP::TimerE_Action()
{
    // Kind 0, an update from a file, is the only kind: the window ends here whatever the kind
    // says, so it can never stay open with both buttons locked.
    close();
}

void M_UP::reject()
{
    if (m_phase == Phase::Sending || m_phase == Phase::Pausing)
        return;
    m_timer1.setMode(platform::Timer::Mode::Off);
    m_timerPause.setMode(platform::Timer::Mode::Off);
    m_timerE.setMode(platform::Timer::Mode::Off);
    m_transfer.stop();
    QDialog::reject();
}

void M_UP::done(int result)
{
    if (m_phase == Phase::Sending)
        return;
    QDialog::done(result);
}

bool M_UP::updateUnderWay()
{
    const M_UP *open = openInstance();
    return open && open->m_phase == Phase::Sending;
}

std::size_t M_UP::messagesLeft()
{
    const M_UP *open = openInstance();
    return open ? open->m_transfer.messageCount() - open->m_transfer.sentMessages() : 0;
}

std::size_t M_UP::messagesInAll()
{
    const M_UP *open = openInstance();
    return open ? open->m_transfer.messageCount() : 0;
}

void M_UP::showEnding(const QString &text)
{
    if (m_phase != Phase::Sending && !text.isEmpty())
        return;
    m_endingNote->setText(text);
    m_endingNote->setVisible(!text.isEmpty());
}

void M_UP::keyPressEvent(QKeyEvent *event)
{
    // Escape presses neither button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
