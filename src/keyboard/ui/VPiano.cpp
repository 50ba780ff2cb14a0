/*
 * Turns presses on the drawn keys and moves of the two wheels into MIDI messages, and moves of a
 * pop-up slider into the channel, velocity and octave used for them. A key number becomes a note
 * by adding Transp and goes out through FirePiano, which records the channel in m_sounding for the
 * matching note-off. lightKey goes the other way, subtracting Transp to light a key without
 * sending a message itself. Adj tells which setting the slider writes. The constructor must build
 * the controls before it connects them and before Event_Open fills the labels.
 */
#include "keyboard/ui/VPiano.h"

#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/GrandPiano_Class.h"
#include "keyboard/ui/ParameterP.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/CaptionModule.h"
#include "midi/MIDI_Module.h"
#include "platform/gui/AppShell.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSlider>

namespace {

// Holds the one window. The QPointer turns null by itself when the window is deleted, so after
// destroy() the next instance() builds a new one instead of using a dead pointer.
QPointer<VPiano> &current()
{
    static QPointer<VPiano> window;
    return window;
}

constexpr int defaultWidth = 973;
constexpr int fixedHeight = 124;
constexpr int narrowest = 200;
constexpr int widest = 1480;
// These colours have no alpha part. They are turned into opaque colours by QColor::fromRgb, which
// ignores alpha; QColor::fromRgba would make them invisible.
constexpr QRgb background = 0x292929;
constexpr QRgb labelColour = 0xA6A6FF;
constexpr QRgb statusColour = 0xD6D6D6;
constexpr int keyboardLeft = 70;
// Space the wheels and labels leave beside the keyboard.
constexpr int besideKeyboard = 146;
constexpr int labelsAfterKeyboard = 6;
constexpr int sliderAfterKeyboard = 54;
constexpr std::int64_t startOctave = 36;
constexpr int highestNote = 127;
constexpr int pitchWheelCentre = 64;

QLabel *makeLabel(QWidget *parent, const QRect &place, int pixelSize, QRgb colour)
{
    auto *label = new QLabel(parent);
    label->setGeometry(place);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

VPiano &VPiano::instance()
{
    if (!current()) {
        // current() is still null while the constructor runs, so nothing called from there may use
        // instance(): it would start building a second window.
        current() = new VPiano;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect placed(QPoint(0, 0), current()->size());
            placed.moveCenter(screen->availableGeometry().center());
            current()->move(placed.topLeft());
        }
        current()->show();
    }
    return *current();
}

VPiano *VPiano::existing()
{
    return current().data();
}

void VPiano::showPiano()
{
    // The flag is set by Event_Open and is not cleared by destroy(), so the pointer has to be
    // tested as well.
    if (!Key_Piano_Module::VPiano_Win || !current()) {
        instance();
        return;
    }
    current()->show();
    current()->raise();
    current()->activateWindow();
}

void VPiano::destroy()
{
    delete current().data();
}

VPiano::VPiano()
    : QWidget(nullptr)
{
    Layout();
    CreateControls();
    connectControls();
    Event_Open();
}

void VPiano::Layout()
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("V-Piano"));
    resize(defaultWidth, fixedHeight);
    setMinimumSize(narrowest, fixedHeight);
    setMaximumSize(widest, fixedHeight);
    setFocusPolicy(Qt::StrongFocus);
}

void VPiano::CreateControls()
{
    m_grandP = new GrandPiano_Class(this);
    m_grandP->setGeometry(keyboardLeft, 11, 810, 92);
    m_grandP->DragMe = true;
    m_grandP->LastN = 0;
    m_grandP->xqx = 0;

    m_wheelC11 = new ParameterP(this);
    m_wheelC11->setGeometry(11, 13, 18, 90);
    // CntType must be set before the wheel's Event_Open below: it decides whether the wheel takes
    // its picture's size, works out its Range and, for pitch, starts at 64.
    m_wheelC11->CntType = ParameterP::PitchWheel;
    m_modC11 = new ParameterP(this);
    m_modC11->setGeometry(39, 13, 19, 90);
    m_modC11->CntType = ParameterP::ModulationWheel;

    m_midiBox = makeLabel(this, QRect(895, 40, 51, 13), 12, labelColour);
    m_midiBox->setToolTip(QStringLiteral("MIDI Channel"));
    m_labVol = makeLabel(this, QRect(895, 64, 53, 13), 12, labelColour);
    m_labVol->setToolTip(QStringLiteral("Piano Note Velocity"));
    m_labOct = makeLabel(this, QRect(895, 85, 53, 13), 12, labelColour);

    m_slid = new QSlider(Qt::Vertical, this);
    m_slid->setGeometry(943, 30, 30, 82);
    m_slid->setRange(0, 100);
    m_slid->setValue(0);
    m_slid->setSingleStep(1);
    m_slid->setPageStep(20);
    m_slid->setTracking(true);
    m_slid->setFocusPolicy(Qt::NoFocus);
    m_slid->hide();

    m_stat = makeLabel(this, QRect(keyboardLeft, 107, 346, 10), 10, statusColour);
    m_stat->setText(QStringLiteral("-"));

    m_grandP->Event_Open();
    m_wheelC11->Event_Open();
    m_modC11->Event_Open();
}

void VPiano::connectControls()
{
    connect(m_grandP, &GrandPiano_Class::Key_ON, this, &VPiano::GrandP_Key_ON);
    connect(m_grandP, &GrandPiano_Class::Key_OFF, this, &VPiano::GrandP_Key_OFF);
    connect(m_modC11, &ParameterP::ValueChanged, this, &VPiano::ModC11_ValueChanged);
    connect(m_wheelC11, &ParameterP::ValueChanged, this, &VPiano::WheelC11_ValueChanged);
    connect(m_wheelC11, &ParameterP::MouseUp, this, &VPiano::WheelC11_MouseUp);
    connect(m_slid, &QSlider::valueChanged, this, &VPiano::Slid_ValueChanged);
    // A plain QLabel has no signal for a click, so the labels' mouse events are caught in
    // eventFilter; the slider is watched there for the pointer leaving it.
    for (QWidget *watched : {static_cast<QWidget *>(m_midiBox), static_cast<QWidget *>(m_labVol),
                             static_cast<QWidget *>(m_labOct), static_cast<QWidget *>(m_slid)})
        watched->installEventFilter(this);
}

void VPiano::Event_Open()
{
    // With 36 the leftmost key plays note 36 and the label reads "Oct + 3".
    Transp = startOctave;
    m_labOct->setText(QStringLiteral(" Oct + %1").arg(Transp / 12));
    Key_Piano_Module::VPiano_Win = true;
    Event_Activate();
}

// Runs at opening and each time the window becomes active, so the labels pick up a channel or
// velocity changed elsewhere meanwhile. Channels are kept from 0 and shown from 1.
void VPiano::Event_Activate()
{
    m_labVol->setText(QStringLiteral("Vel.%1").arg(Key_Piano_Module::velocity()));
    m_midiBox->setText(QStringLiteral("Chn. %1").arg(Key_Piano_Module::channel() + 1));
    setFocus(Qt::ActiveWindowFocusReason);
}

void VPiano::FirePiano(std::int64_t note, std::int64_t velocity)
{
    // The range check also protects the index into m_sounding, which has 128 places.
    if (note < 0 || note > highestNote)
        return;
    const int channel = Key_Piano_Module::channel();
    MIDI_Module::Send_CC(0x90 + channel, static_cast<int>(note), static_cast<int>(velocity));
    m_sounding[static_cast<std::size_t>(note)] = {true, static_cast<int>(note), channel};
}

void VPiano::GrandP_Key_ON(std::int64_t key)
{
    // Key 24 at Transp 36 is note 60. At Transp 72 key 55 is note 127, and the keys to its right
    // stay silent and leave the status line alone.
    const std::int64_t note = key + Transp;
    if (note > highestNote)
        return;
    const int velocity = Key_Piano_Module::velocity();
    FirePiano(note, velocity);
    m_stat->setText(
        QStringLiteral("Play Chn: %1 Key: %2 Vel: %3")
            .arg(Key_Piano_Module::channel() + 1)
            .arg(QString::fromStdString(CaptionModule::KeyListCol(static_cast<int>(note))))
            .arg(velocity));
}

void VPiano::GrandP_Key_OFF(std::int64_t key)
{
    const std::int64_t note = key + Transp;
    if (note < 0 || note > highestNote)
        return;
    // A key this window played ends on the channel of its note-on; a key lit for an incoming
    // note ends on the editor's channel.
    Sounding &held = m_sounding[static_cast<std::size_t>(note)];
    const int channel = held.on ? held.channel : Key_Piano_Module::channel();
    // held refers to the array's own entry, so its channel has to be read before this clears it.
    held = {};
    MIDI_Module::Send_CC(0x80 + channel, static_cast<int>(note), 0);
}

void VPiano::ModC11_ValueChanged()
{
    m_stat->setText(QStringLiteral("Modul: %1").arg(m_modC11->Value));
    MIDI_Module::Send_CC(0xB0 + Key_Piano_Module::channel(), 1, static_cast<int>(m_modC11->Value));
}

void VPiano::WheelC11_ValueChanged()
{
    m_stat->setText(QStringLiteral("Pitch: %1").arg(m_wheelC11->Value));
    // The wheel sets the high seven bits of the bend only; the low byte goes first.
    MIDI_Module::Send_CC(0xE0 + Key_Piano_Module::channel(), 0,
                         static_cast<int>(m_wheelC11->Value));
}

void VPiano::WheelC11_MouseUp()
{
    // SetValue moves the thumb without raising ValueChanged, so the centred bend must be sent
    // separately. High byte 64 with low byte 0 is 64 * 128 = 8192, the middle of the 14-bit bend
    // range.
    m_wheelC11->SetValue(pitchWheelCentre);
    MIDI_Module::Send_CC(0xE0 + Key_Piano_Module::channel(), 0, pitchWheelCentre);
}

void VPiano::label_MouseUp(Role role)
{
    // With no role, the range and value changes below change nothing.
    Adj = NoRole;
    switch (role) {
    case ChannelRole:
        m_slid->setRange(0, 15);
        m_slid->setValue(Key_Piano_Module::channel());
        break;
    case VelocityRole:
        m_slid->setRange(0, 127);
        m_slid->setValue(Key_Piano_Module::velocity());
        break;
    case OctaveRole:
        m_slid->setRange(0, 6);
        m_slid->setValue(static_cast<int>(Transp / 12));
        break;
    case NoRole:
        return;
    }
    // The role is set only after the slider holds the new range and value. Going from velocity 100
    // to the channel, setRange(0, 15) first clamps the slider to 15 and signals it; with the role
    // already set, that would switch to channel 15 for a moment.
    Adj = role;
    m_slid->show();
}

void VPiano::Slid_ValueChanged()
{
    const int value = m_slid->value();
    switch (Adj) {
    case ChannelRole:
        Key_Piano_Module::MIDI_CH = value;
        m_midiBox->setText(QStringLiteral("Chn. %1").arg(value + 1));
        break;
    case VelocityRole:
        Key_Piano_Module::MIDIVolume = value;
        m_labVol->setText(QStringLiteral("Vel.%1").arg(value));
        break;
    case OctaveRole:
        // The slider's steps 0 to 6 become shifts of 0 to 72 semitones: step 5 gives Transp 60.
        Transp = value * 12;
        m_labOct->setText(QStringLiteral(" Oct + %1").arg(Transp / 12));
        break;
    default:
        break;
    }
}

// Adj keeps its role while the slider is hidden, until the next release on a label. Taking the
// focus back lets typed notes reach keyPressEvent.
void VPiano::Slid_MouseExit()
{
    m_slid->hide();
    setFocus(Qt::OtherFocusReason);
}

void VPiano::lightKey(std::int64_t note, bool on)
{
    // Notes below the leftmost key are dropped: at Transp 36, note 30 gives key -6.
    const std::int64_t key = note - Transp;
    if (key < 0 || key > highestNote)
        return;
    if (on)
        m_grandP->PaintKeyDN(key, true);
    else
        m_grandP->PaintKeyUP(key, true);
}

void VPiano::NoteON(std::int64_t note)
{
    lightKey(note, true);
}

void VPiano::NoteOFF(std::int64_t note)
{
    lightKey(note, false);
}

void VPiano::NoteON_R(std::int64_t note)
{
    lightKey(note, true);
}

void VPiano::NoteOFF_R(std::int64_t note)
{
    lightKey(note, false);
}

// Only widths and horizontal places change, as the window's height is fixed. At a width of 1000
// the keyboard becomes 854 wide and the labels move to 70 + 854 + 6 = 930.
void VPiano::ResizeMe()
{
    const int keyboardWidth = width() - besideKeyboard;
    m_grandP->resize(keyboardWidth, m_grandP->height());
    const int labels = keyboardLeft + keyboardWidth + labelsAfterKeyboard;
    for (QLabel *label : {m_midiBox, m_labOct, m_labVol})
        label->move(labels, label->y());
    m_slid->move(keyboardLeft + keyboardWidth + sliderAfterKeyboard, m_slid->y());
}

// Returns true when the close is to be refused. The window is then only hidden, so its octave and
// the wheels' values are still there when it is shown again.
bool VPiano::Event_CancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    hide();
    return true;
}

void VPiano::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes both on gaining and on losing activation; only a gain refreshes the labels
    // and takes the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void VPiano::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose(appShell().quitConfirmed()))
        event->ignore();
    else
        event->accept();
}

void VPiano::keyPressEvent(QKeyEvent *event)
{
    // Every key typed here is the window's: notes, octave and velocity keys, shortcuts.
    Key_Piano_Module::isShortcut(VirtualKeyboard::typedKey(*event), true);
    event->accept();
}

void VPiano::paintEvent(QPaintEvent * /*event*/)
{
    QPainter g(this);
    g.fillRect(rect(), QColor::fromRgb(background));
}

void VPiano::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout's places hold until the window is first resized by the user.
    if (event->oldSize().isValid())
        ResizeMe();
}

bool VPiano::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slid) {
        if (event->type() == QEvent::Leave)
            Slid_MouseExit();
        // Returning false lets the slider handle the event itself as well, so dragging still
        // works.
        return false;
    }
    const Role role = watched == m_midiBox  ? ChannelRole
                      : watched == m_labVol ? VelocityRole
                      : watched == m_labOct ? OctaveRole
                                            : NoRole;
    if (role == NoRole)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress)
        return true; // taken, so that the release arrives
    if (event->type() == QEvent::MouseButtonRelease) {
        label_MouseUp(role);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
