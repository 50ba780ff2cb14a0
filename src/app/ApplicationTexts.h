#pragma once

// Texts that several windows share.
namespace ApplicationTexts {

// The main editor window's title, which the message box carries as well.
inline constexpr char MainWindowTitle[] = "Orvane-6 PatchLoom";

} // namespace ApplicationTexts
