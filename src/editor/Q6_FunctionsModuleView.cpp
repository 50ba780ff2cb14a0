#include "editor/Q6_FunctionsModuleView.h"

#include "editor/Group_Voice_Module.h"
#include "editor/VoicesCont.h"

namespace Q6_FunctionsModule {

std::int64_t Display_Type = 0;

namespace {

constexpr std::int64_t editorView = 2;

void hideVoice(VoicesCont &view)
{
    view.hide();
}

void ShowVoice(VoicesCont &view)
{
    view.show();
    view.setBounds(view.x(), view.y(), view.width(), view.height());
}

} // namespace

void OrganizeEdit(std::int64_t mode)
{
    if (mode == Display_Type)
        return;
    // Stored first: showing the editor view arranges its panel, which asks for this mode again.
    Display_Type = mode;
    VoicesCont *view = VoicesCont::current();
    if (!view)
        return;
    if (mode != editorView)
        hideVoice(*view);
    else
        ShowVoice(*view);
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
}

} // namespace Q6_FunctionsModule
