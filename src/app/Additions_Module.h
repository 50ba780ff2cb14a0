#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// The quit sequence that both close requests (the application's and the main window's) go
// through, and the shared look of dark window backgrounds and of the genetics program lists.
namespace Additions_Module {

// Set once the user has confirmed quitting; later close requests pass without asking.
inline bool QUITED = false;
// The bank browser's grid: 0 the ten bank lists side by side, 1 in two rows.
inline std::int64_t ED_Bank_Mode = 0;

// The answer to a close request: true cancels it and the editor keeps running, false lets it
// proceed. The first request asks "Are you sure you want to exit?" (Yes/No); on Yes it saves
// every file (SaveAll). When one could not be written it names what was not saved and asks
// whether to quit anyway, No being the default: No keeps the editor running with everything
// in memory and MIDI open, and the next close request asks and tries again. Once the quit is
// sure it stops the synthesizer's sequencer and closes MIDI.
bool QuitApp();

// Writes the files kept between runs, in order: the MIDI settings file, the user banks, the
// main ini file, the template libraries opened in this run and the preference file (with the
// main window's bounds as last stored). Every
// step runs even when one before it failed, so one file that cannot be written never costs the
// others. Returns what could not be saved, one sentence each, told to no one yet.
std::vector<std::string> SaveAll();
// The quit-anyway question for those sentences.
std::string QuitAnywayText(const std::vector<std::string> &unsaved);

// Window background 202124 over the whole painter's device.
void FillBackColor(QPainter &graphics);
// One cell of a genetics list, width x height: black in light mode, and the grey separator on
// its last pixel row in both modes.
void Lib_CellBack(QPainter &graphics, std::int64_t width, std::int64_t height);
// Sets the pen for a cell's text in the offspring list and in the top-offspring list; leaves
// it unchanged where the list's own colour stays.
void Kid_CellText(QPainter &graphics, std::int64_t row, std::int64_t selectedRow,
                  std::int64_t column);
void Top_CellText(QPainter &graphics, std::int64_t row, std::int64_t selectedRow,
                  std::int64_t column);

// Whether the system shows the dark appearance; asked at every call. Tests may decide it.
bool isDarkMode();
void setDarkModeOverride(int mode); // -1 ask the system, 0 light, 1 dark

} // namespace Additions_Module
