/*
 * Shows a fixed help text in a single reusable window, with a caption line above a text field that
 * fills the rest. instance() builds the window through the private constructor and remembers it in
 * a shared pointer variable, which existing() reads without building anything. The constructor
 * fills the field from noteText() and routes its key presses through eventFilter(), while
 * resizeEvent() keeps the field fitted to the window.
 */
#include "setup/ui/Global_Setup.h"

#include "controls/rev_Module.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// QPointer turns null by itself when the window is destroyed, so a later instance() builds a new
// one instead of returning a dangling reference.
QPointer<Global_Setup> &theGlobalSetupWindow()
{
    static QPointer<Global_Setup> window;
    return window;
}

constexpr int textTop = 32;

} // namespace

Global_Setup &Global_Setup::instance()
{
    if (!theGlobalSetupWindow())
        theGlobalSetupWindow() = new Global_Setup;
    return *theGlobalSetupWindow();
}

// Null until instance() has run and again after the window is destroyed, so callers must check the
// result.
Global_Setup *Global_Setup::existing()
{
    return theGlobalSetupWindow().data();
}

Global_Setup::Global_Setup()
{
    // Closing only hides the window, so the next instance() returns the same one with its text and
    // size.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Orvane-6 Global Settings"));
    // The window is still hidden here, so Qt holds the resize event back until the first showing;
    // resizeEvent() uses m_text, which does not exist yet.
    resize(644, 419);
    // A height of at least 64 leaves the note 64 - 32 = 32 pixels, never a negative height.
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_label = new QLabel(QStringLiteral("From Orvane-6 Operation Manual:"), this);
    m_label->setFont(rev_Module::systemFont(14));
    m_label->setStyleSheet(QStringLiteral("color: #000000; background: transparent;"));
    m_label->setGeometry(6, 0, 365, 20);

    m_text = new QPlainTextEdit(this);
    m_text->setFont(rev_Module::systemFont(14));
    m_text->setStyleSheet(QStringLiteral("color: #000000; background: #FFFFFF;"));
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->installEventFilter(this);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setPlainText(noteText());
    // A starting place only: the field ends at 32 + 383 = 415 of 419, and the first resize event
    // stretches it to 387 high.
    m_text->setGeometry(0, textTop, 644, 383);
}

bool Global_Setup::eventFilter(QObject *watched, QEvent *event)
{
    // The note takes no tab characters; being the window's one field, Tab has nowhere to go.
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Global_Setup::resizeEvent(QResizeEvent *)
{
    m_text->setGeometry(0, textTop, width(), height() - textTop);
}

QString Global_Setup::noteText()
{
    return QStringLiteral(
        "To set a Global parameter:\n"
        "1. Press the GLOBALS button: once for the upper set of parameters, a second time for "
        "the lower set.\n"
        "2. Press the program selector button 0 to 9 of the parameter you want to change. The "
        "parameters are printed above the switches.\n"
        "3. Step through the settings with the BANK button (decrement) and the TENS button "
        "(increment).\n"
        "4. Press the GLOBALS button again to leave.\n"
        "\n"
        "Globals - Top Row\n"
        "\n"
        "0 Transpose: shifts the whole instrument up or down in semitones.\n"
        "\n"
        "1 Master Tune: fine tuning of the whole instrument.\n"
        "\n"
        "2 MIDI Channel: All, or 1 to 16. All receives on all 16 channels.\n"
        "\n"
        "3 MIDI Clock: Off, Out, In, Slave Thru, or In without Start/Stop. With In or Slave "
        "Thru and no clock arriving at the chosen input, the arpeggiator and the sequencer do "
        "not run.\n"
        "\n"
        "4 Clock Port: MIDI or USB, shown on the panel as MID and USB.\n"
        "\n"
        "5 Param Xmit: Off, CC or NR (NRPN). How changes of the front-panel controls are sent. "
        "NRPN carries every parameter over its whole range; CC is limited to 128 values. See "
        "the manual's list of CCs and NRPNs.\n"
        "\n"
        "6 Param Rcv: Off, CC or NR. How parameter changes are received; NRPN is preferred.\n"
        "\n"
        "7 MIDI Control: Off or On. On makes the instrument follow pitch wheel, mod wheel, "
        "pedal and volume controllers.\n"
        "\n"
        "8 MIDI Sysex: MID or USB. The cable for SysEx, which carries programs, alternative "
        "tunings and system updates.\n"
        "\n"
        "9 MIDI Out: MID or USB. The port for outgoing MIDI.\n");
}
