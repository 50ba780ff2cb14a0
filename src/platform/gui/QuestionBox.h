#pragma once

#include <string>

class QDialog;
class QString;

namespace platform {

// The platform's own Yes/No question: the question icon, an empty title and the buttons Yes
// and No, run through ModalRun so that tests answer it through its buttons. defaultYes picks
// the button that Return presses. True only when Yes was pressed; a box closed otherwise
// (Escape, or a test that walks away) is a No.
bool askQuestion(const std::string &text, bool defaultYes);

// Makes a question box a framed dialog window of the window that asked it (the active window,
// else the modal window that waits for an answer), so that the window manager draws its frame
// and keeps it above that window. Call it before the box is shown: a change of parent hides it.
void frameAboveOpener(QDialog &box);

// Writes what a box shows to the terminal the editor was started from (standard error), after
// the box's title: on a screen nobody sees (a virtual one) the user there still learns what the
// editor says or waits for. The lines after the first are indented, so a notice reads as one.
void writeToTerminal(const QString &title, const std::string &text);

} // namespace platform
