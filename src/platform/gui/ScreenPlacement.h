#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

// Keeps every window wholly on a screen, title bar included: each time a top-level window is
// shown it is placed inside the available area of a screen. A window with a place of its own
// (moved there by code or by a remembered place) keeps it as far as it lies on a screen; a
// place on no screen that is connected now counts as none. A window without a place opens
// centred over the window that owns it (for a dialog of no window, the one that was active
// last), or on the main screen. A window larger than the area is made smaller where its
// minimum size allows. A centred window that sizes itself as it shows (a message box fitting
// its text) is centred again at the size it shows at.
class ScreenPlacement final : public QObject
{
    Q_OBJECT
public:
    // Watches every window of the application from now on; once is enough.
    static void install();
    // Places one window as described above (also when it is not shown).
    static void place(QWidget &window);
    // What the system's frame adds around the window's inside: the frame's own when the window
    // manager has told it, otherwise a title bar's height above and a border's width around.
    static QMargins frameMargins(const QWidget &window);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    // Places the window, with or without a place of its own; true when it was centred.
    static bool placeWindow(QWidget &window, bool ownPlace);
};
