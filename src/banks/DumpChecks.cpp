#include "banks/DumpChecks.h"

#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/Timer.h"
#include "platform/core/UserNotice.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace DumpChecks {

namespace {

// What a check does next (see the header's drawing).
enum class Step { Ask, Asked, Write, Writing };

// How a check ended.
enum class Outcome {
    Arrived,   // the synthesizer holds the program written
    GivenUp,   // listed to write again
    Overtaken, // a new write of the slot holds
};

// How long an answer a check's request is owed may come late, while the check has no other
// request out: past it, or once the check is over, a program of the slot is weighed as any other.
constexpr std::int64_t OwedForMilliseconds = 10000;

// A slot another writer has still to write is looked at again after this long: that write
// ends the check as it leaves, or was dropped and the check goes on.
constexpr int BusyLookAgainMilliseconds = 50;

struct Check
{
    std::uint64_t id = 0;
    std::int64_t bank = 0;
    std::int64_t slot = 0;
    // The program the dump in doubt carried: what the slot must hold, and what is written again.
    platform::ByteBuffer written;
    std::uint64_t standStill = 0;
    Step step = Step::Ask;
    int writesAgain = 0;
    // The key of its request out; 0 for none.
    std::uint64_t asking = 0;
    // When that request left the editor.
    std::chrono::steady_clock::time_point askLeftAt{};
    // Its slot was asked once more, unanswered before, since it was last written.
    bool askedAgain = false;
    // An answer differed from the program written: the write truly did not arrive.
    bool missing = false;
    // A selection's answer for the slot, or the synthesizer's edit buffer once the slot was
    // selected, differed and was kept from the panel.
    bool panelKept = false;
    // Until then (timers' clock) the answer to its last request that left is owed, though the
    // request ran out of time: held up, it settles the check alone. -1 for none.
    std::int64_t owedUntil = -1;
    // The synthesizer's output the dump went to; an empty name for none known.
    MIDI_Port_Module::PortPlace owner;
};

struct StandStill
{
    std::uint64_t id = 0;
    int open = 0;
    std::vector<std::string> missing;
    std::vector<std::string> givenUp;
};

struct State
{
    // In the order they were opened, which is the order they are asked.
    std::list<Check> checks;
    std::vector<StandStill> standStills;
    std::uint64_t lastId = 0;
    // The check whose request or write again is under way (one at a time); 0 for none.
    std::uint64_t busyWith = 0;
    // A check's own write again is being recorded as it left: no new write of its slot.
    bool ownDumpLeaving = false;
    // When the MIDI system last ran again after standing still.
    std::optional<std::chrono::steady_clock::time_point> ranAgainAt;
    // The next look at the checks, on the timers' clock; -1 while none is due.
    std::int64_t nextAt = -1;
    std::unique_ptr<platform::Timer> next;
    std::unique_ptr<platform::Timer> answerDue;
    std::unique_ptr<platform::Timer> poll;
};

State &state()
{
    static State s;
    return s;
}

Check *find(std::int64_t bank, std::int64_t slot)
{
    for (Check &check : state().checks)
        if (check.bank == bank && check.slot == slot)
            return &check;
    return nullptr;
}

Check *findById(std::uint64_t id)
{
    for (Check &check : state().checks)
        if (check.id == id)
            return &check;
    return nullptr;
}

Check *findByRequest(std::uint64_t key)
{
    for (Check &check : state().checks)
        if (key != 0 && check.asking == key)
            return &check;
    return nullptr;
}

// Takes the answer the slot's check is owed; false where none is.
bool takeOwed(std::int64_t bank, std::int64_t slot)
{
    Check *check = find(bank, slot);
    if (!check || check->owedUntil < 0)
        return false;
    const bool owed = check->owedUntil >= platform::Timer::nowMilliseconds();
    check->owedUntil = -1;
    return owed;
}

// The synthesizer can be asked and written to: it answers, the pairing among units of its name
// stands (nothing goes to a unit that may be another synthesizer), and no quit runs.
bool reachable()
{
    return TransferLink::isOnLine() && !MIDI_Port_Module::searchChoosesAUnit() &&
           !TransferLink::quitBegun();
}

bool onItsOutput(const Check &check)
{
    return check.owner.name.empty() || MIDI_Port_Module::outputIsAt(check.owner);
}

void advance();

// Looks at the checks again after the milliseconds, from the event loop (never from within the
// send, answer or report that asked for it), keeping an earlier look already due.
void goOnIn(int milliseconds)
{
    auto &s = state();
    const std::int64_t at = platform::Timer::nowMilliseconds() + std::max(milliseconds, 1);
    if (s.nextAt >= 0 && s.nextAt <= at && s.next && s.next->mode() != platform::Timer::Mode::Off)
        return;
    if (!s.next) {
        s.next = std::make_unique<platform::Timer>();
        s.next->setAction([] {
            state().nextAt = -1;
            advance();
        });
    }
    s.nextAt = at;
    s.next->setPeriod(std::max(milliseconds, 1));
    s.next->setMode(platform::Timer::Mode::Single);
}

// On the event loop, after what was received before (the editor busy when a time ran out reads
// the answers that came meanwhile first).
void afterWhatWasReceived(std::function<void()> action)
{
    if (auto *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(action), Qt::QueuedConnection);
    else
        action();
}

void stopAnswerDue()
{
    if (state().answerDue)
        state().answerDue->setMode(platform::Timer::Mode::Off);
}

// The check's request out is nobody's any more: an answer that still comes counts for nothing.
void endRequest(Check &check)
{
    auto &s = state();
    if (check.asking != 0) {
        ProgramRequests::end(check.asking);
        check.asking = 0;
        stopAnswerDue();
    }
    if (s.busyWith == check.id && check.step != Step::Writing)
        s.busyWith = 0;
}

std::string standStillText(const StandStill &stall)
{
    std::string text;
    if (!stall.missing.empty()) {
        const bool one = stall.missing.size() == 1;
        const char *it = one ? "it" : "them";
        text += one ? "Program " : "Programs ";
        text += WinPrgSend_supportModule::Listed_Names(stall.missing);
        text += " did not reach the synthesizer: the MIDI system stood still as ";
        text += one ? "its dump" : "their dumps";
        text += " left. The editor wrote ";
        text += it;
        text += " again, and the synthesizer holds ";
        text += it;
        text += " now.";
    }
    if (!stall.givenUp.empty()) {
        const bool one = stall.givenUp.size() == 1;
        const char *it = one ? "it" : "them";
        if (!text.empty())
            text += ' ';
        text += one ? "Program " : "Programs ";
        text += WinPrgSend_supportModule::Listed_Names(stall.givenUp);
        text += one ? " was" : " were";
        // Appended piece by piece: a literal joined to a temporary string draws GCC 12's false
        // bounds warnings in optimised builds.
        text += " written again ";
        text += std::to_string(WritesAgain);
        text += " times after the MIDI system stood still, and the synthesizer never answered "
                "with ";
        text += it;
        text += one ? ": the slot may hold another program." : ": the slots may hold others.";
        text += " The editor writes ";
        text += it;
        text += " again once the synthesizer answers.";
    }
    return text;
}

void tell(const StandStill &stall)
{
    std::string text = standStillText(stall);
    if (text.empty())
        return;
    // From the event loop: the last check may end deep in an answer or a send.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, [text = std::move(text)] { platform::tellUser(text); });
    else
        platform::tellUser(text);
}

// The slot holds the program written, and the panel holds the slot, which a selection (or the
// synthesizer's own dump of it) may have loaded into the synthesizer's edit buffer as it was
// before: the edit buffer takes what the panel shows. Where the panel shows the program written
// the slot is selected again; where it shows another (the user's edit of it) that goes whole.
// Not where the user selected another slot since.
void editBufferFollows(std::int64_t bank, std::int64_t slot, platform::ByteBuffer written)
{
    afterWhatWasReceived([bank, slot, written = std::move(written)] {
        const ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
        if (!edit || !Q6_Select_Module::Panel_Holds_Slot(bank, slot) || !TransferLink::isOnLine())
            return;
        if (edit->Data == written)
            Q6_Select_Module::Send_Bank_Program(bank, slot);
        else
            ZZZZZ::Send_Panel_Program();
    });
}

void close(Check &check, Outcome outcome)
{
    auto &s = state();
    endRequest(check);
    const std::string name = Declaration_Module::FormatPrg(check.bank, check.slot);
    const auto stall =
        std::find_if(s.standStills.begin(), s.standStills.end(),
                     [&](const StandStill &each) { return each.id == check.standStill; });
    if (stall != s.standStills.end()) {
        if (outcome == Outcome::Arrived && check.missing)
            stall->missing.push_back(name);
        else if (outcome == Outcome::GivenUp)
            stall->givenUp.push_back(name);
    }
    // A selection of the slot may have loaded what the slot held before the write again.
    if (outcome == Outcome::Arrived && (check.panelKept || check.writesAgain > 0))
        editBufferFollows(check.bank, check.slot, check.written);
    const std::uint64_t id = check.id;
    s.checks.remove_if([id](const Check &each) { return each.id == id; });
    // What the system did matters only to the requests of checks.
    if (s.checks.empty())
        s.ranAgainAt.reset();
    if (stall != s.standStills.end() && --stall->open <= 0) {
        tell(*stall);
        s.standStills.erase(stall);
    }
    goOnIn(0);
}

void giveUp(Check &check)
{
    SlotsToWriteAgain::add(check.bank, check.slot);
    close(check, Outcome::GivenUp);
}

// The check's write did not arrive (differs) or its slot gave no answer: written again, up to
// WritesAgain times.
void notArrived(Check &check, bool differs)
{
    check.missing = check.missing || differs;
    endRequest(check);
    if (check.writesAgain >= WritesAgain) {
        giveUp(check);
        return;
    }
    check.step = Step::Write;
    goOnIn(0);
}

// The check's request is asked again, its write again not counted.
void askAgain(Check &check)
{
    endRequest(check);
    check.step = Step::Ask;
    goOnIn(0);
}

void noAnswer(std::uint64_t key)
{
    // Nothing more is looked at once a quit has begun (a look may close an output).
    if (TransferLink::quitBegun())
        return;
    // A stand-still that has ended is told first: the answer may have been held up by it.
    MIDI_Port_Module::lookForDropsNow();
    Check *check = findByRequest(key);
    if (!check || check->step != Step::Asked)
        return;
    // Off line meanwhile (the output lost, the synthesizer switched off): asked again once it
    // answers, and not counted.
    if (!reachable()) {
        endRequest(*check);
        check->step = Step::Ask;
        lookAtTheLink();
        return;
    }
    // Out while the MIDI system stood still: nothing reached the synthesizer nor came back.
    const auto &ranAgainAt = state().ranAgainAt;
    if (ranAgainAt && *ranAgainAt >= check->askLeftAt) {
        askAgain(*check);
        return;
    }
    // An answer held up on a busy machine: the slot is asked once more before it is written.
    if (!check->askedAgain) {
        check->askedAgain = true;
        askAgain(*check);
        return;
    }
    notArrived(*check, false);
}

void armAnswerDue(std::uint64_t key)
{
    auto &s = state();
    if (!s.answerDue)
        s.answerDue = std::make_unique<platform::Timer>();
    s.answerDue->setAction([key] { afterWhatWasReceived([key] { noAnswer(key); }); });
    s.answerDue->setPeriod(AnswerWithinMilliseconds);
    s.answerDue->setMode(platform::Timer::Mode::Single);
}

void ask(Check &check)
{
    auto &s = state();
    const std::uint64_t key = SlotWrites::newKey();
    const std::uint64_t id = check.id;
    check.step = Step::Asked;
    check.asking = key;
    s.busyWith = id;
    KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::Program), check.bank,
                                  check.slot, {ProgramRequests::Asker::Check, key});
    // The time an answer takes counts from when the request left the editor.
    TransferLink::whenSent({}, [id, key](bool left) {
        Check *asked = findById(id);
        if (!asked || asked->asking != key)
            return;
        if (!left) {
            endRequest(*asked);
            asked->step = Step::Ask;
            lookAtTheLink();
            return;
        }
        asked->askLeftAt = std::chrono::steady_clock::now();
        // Out now, it takes any answer for the slot: what an earlier request was owed ends.
        asked->owedUntil = platform::Timer::nowMilliseconds() + OwedForMilliseconds;
        armAnswerDue(key);
    });
}

void writeAgain(Check &check)
{
    auto &s = state();
    const SlotWrites::Claim claim = SlotWrites::claim(SlotWrites::Writer::WriteBack, &s, check.bank,
                                                      check.slot, {}, check.written);
    ULK_Program program;
    program.SetData(check.written);
    const SendTicketPtr ticket = TransferLink::newTicket();
    if (!ZZZZZ::handWriteProgram(program, check.bank, check.slot, ticket)) {
        // No output took it: written once the synthesizer answers again.
        SlotWrites::release(claim);
        lookAtTheLink();
        return;
    }
    SlotWrites::handed(claim);
    ++check.writesAgain;
    check.askedAgain = false;
    check.step = Step::Writing;
    s.busyWith = check.id;
    TransferLink::whenSent(ticket, [id = check.id, claim, ticket, bank = check.bank,
                                    slot = check.slot, data = check.written](bool left) {
        if (left)
            SlotWrites::left(claim);
        else
            SlotWrites::release(claim);
        auto &checks = state();
        if (checks.busyWith == id)
            checks.busyWith = 0;
        Check *written = findById(id);
        if (left) {
            // Recorded as every dump is: a stand-still it falls under puts it in doubt again,
            // a loss of the output names it.
            checks.ownDumpLeaving = written != nullptr;
            WinPrgSend_supportModule::Dump_Left(bank, slot, ZZZZZ::leftAt(*ticket), data);
            checks.ownDumpLeaving = false;
        }
        if (written) {
            if (left) {
                written->step = Step::Ask;
            } else {
                // Dropped before it left (the output went): not counted, written once the
                // synthesizer answers again.
                --written->writesAgain;
                written->step = Step::Write;
            }
        }
        goOnIn(0);
    });
}

void advance()
{
    auto &s = state();
    if (s.checks.empty() || s.busyWith != 0 || TransferLink::quitBegun())
        return;
    if (!reachable()) {
        lookAtTheLink();
        return;
    }
    // Turns with the transfers, as the write-back takes them: their end looks again.
    if (SlotWrites::transferUnderWay())
        return;
    // The synthesizer stores one written program before anything else goes to it.
    if (const int wait = SlotWrites::untilPaced(); wait > 0) {
        goOnIn(wait);
        return;
    }
    int soonest = -1;
    const auto lookAgainIn = [&soonest](int milliseconds) {
        soonest = soonest < 0 ? milliseconds : std::min(soonest, milliseconds);
    };
    for (Check &check : s.checks) {
        if (!onItsOutput(check))
            continue;
        // Another writer's dump for the slot: it ends the check as it leaves.
        if (SlotWrites::busy(check.bank, check.slot)) {
            lookAgainIn(BusyLookAgainMilliseconds);
            continue;
        }
        if (const int wait = SlotWrites::untilSettled(check.bank, check.slot); wait > 0) {
            lookAgainIn(wait);
            continue;
        }
        if (check.step == Step::Ask) {
            ask(check);
            return;
        }
        if (check.step == Step::Write) {
            writeAgain(check);
            return;
        }
    }
    if (soonest >= 0)
        goOnIn(soonest);
}

bool somethingWaits()
{
    return !state().checks.empty() || !SlotsToWriteAgain::all().empty();
}

void pollNow()
{
    const auto &link = TransferLink::services();
    // Asked here, from the timer: a look at the output may close one that has gone.
    const bool outputStands = !link.outputOpen.isSet() || link.outputOpen();
    if (!somethingWaits() || TransferLink::isOnLine() || TransferLink::quitBegun() || !outputStands)
        return;
    MIDI_Module::Poll();
    lookAtTheLink();
}

} // namespace

void standStill(const std::vector<Doubted> &dumps)
{
    auto &s = state();
    StandStill stall{++s.lastId, 0, {}, {}};
    for (const Doubted &dump : dumps) {
        // Checked already: the check asks after the dump in doubt (its own write again) anyway,
        // and carries the last program written into the slot.
        if (Check *checked = find(dump.bank, dump.slot)) {
            if (checked->written != dump.data) {
                checked->written = dump.data;
                checked->missing = false;
            }
            continue;
        }
        Check check;
        check.id = ++s.lastId;
        check.bank = dump.bank;
        check.slot = dump.slot;
        check.written = dump.data;
        check.standStill = stall.id;
        if (!MIDI_Port_Module::searchChoosesAUnit())
            check.owner = MIDI_Port_Module::portPlace(MIDI_Port_Module::Choice::Output);
        s.checks.push_back(std::move(check));
        ++stall.open;
    }
    if (stall.open == 0)
        return;
    s.standStills.push_back(std::move(stall));
    goOnIn(0);
    lookAtTheLink();
}

bool lateAnswer(std::int64_t bank, std::int64_t slot)
{
    return takeOwed(bank, slot);
}

void systemStoodStill(std::chrono::steady_clock::time_point ranAgainAt)
{
    auto &at = state().ranAgainAt;
    at = at ? std::max(*at, ranAgainAt) : ranAgainAt;
}

void dumpLeft(std::int64_t bank, std::int64_t slot)
{
    if (state().ownDumpLeaving)
        return;
    if (Check *check = find(bank, slot))
        close(*check, Outcome::Overtaken);
}

bool answerArrived(std::int64_t bank, std::int64_t slot, const platform::ByteBuffer &data,
                   const std::optional<ProgramRequests::Answered> &request)
{
    const bool checksOwn = request && request->from.asker == ProgramRequests::Asker::Check;
    const bool servesACheck =
        request && std::any_of(request->alsoServes.begin(), request->alsoServes.end(),
                               [](const ProgramRequests::Served &each) {
                                   return each.from.asker == ProgramRequests::Asker::Check;
                               });
    // The answer owed to the check's request came (for the slot asked, where the synthesizer
    // skipped it).
    if (checksOwn || servesACheck)
        takeOwed(bank, request->askedSlot);
    // A check's request answered with a later slot's program: the synthesizer skips the slot it
    // asked for, which gives no answer.
    if (checksOwn && request->askedSlot != slot)
        if (Check *asked = findByRequest(request->from.key); asked && asked->step == Step::Asked)
            notArrived(*asked, false);
    Check *check = find(bank, slot);
    if (!check)
        return false;
    if (data == check->written) {
        close(*check, Outcome::Arrived);
        return false;
    }
    // Asked after the dump in doubt left and settled (nothing written into the slot since it
    // was asked), and not yet written again: the slot did not get it.
    const bool finding = request && !request->writtenSince && request->askedSlot == slot &&
                         (check->step == Step::Ask || check->step == Step::Asked);
    if (request && request->from.asker == ProgramRequests::Asker::Selection)
        check->panelKept = true;
    if (finding) {
        notArrived(*check, true);
    } else if (checksOwn && request->from.key == check->asking) {
        // Its answer holds what a write since replaced: asked again once that has settled.
        endRequest(*check);
        check->step = Step::Ask;
        goOnIn(0);
    }
    return true;
}

std::optional<platform::ByteBuffer> keepsThePanel(std::int64_t bank, std::int64_t slot,
                                                  const platform::ByteBuffer &program)
{
    Check *check = find(bank, slot);
    if (!check || check->written == program)
        return std::nullopt;
    check->panelKept = true;
    return check->written;
}

void goOn()
{
    if (!state().checks.empty())
        goOnIn(0);
    lookAtTheLink();
}

void lookAtTheLink()
{
    auto &s = state();
    if (!somethingWaits() || TransferLink::isOnLine() || TransferLink::quitBegun()) {
        if (s.poll)
            s.poll->setMode(platform::Timer::Mode::Off);
        return;
    }
    if (!s.poll) {
        s.poll = std::make_unique<platform::Timer>();
        s.poll->setAction(&pollNow);
        s.poll->setPeriod(PollEveryMilliseconds);
    }
    if (s.poll->mode() == platform::Timer::Mode::Off)
        s.poll->setMode(platform::Timer::Mode::Single);
}

void quit()
{
    auto &s = state();
    for (Check &check : s.checks) {
        endRequest(check);
        SlotsToWriteAgain::add(check.bank, check.slot);
    }
    forget();
}

std::vector<std::pair<std::int64_t, std::int64_t>> slotsInDoubt()
{
    std::vector<std::pair<std::int64_t, std::int64_t>> doubted;
    for (const Check &check : state().checks)
        doubted.emplace_back(check.bank, check.slot);
    std::sort(doubted.begin(), doubted.end());
    return doubted;
}

bool polling()
{
    const auto &poll = state().poll;
    return poll && poll->mode() != platform::Timer::Mode::Off;
}

void forget()
{
    auto &s = state();
    s.checks.clear();
    s.standStills.clear();
    s.busyWith = 0;
    s.ownDumpLeaving = false;
    s.ranAgainAt.reset();
    s.nextAt = -1;
    for (auto *timer : {s.next.get(), s.answerDue.get(), s.poll.get()})
        if (timer)
            timer->setMode(platform::Timer::Mode::Off);
}

} // namespace DumpChecks
