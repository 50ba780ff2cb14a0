#include "banks/SlotsToWriteAgain.h"

#include "banks/SlotWrites.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "model/ULK_Program.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/Timer.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace SlotsToWriteAgain {

namespace {

constexpr std::string_view Header = "Orvane6 slots to write again";
// The header and a line for each of the 1000 slots, with room to spare.
constexpr std::uintmax_t LargestFile = 64U * 1024U;

struct State
{
    std::vector<Slot> listed;
    // Writes of listed slots handed to the output and not yet settled.
    std::vector<Slot> inFlight;
    // The run that writes the list is under way: its write waits to leave, or its pause runs.
    bool running = false;
    std::unique_ptr<platform::Timer> pause;
    // Slots a selection or a request asked for while another writer's dump had its pause (or an
    // OS update held the output): claimed at once, so the request waits, and handed in turn.
    std::vector<std::pair<Slot, SlotWrites::Claim>> asked;
    std::unique_ptr<platform::Timer> askedTimer;
    bool changed = false;
};

State &state()
{
    static State s;
    return s;
}

bool namesSlot(std::int64_t bank, std::int64_t slot)
{
    return bank >= 0 && bank < ProgramStore::SynthesizerBanks && slot >= 0 &&
           slot < ProgramStore::ProgramsPerBank;
}

bool contains(const std::vector<Slot> &among, Slot slot)
{
    return std::find(among.begin(), among.end(), slot) != among.end();
}

// The mark of a program kept with its slot: FNV-1a over its bytes.
std::uint32_t markOf(const ULK_Program &program)
{
    std::uint32_t hash = 2166136261U;
    for (const std::uint8_t byte : program.Data) {
        hash ^= byte;
        hash *= 16777619U;
    }
    return hash;
}

std::optional<std::uint32_t> storeMark(Slot slot)
{
    if (!Declaration_Module::X_PROG.has(slot.bank, slot.slot))
        return std::nullopt;
    return markOf(Declaration_Module::X_PROG(slot.bank, slot.slot));
}

// Hands a write of the slot's program in the store; then is told whether it left. False where
// no open output took it.
bool hand(Slot slot, std::function<void(bool left)> then, SlotWrites::Claim claim = 0)
{
    if (!claim)
        claim = SlotWrites::claim(SlotWrites::Writer::WriteBack, &state(), slot.bank, slot.slot);
    if (!Declaration_Module::X_PROG.has(slot.bank, slot.slot)) {
        SlotWrites::release(claim);
        return false;
    }
    // The dump is made from the store's program as it is handed over.
    const SendTicketPtr ticket = TransferLink::newTicket();
    if (!ZZZZZ::handWriteProgram(Declaration_Module::X_PROG(slot.bank, slot.slot), slot.bank,
                                 slot.slot, ticket)) {
        SlotWrites::release(claim);
        return false;
    }
    SlotWrites::handed(claim);
    state().inFlight.push_back(slot);
    TransferLink::whenSent(ticket, [slot, claim, ticket, then = std::move(then)](bool left) {
        if (left)
            SlotWrites::left(claim);
        else
            SlotWrites::release(claim);
        auto &inFlight = state().inFlight;
        if (const auto found = std::find(inFlight.begin(), inFlight.end(), slot);
            found != inFlight.end())
            inFlight.erase(found);
        // Recorded as every write is: that takes it off the list, and a loss found just after
        // names it and puts it back.
        if (left)
            WinPrgSend_supportModule::Dump_Left(slot.bank, slot.slot, ZZZZZ::leftAt(*ticket));
        if (then)
            then(left);
    });
    return true;
}

// A slot another writer has still to write (an exchange under way, a single write waiting to
// leave, a spool's or a transmit's step) is written by that write, which takes it off the list
// as it leaves: the store's program may still be the older one.
std::optional<Slot> nextToWrite()
{
    for (const Slot &slot : state().listed)
        if (!contains(state().inFlight, slot) && !SlotWrites::busy(slot.bank, slot.slot))
            return slot;
    return std::nullopt;
}

void writeNext();

void writeNextIn(int milliseconds)
{
    auto &s = state();
    if (!s.pause) {
        s.pause = std::make_unique<platform::Timer>();
        s.pause->setAction([] {
            // Once a quit has begun nothing more is handed: the list saved holds the rest.
            if (!TransferLink::heldByTheQuit(*state().pause))
                writeNext();
        });
    }
    s.running = true;
    s.pause->setPeriod(std::max(milliseconds, 1));
    s.pause->setMode(platform::Timer::Mode::Single);
}

void writeNext()
{
    auto &s = state();
    s.running = false;
    // The write-back takes turns with the other transfers: the end of the last one starts it
    // again.
    if (s.listed.empty() || TransferLink::quitBegun() || SlotWrites::transferUnderWay())
        return;
    // The synthesizer stores one written program before anything else goes to it, whoever
    // wrote it.
    if (const int wait = SlotWrites::untilPaced(&s); wait > 0) {
        writeNextIn(wait);
        return;
    }
    const std::optional<Slot> next = nextToWrite();
    if (!next) {
        // Slots another writer has still to write: that write takes them off the list as it
        // leaves; one dropped instead is written here, looked at again a little later.
        if (std::any_of(s.listed.begin(), s.listed.end(), [&s](const Slot &slot) {
                return !contains(s.inFlight, slot) && SlotWrites::busy(slot.bank, slot.slot);
            }))
            writeNextIn(TransferLink::HeldLookAgainMilliseconds);
        return;
    }
    s.running = hand(*next, [](bool left) {
        if (left)
            writeNextIn(WinPrgSend_supportModule::Write_Pause());
        else
            state().running = false;
    });
}

void handAsked();

void handAskedIn(int milliseconds)
{
    auto &s = state();
    if (!s.askedTimer) {
        s.askedTimer = std::make_unique<platform::Timer>();
        s.askedTimer->setAction(&handAsked);
    }
    s.askedTimer->setPeriod(std::max(milliseconds, 1));
    s.askedTimer->setMode(platform::Timer::Mode::Single);
}

void handAsked()
{
    auto &s = state();
    if (s.asked.empty() || TransferLink::heldByTheQuit(*s.askedTimer))
        return;
    if (const int wait = SlotWrites::outputHeld() ? TransferLink::HeldLookAgainMilliseconds
                                                  : SlotWrites::untilPaced(&s);
        wait > 0) {
        handAskedIn(wait);
        return;
    }
    const auto [slot, claim] = s.asked.front();
    s.asked.erase(s.asked.begin());
    if (!listed(slot.bank, slot.slot))
        SlotWrites::release(claim);
    else
        hand(slot, {}, claim);
    if (!s.asked.empty())
        handAskedIn(WinPrgSend_supportModule::Write_Pause());
}

std::string lineFor(Slot slot, std::uint32_t mark)
{
    char line[32];
    std::snprintf(line, sizeof line, "%s %08x\n",
                  Declaration_Module::FormatPrg(slot.bank, slot.slot).c_str(),
                  static_cast<unsigned>(mark));
    return line;
}

// "003 1a2b3c4d"; nothing for a line that is not one.
std::optional<std::pair<Slot, std::uint32_t>> parseLine(std::string_view line)
{
    if (line.size() != 12 || line[3] != ' ')
        return std::nullopt;
    int number = 0;
    for (const char digit : line.substr(0, 3)) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    std::uint32_t mark = 0;
    for (const char digit : line.substr(4)) {
        int value = 0;
        if (digit >= '0' && digit <= '9')
            value = digit - '0';
        else if (digit >= 'a' && digit <= 'f')
            value = digit - 'a' + 10;
        else
            return std::nullopt;
        mark = mark * 16 + static_cast<std::uint32_t>(value);
    }
    return std::pair{Slot{number / 100, number % 100}, mark};
}

// The slots and their marks; nothing for a file that is not such a list.
std::optional<std::map<Slot, std::uint32_t>> parse(const platform::ByteBuffer &bytes)
{
    const std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    std::map<Slot, std::uint32_t> read;
    std::size_t at = 0;
    bool header = true;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (std::exchange(header, false)) {
            if (line != Header)
                return std::nullopt;
            continue;
        }
        const auto entry = parseLine(line);
        if (!entry)
            return std::nullopt;
        read[entry->first] = entry->second;
    }
    if (header)
        return std::nullopt;
    return read;
}

} // namespace

void add(std::int64_t bank, std::int64_t slot)
{
    auto &listed = state().listed;
    const Slot added{bank, slot};
    if (!namesSlot(bank, slot) || contains(listed, added))
        return;
    listed.insert(std::upper_bound(listed.begin(), listed.end(), added), added);
    state().changed = true;
}

void written(std::int64_t bank, std::int64_t slot)
{
    auto &listed = state().listed;
    if (const auto found = std::find(listed.begin(), listed.end(), Slot{bank, slot});
        found != listed.end()) {
        listed.erase(found);
        state().changed = true;
    }
}

bool listed(std::int64_t bank, std::int64_t slot)
{
    return contains(state().listed, Slot{bank, slot});
}

std::vector<Slot> all()
{
    return state().listed;
}

std::string listedText()
{
    std::vector<std::string> names;
    for (const Slot &slot : state().listed)
        names.push_back(Declaration_Module::FormatPrg(slot.bank, slot.slot));
    return WinPrgSend_supportModule::Listed_Names(names);
}

void synthesizerAnswered()
{
    auto &s = state();
    if (s.running || s.listed.empty() || TransferLink::quitBegun() ||
        SlotWrites::transferUnderWay())
        return;
    writeNext();
}

void beforeRequest(std::int64_t bank, std::int64_t slot)
{
    const Slot asked{bank, slot};
    if (!listed(bank, slot) || contains(state().inFlight, asked) || SlotWrites::busy(bank, slot))
        return;
    // Handed now where the output takes it at once; otherwise claimed now, so that the request
    // waits for it, and handed once the pause after another writer's dump has run.
    auto &s = state();
    if (s.asked.empty() && !SlotWrites::outputHeld() && SlotWrites::untilPaced(&s) == 0) {
        hand(asked, {});
        return;
    }
    s.asked.emplace_back(asked, SlotWrites::claim(SlotWrites::Writer::WriteBack, &s, bank, slot));
    if (s.asked.size() == 1)
        handAsked();
}

std::filesystem::path filePath()
{
    return platform::dataFolder() / FileName;
}

std::string save()
{
    auto &s = state();
    const auto path = filePath();
    std::error_code error;
    if (s.listed.empty() &&
        !std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        s.changed = false;
        return {};
    }
    std::string text = std::string(Header) + "\n";
    for (const Slot &slot : s.listed)
        if (const auto mark = storeMark(slot))
            text += lineFor(slot, *mark);
    const std::string failure = platform::writeFileAtomically(
        path, platform::ByteBuffer(text.begin(), text.end()), platform::MissingFolder::Create);
    if (!failure.empty())
        return "The list of the synthesizer's slots to write again was not saved. " + failure;
    s.changed = false;
    return {};
}

bool changedSinceSaved()
{
    return state().changed;
}

void load()
{
    forget();
    const auto path = filePath();
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return;
    std::string reason;
    const auto bytes = platform::readWholeFile(path, nullptr, LargestFile, &reason);
    const auto read = bytes ? parse(*bytes) : std::nullopt;
    if (!read) {
        const auto aside = platform::keepAside(path);
        platform::tellUser(
            "The list of the synthesizer's slots to write again in \"" + path.string() +
            "\" could not be read (" + (reason.empty() ? "it is not such a list" : reason) + ")" +
            (aside.empty() ? std::string(".") : "; it was kept as \"" + aside.string() + "\".") +
            " Slots the editor had still to write may not hold what the banks show.");
        return;
    }
    auto &listed = state().listed;
    for (const auto &[slot, mark] : *read)
        if (namesSlot(slot.bank, slot.slot) && storeMark(slot) == mark)
            listed.push_back(slot);
    state().changed = listed.size() != read->size();
}

void forget()
{
    auto &s = state();
    s.listed.clear();
    s.inFlight.clear();
    s.running = false;
    if (s.pause)
        s.pause->setMode(platform::Timer::Mode::Off);
    for (const auto &each : s.asked)
        SlotWrites::release(each.second);
    s.asked.clear();
    if (s.askedTimer)
        s.askedTimer->setMode(platform::Timer::Mode::Off);
    s.changed = false;
}

} // namespace SlotsToWriteAgain
