#pragma once

#include <QPoint>
#include <QString>

// Keys and clicks as a keyboard and a mouse give them: through the X server (xdotool's XTest),
// to whatever window the window manager gives them, never to a widget a test picks. For a
// process on a WindowManagerScreen.
namespace SystemInput {

// Types one key or chord in xdotool's names ("Tab", "shift+Tab", "ctrl+l") and waits, with a
// generous limit, until this process has taken in the release of each of its keys, so that
// what the keys did is done. False when the keys were not typed or did not arrive here.
bool type(const QString &keys);

// Moves the pointer to the point of the screen and clicks the primary button there; waits as
// type() does for the button's release.
bool click(QPoint onScreen);

} // namespace SystemInput
