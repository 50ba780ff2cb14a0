#pragma once

#include "model/UndoClass.h"
#include "platform/core/Hook.h"

#include <cstdint>
#include <memory>
#include <string>

// The undo history's home and the poly sequencer window's remembered bounds.
namespace newUpdateModule {

// The single undo history; start-up creates it and calls its Constructor.
extern std::unique_ptr<UndoClass> UNDO_PARAM;

extern std::int64_t SeqGP_Left;
extern std::int64_t SeqGP_Top;
extern std::int64_t SeqGP_Width;
extern std::int64_t SeqGP_Height;
// True while the sequencer functions dialog is open.
extern bool SeqPFun_Win;

// The texts of the main editor's Edit > Undo and Edit > Redo items; the main window fills
// these at start-up.
struct UndoMenuHooks
{
    platform::Hook<void(const std::string &text)> setUndoText;
    platform::Hook<void(const std::string &text)> setRedoText;
};
UndoMenuHooks &undoMenu();

// Creates and constructs the history when it does not exist yet, and returns it.
UndoClass &undoHistory();

} // namespace newUpdateModule
