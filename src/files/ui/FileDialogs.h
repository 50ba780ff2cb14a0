#pragma once

#include <string>

class QFileDialog;

// The real open and save dialogs behind files::fileHooks().chooseFileToOpen and
// chooseFileToSave. They run through platform::ModalRun, so tests answer them through the
// dialog's own widgets (QFileDialog::exec blocks on the offscreen platform).
namespace FileDialogs {

// Fills the two hooks with the dialogs below; called once at start-up.
void installFileDialogs();
// The next dialog opens as the first of a run does (tests).
void forgetLastFolder();

// The dialog with the title, the filter (Q6_FileTypes::filter: "Name (*.ext);;...") and the
// suggested name; the chosen file's path as the system's bytes, or empty when cancelled. A
// dialog opens in the folder of the file chosen last in this run, else in the user's documents
// or home folder. With several types the open dialog first offers one entry that lists the
// files of all of them; every open dialog ends with "All files". The save dialog adds the
// chosen type's first extension to a name typed without one and asks before it replaces an
// existing file.
std::string chooseFileToOpen(const std::string &title, const std::string &filter,
                             const std::string &suggested);
std::string chooseFileToSave(const std::string &title, const std::string &filter,
                             const std::string &suggested);

} // namespace FileDialogs
