#pragma once

#include <string>
#include <vector>

// The quit sequence that both close requests (the application's and the main window's) go
// through. The module's window looks live beside the windows (Additions_Module_Windows.h).
namespace Additions_Module {

// Set once the user has confirmed quitting; later close requests pass without asking.
inline bool QUITED = false;
// Set once the desktop session's manager has had everything saved (its session may be ending).
// The session's end then reaches the editor as the window system's request to quit the
// application, and ends it from outside (QuitWithoutQuestion). A logout called off sends the
// editor nothing: the user's own close and quit requests go on asking as ever.
inline bool sessionDataCommitted = false;
// The answer to a close request: true cancels it and the editor keeps running, false lets it
// proceed. The first request asks "Are you sure you want to exit?" (Yes/No); on Yes no transfer
// hands another program from then on and it saves every file (SaveAll) before anything is sent,
// so that no MIDI system can keep the files from being saved. Then what waits for the
// synthesizer goes out at its pace (the status line counting it down), and where any of it
// left the files are saved once more, so the banks saved hold every program that reached the
// synthesizer. When a file could not be written it names what was not saved and asks whether
// to quit anyway, No being the default: No keeps the editor running with everything in memory,
// MIDI open and transfers going on, and the next close request asks and tries again. Once the
// quit is sure it stops the synthesizer's sequencer and closes MIDI. A MIDI system that takes
// nothing for a few seconds meanwhile (a JACK server that has stopped) is not waited for: the
// editor ends without closing MIDI, its files saved. While a quit runs, a close request is
// cancelled: that quit decides.
bool QuitApp();
// True while a quit (or the desktop session's save) runs: from QuitApp's Yes, or the start of
// QuitWithoutQuestion or CommitForTheSession, until it returns. A request to end from outside
// meanwhile waits for it.
bool quitRunning();

// The quit for a request to end from outside (Ctrl+C or kill in a terminal, the desktop
// session ending), where nobody may be there to answer: it saves, sends what waits and saves
// again as QuitApp does, without a question. A file that could not be written keeps what it
// held; since nothing can be asked, what was not saved and why goes to standard error. Then it
// finishes as QuitApp does after Yes. Does nothing once the quit is sure or while a quit runs.
void QuitWithoutQuestion();
// The status the process ends with after a quit: 1 where anything could not be saved (the
// terminal names it), else 0. Where the MIDI system keeps the quit from ending as usual (a JACK
// server stopped), the editor ends within seconds of its files being saved with this status,
// and the terminal names what was not saved and the synthesizer's slots to write again.
int exitStatus();
// The desktop session's manager asks for everything to be saved, as before a logout: saves,
// sends what waits and saves again as QuitApp does, without a question (what could not be
// saved goes to standard error), transfers handing nothing meanwhile, and leaves the editor
// running with its transfers going on, since the session may yet go on.
void CommitForTheSession();

// Writes the files kept between runs, in order: the MIDI settings file, the user banks, the
// main ini file, the template libraries opened in this run and the preference file (with the
// main window's bounds as last stored). Every
// step runs even when one before it failed, so one file that cannot be written never costs the
// others. Returns what could not be saved, one sentence each, told to no one yet.
std::vector<std::string> SaveAll();
// SaveAll for an end from outside that waits (for an OS update on its way): what could not be
// saved goes to standard error.
void SaveBeforeTheEnd();
// The quit-anyway question for those sentences.
std::string QuitAnywayText(const std::vector<std::string> &unsaved);

} // namespace Additions_Module
