#include "banks/SlotsToWriteAgain.h"

#include "banks/DumpChecks.h"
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
// Before the slots of each port: "port", its place among the ports of its name (-1 for none
// known), its display name and its whole name, the three apart by tabs.
constexpr std::string_view PortLine = "port ";
// The header, a line for each of the 1000 slots, and a port line for each (at most one each),
// with names far longer than any MIDI system gives; save() writes no larger file, so that every
// list it writes is read back.
constexpr std::uintmax_t LargestFile = 4U * 1024U * 1024U;

using MIDI_Port_Module::PortPlace;

struct State
{
    std::vector<Slot> listed;
    // The port each listed slot belongs to; none for a slot read from a list kept without its
    // port before the MIDI settings were read, or listed before any output was chosen (see
    // portRemembered and forThisOutput).
    std::map<Slot, PortPlace> owners;
    // What the user was last told of slots waiting for another port than the one answering:
    // told again only once that changes.
    std::string toldOfOthers;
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

bool samePlace(const PortPlace &a, const PortPlace &b)
{
    return a.name == b.name && a.rawName == b.rawName && a.occurrence == b.occurrence;
}

// Whether the output open is the port the slot belongs to. A slot that belongs to none yet
// belongs from now on to the output chosen, where one is (with none, to whatever writes it); not
// while the search chooses among several units of the synthesizer's name, whose output open may be
// another synthesizer's.
bool forThisOutput(Slot slot)
{
    auto &owners = state().owners;
    auto owner = owners.find(slot);
    if (owner == owners.end()) {
        if (MIDI_Port_Module::searchChoosesAUnit())
            return false;
        PortPlace chosen = MIDI_Port_Module::portPlace(MIDI_Port_Module::Choice::Output);
        // No port known at all: whatever writes it.
        if (chosen.name.empty())
            return true;
        owner = owners.emplace(slot, std::move(chosen)).first;
        state().changed = true;
    }
    return MIDI_Port_Module::outputIsAt(owner->second);
}

std::string describe(const PortPlace &place)
{
    std::string text = "\"" + place.name + "\"";
    if (!place.rawName.empty() && place.rawName != place.name)
        text += " (" + place.rawName + ")";
    return text;
}

// The synthesizer answered on a port that some listed slots do not belong to: the user learns
// which slots wait for which port, once for each change of that.
void tellOfOtherPorts()
{
    auto &s = state();
    std::vector<std::pair<PortPlace, std::vector<std::string>>> waiting;
    for (const Slot &slot : s.listed) {
        if (forThisOutput(slot))
            continue;
        const auto owner = s.owners.find(slot);
        if (owner == s.owners.end())
            continue;
        auto group = std::find_if(waiting.begin(), waiting.end(), [&owner](const auto &each) {
            return samePlace(each.first, owner->second);
        });
        if (group == waiting.end())
            group = waiting.insert(waiting.end(), {owner->second, {}});
        group->second.push_back(Declaration_Module::FormatPrg(slot.bank, slot.slot));
    }
    std::string text;
    for (const auto &[place, names] : waiting) {
        const bool one = names.size() == 1;
        text += std::string(text.empty() ? "" : " ") + (one ? "Slot " : "Slots ") +
                WinPrgSend_supportModule::Listed_Names(names) + (one ? " waits" : " wait") +
                " to be written again into the synthesizer on MIDI output " + describe(place) + ".";
    }
    if (text == s.toldOfOthers)
        return;
    s.toldOfOthers = text;
    if (text.empty())
        return;
    const PortPlace answering = MIDI_Port_Module::portPlace(MIDI_Port_Module::Choice::Output);
    platform::tellUser(text + " The synthesizer answering now on " + describe(answering) +
                       " is another: the editor writes none of them there. Choose that port "
                       "in MIDI Setup to have them written.");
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
    const platform::ByteBuffer data = Declaration_Module::X_PROG(slot.bank, slot.slot).Data;
    if (!ZZZZZ::handWriteProgram(Declaration_Module::X_PROG(slot.bank, slot.slot), slot.bank,
                                 slot.slot, ticket)) {
        SlotWrites::release(claim);
        return false;
    }
    SlotWrites::handed(claim);
    state().inFlight.push_back(slot);
    TransferLink::whenSent(ticket, [slot, claim, ticket, data, then = std::move(then)](bool left) {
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
            WinPrgSend_supportModule::Dump_Left(slot.bank, slot.slot, ZZZZZ::leftAt(*ticket), data);
        if (then)
            then(left);
    });
    return true;
}

// A slot another writer has still to write (an exchange under way, a single write waiting to
// leave, a spool's or a transmit's step) is written by that write, which takes it off the list
// as it leaves: the store's program may still be the older one. One of another port's is not
// written here.
std::optional<Slot> nextToWrite()
{
    for (const Slot &slot : state().listed)
        if (!contains(state().inFlight, slot) && !SlotWrites::busy(slot.bank, slot.slot) &&
            forThisOutput(slot))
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

// A name on one line of its own field: a tab or line end in it (no MIDI system gives one) would
// split it.
std::string field(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string portLineFor(const PortPlace &place)
{
    return std::string(PortLine) + std::to_string(place.occurrence) + "\t" + field(place.name) +
           "\t" + field(place.rawName) + "\n";
}

// "003 1a2b3c4d" (the mark in either case); nothing for a line that is not one.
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
        else if (digit >= 'A' && digit <= 'F')
            value = digit - 'A' + 10;
        else
            return std::nullopt;
        mark = mark * 16 + static_cast<std::uint32_t>(value);
    }
    return std::pair{Slot{number / 100, number % 100}, mark};
}

// "port 0<tab>name<tab>whole name"; nothing for a line that is not one.
std::optional<PortPlace> parsePortLine(std::string_view line)
{
    if (!line.starts_with(PortLine))
        return std::nullopt;
    line.remove_prefix(PortLine.size());
    const std::size_t first = line.find('\t');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos || line.find('\t', second + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view number = line.substr(0, first);
    const bool negative = number.starts_with('-');
    const std::string_view digits = number.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int occurrence = 0;
    for (const char digit : digits)
        occurrence = occurrence * 10 + (digit - '0');
    PortPlace place;
    place.occurrence = negative ? -occurrence : occurrence;
    place.name = std::string(line.substr(first + 1, second - first - 1));
    place.rawName = std::string(line.substr(second + 1));
    if (place.name.empty() || place.occurrence < -1)
        return std::nullopt;
    return place;
}

struct Entry
{
    std::uint32_t mark = 0;
    // None for a slot before any port line (a list kept before lists kept their port).
    std::optional<PortPlace> owner;
};

struct ReadList
{
    std::map<Slot, Entry> entries;
    // Every line was one of the list's, under its header.
    bool whole = true;
};

// The slots, their marks and ports that could be read. Lines may end in LF or CR LF, and the
// last one lack its end; empty lines are passed over.
ReadList parse(const platform::ByteBuffer &bytes)
{
    std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    ReadList read;
    bool header = true;
    std::optional<PortPlace> owner;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (std::exchange(header, false)) {
            read.whole = read.whole && line == Header;
            if (line == Header)
                continue;
        }
        if (line.empty())
            continue;
        if (const auto entry = parseLine(line)) {
            read.entries[entry->first] = {entry->second, owner};
        } else if (auto place = parsePortLine(line)) {
            owner = std::move(place);
        } else {
            read.whole = false;
        }
    }
    read.whole = read.whole && !header;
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
    // The port its dump went to (or was to go to): the output chosen, which stays the choice
    // while its port is away. The output the search polls among several units of the
    // synthesizer's name is no choice: the slot then belongs to the one that answers.
    if (PortPlace chosen = MIDI_Port_Module::portPlace(MIDI_Port_Module::Choice::Output);
        !chosen.name.empty() && !MIDI_Port_Module::searchChoosesAUnit())
        state().owners[added] = std::move(chosen);
    state().changed = true;
    // Where the synthesizer seems off line, it is asked until it answers.
    DumpChecks::lookAtTheLink();
}

void written(std::int64_t bank, std::int64_t slot)
{
    auto &listed = state().listed;
    // A write into another synthesizer leaves the one the slot belongs to as it was.
    if (const auto found = std::find(listed.begin(), listed.end(), Slot{bank, slot});
        found != listed.end() && forThisOutput(*found)) {
        state().owners.erase(*found);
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
    // Of several units of the synthesizer's name, which one answers is known only once the search
    // has paired with it: until then none is written to, nor told of as another.
    if (s.listed.empty() || TransferLink::quitBegun() || MIDI_Port_Module::searchChoosesAUnit())
        return;
    tellOfOtherPorts();
    if (s.running || SlotWrites::transferUnderWay())
        return;
    writeNext();
}

void beforeRequest(std::int64_t bank, std::int64_t slot)
{
    const Slot asked{bank, slot};
    // While the search chooses among several units, the answer is not taken either.
    if (!listed(bank, slot) || contains(state().inFlight, asked) || SlotWrites::busy(bank, slot) ||
        MIDI_Port_Module::searchChoosesAUnit() || !forThisOutput(asked))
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
    // The slots of no port first, then those of each port after its line.
    std::vector<std::optional<PortPlace>> ports{std::nullopt};
    const auto ownerOf = [&s](Slot slot) -> std::optional<PortPlace> {
        const auto owner = s.owners.find(slot);
        return owner == s.owners.end() ? std::nullopt : std::optional(owner->second);
    };
    const auto same = [](const std::optional<PortPlace> &a, const std::optional<PortPlace> &b) {
        return a.has_value() == b.has_value() && (!a || samePlace(*a, *b));
    };
    for (const Slot &slot : s.listed) {
        const auto owner = ownerOf(slot);
        if (std::none_of(ports.begin(), ports.end(),
                         [&](const auto &port) { return same(port, owner); }))
            ports.push_back(owner);
    }
    std::string text = std::string(Header) + "\n";
    for (const auto &port : ports) {
        std::string lines;
        for (const Slot &slot : s.listed)
            if (const auto mark = storeMark(slot); mark && same(ownerOf(slot), port))
                lines += lineFor(slot, *mark);
        if (!lines.empty())
            text += (port ? portLineFor(*port) : std::string()) + lines;
    }
    if (text.size() > LargestFile)
        return "The list of the synthesizer's slots to write again was not saved: its ports' "
               "names make it larger than " +
               std::to_string(LargestFile / 1024U) + " kB.";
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
    const ReadList read = bytes ? parse(*bytes) : ReadList{{}, false};
    if (!read.whole) {
        std::vector<std::string> names;
        for (const auto &[slot, entry] : read.entries)
            if (namesSlot(slot.bank, slot.slot))
                names.push_back(Declaration_Module::FormatPrg(slot.bank, slot.slot));
        const auto aside = platform::keepAside(path);
        const bool one = names.size() == 1;
        platform::tellUser(
            "The list of the synthesizer's slots to write again in \"" + path.string() +
            "\" could not be read (" + (reason.empty() ? "it is not such a list" : reason) + ")" +
            (aside.empty() ? std::string(".") : "; it was kept as \"" + aside.string() + "\".") +
            " Slots the editor had still to write may not hold what the banks show" +
            (names.empty() ? std::string(".")
                           : std::string("; the list names ") + (one ? "slot " : "slots ") +
                                 WinPrgSend_supportModule::Listed_Names(names) +
                                 " in what could be read of it."));
        return;
    }
    auto &s = state();
    for (const auto &[slot, entry] : read.entries) {
        if (!namesSlot(slot.bank, slot.slot) || storeMark(slot) != entry.mark)
            continue;
        s.listed.push_back(slot);
        if (entry.owner)
            s.owners[slot] = *entry.owner;
    }
    s.changed = s.listed.size() != read.entries.size();
}

void portRemembered(const MIDI_Port_Module::PortPlace &output)
{
    auto &s = state();
    if (output.name.empty())
        return;
    for (const Slot &slot : s.listed)
        if (s.owners.emplace(slot, output).second)
            s.changed = true;
}

void forget()
{
    auto &s = state();
    s.listed.clear();
    s.owners.clear();
    s.toldOfOthers.clear();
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
