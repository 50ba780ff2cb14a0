/*
 * Gives each display test a zeroed edit program, zeroed controls and empty copies, and records
 * both of its outlets: what the panel is asked for goes into calls, and what is sent as MIDI into
 * synth. SetUp readies the parameter table and the port, then the record, and finally wires the
 * hooks that lead to and from it. TearDown takes away the hooks that point at the fixture before
 * the fixture is destroyed.
 */
#pragma once

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "midi/Declarations.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/ModuleNew.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ProgramDisplayHooks.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"
#include "support/SynthOutput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The edit program over a built parameter table, with the MIDI module sending to an
// in-process "Synth" port. The panel is a fake that writes down what the record asks of it:
// one line per hook call, e.g. "refresh 8" or "point 0 2 90".
class ProgramDisplayFixture : public ::testing::Test
{
protected:
    using Bytes = platform::ByteBuffer;
    using Nrpns = std::vector<std::pair<int, int>>;

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Set before the steps below, so that preference files they may use lie in the test's own
        // folder.
        platform::setPreferencesFolder(m_folder.path().toStdString());
        // The table is loaded once and kept for the whole process. The values that an earlier test
        // left in the controls are therefore set back to 0 below; findEntry() gives null for an
        // index without a control.
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
        for (std::int64_t index = 0; index <= Q_6_Control_Module::LastSlot; ++index)
            if (UlKVirCont *c = Q_6_Control_Module::findEntry(index))
                c->setValueNS(0);

        synth.open();
        // Cleared before watchPanel() installs its own hooks further down; in the other order the
        // recorders would be lost.
        programDisplayHooks() = ProgramDisplayHooks{};

        // Category names come from the library.
        if (!NewLibrary_Module::PLIB)
            NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        // A new record of 1024 zero bytes, so the valid parameter numbers end at 1023.
        Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        Declaration_Module::EVL_EDIT->SetData(Bytes(1024, 0));
        Declaration_Module::SEQ_COPY.reset();
        Declaration_Module::ARP_COPY.reset();
        Declaration_Module::FLT_COPY.reset();
        newUpdateModule::UNDO_PARAM.reset();
        newUpdateModule::undoHistory();
        // The copies and their flags are cleared together, so no flag remains set for a copy that
        // is gone.
        for (auto &copy : Q6_Select_Module::Copy_Group)
            copy.reset();
        Q6_Select_Module::Copy_OK_GRP.fill(false);

        // The parameter road into the record, as the editor wires it at start-up.
        midiHooks().setParamChange.set([](int index, int value) {
            // Looks up EVL_EDIT at the time of the call, so a change reaches the current record
            // even after the program was replaced.
            Declaration_Module::EVL_EDIT->SetParamChange(index, value);
        });
        sysexHooks().displaySound.set([](ULK_Program &program) { program.Display_Sound(); });
        watchPanel();
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
    }

    void TearDown() override
    {
        // This hook and those of the panel capture the fixture, so they must not outlast it.
        platform::userNotice().tell.reset();
        programDisplayHooks() = ProgramDisplayHooks{};
        synth.close();
        // Lets go of the temporary folder before the destructor of m_folder removes it.
        platform::setPreferencesFolder({});
    }

    // The hooks write into one list in the order they are called, so a test can compare the whole
    // sequence at once. The question whether a section is visible leaves no line; it is answered
    // from visible, which starts out empty, so a test names the sections it wants shown.
    void watchPanel()
    {
        auto &hooks = programDisplayHooks();
        hooks.showProgramDisplay.set(
            [this](const std::string &name, const std::string &category, const std::string &n) {
                calls.push_back("display " + name + "|" + category + "|" + n);
                // Display_Sound is still at work when it calls this hook, so GONOT is caught here
                // as it stands during the fill. A test can then tell that it was set in the
                // meantime, though it is false again at the end.
                guardDuringFill = Declarations::GONOT;
            });
        hooks.sectionVisible.set([this](std::int64_t section) {
            return std::find(visible.begin(), visible.end(), section) != visible.end();
        });
        hooks.refreshSection.set([this](std::int64_t section) {
            calls.push_back("refresh " + std::to_string(section));
        });
        hooks.sectionParameterChanged.set([this](std::int64_t s, std::int64_t i, std::int64_t v) {
            calls.push_back("par " + std::to_string(s) + " " + std::to_string(i) + " " +
                            std::to_string(v));
        });
        hooks.loadEnvelope.set(
            [this](std::int64_t graph) { calls.push_back("envelope " + std::to_string(graph)); });
        hooks.envelopePoint.set([this](std::int64_t g, std::int64_t p, std::int64_t v) {
            calls.push_back("point " + std::to_string(g) + " " + std::to_string(p) + " " +
                            std::to_string(v));
        });
        hooks.refreshSequencerWindow.set([this] { calls.push_back("sequencer"); });
    }

    // Valid from SetUp until EVL_EDIT gets another program.
    static ULK_Program &edit() { return *Declaration_Module::EVL_EDIT; }
    static UlKVirCont &par(std::int64_t index) { return Q_6_Control_Module::ParV(index); }

    std::vector<Bytes> sentToSynth() const { return synth.sent(); }
    // Everything sent, joined (a SysEx message may leave in pieces).
    Bytes sentBytes() const
    {
        // Joining the pieces in the order they were sent lets a test look for a message without
        // knowing where it was cut.
        Bytes all;
        for (const Bytes &m : sentToSynth())
            all.insert(all.end(), m.begin(), m.end());
        return all;
    }
    void clearSent() { synth.clear(); }
    // The NRPN messages (number, value) among what was sent.
    Nrpns nrpnsSent() const { return synth.nrpns(); }

    SynthOutput synth;
    std::vector<std::string> calls;
    std::vector<std::int64_t> visible;
    std::vector<std::string> told;
    // Starts as false, so true proves both that the display hook ran and that GONOT was set at the
    // time.
    bool guardDuringFill = false;
    QTemporaryDir m_folder;
};
