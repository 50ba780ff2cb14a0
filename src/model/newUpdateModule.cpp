/*
 * Keeps the undo history and the sequencer window's state in globals; both accessors create their
 * object on first use, undoHistory() again if UNDO_PARAM was reset.
 */
#include "model/newUpdateModule.h"

namespace newUpdateModule {

std::unique_ptr<UndoClass> UNDO_PARAM;
std::int64_t SeqGP_Left = 0;
std::int64_t SeqGP_Top = 0;
std::int64_t SeqGP_Width = 0;
std::int64_t SeqGP_Height = 0;
bool SeqPFun_Win = false;

UndoMenuHooks &undoMenu()
{
    static UndoMenuHooks hooks;
    return hooks;
}

UndoClass &undoHistory()
{
    if (!UNDO_PARAM) {
        UNDO_PARAM = std::make_unique<UndoClass>();
        UNDO_PARAM->Constructor();
    }
    return *UNDO_PARAM;
}

} // namespace newUpdateModule
