#pragma once

#include "platform/core/DataFolderLock.h"
#include "platform/core/FrontRequests.h"

#include <filesystem>
#include <memory>
#include <string>

// One editor per data folder: an editor saves its banks, library and collections over whatever
// is in the folder, so a second one on it would lose what the first saved, or the other way
// round. The first start holds the folder (platform::DataFolderLock) for its life; a later start
// asks it to come to the front, says so on its terminal and ends before it reads or opens
// anything.
namespace SingleEditor {

// The exit status of a start that found an editor running on its data folder.
inline constexpr int AlreadyRunning = 3;
// How long a later start waits for the running editor to take its request.
inline constexpr int FrontPatienceMilliseconds = 5000;

// What a later start tells: the folder, and whether the running editor came to the front.
std::string alreadyRunningText(const std::filesystem::path &folder, bool cameForward);

// What the running editor tells its terminal when later starts cannot reach it (the failure in
// the system's words).
std::string cannotAnswerText(const std::filesystem::path &folder, const std::string &failure);

// The later start's part: asks the editor that holds the folder to come to the front (waiting
// no longer than FrontPatienceMilliseconds), writes alreadyRunningText on the terminal and
// returns AlreadyRunning. Needs no application object.
int handOverToTheRunningEditor(const platform::DataFolderLock &folder);

// The running editor's part, once the application object exists and until before it goes:
// a later start's request brings the main window (and a dialog open over it) to the front.
// Where the requests cannot be taken, the terminal is told so (cannotAnswerText).
std::unique_ptr<platform::FrontRequests> answerLaterStarts(const platform::DataFolderLock &folder);

} // namespace SingleEditor
