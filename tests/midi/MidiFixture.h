#pragma once

#include "keyboard/Key_Piano_Module.h"
#include "midi/Declarations.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/TransferLink.h"
#include "platform/core/Folders.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The MIDI module over an in-process MIDI system, with the preferences in a temporary folder.
// The machine offers "Synth" and "Keys" as sources and "Synth" as a destination unless a test
// builds its own.
class MidiFixture : public ::testing::Test
{
protected:
    using Bytes = platform::ByteBuffer;

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        Key_Piano_Module::Reset_State();
        Program_Module::Cur_SBn = Program_Module::Cur_SPr = 0;
        Declarations::GONOT = false;
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        MIDI_Port_Module::setSysexPause(0);
    }

    void TearDown() override
    {
        MIDI_Port_Module::setBackend(nullptr);
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        Key_Piano_Module::Reset_State();
        MIDI_Module::Reset_State();
        Declarations::GONOT = false;
        platform::setPreferencesFolder({});
    }

    // Lists the ports and opens the output to "Synth" and the inputs as asked.
    void openSynth(bool withKeyboard = false)
    {
        midi->addSource("Synth");
        midi->addSource("Keys");
        midi->addDestination("Synth");
        MIDI_Port_Module::GetDeviceNames();
        MIDI_Module::MIDI_OUT_NUMBER = 0;
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        MIDI_Module::MIDI_IN_NUMBER = 0;
        MIDI_Port_Module::MIDI_IN_ACTIVATE();
        if (withKeyboard) {
            MIDI_Module::MIDI_KBD_NUMBER = 1;
            MIDI_Port_Module::MIDI_KBD_ACTIVATE();
        }
    }

    static void setChannel(int channel) { Key_Piano_Module::MIDI_CH = channel; }

    std::vector<Bytes> sentToSynth() const { return midi->received("Synth"); }

    static void processEvents()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    InProcessMidiBackend *midi = nullptr;
    QTemporaryDir m_folder;
};
