#include "banks/WinPrgSend_supportModule.h"

#include "banks/DumpChecks.h"
#include "banks/EditBufferRequests.h"
#include "banks/ProgramRequests.h"
#include "banks/SlotsToWriteAgain.h"

#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "model/Declaration_Module.h"
#include "platform/core/Timer.h"
#include "platform/core/UserNotice.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace WinPrgSend_supportModule {

std::int64_t TimerSpoolPeriod = 0;

int Adopt_Period(int sliderValue)
{
    if (TimerSpoolPeriod >= SliderMinimum && TimerSpoolPeriod <= SliderMaximum)
        return static_cast<int>(TimerSpoolPeriod);
    TimerSpoolPeriod = sliderValue;
    return sliderValue;
}

int Write_Pause()
{
    if (TimerSpoolPeriod >= SliderMinimum && TimerSpoolPeriod <= SliderMaximum)
        return static_cast<int>(TimerSpoolPeriod);
    return DefaultPause;
}

namespace {

// Why nothing more goes out, and what the user can do about it.
struct Closed
{
    std::string cause;
    std::string advice;
};

Closed whyClosed()
{
    if (MIDI_Port_Module::systemHasStopped()) {
        const std::string system = MIDI_Port_Module::systemName();
        return {system + " has stopped", " The editor connects again once " + system + " answers."};
    }
    // Of several units of the synthesizer's name, none is written to before one has answered:
    // the one polled now may be another synthesizer.
    if (MIDI_Port_Module::searchChoosesAUnit())
        return {"several units carry the synthesizer's name, and the editor is still finding out "
                "which of them answers",
                " Nothing is written into any of them before then: try again in a moment, or "
                "choose the synthesizer's port in MIDI Setup."};
    // A port chosen that is not there (or cannot be opened) is waited for: the watch connects
    // it once it can.
    const std::string &chosen = MIDI_Module::MIDI_OUT_STRING;
    return {"the MIDI output is closed",
            chosen.empty() ? std::string(" Choose the synthesizer's port in MIDI Setup.")
                           : " The editor waits for the chosen port \"" + chosen +
                                 "\" and connects to it once it is there, or choose another "
                                 "port in MIDI Setup."};
}

} // namespace

std::string Listed_Names(std::vector<std::string> names)
{
    // Numbers of slots are three digits: the shorter first, then as text, is their order.
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::string text;
    for (std::size_t n = 0; n < names.size(); ++n) {
        if (n > 0)
            text += n + 1 == names.size() ? " and " : ", ";
        text += names[n];
    }
    return text;
}

namespace {

// Long enough for a JACK server killed on a busy machine; older writes are certain.
constexpr auto KeptFor = std::chrono::seconds(5);

// What the user need not do: the editor writes those slots again itself (SlotsToWriteAgain).
constexpr const char *NothingToDo =
    " as soon as the synthesizer answers (there is nothing you need to do).";

// "Program 210 left ... the editor writes it again ..."
std::string mayNotHaveReached(const std::vector<std::string> &names)
{
    return std::string(names.size() == 1 ? "Program " : "Programs ") + Listed_Names(names) +
           " left the editor just before the output was lost and may not have reached the "
           "synthesizer: the editor writes " +
           (names.size() == 1 ? "it" : "them") + " again" + NothingToDo;
}

// "Programs 210 and 211 were still waiting ..."
std::string neverReached(const std::vector<std::string> &names)
{
    const bool one = names.size() == 1;
    return std::string(one ? "Program " : "Programs ") + Listed_Names(names) +
           (one ? " was" : " were") +
           " still waiting in the MIDI system when the output was lost and did not reach the "
           "synthesizer: the editor writes " +
           (one ? "it" : "them") + " again" + NothingToDo;
}

// Weighs a dump against the last loss of the output: a dump the MIDI system never took, or may
// not have delivered, is named there once and written again.
void weigh(LeftDump &dump, LostWrites &lost)
{
    const std::string name = Declaration_Module::FormatPrg(dump.bank, dump.slot);
    const auto add = [&name](std::vector<std::string> &names) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    if (MIDI_Port_Module::neverTaken(dump.at)) {
        ++lost.notTaken;
        add(lost.notTakenNames);
    } else if (MIDI_Port_Module::mayNotHaveArrived(dump.at)) {
        add(lost.mayBeLost);
    } else {
        return;
    }
    dump.told = true;
    SlotsToWriteAgain::add(dump.bank, dump.slot);
}

// The notice's sentences for what a loss did to the dumps weighed.
std::string lostText(const LostWrites &lost)
{
    std::string text;
    // Appended piece by piece: GCC 12 takes a literal put before a temporary string for a
    // copy of unbounded size (-Wstringop-overflow) at -O2 and above.
    if (!lost.notTakenNames.empty()) {
        text += ' ';
        text += neverReached(lost.notTakenNames);
    }
    if (!lost.mayBeLost.empty()) {
        text += ' ';
        text += mayNotHaveReached(lost.mayBeLost);
    }
    return text;
}

// Every dump that left lately, whoever sent it.
std::deque<std::shared_ptr<LeftDump>> &leftDumps()
{
    static std::deque<std::shared_ptr<LeftDump>> dumps;
    return dumps;
}

std::shared_ptr<LeftDump> recordLeftDump(std::int64_t bank, std::int64_t slot,
                                         std::chrono::steady_clock::time_point at,
                                         const platform::ByteBuffer &data, bool claimed)
{
    auto &dumps = leftDumps();
    const auto now = std::chrono::steady_clock::now();
    // A dump the MIDI system still holds undelivered (a JACK server that stopped) is kept
    // however old: a quit that gives that system up lists it (Quit_Gave_Up).
    while (!dumps.empty() && now - dumps.front()->at > KeptFor &&
           !MIDI_Port_Module::mayStillBeHeld(dumps.front()->at))
        dumps.pop_front();
    auto dump = std::make_shared<LeftDump>(LeftDump{bank, slot, at, data, claimed, false});
    dumps.push_back(dump);
    // The synthesizer has been sent the store's program for it; a check of an earlier write
    // into the slot is over, this one holds.
    SlotsToWriteAgain::written(bank, slot);
    DumpChecks::dumpLeft(bank, slot);
    return dump;
}

// When the output was last found gone: each dump that left before is weighed against that
// loss once, the dumps of a run that goes on once the run has ended.
std::chrono::steady_clock::time_point lastLossAt{};

void tellWhatMayNotHaveArrived()
{
    LostWrites lost;
    for (const auto &dump : leftDumps()) {
        if (dump->claimed || dump->told || dump->at > lastLossAt)
            continue;
        weigh(*dump, lost);
        dump->told = true;
    }
    const std::string text = lostText(lost);
    if (!text.empty())
        platform::tellUser(text.substr(1) + whyClosed().advice);
}

// From the event loop: the loss may be found deep in a send, and the runs it ends tell first.
void lookForWhatMayNotHaveArrived()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, [] { tellWhatMayNotHaveArrived(); });
    else
        tellWhatMayNotHaveArrived();
}

} // namespace

std::string Output_Closed_Text(std::int64_t handed, const LostWrites &lost)
{
    const Closed closed = whyClosed();
    // Only what reached the MIDI system counts as written.
    const std::int64_t written = handed - lost.notTaken;
    std::string text = "Nothing was written: " + closed.cause + ".";
    if (written > 0)
        text = "Writing stopped after " + std::to_string(written) +
               (written == 1 ? " program" : " programs") + ": " + closed.cause +
               ". The slots not written keep their programs.";
    text += lostText(lost);
    return text + closed.advice;
}

std::string Not_Written_Text(std::int64_t bank, std::int64_t slot)
{
    const Closed closed = whyClosed();
    return "Program " + Declaration_Module::FormatPrg(bank, slot) +
           " was not written: " + closed.cause +
           " before its dump could leave. The slot keeps its program." + closed.advice;
}

std::string Exchange_Not_Completed_Text(const std::vector<std::string> &notWritten,
                                        const std::vector<std::string> &mayBeLost)
{
    const Closed closed = whyClosed();
    const auto slotsNamed = [](const std::vector<std::string> &names) {
        return (names.size() == 1 ? std::string("slot ") : std::string("slots ")) +
               Listed_Names(names);
    };
    std::string text = "The exchange was not completed: " + closed.cause +
                       ". The bank keeps both programs where the exchange put them, but the "
                       "synthesizer's ";
    if (!notWritten.empty()) {
        text += slotsNamed(notWritten) + (notWritten.size() == 1 ? " does" : " do") +
                " not hold what the bank shows";
        if (!mayBeLost.empty())
            text += ", and its " + slotsNamed(mayBeLost) + " may not";
    } else {
        text += slotsNamed(mayBeLost) + " may not hold what the bank shows";
    }
    if (!mayBeLost.empty())
        text += std::string(" (") + (mayBeLost.size() == 1 ? "its dump" : "their dumps") +
                " left the editor just before the output was lost)";
    std::vector<std::string> all = notWritten;
    all.insert(all.end(), mayBeLost.begin(), mayBeLost.end());
    return text + ": the editor writes " + Listed_Names(all) + " again to complete the exchange" +
           NothingToDo + closed.advice;
}

void Dump_Left(std::int64_t bank, std::int64_t slot, std::chrono::steady_clock::time_point at,
               const platform::ByteBuffer &data)
{
    recordLeftDump(bank, slot, at, data, false);
}

void Quit_Gave_Up()
{
    // Claimed or told, by a run or a notice: nobody will write them again in this run.
    for (const auto &dump : leftDumps())
        if (MIDI_Port_Module::mayNotHaveArrived(dump->at))
            SlotsToWriteAgain::add(dump->bank, dump->slot);
}

void Forget_Left_Dumps()
{
    leftDumps().clear();
    lastLossAt = {};
    DumpChecks::forget();
}

void Output_Lost()
{
    lastLossAt = std::chrono::steady_clock::now();
    lookForWhatMayNotHaveArrived();
}

void Output_May_Have_Dropped(std::chrono::steady_clock::time_point from,
                             std::chrono::steady_clock::time_point to)
{
    // Nothing reached the synthesizer nor came back while the system stood still: the requests
    // out across it are answered within an answer's time of its running again, not of leaving.
    const auto onTheTimersClock = [now = std::chrono::steady_clock::now(),
                                   timersNow = platform::Timer::nowMilliseconds()](auto at) {
        const auto ago = std::chrono::duration_cast<std::chrono::milliseconds>(now - at).count();
        return timersNow - std::max<std::int64_t>(ago, 0);
    };
    const std::int64_t stoodFrom = onTheTimersClock(from);
    const std::int64_t ranAgainAt = onTheTimersClock(to);
    ProgramRequests::stoodStill(stoodFrom, ranAgainAt);
    EditBufferRequests::stoodStill(stoodFrom, ranAgainAt);
    DumpChecks::systemStoodStill(to);
    const auto &dumps = leftDumps();
    std::vector<DumpChecks::Doubted> doubted;
    for (auto each = dumps.begin(); each != dumps.end(); ++each) {
        const auto &dump = *each;
        if (dump->at < from || dump->at > to)
            continue;
        // A later dump of the slot (recorded as it left) holds, whether it left in the span too or
        // after it: the slot must hold the last program written, never an earlier one written
        // again over it.
        const bool writtenAfter = std::any_of(std::next(each), dumps.end(), [&](const auto &later) {
            return later->bank == dump->bank && later->slot == dump->slot;
        });
        if (!writtenAfter)
            doubted.push_back({dump->bank, dump->slot, dump->data, dump->at});
    }
    DumpChecks::standStill(doubted);
}

RecentWrites::~RecentWrites()
{
    // Gone with its window or the editor: what it sent is named by the notice of a later loss.
    for (const auto &write : m_writes)
        write->claimed = false;
}

void RecentWrites::left(std::int64_t bank, std::int64_t slot, const platform::ByteBuffer &data,
                        std::chrono::steady_clock::time_point at)
{
    // One the MIDI system still holds is kept however old, as the list of every dump keeps it.
    while (!m_writes.empty() && at - m_writes.front()->at > KeptFor &&
           !MIDI_Port_Module::mayStillBeHeld(m_writes.front()->at))
        m_writes.pop_front();
    m_writes.push_back(recordLeftDump(bank, slot, at, data, true));
}

LostWrites RecentWrites::lost()
{
    LostWrites lost;
    for (const auto &write : m_writes)
        weigh(*write, lost);
    return lost;
}

void RecentWrites::clear()
{
    ended();
    m_writes.clear();
}

void RecentWrites::ended()
{
    bool released = false;
    for (const auto &write : m_writes)
        released = std::exchange(write->claimed, false) || released;
    // A loss found while the run went on, that its notice never told.
    if (released)
        lookForWhatMayNotHaveArrived();
}

} // namespace WinPrgSend_supportModule
