#pragma once

#include <functional>

class QDialog;

namespace platform {

// Every modal dialog of the editor is run through here. A real run blocks in the dialog's own
// event loop until the user closes it; tests put a runner in its place that answers the shown
// dialog through its real widgets and returns, so nothing waits for a user.
namespace ModalRun {

using Runner = std::function<void(QDialog &)>;

// Sets the runner (an empty one restores the real modal run) and returns the previous one.
Runner setRunner(Runner runner);

// Shows the dialog modally and returns its result once it has closed. A runner that leaves
// the dialog open gets it hidden afterwards, as if the user had walked away; a dialog deleted
// meanwhile gives QDialog::Rejected.
int exec(QDialog &dialog);

// The editor is ending with no one to answer (a request from outside): on, every dialog and
// pop-up menu open now closes as if the user walked away from it (rejected: No, Cancel, nothing
// chosen), and every dialog asked for after it returns Rejected at once without showing.
void walkAway(bool on);
bool walkingAway();

} // namespace ModalRun
} // namespace platform
