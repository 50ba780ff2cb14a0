#pragma once

#include "banks/BankClass.h"
#include "banks/BankTransmit.h"
#include "banks/BankWriterHooks.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "model/Declaration_Module.h"
#include "platform/core/ByteBuffer.h"
#include "support/ManualClock.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The bank writer against the simulated synthesizer, with the transmit window replaced by a
// run that the test drives tick by tick: each armed timer is fired by hand, so no test waits
// for the clock.
class BankWriterTest : public ::testing::Test
{
protected:
    using Bytes = platform::ByteBuffer;

    struct Tick
    {
        bool fire; // TimerFire, else TimerClose
        int period;
    };

    void SetUp() override
    {
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 100;
        // The store holds recognisable programs, so every dump says where it came from.
        for (int bank = 0; bank < 10; ++bank)
            for (int program = 0; program < 100; ++program)
                Declaration_Module::X_PROG.put(bank, program, programOf(bank, program));
        sysexHooks().updateProgramBanks.set([this](std::int64_t bank) { redrawn.insert(bank); });
        bankWriterHooks().showAndSend.set(
            [this](std::int64_t kind, const std::vector<std::int64_t> &sources,
                   const std::vector<std::int64_t> &destinations,
                   bool start) { runWindow(kind, sources, destinations, start); });
    }

    void TearDown() override
    {
        bankWriterHooks() = BankWriterHooks{};
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
    }

    static ULK_Program programOf(int bank, int program)
    {
        ULK_Program p;
        p.SetData(SimulatedSynth::makeProgram(bank, program));
        return p;
    }

    // Stands in for the modal transmit window: Start (when asked), then every armed timer in
    // turn until the run closes. beforeTick may press Close or move the delay.
    void runWindow(std::int64_t kind, const std::vector<std::int64_t> &sources,
                   const std::vector<std::int64_t> &destinations, bool start)
    {
        // A run starts once the write pause after the last run's dump has passed.
        clock.advance(WinPrgSend_supportModule::Write_Pause());
        BankTransmit run(kind, sources, destinations);
        captions.push_back(run.caption());
        bool closed = false;
        run.finished.set([&closed] { closed = true; });
        run.statusChanged.set([this](const std::string &text) { statuses.push_back(text); });
        run.progressChanged.set([this](int value, int maximum) {
            progress.push_back(value);
            progressMaximum = maximum;
        });
        run.startDisabled.set([this] { ++startDisabled; });
        if (start)
            run.StartSending();
        else if (pressStart)
            run.StartSending();
        int guard = 0;
        while (!closed && guard++ < 20000) {
            if (beforeTick)
                beforeTick(run);
            if (closed)
                break;
            const bool fire = run.TimerFire().mode() != platform::Timer::Mode::Off;
            const bool pause = run.TimerClose().mode() != platform::Timer::Mode::Off;
            if (!fire && !pause)
                break;
            ticks.push_back({fire, fire ? run.TimerFire().period() : run.TimerClose().period()});
            if (fire) {
                run.TimerFire().setMode(platform::Timer::Mode::Off);
                run.TimerFire_Action();
            } else {
                run.TimerClose().setMode(platform::Timer::Mode::Off);
                run.TimerClose_Action();
            }
        }
        windowClosed = closed;
        written = run.writtenBanks();
    }

    // The program dumps the synthesizer received, as (bank, program) pairs.
    std::vector<std::pair<int, int>> dumpsReceived() const
    {
        std::vector<std::pair<int, int>> dumps;
        for (const auto &message : link.synth.received)
            if (message.size() == 1178 && message[3] == 0x02)
                dumps.emplace_back(message[4], message[5]);
        return dumps;
    }

    // The run is driven tick by tick by hand: with time standing still no tick is ever late,
    // so the armed periods are the delay itself however busy the machine is.
    ManualClock clock;
    SynthLink link;
    std::function<void(BankTransmit &)> beforeTick;
    bool pressStart = true;
    std::vector<std::string> captions;
    std::vector<std::string> statuses;
    std::vector<int> progress;
    int progressMaximum = -1;
    std::vector<Tick> ticks;
    int startDisabled = 0;
    bool windowClosed = false;
    std::set<std::int64_t> written;
    std::set<std::int64_t> redrawn;
};
