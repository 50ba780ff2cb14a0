/*
 * Makes the sequencer's view model and edit model and connects the clock runner to them.
 */
#include "sequencer/SeqX_Module.h"

#include "midi/MidiHooks.h"
#include "model/Declaration_Module.h"
#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/Seqen_Module.h"

namespace SeqX_Module {

std::unique_ptr<PolySeqClass> SEQ_EDIT;

void createViewModel()
{
    SEQ_EDIT = std::make_unique<PolySeqClass>();
}

void createEditModel()
{
    Declaration_Module::EVL_SEQ = std::make_shared<SeqPolyClass>();
}

void connectRunner()
{
    // Both lambdas read at call time, so a remade view model is picked up; before there is one,
    // the last step is 0.
    midiHooks().sequenceLastStep.set(
        [] { return SEQ_EDIT ? static_cast<int>(SEQ_EDIT->SeqLen_A) : 0; });
    midiHooks().sequencerWindowOpen.set([] { return Seqen_Module::SeqWin_ON; });
}

} // namespace SeqX_Module
