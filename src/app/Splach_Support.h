#pragma once

// The splash and the about box, both shown inside the main editor window by its intro panel.
namespace Splach_Support {

// Shows the splash for the main window's current size; called once per run, by the window's
// intro timer. When it closes (at once while the intro panel does not exist) the window's
// edit-buffer timer starts, so the first request follows shortly after the window opens.
void ShowSplash();
// Shows the about box in the main window; closing it requests nothing.
void ShowAbout();
// What the intro panel calls when the splash closes: starts the edit-buffer timer.
void SplashClosed();

} // namespace Splach_Support
