#pragma once

#include <memory>

class PolySeqClass;

// The home of the sequencer view model.
namespace SeqX_Module {

// Created at start-up, right after the undo history, and kept to quit.
extern std::unique_ptr<PolySeqClass> SEQ_EDIT;

// Start-up makes the view model and, once the edit program exists, the edit model
// (Declaration_Module::EVL_SEQ); each call makes a fresh one. connectRunner has the clock
// runner wrap at the view model's cached last step and ask the sequencer window's open flag.
void createViewModel();
void createEditModel();
void connectRunner();

} // namespace SeqX_Module
