#pragma once

// The splash and the about box, both shown inside the main editor window by its intro panel,
// over the window's content area.
namespace Splach_Support {

// Shows the splash; called once per run, by the window's intro timer. Its end starts the
// window's edit-buffer timer. A splash that cannot be shown (its picture is missing) starts
// that timer at once, so the first request is not lost, and passes the failure on.
void ShowSplash();
// Shows the about box in the main window; closing it requests nothing.
void ShowAbout();

} // namespace Splach_Support
