#include "editor/Q6_FunctionsModuleView.h"

#include "banks/ui/PRBK_cont.h"
#include "controls/ViewScroller.h"
#include "editor/Group_Voice_Module.h"
#include "editor/VoicesCont.h"
#include "editor/Wood_Class.h"
#include "generators/morpher/ui/MorpherCont.h"
#include "generators/ui/SndMutCont.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/SysexMessage.h"
#include "model/Declaration_Module.h"
#include "setup/ui/GlbWarning.h"
#include "setup/ui/Glob_Con.h"

#include <QLayout>

namespace Q6_FunctionsModule {

std::int64_t Display_Type = 0;

namespace {

constexpr std::int64_t bankView = 1;
constexpr std::int64_t editorView = 2;
constexpr std::int64_t morpherView = 3;
constexpr std::int64_t geneticsView = 4;
constexpr std::int64_t globalView = 6;

void scaleWood()
{
    for (const bool right : {false, true})
        if (Wood_Class *wood = Wood_Class::panel(right))
            wood->ScaleMe();
}

void hideVoice(VoicesCont &view)
{
    view.hide();
}

void ShowVoice(VoicesCont &view)
{
    view.show();
    view.setBounds(view.x(), view.y(), view.width(), view.height());
    scaleWood();
}

void hideBank()
{
    if (PRBK_cont *browser = PRBK_cont::current())
        browser->hide();
}

// The bank browser takes the editor's place too; it is built on its first showing.
void ShowBank()
{
    if (PRBK_cont *browser = bankPage())
        browser->show();
}

void hideMorpher()
{
    if (MorpherCont *morpher = MorpherCont::current())
        morpher->hideMorpher();
}

// The place the editor view fills, which the other views take in turn.
QWidget *viewPlace()
{
    VoicesCont *view = VoicesCont::current();
    return view ? view->parentWidget() : nullptr;
}

// A view made on its first showing joins the place's layout, hidden until it is shown.
void addToPlace(QWidget &view, QWidget &place)
{
    view.hide();
    if (place.layout())
        place.layout()->addWidget(&view);
}

// A view of fixed design joins the place in a holder that scrolls it where the place is smaller
// than the design, as the editor view scrolls its panel.
void addScrolledToPlace(QWidget &view, QWidget &place)
{
    view.hide();
    auto *holder = new ViewScroller(view, &place);
    if (place.layout())
        place.layout()->addWidget(holder);
}

// A view that takes the editor's place, built hidden there when first asked for.
template <typename View> View *viewInPlace(bool scrolled = false)
{
    if (View *view = View::current())
        return view;
    QWidget *place = viewPlace();
    if (!place)
        return nullptr;
    auto *view = new View(place);
    if (scrolled)
        addScrolledToPlace(*view, *place);
    else
        addToPlace(*view, *place);
    return view;
}

// The morpher takes the editor's place; it is made on its first showing.
void ShowMorpher()
{
    QWidget *place = viewPlace();
    if (!place)
        return;
    MorpherCont *morpher = MorpherCont::current();
    if (!morpher) {
        morpher = &MorpherCont::create(place);
        addScrolledToPlace(*morpher, *place);
    }
    morpher->ShowMorpher();
}

// So does the genetics view: building it costs the start-up more than anything the first
// window shows.
void ShowGenetics()
{
    if (SndMutCont *genetics = viewInPlace<SndMutCont>(true))
        genetics->ShowGenerator();
}

} // namespace

void OrganizeEdit(std::int64_t mode)
{
    if (mode == Display_Type)
        return;
    // Stored first: showing the editor view arranges its panel, which asks for this mode again.
    Display_Type = mode;
    VoicesCont *view = VoicesCont::current();
    if (view && mode != editorView)
        hideVoice(*view);
    if (mode != bankView)
        hideBank();
    if (SndMutCont *genetics = SndMutCont::current(); genetics && mode != geneticsView)
        genetics->hideGenerator();
    if (mode != globalView)
        hide_Global();
    if (mode != morpherView)
        hideMorpher();
    if (PRBK_cont *browser = PRBK_cont::current())
        browser->setVisible(mode == bankView);
    if (view && mode == editorView)
        ShowVoice(*view);
    if (mode == bankView)
        ShowBank();
    if (mode == geneticsView)
        ShowGenetics();
    if (mode == globalView)
        Show_Global();
    if (mode == morpherView)
        ShowMorpher();
}

Glob_Con *globalPage()
{
    return viewInPlace<Glob_Con>();
}

PRBK_cont *bankPage()
{
    return viewInPlace<PRBK_cont>();
}

void Show_Global()
{
    Glob_Con *page = globalPage();
    if (!page)
        return;
    // The main window's layout gives the page the view's place.
    page->setBounds(page->x(), page->y(), page->width(), page->height());
    page->setVisible(true);
    // Every showing asks the synthesizer for its settings; the reply fills the page.
    KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::Globals),
                                  Program_Module::Cur_SBn, Program_Module::Cur_SPr);
}

void hide_Global()
{
    Glob_Con *page = Glob_Con::current();
    if (!page)
        return;
    const bool wasVisible = !page->isHidden();
    page->setVisible(false);
    if (wasVisible && Declaration_Module::GlbNoShow == 0)
        GlbWarning::showNotice();
}

void ResizeAll()
{
    VoicesCont *view = VoicesCont::current();
    if (!view)
        return;
    // The first pass applies the stored orientation and zoom once; a pass after a failed
    // first one (missing panel pictures) only places the view.
    if (!view->viewModeApplied()) {
        view->Change_ViewMode(Group_Voice_Module::is_HOR, Group_Voice_Module::ScaleED, false);
        return;
    }
    if (view->isVisible())
        view->setBounds(view->x(), view->y(), view->width(), view->height());
    scaleWood();
}

} // namespace Q6_FunctionsModule
