#pragma once

#include "banks/UnansweredRequests.h"
#include "platform/core/Hook.h"
#include "platform/core/Timer.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One bank receive: fetches a bank of 100 programs, or all ten banks, one program dump request
// at a time. Each reply (stored by the program-dump receiver) schedules the next request after
// a delay; every scheduled request is guarded by a time-out that asks whether to request
// again. The first request, sent by Start, is not: without a reply the status line keeps
// showing what was requested. One question is open at a time, and only while the answer it
// asks about has not come: an answer arriving while it is open withdraws it, and the receive
// goes on.
//
// At most one receive is active at a time; the program-dump receiver reaches it through
// active(). The bank-receive window owns it and shows what it reports.
class BankReceive final
{
public:
    enum class State {
        Ready,              // opened, Start not pressed yet
        AwaitingFirstReply, // Start sent the first request, which has no time-out
        AwaitingReply,      // a later request is out and its time-out runs
        Delaying,           // a reply came; the next request waits for the delay
        Asking,             // the time-out fired; the question is shown until answered or
                            // withdrawn by the answer coming after all
        Stalled,            // the user declined to ask again; a late reply or Start goes on
        Incomplete,         // the last program came with slots missing; Start asks for those
        Closed,
    };

    struct Slot
    {
        std::int64_t bank = 0;
        std::int64_t program = 0;
        bool operator==(const Slot &) const = default;
    };

    // The synthesizer is asked about only once it has had an answer's time: an answer within
    // it is on its way, and asking again then would only bring it twice.
    static constexpr int DefaultTimeoutMs =
        static_cast<int>(UnansweredRequests::AnswerMilliseconds);
    // The progress maximum, so the bar ends at 100 of 101 for each bank.
    static constexpr int ProgressMaximum = 101;

    // Receive types: 1..5 user bank type - 1, 6..10 factory bank type - 1, 11 all ten banks.
    // Any other type makes a receive that does nothing.
    explicit BankReceive(std::int64_t type);
    ~BankReceive();

    BankReceive(const BankReceive &) = delete;
    BankReceive &operator=(const BankReceive &) = delete;

    static BankReceive *active();

    std::int64_t type() const { return m_type; }
    State state() const { return m_state; }
    bool receivesUserBanks() const { return (m_type >= 1 && m_type <= 5) || m_type == 11; }
    bool receivesFactoryBank() const { return m_type >= 6 && m_type <= 10; }
    // The bank of the first request: type - 1, or 0 for all banks.
    std::int64_t firstBank() const { return m_type == 11 ? 0 : m_type - 1; }

    // The pause between a reply and the next request. Only user-bank and all-bank receives
    // take the slider's value (1..100, tens of milliseconds, plus one millisecond); factory
    // banks keep 10 ms.
    void setDelaySteps(std::int64_t steps);
    int delayMs() const { return m_delay.period(); }
    void setTimeoutMs(int milliseconds) { m_timeout.setPeriod(milliseconds); }

    // Start: requests the first program of the (first) bank again, whatever the state; drops
    // a scheduled request and its time-out. After a receive that ended with slots missing it
    // requests exactly those, one after the other.
    void start();
    // The slots a finished pass did not receive (the synthesizer skipped them), in order; while
    // any is left the receive does not close.
    const std::vector<Slot> &missing() const { return m_missing; }
    // "2 missing: 203, 257": the count, then at most `named` program numbers.
    static std::string missingText(const std::vector<Slot> &programs, std::size_t named);
    // The receiver stored a program of the receive: moves the progress and schedules the next
    // request, or ends the receive after program 99 of the last bank.
    void programStored(std::int64_t bank, std::int64_t program, const std::string &name);
    // Schedules a request (type, bank, program) after the delay.
    void Fire_Req(std::int64_t requestType, std::int64_t bank, std::int64_t program);
    // Ends the receive: the module state is cleared and the window is told to close.
    void close();

    // What the window shows.
    platform::Hook<void(const std::string &text)> statusChanged;
    platform::Hook<void(int value, int maximum)> progressChanged;
    platform::Hook<void()> finished;
    // Asks whether to request again; unset, the modal message box asks.
    platform::Hook<bool()> askRetry;

private:
    void sendPending();
    void startMissing();
    void missingStored(std::int64_t bank, std::int64_t program);
    // After the last program of the last bank: closes, or names what is missing and waits.
    void passEnded();
    bool covers(std::int64_t bank) const;
    void delayElapsed();
    void timedOut();
    // A dump for a slot already taken, while a later slot (or one of another bank) is awaited:
    // the answer to a request asked again, come after the first answer.
    bool repeatsATakenSlot(std::int64_t bank, std::int64_t program) const;
    void withdrawTheQuestion();
    void setStatus(const std::string &text);
    void request(std::int64_t type, std::int64_t bank, std::int64_t program);

    std::int64_t m_type;
    State m_state = State::Ready;
    std::int64_t m_requestType = 5;
    std::int64_t m_bank = 0;
    std::int64_t m_program = 0;
    int m_progressMaximum = 128;
    // Which slots of each bank arrived since Start.
    std::array<std::bitset<100>, 10> m_received{};
    std::vector<Slot> m_missing;
    // Start asked for the missing slots; replies then walk that list.
    bool m_fetchingMissing = false;
    // What its requests are remembered and kept waiting under: they end with it.
    std::uint64_t m_asker;
    platform::Timer m_delay;
    platform::Timer m_timeout;
    // From the question's showing until its box has closed (a withdrawn one closes as its
    // modal run returns), and the number it was shown under.
    bool m_questionOpen = false;
    std::uint64_t m_question = 0;
    // Gone with the receive: what the question's answer finds.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
