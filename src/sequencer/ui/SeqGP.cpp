/*
 * Keeps one top-level window around a SeqEditCon and links it to the rest of the program. The
 * constructor records the window in g_window and the destructor clears it, so existing() gives
 * null while none exists. The hooks look the window up at each call and do nothing without it.
 * ShowMe restores the bounds that closeEvent stored, sizes the editor, then loads the layer, all
 * before the window becomes visible.
 */
#include "sequencer/ui/SeqGP.h"

#include "midi/MidiHooks.h"
#include "model/ProgramDisplayHooks.h"
#include "model/newUpdateModule.h"
#include "sequencer/Seqen_Module.h"
#include "sequencer/SequencerHooks.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/SeqPFun.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Surface_Control.h"

#include <QCloseEvent>
#include <QImage>
#include <QPainter>

namespace {

SeqGP *g_window = nullptr;

} // namespace

SeqGP *SeqGP::existing()
{
    return g_window;
}

SeqGP *SeqGP::instance()
{
    // The result of new is not kept because the constructor stores it in g_window.
    if (!g_window)
        new SeqGP();
    return g_window;
}

SeqGP::SeqGP()
    : QWidget(nullptr, Qt::Window)
{
    // Set before the editor is made, so a hook that fires during its construction finds this
    // window with SeqPE() still null; that is why the hooks test both.
    g_window = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(920, 700);
    // Small enough for a small screen, large enough for every control of the editor.
    setMinimumSize(SeqEditCon::MinimumWidth, SeqEditCon::MinimumHeight);
    // The starting height of 700 is also the greatest, so the window can grow only in width.
    setMaximumSize(3200, 700);
    Seqen_Module::SeqWin_ON = true;
    m_editor = new SeqEditCon(this);
    m_editor->setObjectName(QStringLiteral("SeqPE"));
    m_editor->setVisible(false);
}

SeqGP::~SeqGP()
{
    if (g_window == this) {
        g_window = nullptr;
        Seqen_Module::SeqWin_ON = false;
    }
}

void SeqGP::installHooks()
{
    sequencerHooks().showCurrentTrack.set([] {
        // The editor's own opening selects track 0 before the window holds it.
        if (SeqGP *w = existing(); w && w->SeqPE()) {
            w->SeqPE()->SetCurTrackButtons();
            w->SeqPE()->SetTracks();
        }
    });
    sequencerHooks().markFunctionRange.set([] {
        if (SeqGP *w = existing(); w && w->SeqPE()) {
            // The flag is set before the redraw, so that this drawing already shows the marked
            // range.
            w->SeqPE()->SqS_Surf()->HasStepsSelected = true;
            w->SeqPE()->SqS_Surf()->SET_SURFACE();
        }
    });
    midiHooks().runnerPulse.set([](int step) {
        if (SeqGP *w = existing(); w && w->SeqPE())
            w->SeqPE()->SHC()->runner_Pulse(step);
    });
    midiHooks().runnerStop.set([] {
        if (SeqGP *w = existing(); w && w->SeqPE())
            w->SeqPE()->SHC()->runner_Stop();
    });
    // The refresh keeps the layer last given to ShowMe.
    programDisplayHooks().refreshSequencerWindow.set([] {
        if (SeqGP *w = existing(); w && w->SeqPE())
            w->Sequencer_SetValue_All();
    });
}

void SeqGP::ShowMe(std::int64_t layer)
{
    Layer_ID = layer;
    using namespace newUpdateModule;
    // Four zeros mean that no bounds were stored yet, and the constructor's size stands. A window
    // closed at position 0, 0 still counts as stored through its width and height.
    if (SeqGP_Left != 0 || SeqGP_Top != 0 || SeqGP_Width != 0 || SeqGP_Height != 0)
        setGeometry(static_cast<int>(SeqGP_Left), static_cast<int>(SeqGP_Top),
                    static_cast<int>(SeqGP_Width), static_cast<int>(SeqGP_Height));
    ResizeMe();
    setWindowTitle(QStringLiteral("Poly Sequencer "));
    m_editor->Sequencer_SetValue_PS(layer);
    m_editor->Center_This(layer);
    if (!isVisible()) {
        // What the first paint would make on first use (pictures, backgrounds, the text
        // caches of its fonts) is made now, before the window shows: its first paint is then
        // as quick as any other.
        QImage scratch(size(), QImage::Format_RGB32);
        QPainter painter(&scratch);
        render(&painter);
    }
    show();
    raise();
    activateWindow();
}

// Also ends the hidden state in which the constructor leaves the editor.
void SeqGP::ResizeMe()
{
    m_editor->setGeometry(0, 0, width(), height());
    m_editor->setVisible(true);
}

void SeqGP::Sequencer_SetValue_All()
{
    m_editor->Sequencer_SetValue_PS(Layer_ID);
}

void SeqGP::closeEvent(QCloseEvent *event)
{
    // Deletion on close is deferred by Qt, so the flag is dropped here and does not wait for the
    // destructor.
    Seqen_Module::SeqWin_ON = false;
    // geometry() leaves out the window frame, as setGeometry in ShowMe does; frame coordinates
    // would shift the window at each reopening.
    const QRect bounds = geometry();
    newUpdateModule::SeqGP_Left = bounds.left();
    newUpdateModule::SeqGP_Top = bounds.top();
    newUpdateModule::SeqGP_Width = bounds.width();
    newUpdateModule::SeqGP_Height = bounds.height();
    if (newUpdateModule::SeqPFun_Win)
        if (SeqPFun *dialog = SeqPFun::existing())
            dialog->close();
    event->accept();
}

void SeqGP::resizeEvent(QResizeEvent *)
{
    ResizeMe();
}

void SeqGP::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x141618));
}

void SeqGP::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
}
