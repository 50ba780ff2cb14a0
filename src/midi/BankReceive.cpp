#include "midi/BankReceive.h"

#include "banks/NewLibrary_Module.h"
#include "banks/ProgramRequests.h"
#include "banks/SlotWrites.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserQuestion.h"

#include <algorithm>

namespace {

BankReceive *activeReceive = nullptr;

constexpr std::int64_t ProgramRequest = 5;
constexpr std::int64_t LastProgram = 99;
constexpr std::int64_t LastBank = 9;
constexpr std::int64_t AllBanks = 11;
constexpr int FactoryDelayMs = 10;

} // namespace

BankReceive::BankReceive(std::int64_t type)
    : m_type(type)
    , m_asker(SlotWrites::newKey())
{
    activeReceive = this;
    TransferLink::Receive_TYPE = type;
    m_delay.setPeriod(FactoryDelayMs);
    m_delay.setAction([this] { delayElapsed(); });
    m_timeout.setPeriod(DefaultTimeoutMs);
    m_timeout.setAction([this] { timedOut(); });
}

BankReceive::~BankReceive()
{
    m_delay.setMode(platform::Timer::Mode::Off);
    m_timeout.setMode(platform::Timer::Mode::Off);
    if (m_state != State::Closed) {
        Program_Module::Receive_ON = false;
        TransferLink::Receive_TYPE = 0;
    }
    if (activeReceive == this)
        activeReceive = nullptr;
    SlotWrites::transferEnds(this);
    ProgramRequests::end(m_asker);
}

BankReceive *BankReceive::active()
{
    return activeReceive;
}

void BankReceive::setDelaySteps(std::int64_t steps)
{
    if (!receivesUserBanks())
        return;
    Declaration_Module::TimeIntRP = steps;
    m_delay.setPeriod(static_cast<int>(steps * 10 + 1));
}

std::string BankReceive::missingText(const std::vector<Slot> &programs, std::size_t named)
{
    std::string text = std::to_string(programs.size()) + " missing: ";
    for (std::size_t i = 0; i < programs.size() && i < named; ++i)
        text +=
            (i ? ", " : "") + Declaration_Module::FormatPrg(programs[i].bank, programs[i].program);
    if (programs.size() > named)
        text += " and " + std::to_string(programs.size() - named) + " more";
    return text;
}

void BankReceive::setStatus(const std::string &text)
{
    statusChanged(text);
}

bool BankReceive::covers(std::int64_t bank) const
{
    return m_type == AllBanks ? bank >= 0 && bank <= LastBank : bank == firstBank();
}

void BankReceive::start()
{
    if (m_state == State::Closed)
        return;
    if (!m_missing.empty()) {
        startMissing();
        return;
    }
    m_received = {};
    // The write-back of slots waits while the receive asks for programs (the receive's own
    // requests write a listed slot first).
    SlotWrites::transferBegins(this);
    setStatus("Check MIDI Communication");
    Program_Module::Receive_ON = true;
    std::string text;
    if (m_type >= 1 && m_type <= 5)
        text = "Requesting Program Bank U" + std::to_string(m_type - 1);
    else if (m_type == AllBanks)
        text = "Requesting All Program Banks ";
    else if (receivesFactoryBank())
        text = "Requesting Program Bank F" + std::to_string(m_type - 1);
    else
        return;
    m_progressMaximum = ProgressMaximum;
    progressChanged(0, m_progressMaximum);
    setStatus(text);
    // The first request has no time-out: a synthesizer that does not answer it leaves the
    // request text on the status line, and the user presses Start again or closes. Whatever
    // was scheduled before is dropped.
    m_delay.setMode(platform::Timer::Mode::Off);
    m_timeout.setMode(platform::Timer::Mode::Off);
    m_state = State::AwaitingFirstReply;
    request(ProgramRequest, firstBank(), 0);
}

void BankReceive::programStored(std::int64_t bank, std::int64_t program, const std::string &name)
{
    if (m_state == State::Closed)
        return;
    // Stored again as it came; what the receive waits for is still to come.
    if (repeatsATakenSlot(bank, program))
        return;
    // The answer the question asks about came after all.
    withdrawTheQuestion();
    // Whatever slot it holds, the reply is the one to the request out.
    ProgramRequests::answeredOtherwise(m_asker);
    if (bank >= 0 && bank <= LastBank && program >= 0 && program <= LastProgram)
        m_received[static_cast<std::size_t>(bank)].set(static_cast<std::size_t>(program));
    if (m_fetchingMissing) {
        missingStored(bank, program);
        return;
    }
    // A reply of a pass counts by its program number, whatever round for missing slots (with
    // its smaller maximum) came before.
    m_progressMaximum = ProgressMaximum;
    progressChanged(static_cast<int>(program + 1), m_progressMaximum);
    const bool oneBank = m_type >= 1 && m_type <= 10;
    if (!oneBank && m_type != AllBanks)
        return;
    const std::string receiving =
        "Receiving Program: " + Declaration_Module::FormatPrg(bank, program) + " " + name;
    if (program < LastProgram) {
        setStatus(receiving);
        Fire_Req(ProgramRequest, bank, program + 1);
        return;
    }
    // The bank is complete: its lists are redrawn before anything else.
    sysexHooks().updateProgramBanks(bank);
    if (m_type == AllBanks && bank < LastBank) {
        setStatus(receiving);
        Fire_Req(ProgramRequest, bank + 1, 0);
        return;
    }
    passEnded();
}

void BankReceive::passEnded()
{
    m_missing.clear();
    for (std::int64_t bank = 0; bank <= LastBank; ++bank) {
        if (!covers(bank))
            continue;
        for (std::int64_t program = 0; program <= LastProgram; ++program)
            if (!m_received[static_cast<std::size_t>(bank)].test(static_cast<std::size_t>(program)))
                m_missing.push_back({bank, program});
    }
    if (m_missing.empty()) {
        close();
        return;
    }
    // The synthesizer answered some requests with a later program: those slots still hold
    // what was there before. Say so and wait, so that Start fetches exactly them.
    m_delay.setMode(platform::Timer::Mode::Off);
    m_timeout.setMode(platform::Timer::Mode::Off);
    m_state = State::Incomplete;
    SlotWrites::transferEnds(this);
    setStatus(missingText(m_missing, 6) + " - Start receives them");
}

void BankReceive::startMissing()
{
    m_fetchingMissing = true;
    SlotWrites::transferBegins(this);
    m_delay.setMode(platform::Timer::Mode::Off);
    m_timeout.setMode(platform::Timer::Mode::Off);
    Program_Module::Receive_ON = true;
    m_progressMaximum = static_cast<int>(m_missing.size()) + 1;
    progressChanged(0, m_progressMaximum);
    const Slot first = m_missing.front();
    setStatus("Requesting Program " + Declaration_Module::FormatPrg(first.bank, first.program));
    m_state = State::AwaitingFirstReply;
    request(ProgramRequest, first.bank, first.program);
}

void BankReceive::missingStored(std::int64_t bank, std::int64_t program)
{
    const auto arrived = [this](const Slot &slot) {
        return m_received[static_cast<std::size_t>(slot.bank)].test(
            static_cast<std::size_t>(slot.program));
    };
    // The lists of each bank that a reply completed a slot of are redrawn.
    std::bitset<10> banks;
    for (const Slot &slot : m_missing)
        if (arrived(slot))
            banks.set(static_cast<std::size_t>(slot.bank));
    if (banks.none()) {
        // A reply that fills no missing slot (the synthesizer skipped the slot again): asking
        // again would only repeat it, so the list is shown for another Start.
        m_fetchingMissing = false;
        passEnded();
        return;
    }
    std::erase_if(m_missing, arrived);
    for (std::size_t b = 0; b < banks.size(); ++b)
        if (banks.test(b))
            sysexHooks().updateProgramBanks(static_cast<std::int64_t>(b));
    progressChanged(m_progressMaximum - 1 - static_cast<int>(m_missing.size()), m_progressMaximum);
    if (m_missing.empty()) {
        m_fetchingMissing = false;
        close();
        return;
    }
    setStatus(
        "Receiving Program: " + Declaration_Module::FormatPrg(bank, program) + " " +
        NewLibrary_Module::Display_Name_Trimmed(Declaration_Module::X_PROG(bank, program).Name()));
    const Slot next = m_missing.front();
    Fire_Req(ProgramRequest, next.bank, next.program);
}

void BankReceive::Fire_Req(std::int64_t requestType, std::int64_t bank, std::int64_t program)
{
    m_requestType = requestType;
    m_bank = bank;
    m_program = program;
    m_timeout.setMode(platform::Timer::Mode::Off);
    m_state = State::Delaying;
    m_delay.setMode(platform::Timer::Mode::Single);
}

void BankReceive::sendPending()
{
    m_state = State::AwaitingReply;
    m_timeout.setMode(platform::Timer::Mode::Single);
    request(m_requestType, m_bank, m_program);
}

void BankReceive::request(std::int64_t type, std::int64_t bank, std::int64_t program)
{
    KVL_MIDI_Module::Dump_Request(type, bank, program, {ProgramRequests::Asker::Receive, m_asker});
}

void BankReceive::delayElapsed()
{
    if (m_state == State::Delaying)
        sendPending();
}

bool BankReceive::repeatsATakenSlot(std::int64_t bank, std::int64_t program) const
{
    if (m_state != State::AwaitingReply && m_state != State::Asking && m_state != State::Delaying)
        return false;
    if (bank < 0 || bank > LastBank || program < 0 || program > LastProgram ||
        !m_received[static_cast<std::size_t>(bank)].test(static_cast<std::size_t>(program)))
        return false;
    // A later slot of the bank is the answer for the one awaited where the synthesizer skipped it.
    return bank != m_bank || program < m_program;
}

void BankReceive::withdrawTheQuestion()
{
    if (m_state == State::Asking && m_questionOpen)
        platform::withdrawQuestion(m_question);
}

void BankReceive::timedOut()
{
    if (m_state != State::AwaitingReply)
        return;
    // The box of a question withdrawn a moment ago may not have closed yet: no second one
    // stands beside it, and the time-out runs again.
    if (m_questionOpen) {
        m_timeout.setMode(platform::Timer::Mode::Single);
        return;
    }
    m_timeout.setMode(platform::Timer::Mode::Off);
    m_state = State::Asking;
    m_questionOpen = true;
    // The window that owns the receive may be deleted while the question waits (its last answer
    // came and closed it, and the loop that waits deletes what was closed).
    const std::weak_ptr<bool> alive = m_alive;
    const bool again =
        askRetry.isSet()
            ? askRetry()
            : ZZZZZ::MOKBox("Data not received or received incomplete - request again?", true, true,
                            false, &m_question) == ZZZZZ::OK;
    if (alive.expired())
        return;
    m_questionOpen = false;
    // The receive may have ended while the question was shown (Close), or went on with the
    // answer that came meanwhile: OK then asks for nothing.
    if (m_state != State::Asking)
        return;
    if (again) {
        sendPending();
    } else {
        m_state = State::Stalled;
        SlotWrites::transferEnds(this);
    }
}

void BankReceive::close()
{
    if (m_state == State::Closed)
        return;
    withdrawTheQuestion();
    m_state = State::Closed;
    m_delay.setMode(platform::Timer::Mode::Off);
    m_timeout.setMode(platform::Timer::Mode::Off);
    Program_Module::Receive_ON = false;
    TransferLink::Receive_TYPE = 0;
    SlotWrites::transferEnds(this);
    // A request still waiting for its slot never goes out, and the answer to one out is taken
    // by nothing: it neither moves the panel nor replaces its program.
    ProgramRequests::end(m_asker);
    // The store may now hold another program at the current slot: both program number
    // displays show that slot again, still named after the program on the panel.
    if (std::any_of(m_received.begin(), m_received.end(),
                    [](const std::bitset<100> &bank) { return bank.any(); }))
        Program_Module::Show_Current_Slot();
    finished();
}
