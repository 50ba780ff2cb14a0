#pragma once

#include "platform/core/ByteBuffer.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// The pause between two program writes, shared by the bank transmit window and the program
// spool window for the whole run; it is never saved.
namespace WinPrgSend_supportModule {

// Milliseconds; 0 until the first of the two windows opens.
extern std::int64_t TimerSpoolPeriod;

inline constexpr int SliderMinimum = 1;
inline constexpr int SliderMaximum = 1000;

// The pause the program-spool window starts with (its slider's value in a new window).
inline constexpr int DefaultPause = 150;

// The pause the synthesizer is given to store one written program before anything else goes
// to it: the shared pause once a delay window has set it, otherwise DefaultPause.
int Write_Pause();

// What a delay slider shows when its window opens: the shared pause when it lies within the
// slider's range, otherwise the slider's own value, which then becomes the shared pause.
int Adopt_Period(int sliderValue);

// What a loss of the output did to the dumps a run handed to the MIDI system (see
// RecentWrites::lost): those handed since the system last took anything never reached the
// synthesizer; those it took just before the loss may not have.
struct LostWrites
{
    // Dumps never taken, and their programs' numbers as the windows show them ("210").
    std::int64_t notTaken = 0;
    std::vector<std::string> notTakenNames;
    std::vector<std::string> mayBeLost;
};

// What either window's run tells when it stopped because the MIDI output is closed (no MIDI,
// the synthesizer unplugged, the MIDI system stopped; or, of several units of the synthesizer's
// name, none is known to be the synthesizer yet), after the given number of programs had
// been handed over: those the MIDI system never took are not counted as written, and are named
// with those that may not have reached the synthesizer.
std::string Output_Closed_Text(std::int64_t handed, const LostWrites &lost = {});
// A single write whose dump waited behind the pause and was dropped when the output closed or
// went: its slot keeps its program.
std::string Not_Written_Text(std::int64_t bank, std::int64_t slot);

// "210", "210 and 212", "210, 211 and 212": in the order of their numbers, however given.
std::string Listed_Names(std::vector<std::string> names);

// What an exchange of two programs tells when one of its dumps did not reach the synthesizer
// (notWritten: dropped before it could leave, or never taken by the MIDI system) or may not have
// (mayBeLost: it left just before the output was found gone). The store shows the exchange
// whole; the slots named are those of the synthesizer that do not hold what it shows.
std::string Exchange_Not_Completed_Text(const std::vector<std::string> &notWritten,
                                        const std::vector<std::string> &mayBeLost);

// A program dump that left the editor, and when. Every sender records its dumps (see Dump_Left
// and RecentWrites) so that any of them that left just before the output was found gone is
// named to the user once, by the run that sent it while that run goes on, else in a notice of
// its own; and so that one the MIDI system may have dropped is checked against the program it
// carried (DumpChecks).
struct LeftDump
{
    std::int64_t bank;
    std::int64_t slot;
    std::chrono::steady_clock::time_point at;
    // The program the dump carried.
    platform::ByteBuffer data;
    // A run that names it in its own notice should the output be lost while it goes on.
    bool claimed = false;
    // Weighed against the loss that came after it (named, or found to have arrived).
    bool told = false;
};

// A dump written outside a run (a single write, a writing again, a run that has ended): named by
// the notice of the loss that may have kept it from the synthesizer.
void Dump_Left(std::int64_t bank, std::int64_t slot, std::chrono::steady_clock::time_point at,
               const platform::ByteBuffer &data);
// A quit gave the MIDI system up (it took nothing for seconds, a JACK server stopped): every
// dump it may still hold undelivered, or that left just before, goes on the list of slots to
// write again (SlotsToWriteAgain), whoever sent it.
void Quit_Gave_Up();
// Forgets every dump recorded, as a new run of the editor starts without them (tests run many
// in one process).
void Forget_Left_Dumps();
// The output to the synthesizer was found gone: the dumps that left just before and that no
// running run names are named in one notice (told from the event loop, after what the loss
// ended has said its part).
void Output_Lost();
// The MIDI system may have dropped what was handed to the output between the two moments,
// though the output stands (see MidiOutputPort::mayHaveDropped): every dump that left then,
// whoever sent it, and that no later dump of its slot followed, is in doubt. The editor asks the
// synthesizer for each such slot and writes again only what did not arrive (DumpChecks); the
// user hears only of that.
void Output_May_Have_Dropped(std::chrono::steady_clock::time_point from,
                             std::chrono::steady_clock::time_point to);

// The programs a run wrote lately, with the moment each left the editor: the MIDI system may
// hold a message a while, so those that left just before the output was found gone may never
// have arrived. While the run goes on its notice names them; once it has ended (ended(),
// clear(), or the run's end) the notice of the loss does.
class RecentWrites
{
public:
    RecentWrites() = default;
    RecentWrites(const RecentWrites &) = delete;
    RecentWrites &operator=(const RecentWrites &) = delete;
    ~RecentWrites();

    void left(std::int64_t bank, std::int64_t slot, const platform::ByteBuffer &data,
              std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now());
    // Those that did not or may not reach the synthesizer, by the last loss of the output, in
    // the order written; told from then on, and listed to write again.
    LostWrites lost();
    void clear();
    // The run is over: a loss found from now on names its dumps in a notice of its own.
    void ended();

private:
    std::deque<std::shared_ptr<LeftDump>> m_writes;
};

} // namespace WinPrgSend_supportModule
