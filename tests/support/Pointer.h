#pragma once

#include <QList>
#include <QPoint>
#include <qnamespace.h>

#include <string>
#include <vector>

class QWidget;

// The mouse as a user moves it: a click lands at a point of a window and is taken by whatever
// lies on top there (the child the window finds at that point), never by a widget the test
// picks. A control covered by another shows up here as a click that misses it, and a window that
// a modal window blocks takes no click at all, as the window system holds it back.
namespace Pointer {

// Another window in front, then the window again, as a user comes back to it: false when either
// did not become the active window.
bool comeBackTo(QWidget &window);

// The widget a press at the point (in the window's own coordinates) reaches: the topmost
// child there, or the window itself where it has none.
QWidget *widgetAt(QWidget &window, QPoint point);

// Whether the window system lets the pointer reach the shown window at the point (in the
// window's own coordinates): not where a modal window blocks it. A window not shown takes what
// a test sends it.
bool reaches(QWidget &window, QPoint point);

// Press and release at the point of the window, both delivered to the widget found there, as
// the window system delivers them. Returns that widget, or nullptr where the window system held
// the click back (a modal window blocks the window): nothing was delivered.
QWidget *clickAt(QWidget &window, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The point of the control (its own coordinates) in its window's coordinates.
QPoint inWindow(const QWidget &control, QPoint point);
// A click at the point of the control (its own coordinates), through its window; where none is
// given, at the centre of the part of it in sight, where a user aims.
QWidget *clickOn(const QWidget &control, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
QWidget *clickOn(const QWidget &control, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A double click at the point of the control (its own coordinates), through its window, as
// clickOn: every press and release goes to the widget the window finds there; nullptr where the
// window system held it back.
QWidget *doubleClickOn(const QWidget &control, QPoint point,
                       Qt::MouseButton button = Qt::LeftButton,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Whether a widget is one a user clicks to do something (a button, check box, list, field,
// slider or one of the project's drawn controls), as opposed to a caption, frame or picture.
bool takesClicks(const QWidget &widget);

// What a sweep over a window's controls found.
struct Reach
{
    // How many controls were tried: each control, and each control drawn on a panel section.
    int checked = 0;
    // Each control a click does not reach: the control, its place, the point clicked and what
    // took the click instead.
    std::vector<std::string> faults;
};

// For every visible, enabled control under the root (the window when none is given), whether a
// click at the centre of the part of it in sight, and one near each of that part's corners,
// reaches it through the window: the window finds the control there, or a child or the focus
// proxy of it. A panel section is a canvas of drawn controls: there the centre of each control
// drawn on it is clicked, and the section must find that control under it.
// Captions the window makes clickable through an event filter of its own, which no class tells
// apart, are named in alsoClickable.
Reach reachOfControls(QWidget &window, QWidget *root = nullptr,
                      const QList<QWidget *> &alsoClickable = {});

} // namespace Pointer
