#include "banks/Bank_Module.h"

#include "banks/ProgramExchange.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/KVL_Zip.h"
#include "midi/MidiHooks.h"
#include "midi/SysexHooks.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"

namespace Bank_Module {

std::int64_t Exch_Bn_A = -1;
std::int64_t Exch_Pr_A = 0;
std::int64_t Exch_Bn_B = -1;
std::int64_t Exch_Pr_B = 0;
std::unique_ptr<ULK_Program> EXCH_PROG_A;
std::unique_ptr<ULK_Program> EXCH_PROG_B;
bool EXCH_ENA = false;

namespace {

int g_discarded = 0;

bool inStore(std::int64_t bank, std::int64_t program)
{
    return bank >= 0 && bank <= 9 && program >= 0 && program <= 99 &&
           Declaration_Module::X_PROG.has(bank, program);
}

// The two slots of the swap being written, and whether the editor asked for each since.
std::int64_t g_slotA[2] = {-1, -1};
std::int64_t g_slotB[2] = {-1, -1};
bool g_askedA = false;
bool g_askedB = false;

} // namespace

platform::Timer &TimerEX()
{
    static platform::Timer timer;
    return timer;
}

void Exchange_SetSource_A(std::int64_t bank, std::int64_t program)
{
    Exch_Bn_A = bank;
    Exch_Pr_A = program;
}

void Exchange_SetSource_B(std::int64_t bank, std::int64_t program)
{
    Exch_Bn_B = bank;
    Exch_Pr_B = program;
}

bool is_Exchange_Ready()
{
    // Numbers from a grid or a drag are checked against the store before they index it.
    if (!inStore(Exch_Bn_A, Exch_Pr_A) || !inStore(Exch_Bn_B, Exch_Pr_B))
        return false;
    if (Exch_Bn_A == Exch_Bn_B && Exch_Pr_A == Exch_Pr_B) {
        EXCH_ENA = false;
        return false;
    }
    return true;
}

void Exchange_Execute()
{
    if (!is_Exchange_Ready())
        return;
    const std::int64_t bankA = Exch_Bn_A, programA = Exch_Pr_A;
    const std::int64_t bankB = Exch_Bn_B, programB = Exch_Pr_B;
    EXCH_PROG_A = std::make_unique<ULK_Program>();
    EXCH_PROG_A->CopyFrom(Declaration_Module::X_PROG(bankA, programA));
    EXCH_PROG_B = std::make_unique<ULK_Program>();
    EXCH_PROG_B->CopyFrom(Declaration_Module::X_PROG(bankB, programB));
    g_slotA[0] = bankA;
    g_slotA[1] = programA;
    g_slotB[0] = bankB;
    g_slotB[1] = programB;
    g_askedA = g_askedB = false;
    g_discarded = 0;
    platform::Timer &timer = TimerEX();
    timer.setPeriod(500);
    timer.setAction([] { EXCH_ENA = false; });
    timer.setMode(platform::Timer::Mode::Single);
    EXCH_ENA = true;
    Exch_Bn_A = Exch_Pr_A = Exch_Bn_B = Exch_Pr_B = -1;
    // Neither program is lost should the second dump not reach the synthesizer: the store
    // shows the exchange once a dump has left, and the user is told what to write again.
    if (!ProgramExchange::Write_Exchange({bankA, programA}, {bankB, programB}, 0)) {
        // Nothing went out, so no dump of the synthesizer is to be discarded, and nothing was
        // exchanged (refused where another write of either slot is pending).
        EXCH_ENA = false;
        timer.setMode(platform::Timer::Mode::Off);
        EXCH_PROG_A.reset();
        EXCH_PROG_B.reset();
    }
}

bool takeExchangeMessage(std::span<const std::uint8_t> message)
{
    if (!EXCH_ENA || g_discarded >= 2)
        return false;
    // Only a program dump of this synthesizer for one of the two swapped slots.
    if (message.size() != KVL_Zip::ProgramDumpSize || message[0] != 0xF0 || message[1] != 0x01 ||
        message[2] != 0x39 || message[3] != 0x02)
        return false;
    const std::int64_t bank = message[4];
    const std::int64_t program = message[5];
    const bool isA = bank == g_slotA[0] && program == g_slotA[1];
    const bool isB = bank == g_slotB[0] && program == g_slotB[1];
    if ((!isA || g_askedA) && (!isB || g_askedB))
        return false;
    if (++g_discarded >= 2)
        EXCH_ENA = false;
    return true;
}

void Slot_Asked_For(std::int64_t bank, std::int64_t program)
{
    if (bank == g_slotA[0] && program == g_slotA[1])
        g_askedA = true;
    if (bank == g_slotB[0] && program == g_slotB[1])
        g_askedB = true;
}

void registerHooks()
{
    midiHooks().outputLost.set(&WinPrgSend_supportModule::Output_Lost);
    midiHooks().outputMayHaveDropped.set(&WinPrgSend_supportModule::Output_May_Have_Dropped);
    sysexHooks().takeExchangeFlag.set(
        [](std::span<const std::uint8_t> message) { return takeExchangeMessage(message); });
}

} // namespace Bank_Module
