/*
 * Asks a question before programs are written to a bank, then shows the progress of the spool that
 * writes them. Each job sets the two question lines, resets the spool's backup, queues its
 * programs and enters the modal run. OK starts the spool, which reports back through the callbacks
 * set in connectSpool. Every way of closing meets in Event_Close, which m_closed lets closeEvent
 * run only once, and the modal run then deletes the window.
 */
#include "banks/ui/WinPrgSend.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/WinPrgSend_supportModule.h"
#include "controls/rev_Module.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "platform/core/Errors.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QuestionBox.h"
#include "platform/gui/SingleWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

namespace {

using rev_Module::systemFont;

QString qText(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// The lambda creates the window here because the constructor is private and only code of the class
// can reach it.
WinPrgSend &WinPrgSend::instance()
{
    return platform::SingleWindow<WinPrgSend>::openOr([] { return new WinPrgSend; });
}

WinPrgSend *WinPrgSend::openInstance()
{
    return platform::SingleWindow<WinPrgSend>::open();
}

// The order matters: the spool's callbacks use the labels and the list, and Event_Open reads the
// slider, so the controls must exist first.
WinPrgSend::WinPrgSend()
{
    setWindowTitle("Send");
    // A question first: a framed dialog with its title and no buttons of its own in the frame
    // (Cancel and Escape close it while nothing is being written).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Modal however it is shown: while the question waits or the spool writes, the other
    // windows take no input.
    setModal(true);
    setFixedSize(Width, FoldedHeight);
    CreateControls();
    connectSpool();
    Event_Open();
}

// Covers a window destroyed without a close event, which would not pass through Event_Close.
WinPrgSend::~WinPrgSend()
{
    platform::SingleWindow<WinPrgSend>::release(this);
}

void WinPrgSend::CreateControls()
{
    m_delay = new QSlider(Qt::Horizontal, this);
    m_delay->setGeometry(122, 121, 100, 16);
    // The range comes before the value: a new slider ends at 99 and would cut 150 down to that.
    m_delay->setRange(WinPrgSend_supportModule::SliderMinimum,
                      WinPrgSend_supportModule::SliderMaximum);
    m_delay->setValue(150);
    m_delay->setSingleStep(1);
    m_delay->setPageStep(20);
    // The value changes when the handle is let go, not at each step of a drag, so TM_ValueChanged
    // stores just the final delay.
    m_delay->setTracking(false);
    m_delay->setTickPosition(QSlider::NoTicks);
    connect(m_delay, &QSlider::valueChanged, this, [this] { TM_ValueChanged(); });

    // A button that serves as a readout: its click is connected to nothing and it takes no focus.
    // Event_Open replaces the starting text.
    m_delayReadout = new QPushButton("100 mS", this);
    m_delayReadout->setGeometry(234, 115, 80, 22);
    m_delayReadout->setAutoDefault(false);
    m_delayReadout->setFocusPolicy(Qt::NoFocus);

    m_list = new QListWidget(this);
    m_list->setGeometry(20, 149, 409, 189);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // a_More does not touch this button. At y = 350 it lies outside the folded window, 90 high,
    // and otherwise the spool decides through doneVisible whether it shows.
    m_done = new QPushButton("DONE", this);
    m_done->setGeometry(178, 350, 80, 22);
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, [this] { ButDone_Action(); });

    m_labelA = new QLabel("-", this);
    m_labelA->setGeometry(0, 5, 436, 17);
    m_labelA->setAlignment(Qt::AlignCenter);
    m_labelA->setWordWrap(true);
    m_labelA->setFont(systemFont(12));

    m_cancel = new QPushButton("&Cancel", this);
    m_cancel->setGeometry(274, 62, 75, 20);
    m_cancel->setFont(systemFont(11));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { PushCAN_Action(); });

    m_more = new QPushButton("&More", this);
    m_more->setGeometry(13, 62, 75, 20);
    m_more->setFont(systemFont(11));
    m_more->setAutoDefault(false);
    connect(m_more, &QPushButton::clicked, this, [this] { PushMORE_Action(); });

    m_ok = new QPushButton("&OK", this);
    m_ok->setGeometry(361, 62, 75, 20);
    m_ok->setFont(systemFont(11));
    // Return presses OK. The other buttons have autoDefault off, or the one with the focus would
    // become the default in its place.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { PushOK_Action(); });

    m_labelB = new QLabel("-", this);
    m_labelB->setGeometry(0, 32, 436, 18);
    m_labelB->setAlignment(Qt::AlignCenter);
    m_labelB->setWordWrap(true);
    m_labelB->setFont(systemFont(12));

    m_interval = new QLabel("Interval ", this);
    m_interval->setGeometry(36, 116, 74, 18);
    m_interval->setAlignment(Qt::AlignCenter);
    m_interval->setFont(systemFont(12));

    // Folded: the lower part waits for More.
    m_delay->setVisible(false);
    m_delayReadout->setVisible(false);
    m_list->setVisible(false);
}

void WinPrgSend::connectSpool()
{
    m_spool.labelA.set([this](const std::string &text) { m_labelA->setText(qText(text)); });
    m_spool.labelB.set([this](const std::string &text) { m_labelB->setText(qText(text)); });
    m_spool.listCleared.set([this] { m_list->clear(); });
    m_spool.rowAdded.set([this](const std::string &row) {
        m_list->addItem(qText(row));
        m_list->scrollToBottom();
    });
    m_spool.doneVisible.set([this](bool visible) { m_done->setVisible(visible); });
    // close() leads to Event_Close, which calls m_spool.close(), so the spool is entered again
    // from within its own callback.
    m_spool.closeRequested.set([this] { close(); });
}

void WinPrgSend::set_Boxes(const std::string &upper, const std::string &lower)
{
    m_labelA->setText(qText(upper));
    m_labelB->setText(qText(lower));
}

void WinPrgSend::EXE_PasteToProgramBank(std::int64_t bank, std::int64_t from, std::int64_t to,
                                        const std::string &caption, const std::string &text)
{
    set_Boxes(caption, text);
    m_spool.reset_BCKP();
    if (NewLibrary_Module::PLIB) {
        const auto &library = *NewLibrary_Module::PLIB;
        // The smaller of the two counts wins: with 100 entries in COPY and a COPY_COUNT of 3, the
        // first three programs are queued. They go in as a new vector, apart from the library's
        // own.
        const auto count = std::min<std::size_t>(library.COPY.size(),
                                                 static_cast<std::size_t>(library.COPY_COUNT));
        m_spool.queuePaste(
            bank, from, to,
            std::vector<ULK_Program>(library.COPY.begin(),
                                     library.COPY.begin() + static_cast<std::ptrdiff_t>(count)));
    }
    runModally();
}

void WinPrgSend::EXE_WriteProgramsFromLib(std::int64_t bank, std::int64_t from, std::int64_t to,
                                          std::int64_t category, const std::string &caption,
                                          const std::string &text,
                                          const std::vector<std::int64_t> &indexes)
{
    set_Boxes(caption, text);
    m_spool.reset_BCKP();
    // PLIB is looked up at each call of the lambda rather than captured, and an empty buffer
    // stands for a program when no library is there.
    m_spool.queueFromLibrary(
        bank, from, to, category, indexes, [](std::int64_t index, std::int64_t cat) {
            return NewLibrary_Module::PLIB ? NewLibrary_Module::PLIB->getItem(index, cat)
                                           : platform::ByteBuffer{};
        });
    runModally();
}

// One initial program is built first and serves all slots in the list. If that fails, the window
// closes before anything is queued and the modal run is never entered.
void WinPrgSend::EXE_Initialize_Programs_In_Bank(std::int64_t bank, const std::string &caption,
                                                 const std::string &text,
                                                 const std::vector<std::int64_t> &slotList)
{
    set_Boxes(caption, text);
    ULK_Program initial;
    try {
        initial.INITIALIZE();
    } catch (const platform::FileError &error) {
        // Nothing can be written without the initial program; the question says so.
        platform::tellUser(error.what());
        close();
        return;
    }
    m_spool.reset_BCKP();
    m_spool.queueInitialize(bank, slotList, initial);
    runModally();
}

void WinPrgSend::showQueued()
{
    m_ok->setVisible(true);
    show();
}

// The event loop inside exec may destroy the window, hence the guarded pointer before any member
// is touched again. A run that ended without a close event is closed here so that Event_Close
// still does its work. Deletion is deferred because the job that called this method is still
// running on the object.
void WinPrgSend::runModally()
{
    QPointer<WinPrgSend> self(this);
    platform::frameAboveOpener(*this);
    // Shown by the modal run alone: a window shown before it would not be modal.
    m_ok->setVisible(true);
    platform::ModalRun::exec(*this);
    if (self) {
        if (!m_closed)
            close();
        deleteLater();
    }
}

// The fold state is kept in the spool, where isMore() also reads it. Only the height changes,
// between 90 and 400.
void WinPrgSend::a_More(bool unfold)
{
    m_spool.isMore = unfold;
    m_delay->setVisible(unfold);
    m_delayReadout->setVisible(unfold);
    m_list->setVisible(unfold);
    setFixedSize(Width, unfold ? UnfoldedHeight : FoldedHeight);
}

void WinPrgSend::PushMORE_Action()
{
    a_More(!m_spool.isMore);
}

// Shared by the Cancel button, Escape and a click on the window. While a write is pending it does
// nothing.
void WinPrgSend::PushCAN_Action()
{
    if (!m_spool.writePending())
        close();
}

// A press on a plain text label is passed on to the window, so clicking the question itself also
// cancels. The base call after a close is possible because deletion is deferred.
void WinPrgSend::mousePressEvent(QMouseEvent *event)
{
    PushCAN_Action();
    QDialog::mousePressEvent(event);
}

void WinPrgSend::keyPressEvent(QKeyEvent *event)
{
    // Escape answers the question as Cancel does: nothing is written, and a write under way
    // goes on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The base class is left out here: QDialog answers Escape by rejecting the dialog, which
        // would hide it even during a write.
        event->accept();
        PushCAN_Action();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WinPrgSend::PushOK_Action()
{
    m_delayReadout->setText(QString::number(m_delay->value()) + " mS");
    m_spool.Transmit_Start_PRG();
}

void WinPrgSend::ButDone_Action()
{
    m_spool.Transmit_Stop_Prg();
}

void WinPrgSend::Event_Open()
{
    // Without the blocker, setValue would run TM_ValueChanged and store the slider's value,
    // limited to its range, over the adopted period. The readout is therefore refreshed by hand.
    const QSignalBlocker blocker(m_delay);
    m_delay->setValue(WinPrgSend_supportModule::Adopt_Period(m_delay->value()));
    showDelay();
}

void WinPrgSend::TM_ValueChanged()
{
    // The period belongs to the module, not to this window, so the chosen delay is still there for
    // the next window.
    WinPrgSend_supportModule::TimerSpoolPeriod = m_delay->value();
    showDelay();
}

void WinPrgSend::showDelay()
{
    m_delayReadout->setText(QString::number(WinPrgSend_supportModule::TimerSpoolPeriod) + " mS");
}

void WinPrgSend::closeEvent(QCloseEvent *event)
{
    if (!m_closed)
        Event_Close();
    QDialog::closeEvent(event);
}

void WinPrgSend::Event_Close()
{
    // Set before the spool is closed, so that a close request coming back from it does not run
    // this method again.
    m_closed = true;
    // Released now rather than at deletion, which comes later from the event loop; a job started
    // in between must get a new window.
    platform::SingleWindow<WinPrgSend>::release(this);
    m_spool.close();
    sysexHooks().updateProgramBanks(Program_Module::Cur_SBn);
}
