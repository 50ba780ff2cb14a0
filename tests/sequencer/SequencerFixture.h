#pragma once

#include "model/ProgramDisplayFixture.h"
#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/Seqen_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/SequencerHooks.h"
#include "sequencer/SequencerSteps.h"

#include <cstdint>
#include <vector>

// One step's two bytes as stored, bit 7 included.
struct SeqStep
{
    int track;
    int step;
    int note;
    int velocity;
};

// The edit program and the parameter road of ProgramDisplayFixture with both sequencer models
// made as start-up makes them, and a closed sequencer window whose hooks are written down.
class SequencerFixture : public ProgramDisplayFixture
{
protected:
    using Step = SeqStep;

    void SetUp() override
    {
        ProgramDisplayFixture::SetUp();
        SeqX_Module::createViewModel();
        SeqX_Module::createEditModel();
        Seqen_Module::SeqWin_ON = false;
        Sequen_Module::Cur_Track = 0;
        sequencerHooks() = SequencerHooks{};
        sequencerHooks().markFunctionRange.set([this] { calls.push_back("mark range"); });
        sequencerHooks().showCurrentTrack.set([this] { calls.push_back("show track"); });
    }

    void TearDown() override
    {
        sequencerHooks() = SequencerHooks{};
        Seqen_Module::SeqWin_ON = false;
        Declaration_Module::EVL_SEQ.reset();
        SeqX_Module::SEQ_EDIT.reset();
        ProgramDisplayFixture::TearDown();
    }

    static SeqPolyClass &seq() { return *Declaration_Module::EVL_SEQ; }
    static PolySeqClass &view() { return *SeqX_Module::SEQ_EDIT; }

    static int noteAt(int track, int step)
    {
        return edit().Data[static_cast<std::size_t>(SequencerSteps::noteByte(track, step))];
    }
    static int velocityAt(int track, int step)
    {
        return edit().Data[static_cast<std::size_t>(SequencerSteps::velocityByte(track, step))];
    }
    static void put(const Step &s)
    {
        edit().Data[static_cast<std::size_t>(SequencerSteps::noteByte(s.track, s.step))] =
            static_cast<std::uint8_t>(s.note);
        edit().Data[static_cast<std::size_t>(SequencerSteps::velocityByte(s.track, s.step))] =
            static_cast<std::uint8_t>(s.velocity);
    }
    static void put(const std::vector<Step> &steps)
    {
        for (const Step &s : steps)
            put(s);
    }

    // Track 0's in-sequence bits for a sequence whose last step is `last` (-1: none).
    static void setLastStep(int last)
    {
        for (int step = 0; step < 64; ++step) {
            auto &byte =
                edit().Data[static_cast<std::size_t>(SequencerSteps::velocityByte(0, step))];
            byte = static_cast<std::uint8_t>(byte % 128 + (step <= last ? 128 : 0));
        }
    }

    // Every step of every track holds a note of its own (no ties), so that a stray write
    // anywhere shows; every track carries the in-sequence bits of a sequence ending at last.
    static void fillBackground(int last)
    {
        for (int track = 0; track < 6; ++track)
            for (int step = 0; step < 64; ++step)
                put({track, step, 30 + 7 * track + step % 17,
                     20 + step + (step <= last ? 128 : 0)});
    }

    // The 768 step bytes of the edit program.
    static Bytes stepBytes()
    {
        return Bytes(edit().Data.begin() + SequencerSteps::FirstNoteByte,
                     edit().Data.begin() + SequencerSteps::LastStepByte + 1);
    }
};
