#include "setup/ui/MIDI_IO.h"

#include "controls/msCheckClass.h"
#include "controls/rev_Module.h"
#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "platform/gui/ToolWindowKeys.h"
#include "setup/PGlobals_Module_G6.h"
#include "setup/ui/Global_Setup.h"
#include "setup/ui/MChannelClass.h"
#include "setup/ui/MSButton.h"
#include "setup/ui/MidiListClass.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<MIDI_IO> &theSetupWindow()
{
    static QPointer<MIDI_IO> window;
    return window;
}

const QColor offLineColour(0xFF, 0x59, 0x59);
const QColor noteColour(0xDF, 0xDF, 0xFF);

// Keeps the list handlers from acting while the window sets the selections itself.
class Busy
{
public:
    Busy() { Declarations::GONOT = true; }
    ~Busy() { Declarations::GONOT = false; }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;
};

void setTimer(platform::Timer &timer, int period, std::function<void()> action)
{
    timer.setPeriod(period);
    timer.setAction(std::move(action));
    timer.setMode(platform::Timer::Mode::Off);
}

} // namespace

MIDI_IO &MIDI_IO::instance()
{
    if (!theSetupWindow()) {
        auto *window = new MIDI_IO;
        theSetupWindow() = window;
        window->Event_Open();
    }
    return *theSetupWindow();
}

MIDI_IO *MIDI_IO::existing()
{
    return theSetupWindow().data();
}

void MIDI_IO::installHooks()
{
    auto &hooks = midiHooks();
    hooks.showMidiSetup.set([] {
        MIDI_IO &window = instance();
        window.show();
        window.raise();
        window.activateWindow();
    });
    // The window is built when first reached: shown from the menu or the view bar, or by the
    // first poll, whose "Not Connected" it blinks while it watches for the synthesizer's ports.
    // Until then the transport's own timers carry received parameters.
    hooks.setOffLine.set([] { instance().SetOffLine(); });
    // The main window goes off line: an open or hidden window says so too.
    hooks.synthesizerUnreachable.set([] {
        if (MIDI_IO *window = existing())
            window->SetOffLine();
    });
    hooks.chosenPortChanged.set([] {
        if (MIDI_IO *window = existing())
            window->listPortsIfChanged();
    });
    sysexHooks().setupWindowOnLine.set([] {
        if (MIDI_IO *window = existing())
            window->SetOnLine();
    });
}

MIDI_IO::MIDI_IO()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("MIDI Setup"));
    setFixedSize(604, 354);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    CreateControls();
    auto &hooks = midiHooks();
    hooks.startParameterTimer.set(
        [this] { m_parMidiTimer.setMode(platform::Timer::Mode::Single); });
    hooks.startVolumeTimer.set(
        [this] { m_volumeMidiTimer.setMode(platform::Timer::Mode::Single); });
}

MIDI_IO::~MIDI_IO()
{
    MIDI_Module::Win_MIDI_IO = 0;
    // The hooks would reach a window that is gone; the transport's own timers take over.
    auto &hooks = midiHooks();
    hooks.startParameterTimer.reset();
    hooks.startVolumeTimer.reset();
    hooks.setOffLine.reset();
    sysexHooks().setupWindowOnLine.reset();
}

QLabel *MIDI_IO::makeLabel(const QString &text, QRect place, int size, QColor colour,
                           Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(text, parent ? parent : this);
    label->setFont(rev_Module::systemFont(size));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    label->setAlignment(alignment);
    label->setGeometry(place);
    return label;
}

void MIDI_IO::CreateControls()
{
    m_welcl = new QPushButton(QStringLiteral("OK"), this);
    m_welcl->setGeometry(520, 325, 69, 20);
    m_welcl->setDefault(true);
    connect(m_welcl, &QPushButton::clicked, this, [this] { Welcl_Action(); });
    m_gtt = new QPushButton(QStringLiteral("Poll"), this);
    m_gtt->setGeometry(427, 324, 69, 20);
    m_gtt->setToolTip(QStringLiteral("Request  Device ID"));
    connect(m_gtt, &QPushButton::clicked, this, [this] { Gtt_Action(); });
    m_statC = makeLabel(QStringLiteral("-"), QRect(5, 8, 579, 17), 12, QColor(0xD5, 0xD5, 0xFF),
                        Qt::AlignHCenter | Qt::AlignVCenter);
    m_statC->setWordWrap(true);
    setTimer(m_winMidiTimer, 100, [] {});
    m_chanCap = makeLabel(QStringLiteral("MIDI Global Channel:"), QRect(35, 167, 122, 20), 12,
                          Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    // It ends where the channel selector begins, as wide as its whole text.
    m_chanCap->setGeometry(QRect(QPoint(0, 167), QPoint(156, 186))
                               .adjusted(156 - m_chanCap->sizeHint().width(), 0, 0, 0));
    setTimer(m_parMidiTimer, 10, [] { MIDI_Module::ParameterTimer_Action(); });
    m_cbIn = new MidiListClass(this);
    m_cbIn->setObjectName("cb_IN");
    connect(m_cbIn, &MidiListClass::Change, this, [this] { cb_IN_Change(); });
    m_cbOut = new MidiListClass(this);
    m_cbOut->setObjectName("CB_OUT");
    connect(m_cbOut, &MidiListClass::Change, this, [this] { CB_OUT_Change(); });
    m_cbKb = new MidiListClass(this);
    m_cbKb->setObjectName("CB_KB");
    connect(m_cbKb, &MidiListClass::Change, this, [this] { CB_KB_Change(); });
    m_statVip = makeLabel(QStringLiteral("Important : In order for the editor to control the "
                                         "Orvane-6 correctly set Global Settings."),
                          QRect(29, 199, 501, 16), 11, Qt::white, Qt::AlignLeft | Qt::AlignTop);
    m_statVip->setWordWrap(true);
    // The two notes end above Poll and OK: a label lying over a button takes its clicks.
    m_text2 = makeLabel(QStringLiteral("To control the Orvane-6 in real-time:\n\n"
                                       "MIDI Controller Enable:: ON\n"
                                       "MIDI Parameter Send: NRPN\n"
                                       "MIDI Parameter Receive:: NRPN\n\n"),
                        QRect(27, 240, 206, 73), 11, noteColour, Qt::AlignLeft | Qt::AlignTop);
    m_text4 = makeLabel(QStringLiteral("For data communication:\n\n"
                                       "MIDI Sysex Enable: ON\n"
                                       "MIDI Sysex Cable: USB or MIDI (depending on the "
                                       "connection)\n\n"),
                        QRect(255, 240, 318, 73), 11, noteColour, Qt::AlignLeft | Qt::AlignTop);
    m_text4->setWordWrap(true);
    m_gtt1 = new QPushButton(QStringLiteral("Global Settings"), m_text4);
    // Its place is given in window coordinates; the note label holds it.
    m_gtt1->setGeometry(431 - 255, 250 - 240, 103, 20);
    m_gtt1->setToolTip(QStringLiteral("Request  Device ID"));
    connect(m_gtt1, &QPushButton::clicked, this, [this] { Gtt1_Action(); });
    m_channel = new MChannelClass(this);
    m_channel->move(159, 169);
    connect(m_channel, &MChannelClass::Changed, this,
            [this](std::int64_t channel) { MChannel_Changed(channel); });
    m_chKbdLb = makeLabel(QStringLiteral("Activate MIDI Controller port"), QRect(665, 207, 213, 20),
                          12, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    m_clockLb =
        makeLabel(QStringLiteral("Enable MIDI Clock Thru to Midi Out"), QRect(665, 239, 213, 20),
                  12, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    m_chKbd = new msCheckClass(this);
    m_chKbd->setGeometry(631, 207, 20, 20);
    connect(m_chKbd, &msCheckClass::Clicked, this, [this] { ChKbd_Clicked(); });
    m_clock = new msCheckClass(this);
    m_clock->setGeometry(631, 247, 20, 20);
    connect(m_clock, &msCheckClass::Clicked, this, [this] { MIDIClock1_Clicked(); });
    setTimer(m_timerConn, 500, [this] { TimerConn_Action(); });
    m_timerConn.setMode(platform::Timer::Mode::Multiple);
    const auto makeTab = [this](const QString &caption, int left, std::int64_t command) {
        auto *tab = new MSButton(this);
        tab->setGeometry(left, 31, 198, 16);
        tab->Caption = caption;
        tab->Style = 16;
        tab->CommandFlag = command;
        tab->FontSize = 12;
        tab->Event_Open();
        return tab;
    };
    m_tab1 = makeTab(QStringLiteral("MIDI PORTS"), 1, 0);
    connect(m_tab1, &MSButton::Changed, this, [this] { SetViews(0); });
    m_tab2 = makeTab(QStringLiteral("MIDI IN - KEYBOARD CONTROLLER"), 202, 1);
    connect(m_tab2, &MSButton::Changed, this, [this] { SetViews(1); });
    m_tab3 = makeTab(QString(), 403, 1);
    m_cbiLb = makeLabel(QStringLiteral("MIDI IN PORT"), QRect(8, 57, 170, 20), 12, Qt::white,
                        Qt::AlignHCenter | Qt::AlignVCenter);
    m_cboLb = makeLabel(QStringLiteral("MIDI OUT PORT"), QRect(155, 57, 170, 20), 12, Qt::white,
                        Qt::AlignHCenter | Qt::AlignVCenter);
    m_cbkLb = makeLabel(QStringLiteral("MIDI IN (Midi Controller) "), QRect(332, 57, 170, 20), 12,
                        Qt::white, Qt::AlignHCenter | Qt::AlignVCenter);
    // Beside the keyboard list, below the two switches, above the channel's line.
    m_keyboardNote = makeLabel(QString(), QRect(350, 156, 240, 56), 11, offLineColour,
                               Qt::AlignLeft | Qt::AlignTop);
    m_keyboardNote->setWordWrap(true);
    setTimer(m_volumeMidiTimer, 10, [] { MIDI_Module::VolumeTimer_Action(); });
}

void MIDI_IO::Event_Open()
{
    MIDI_Module::Win_MIDI_IO = 1;
    m_clock->SetValue(MIDI_Module::ClockOn);
    m_channel->Event_Open();
    m_channel->SetChannel(TransferLink::midiChannel() + 1);
    SetViews(0);
}

void MIDI_IO::Event_Activate()
{
    {
        const Busy busy;
        m_chKbd->SetValue(!MIDI_Module::MIDI_KBD_STRING.empty());
    }
    // The global page and the piano window change the channel while this window waits.
    m_channel->SetChannel(TransferLink::midiChannel() + 1);
    DisplayDevices();
}

void MIDI_IO::DisplayDevices()
{
    listPorts();
    MIDI_Module::Poll();
}

namespace {

bool listedIn(const std::string &name, const decltype(MIDI_Module::MIDIPORT_IN_NAME) &names,
              int count)
{
    for (int n = 1; n <= count; ++n)
        if (MIDI_Port_Module::sameName(name, names[static_cast<std::size_t>(n)]))
            return true;
    return false;
}

} // namespace

std::vector<std::string> MIDI_IO::missingPorts(bool output, const MidiListClass &shown)
{
    using namespace MIDI_Module;
    // The port chosen in this direction; and the port chosen in the other direction where this
    // list showed a port of its name that has gone: the user who chose a synthesizer's port just
    // after it went can still choose its port of this direction.
    const std::string &own = output ? MIDI_OUT_STRING : MIDI_IN_STRING;
    const std::string &other = output ? MIDI_IN_STRING : MIDI_OUT_STRING;
    const auto there = [](const std::string &name, bool asOutput) {
        return asOutput ? listedIn(name, MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT)
                        : listedIn(name, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT);
    };
    std::vector<std::string> missing;
    if (!own.empty() && !there(own, output))
        missing.push_back(own);
    if (!other.empty() && shown.rowOf(other) >= 0 && !there(other, output) &&
        !MIDI_Port_Module::sameName(other, own))
        missing.push_back(other);
    return missing;
}

std::vector<std::string> MIDI_IO::missingKeyboard()
{
    using namespace MIDI_Module;
    if (MIDI_KBD_STRING.empty() || listedIn(MIDI_KBD_STRING, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT))
        return {};
    return {MIDI_KBD_STRING};
}

void MIDI_IO::listPorts()
{
    using namespace MIDI_Module;
    MIDI_Port_Module::GetDeviceNames();
    {
        const Busy busy;
        // A chosen port that is not there stays listed, marked, until another is chosen.
        const std::vector<std::string> missingIn = missingPorts(false, *m_cbIn);
        const std::vector<std::string> missingOut = missingPorts(true, *m_cbOut);
        m_cbKb->Set_Ports_In();
        m_cbIn->Set_Ports_In();
        m_cbOut->Set_Ports_Out();
        for (const std::string &name : missingIn)
            m_cbIn->addMissingRow(name);
        for (const std::string &name : missingOut)
            m_cbOut->addMissingRow(name);
        // The keyboard chosen stays shown, also while its port is not there.
        for (const std::string &name : missingKeyboard())
            m_cbKb->addMissingRow(name);
        // The row of the chosen port: the port open, told apart from others of its name (two
        // interfaces of one model); else the row its number gives where that row carries its
        // name; else the first of its name, since the numbers of an earlier listing may have
        // moved.
        const auto select = [](MidiListClass &list, const std::string &name, int &number,
                               int open) {
            int row = open;
            if (!list.isThere(row))
                row = list.isThere(number) &&
                              MIDI_Port_Module::sameName(
                                  list.PortName[static_cast<std::size_t>(number)], name)
                          ? number
                          : list.rowOf(name);
            list.selectRow(row);
            if (list.isThere(row))
                number = row;
            return row >= 0;
        };
        select(*m_cbIn, MIDI_IN_STRING, MIDI_IN_NUMBER, MIDI_Port_Module::inputPortNumber());
        const bool keyboard =
            !MIDI_KBD_STRING.empty() && select(*m_cbKb, MIDI_KBD_STRING, MIDI_KBD_NUMBER,
                                               MIDI_Port_Module::keyboardPortNumber());
        if (!keyboard)
            m_cbKb->selectRow(-1);
        // A keyboard remembered on the port that is now the synthesizer's input does not play
        // (see MIDI_KBD_ACTIVATE): shown off, and said why.
        const bool refused = keyboard && !MIDI_Port_Module::isKeyboardOpen() &&
                             isSynthesizerInputPort(m_cbKb->selectedRow());
        m_chKbd->SetValue(keyboard && !refused);
        sayWhyNoKeyboard(refused ? MIDI_KBD_STRING : std::string());
        select(*m_cbOut, MIDI_OUT_STRING, MIDI_OUT_NUMBER, NoPort);
    }
}

bool MIDI_IO::DeviceList_Changed() const
{
    // The watch reads the system's lists too, when it connects a port that came back: what the
    // window shows is compared with them as well.
    return MIDI_Port_Module::portCountsChanged() || !m_cbIn->showsPortsIn() ||
           !m_cbKb->showsPortsIn() || !m_cbOut->showsPortsOut() ||
           m_cbIn->missingNames() != missingPorts(false, *m_cbIn) ||
           m_cbOut->missingNames() != missingPorts(true, *m_cbOut) ||
           m_cbKb->missingNames() != missingKeyboard();
}

void MIDI_IO::cb_IN_Change()
{
    const int row = m_cbIn->selectedRow();
    if (Declarations::GONOT || row < 0)
        return;
    if (!m_cbIn->isThere(row)) {
        MIDI_Port_Module::chooseMissingInput(m_cbIn->PortName[static_cast<std::size_t>(row)]);
        MIDI_Module::Poll();
        return;
    }
    MIDI_Module::MIDI_IN_NUMBER = row;
    // What was said of the keyboard concerned the input chosen before.
    sayWhyNoKeyboard({});
    // One port is never open twice (no MIDI loop): the keyboard gives way to the synthesizer
    // and is shown off from now on. The port itself, not its name: another interface of the
    // same model stays the keyboard.
    if (MIDI_Port_Module::keyboardPortNumber() == row) {
        MIDI_Port_Module::MIDI_KBD_DEACTIVATE();
        MIDI_Module::MIDI_KBD_STRING.clear();
        MIDI_Module::MIDI_KBD_NUMBER = -1;
        const Busy busy;
        m_cbKb->selectRow(-1);
        m_chKbd->SetValue(false);
    }
    MIDI_Port_Module::MIDI_IN_ACTIVATE();
    MIDI_Module::Poll();
}

void MIDI_IO::CB_OUT_Change()
{
    const int row = m_cbOut->selectedRow();
    if (Declarations::GONOT || row < 0)
        return;
    if (!m_cbOut->isThere(row)) {
        MIDI_Port_Module::chooseMissingOutput(m_cbOut->PortName[static_cast<std::size_t>(row)]);
        MIDI_Module::Poll();
        return;
    }
    MIDI_Module::MIDI_OUT_NUMBER = row;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
    MIDI_Module::Poll();
}

void MIDI_IO::CB_KB_Change()
{
    const int row = m_cbKb->selectedRow();
    if (Declarations::GONOT || row < 0)
        return;
    if (isSynthesizerInputPort(row)) {
        refuseKeyboard(row);
        return;
    }
    sayWhyNoKeyboard({});
    if (m_chKbd->mValue) {
        chooseKeyboard(row);
    } else {
        MIDI_Port_Module::MIDI_KBD_DEACTIVATE();
        MIDI_Module::MIDI_KBD_STRING.clear();
    }
}

void MIDI_IO::ChKbd_Clicked()
{
    const int row = m_cbKb->selectedRow();
    // Activate is never shown on over nothing to open: no row, or the synthesizer's own input
    // (said why).
    if (m_chKbd->mValue && row >= 0 && isSynthesizerInputPort(row)) {
        refuseKeyboard(row);
        return;
    }
    if (m_chKbd->mValue && row < 0) {
        m_chKbd->SetValue(false);
        return;
    }
    sayWhyNoKeyboard({});
    if (row < 0)
        return;
    if (m_chKbd->mValue) {
        chooseKeyboard(row);
    } else {
        MIDI_Port_Module::MIDI_KBD_DEACTIVATE();
        MIDI_Module::MIDI_KBD_STRING.clear();
        // Off stays off at the next opening of the window.
        MIDI_Module::MIDI_KBD_NUMBER = -1;
    }
}

bool MIDI_IO::isSynthesizerInputPort(int keyboardRow) const
{
    // Both lists are filled from one listing, so rows of listed ports are the same ports; a row
    // of a port not there names no port at all (the synthesizer's input and the keyboard both
    // gone show theirs on the same row).
    const int input = m_cbIn->selectedRow();
    return keyboardRow == input && m_cbKb->isThere(keyboardRow) && m_cbIn->isThere(input);
}

void MIDI_IO::refuseKeyboard(int row)
{
    // What plays is what the window shows: the keyboard chosen before plays no more, and off
    // stays off at the next opening of the window.
    MIDI_Port_Module::MIDI_KBD_DEACTIVATE();
    MIDI_Module::MIDI_KBD_STRING.clear();
    MIDI_Module::MIDI_KBD_NUMBER = MIDI_Module::NoPort;
    m_chKbd->SetValue(false);
    sayWhyNoKeyboard(m_cbKb->PortName[static_cast<std::size_t>(row)]);
}

void MIDI_IO::sayWhyNoKeyboard(const std::string &inputName)
{
    m_keyboardNote->setText(
        inputName.empty()
            ? QString()
            : QString::fromStdString("\"" + inputName +
                                     "\" is the synthesizer's MIDI input port: choose another "
                                     "port for the keyboard."));
}

void MIDI_IO::chooseKeyboard(int row)
{
    if (!m_cbKb->isThere(row)) {
        MIDI_Port_Module::chooseMissingKeyboard(m_cbKb->PortName[static_cast<std::size_t>(row)]);
        return;
    }
    MIDI_Module::MIDI_KBD_NUMBER = row;
    MIDI_Port_Module::MIDI_KBD_ACTIVATE();
}

void MIDI_IO::MIDIClock1_Clicked()
{
    MIDI_Module::ClockOn = m_clock->mValue;
}

void MIDI_IO::MChannel_Changed(std::int64_t channel)
{
    PGlobals_Module_G6::SetMidiChan(channel);
}

void MIDI_IO::Welcl_Action()
{
    hide();
}

void MIDI_IO::Gtt_Action()
{
    // The ports may have gone since the last listing (the synthesizer switched off): the lists
    // and the selections follow what there is now, and the poll ends the listing.
    DisplayDevices();
}

void MIDI_IO::Gtt1_Action()
{
    Global_Setup &note = Global_Setup::instance();
    note.show();
    note.raise();
    note.activateWindow();
}

void MIDI_IO::setStatus(QColor colour, bool bold)
{
    QPalette colours = m_statC->palette();
    colours.setColor(QPalette::WindowText, colour);
    m_statC->setPalette(colours);
    QFont font = m_statC->font();
    font.setBold(bold);
    m_statC->setFont(font);
}

void MIDI_IO::SetOffLine()
{
    m_statC->setVisible(true);
    m_statC->setText(QStringLiteral("Not Connected"));
    setStatus(offLineColour, true);
    m_timerConn.setMode(platform::Timer::Mode::Multiple);
}

void MIDI_IO::SetOnLine()
{
    m_statC->setVisible(true);
    m_statC->setText(QStringLiteral("OSTRANELLE:  Orvane-6 ON-LINE"));
    setStatus(Qt::white, false);
    m_timerConn.setMode(platform::Timer::Mode::Off);
    // On line through ports the watch connected again: the lists show them, chosen.
    listPortsIfChanged();
}

void MIDI_IO::listPortsIfChanged()
{
    if (isVisible() && DeviceList_Changed())
        listPorts();
}

void MIDI_IO::TimerConn_Action()
{
    // An answer other than the global dump's (an edit buffer) shows the main window on line.
    if (m_statC->text().startsWith(QLatin1Char('N')) && TransferLink::isOnLine()) {
        SetOnLine();
        return;
    }
    if (!m_statC->text().startsWith(QLatin1Char('N'))) {
        setStatus(Qt::white, false);
        m_statC->setVisible(true);
        m_timerConn.setMode(platform::Timer::Mode::Off);
        return;
    }
    m_statC->setVisible(!m_statC->isVisible());
    if (DeviceList_Changed())
        DisplayDevices();
}

void MIDI_IO::SetViews(std::int64_t mode)
{
    for (MSButton *tab : {m_tab1, m_tab2, m_tab3})
        tab->move(tab->x(), 24);
    m_statC->setGeometry(m_statC->x(), 3, m_statC->width(), 18);
    m_chanCap->move(27, 180);
    m_channel->move(152, 180);
    m_statVip->move(27, 214);
    for (QWidget *list : {static_cast<QWidget *>(m_cbIn), static_cast<QWidget *>(m_cbOut),
                          static_cast<QWidget *>(m_cbKb)})
        list->resize(270, 100);
    for (QLabel *caption : {m_cbiLb, m_cboLb, m_cbkLb})
        caption->resize(270, 20);
    const auto park = [](QWidget *w, int left, int top) {
        w->move(left, top);
        w->setVisible(false);
    };
    park(m_cbIn, m_cbIn->x(), -156);
    park(m_cbOut, m_cbOut->x(), -156);
    park(m_cbiLb, m_cbiLb->x(), -176);
    park(m_cboLb, m_cboLb->x(), -176);
    park(m_cbKb, m_cbKb->x(), -1156);
    park(m_cbkLb, m_cbkLb->x(), -196);
    park(m_chKbd, -1350, m_chKbd->y());
    park(m_clock, m_clock->x(), -1128);
    park(m_chKbdLb, -1350, m_chKbdLb->y());
    park(m_clockLb, m_clockLb->x(), -1128);
    park(m_keyboardNote, m_keyboardNote->x(), -1128);
    const auto place = [](QWidget *w, int left, int top) {
        w->move(left, top);
        w->setVisible(true);
    };
    if (mode == 0) {
        place(m_cbiLb, 20, 44);
        place(m_cboLb, 302, 44);
        place(m_cbIn, 20, 70);
        place(m_cbOut, 302, 70);
    } else if (mode == 1) {
        place(m_cbKb, 20, 70);
        place(m_cbkLb, 20, 44);
        place(m_chKbd, 350, 90);
        place(m_clock, 350, 128);
        place(m_chKbdLb, 380, 90);
        place(m_clockLb, 380, 128);
        place(m_keyboardNote, 350, 156);
    }
}

bool MIDI_IO::darkMode() const
{
    // Qt 6.4 has no colour-scheme query; a dark window colour means a dark scheme.
    return palette().color(QPalette::Window).lightness() < 128;
}

void MIDI_IO::Event_Paint(QPainter &g)
{
    if (!darkMode())
        g.fillRect(QRect(0, 0, width(), height()), QColor(0x41, 0x41, 0x41));
}

void MIDI_IO::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void MIDI_IO::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every showing lists the ports afresh, also where the window system does not make the
    // window active; the activation that usually follows a showing does not list them twice.
    Event_Activate();
    m_listedAtShow = true;
}

void MIDI_IO::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_listedAtShow = false;
}

void MIDI_IO::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Back from another window: ports may have come or gone and the channel changed.
    if (isActiveWindow() && !m_listedAtShow)
        Event_Activate();
    m_listedAtShow = false;
}

void MIDI_IO::closeEvent(QCloseEvent *event)
{
    // The window carries the receive timers: the close box only hides it.
    event->ignore();
    hide();
}

void MIDI_IO::keyPressEvent(QKeyEvent *event)
{
    // Every choice is in force as it is made: closing keeps them, as OK does.
    if (!ToolWindowKeys::closeOnEscape(*this, *event))
        QWidget::keyPressEvent(event);
}
