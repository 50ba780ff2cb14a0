#pragma once

#include <QList>
#include <QPoint>
#include <QStringList>

#include <functional>

// The pop-up menu of the custom controls, opened at a given screen point. QMenu::exec blocks
// on the offscreen platform, so tests put a chooser in its place.
namespace ControlMenu {

struct Entry
{
    QString text;
    bool checked = false;
};

// Shows the entries at the screen point and returns the index of the chosen one, or -1 when
// the menu was dismissed.
int popUp(const QList<Entry> &entries, QPoint screenPoint);

// Replaces the real menu: the chooser gets the entries and the point and returns an index or
// -1. An empty chooser restores the real menu. Returns the previous chooser.
using Chooser = std::function<int(const QList<Entry> &, QPoint)>;
Chooser setChooser(Chooser chooser);

} // namespace ControlMenu
