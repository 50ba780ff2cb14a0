#include "app/Additions_Module.h"

#include "banks/DumpChecks.h"
#include "banks/FileH.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomClass.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "files/Preferences_Module.h"
#include "generators/morpher/ui/MorpherCont.h"
#include "generators/patchmaker/ui/PatchMaker.h"
#include "generators/ui/SndMutCont.h"
#include "generators/xypad/ui/MousePad.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "model/PreSave_Module.h"
#include "platform/core/EndDeadline.h"
#include "platform/core/UserNotice.h"
#include "sequencer/Templates_Module.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace Additions_Module {

namespace {

bool running = false;

// A quit from the moment it is sure to be tried (or the desktop session's save) until it
// returns. Meanwhile no transfer hands another program, and a second request to quit is left
// to it. Returned without quitting (the user stays, the session goes on), transfers go on.
class QuitRun final
{
public:
    QuitRun()
    {
        running = true;
        MIDI_Port_Module::beginQuit();
    }
    ~QuitRun()
    {
        running = false;
        if (!QUITED)
            MIDI_Port_Module::callOffQuit();
    }
    QuitRun(const QuitRun &) = delete;
    QuitRun &operator=(const QuitRun &) = delete;
};

// Runs one shutdown step; a failure is kept for the report instead of ending the sequence.
void runStep(const char *what, const std::function<void()> &step,
             const std::function<void(const std::string &)> &keep)
{
    try {
        step();
    } catch (const std::exception &failure) {
        keep(std::string(what) + ": " + failure.what());
    } catch (...) {
        keep(std::string(what) + ": unknown failure");
    }
}

// The status a quit ends the process with: not 0 where anything could not be saved.
int endStatus = 0;

// How long the steps that may wait on MIDI get once the files are saved (the closing of a port
// waits a few periods of a running JACK server): past that, the editor ends without them.
constexpr auto MidiStepsEndWithin = std::chrono::seconds(8);

// "  what\n" for each sentence.
std::string indented(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += "  " + line + "\n";
    return text;
}

// The slots the editor writes again once the synthesizer answers, for the terminal; empty for
// none.
std::string slotsToWriteAgainText()
{
    const std::vector<SlotsToWriteAgain::Slot> listed = SlotsToWriteAgain::all();
    if (listed.empty())
        return {};
    const bool one = listed.size() == 1;
    std::string text = std::string("Orvane6 Editor: the synthesizer's ") +
                       (one ? "slot " : "slots ") + SlotsToWriteAgain::listedText() +
                       " may not hold what the banks show; ";
    // Kept with the banks only where they were saved.
    if (SlotsToWriteAgain::changedSinceSaved())
        return text + "write " + (one ? "it" : "them") + " again once the synthesizer answers.\n";
    return text + "the editor writes " + (one ? "it" : "them") +
           " again as soon as the synthesizer answers after its next start.\n";
}

// What the terminal is told where the editor ends without closing MIDI.
std::string endedWithoutMidiText(const std::vector<std::string> &unsaved, const char *why)
{
    std::string text = std::string("Orvane6 Editor ended without closing MIDI: ") + why;
    if (unsaved.empty())
        text += " (the files were saved).\n";
    else
        text += "; not everything could be saved (each file not written keeps what it held):\n" +
                indented(unsaved);
    return text + slotsToWriteAgainText();
}

// A MIDI system that took nothing at the quit, or stood still (a JACK server that has stopped),
// would hold up every further call into it, the closing of the ports and the end of the process
// too. The files are saved by then: the editor ends here without waiting for it, and says what
// it could not save.
void endWhereMidiHangs(const std::vector<std::string> &unsaved)
{
    if (!MIDI_Port_Module::quitGaveUp())
        return;
    std::cout.flush();
    std::cerr << endedWithoutMidiText(unsaved,
                                      "the MIDI system has stopped, taking or answering nothing")
              << std::flush;
    std::_Exit(unsaved.empty() ? 0 : 1);
}

// What follows the saving once the quit is sure: the failures of its last steps (lastSteps, see
// sendWhatWaitsAndLook) join what was not saved, which the terminal is told should MIDI keep
// the editor from ending as usual.
void finishQuit(std::vector<std::string> &unsaved, const std::vector<std::string> &lastSteps)
{
    QUITED = true;
    unsaved.insert(unsaved.end(), lastSteps.begin(), lastSteps.end());
    endStatus = unsaved.empty() ? 0 : 1;
    endWhereMidiHangs(unsaved);
    const auto keep = [&unsaved](const std::string &text) { unsaved.push_back(text); };
    {
        // Whatever MIDI does, the editor ends within seconds of its files being saved.
        platform::EndDeadline deadline(
            MidiStepsEndWithin,
            endedWithoutMidiText(unsaved, "the MIDI system did not answer for several seconds"),
            endStatus);
        runStep(
            "Closing MIDI", [] { MIDI_Port_Module::ClosePorts(); }, keep);
    }
    endStatus = unsaved.empty() ? 0 : 1;
    endWhereMidiHangs(unsaved);
    if (const std::string listed = slotsToWriteAgainText(); !listed.empty()) {
        std::cout.flush();
        std::cerr << listed << std::flush;
    }
}

// Nobody may be there to answer: what could not be saved goes to the terminal.
void tellTerminal(const std::vector<std::string> &unsaved, const char *occasion)
{
    if (unsaved.empty())
        return;
    std::cerr << "Orvane6 Editor " << occasion
              << ", without asking; not everything could be saved (each file not written keeps "
                 "what it held):\n"
              << indented(unsaved);
    std::cerr.flush();
}

// Once the files are saved: what waits goes out (with a quit's last words to the synthesizer,
// where lastSteps is given: their failures go there), then a system that stands still is given
// up, before anything closes a port on it, and what it may never deliver goes on the list of
// slots to write again. True where the files must be saved again: something left, and the
// transfers stored it, or the list changed. Whatever MIDI does meanwhile, the editor ends
// within seconds of the last message that left, saying what was not saved (unsaved).
bool sendWhatWaitsAndLook(const std::vector<std::string> &unsaved,
                          std::vector<std::string> *lastSteps = nullptr)
{
    platform::EndDeadline deadline(
        MidiStepsEndWithin,
        endedWithoutMidiText(unsaved, "the MIDI system did not answer for several seconds"),
        unsaved.empty() ? 0 : 1);
    if (lastSteps) {
        const auto keep = [lastSteps](const std::string &text) { lastSteps->push_back(text); };
        // Sent before the look: a system it gives up (a busy host's may only seem to stand
        // still) ends the editor without another send. A patch maker choice still waiting for
        // its send goes out while MIDI is open.
        runStep(
            "Sending the patch maker's last choice",
            [] {
                if (PatchMaker *maker = PatchMaker::existing())
                    maker->sendPending();
            },
            keep);
        // The synthesizer's sequencer would otherwise keep playing after the editor is gone.
        runStep(
            "Stopping the sequencer", [] { MIDI_Module::Send_NRPN(105, 0); }, keep);
    }
    const bool left = MIDI_Port_Module::sendWhatWaits([&deadline] { deadline.renew(); });
    deadline.renew();
    MIDI_Port_Module::giveUpWhereTheSystemStandsStill();
    if (MIDI_Port_Module::quitGaveUp())
        WinPrgSend_supportModule::Quit_Gave_Up();
    // Dumps whose checks are still open are written again at the next start.
    DumpChecks::quit();
    return left || SlotsToWriteAgain::changedSinceSaved();
}

} // namespace

std::vector<std::string> SaveAll()
{
    // The writers tell the user themselves when a file cannot be written; here their texts are
    // gathered, so the quit can name everything that was not saved in one question, in the
    // order the files are written: the collection after the library, the preferences last.
    platform::NoticeCollector notices;
    // Failures join the writers' texts in step order.
    const auto keep = [&notices](const std::string &text) { notices.add(text); };
    runStep(
        "Saving the MIDI settings", [] { Preferences_Module::ReadWriteMIDI("W"); }, keep);
    runStep(
        "Saving the user banks",
        [&keep] {
            // The list of slots to write again goes with the banks it speaks of, or not at all.
            if (!PreSave_Module::PreSave_User())
                return;
            if (const std::string failure = SlotsToWriteAgain::save(); !failure.empty())
                keep(failure);
        },
        keep);
    runStep(
        "Saving the settings", [] { Preferences_Module::ReadWriteIni("W"); }, keep);
    runStep(
        "Saving the library",
        [] {
            if (NewLibrary_Module::PLIB.made())
                NewLibrary_Module::PLIB->PreSave_Lib();
        },
        keep);
    runStep(
        "Saving the bank collection",
        [&keep] {
            // A collection never read in this run is unchanged on disk.
            if (!FileH::PhC.made())
                return;
            const std::string failure =
                FileH::PhC->PreSave_PHANTOM(PhantomClass::Path_PhantomData());
            if (!failure.empty())
                keep("The bank collection could not be saved (" + failure + ").");
        },
        keep);
    runStep(
        "Saving the templates", [] { Templates_Module::PreSave_Opened(); }, keep);
    runStep(
        "Saving the generator settings",
        [] {
            MousePad::writeSettings();
            if (SndMutCont *genetics = SndMutCont::current())
                genetics->saveSettings();
            if (MorpherCont *morpher = MorpherCont::current())
                morpher->saveSettings();
        },
        keep);
    runStep(
        "Saving the preferences", [] { Preferences_Module::ReadWrite_PREF(false); }, keep);
    return notices.texts();
}

std::string QuitAnywayText(const std::vector<std::string> &unsaved)
{
    std::string text = "Not everything could be saved:\n";
    for (const std::string &what : unsaved)
        text += "\n" + what + "\n";
    text += "\nQuit anyway? What was not saved is then lost. Choose No to keep the editor open "
            "with everything as it is: free some space or save elsewhere, then quit again.";
    return text;
}

// As for the user's quit, with nobody to ask: the files, what waits, and the files again
// where it left. What is still unsaved is returned; lastSteps as for sendWhatWaitsAndLook.
static std::vector<std::string> saveAroundWhatWaits(std::vector<std::string> *lastSteps = nullptr)
{
    std::vector<std::string> unsaved = SaveAll();
    if (sendWhatWaitsAndLook(unsaved, lastSteps))
        unsaved = SaveAll();
    return unsaved;
}

void SaveBeforeTheEnd()
{
    tellTerminal(SaveAll(), "is ending once the OS update has finished, and saved meanwhile");
}

bool quitRunning()
{
    return running;
}

bool QuitApp()
{
    // The quit that runs decides alone, and closes the window itself once it goes through.
    if (running)
        return true;
    if (QUITED)
        return false;
    if (!platform::askUserYesNo("Are you sure you want to exit?"))
        return true;

    const QuitRun run;
    // The files first, transfers handing nothing more, before anything is sent: a MIDI system
    // that hangs cannot keep them from being saved. What waits for the synthesizer next, and
    // the files once more where it left: every program that reached the synthesizer is then
    // in the banks saved. All while MIDI is still open: a user who stays after a failed save
    // finds the editor and MIDI exactly as they were.
    std::vector<std::string> unsaved = SaveAll();
    // A user who already chose to quit with files unsaved is not asked twice.
    const bool quitAnyway = !unsaved.empty();
    if (quitAnyway && !platform::askUserYesNoDefaultNo(QuitAnywayText(unsaved)))
        return true;
    std::vector<std::string> lastSteps;
    if (sendWhatWaitsAndLook(unsaved, &lastSteps)) {
        unsaved = SaveAll();
        if (!unsaved.empty() && !quitAnyway &&
            !platform::askUserYesNoDefaultNo(QuitAnywayText(unsaved)))
            return true;
    }

    // The user chose to quit with what is still unsaved: should MIDI keep the editor from
    // ending as usual, the terminal names it with the steps' failures.
    const std::size_t notSaved = unsaved.size();
    finishQuit(unsaved, lastSteps);
    for (std::size_t n = notSaved; n < unsaved.size(); ++n)
        platform::tellUser(unsaved[n]);
    return false;
}

void QuitWithoutQuestion()
{
    if (running || QUITED)
        return;
    const QuitRun run;
    std::vector<std::string> lastSteps;
    std::vector<std::string> unsaved = saveAroundWhatWaits(&lastSteps);
    finishQuit(unsaved, lastSteps);
    tellTerminal(unsaved, "ended on a request from outside");
}

int exitStatus()
{
    return endStatus;
}

void CommitForTheSession()
{
    if (QUITED)
        return;
    // A quit that runs saves anyway.
    if (!running) {
        const QuitRun run;
        tellTerminal(saveAroundWhatWaits(), "saved for the desktop session's end");
    }
    sessionDataCommitted = true;
}

} // namespace Additions_Module
