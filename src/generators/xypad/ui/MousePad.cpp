/*
 * Runs a single floating pad window whose pointer is the only state shared by the static
 * functions. showPad makes the window on demand through instance, and its constructor builds the
 * pad and then loads the saved record into it. Closing hides the window, so the same object serves
 * until destroy, and writeSettings stores the pad's state. Typed keys go to the shared shortcut
 * handler.
 */
#include "generators/xypad/ui/MousePad.h"

#include "files/AppUtilities.h"
#include "files/NewRejModule.h"
#include "generators/PadPresetClass.h"
#include "generators/ui/PadControl.h"
#include "generators/xypad/ui/PadFit.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "model/Declaration_Module.h"
#include "platform/gui/Declaration_Module_Windows.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

MousePad *thePadWindow = nullptr;

} // namespace

// The pointer is set only after the constructor returns, so code reached from the constructor sees
// existing() as null and must not call instance().
MousePad &MousePad::instance()
{
    if (!thePadWindow)
        thePadWindow = new MousePad;
    return *thePadWindow;
}

MousePad *MousePad::existing()
{
    return thePadWindow;
}

MousePad &MousePad::showPad()
{
    MousePad &window = instance();
    // Centred once; later calls leave the window where the user moved it.
    if (!window.m_placed) {
        window.m_placed = true;
        Declaration_Module::CenterWithSize(window);
    }
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

// If the pad was never made in this run, the settings file stays untouched.
void MousePad::writeSettings()
{
    if (thePadWindow)
        thePadWindow->File_Save_Pad();
}

void MousePad::destroy()
{
    delete thePadWindow;
}

MousePad::MousePad()
    : QWidget(nullptr, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MousePad"));
    setWindowTitle(QStringLiteral("X-Y Pad"));
    // The pad's "Timed reset" caption reads on the dark background.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    setPalette(colours);
    m_pad = new PadControl(this);
    m_pad->setObjectName(QStringLiteral("PadC"));
    PadFit::stackInOneColumn(*m_pad, 184);
    m_pad->setGeometry(9, 0, 184, 368);
    setFixedSize(204, 368);
    setFocusPolicy(Qt::StrongFocus);
    Event_Open();
}

// Clearing the pointer lets instance() build a new window after destroy().
MousePad::~MousePad()
{
    if (thePadWindow == this)
        thePadWindow = nullptr;
}

// A failed load leaves the pad in the state its own constructor gave it.
void MousePad::Event_Open()
{
    Declaration_Module::MousePad_ON = true;
    if (File_Load_Pad())
        m_pad->LoadPad(GF_PADSET);
}

// On false GF_PADSET is unchanged; a missing or empty file is no error and nothing is kept aside.
bool MousePad::File_Load_Pad()
{
    const std::optional<platform::ByteBuffer> bytes =
        AppUtilities::Preference_File_Load_Bin(FileName);
    if (!bytes || bytes->empty())
        return false;
    if (bytes->size() < PadPresetClass::RecordSize) {
        // Kept aside so that the quit's save does not write over the user's pad.
        NewRejModule::Keep_Aside_PREFER(FileName, "X-Y pad settings");
        return false;
    }
    // A longer file is accepted; its first record is the pad's.
    GF_PADSET.assign(bytes->begin(),
                     bytes->begin() + static_cast<std::ptrdiff_t>(PadPresetClass::RecordSize));
    return true;
}

// The record is taken from the pad first, so GF_PADSET matches what is written.
void MousePad::File_Save_Pad()
{
    GF_PADSET = m_pad->SavePad();
    AppUtilities::Preference_File_Save_Bin(FileName, GF_PADSET);
}

bool MousePad::Event_KeyDown(const std::string &key)
{
    Key_Piano_Module::isShortcut(key, true);
    // Every key is taken while the pad window is in front.
    return true;
}

void MousePad::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(0x29, 0x29, 0x29));
}

void MousePad::closeEvent(QCloseEvent *event)
{
    // The user's close only hides: the pad keeps its state for the run.
    event->ignore();
    hide();
}

void MousePad::keyPressEvent(QKeyEvent *event)
{
    Event_KeyDown(VirtualKeyboard::typedKey(*event));
    event->accept();
}

void MousePad::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event also comes on deactivation, hence the second test. Focus goes to the window itself
    // so that keyPressEvent gets the keys.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setFocus(Qt::ActiveWindowFocusReason);
}
